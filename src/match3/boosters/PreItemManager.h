// Puts specials on the board at the start of a level by turning chosen colour pieces into them: the pre-level
// items, the win-streak rewards that fly out of a magic hat, and the specials that come with bought steps.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "match3/BlockType.h"
#include "match3/boosters/LogicAniClock.h"

namespace MatchGame {

class MatchGameMain;
class GameBaseObject;

class PreItemManager {
 public:
  static constexpr const char* InputHolder = "PreItemManager";
  static constexpr const char* HatController = "Animations/Match/MagicHat";
  static constexpr int32_t HatFrames = 150;  // five seconds of logic frames
  static constexpr int32_t MaxHatRewards = 4;  // the hat raises "Fly01" to "Fly04"
  static constexpr int32_t PlaceInterval = 10;

  explicit PreItemManager(MatchGameMain& main) : m_Main(main) {}

  // At every level build: takes over what the level start handed to the board.
  void Init();
  void Update();
  bool HasPreItem() const { return !m_PreItems.empty(); }
  bool HasWinChallengeItem() const { return !m_WinChallengeItems.empty(); }
  int32_t PreItemCount() const { return static_cast<int32_t>(m_PreItems.size()); }
  bool IsUsingPreItem(BlockType bt) const;
  void AddStepExtraItems(const std::vector<BlockType>& extras) { m_PreItems = extras; }
  void CacheRes();
  // Sends the next win-streak reward from the hat to its piece.
  void OnFlyWinChallengeItem();
  // The hat's asset for that many rewards; empty, with the error logged, for a number it has none for.
  static const char* HatPath(size_t count);
  bool IsHatPlaying() const { return m_HatPlaying; }
  engine::GameObject* Hat() const { return m_Hat.get(); }

 private:
  void PlacePreItems();
  void CheckWinChallenge();
  void StepHat();
  // The piece leaves in the delayed-call step `leave` frames on and the special takes its cell in the
  // generation step `make` frames on.
  void ReplaceWith(GameBaseObject* piece, BlockType type, int32_t leave, int32_t make, const char* anim);
  // The rewards left are placed without flying, and the hat's hold on the input goes with the last.
  void PlaceRewardsDirectly();
  void ReleaseHatLock();

  MatchGameMain& m_Main;
  std::vector<BlockType> m_PreItems;
  std::vector<BlockType> m_WinChallengeItems;
  std::vector<int32_t> m_ReplaceItems;  // piece ids, in reward order
  engine::Ref<engine::GameObject> m_StartFlyObj;
  engine::Ref<engine::GameObject> m_Hat;
  LogicAniClock m_HatClock;
  int64_t m_HatEnd = 0;
  bool m_HatPlaying = false;
  bool m_HatLockHeld = false;  // the rewards' hold on the input, until the last one is on its way with it
};

}  // namespace MatchGame
