// The colour piece the player taps: it knows its same-colour group and shows on its face which special a tap
// would make; matched, it shrinks away, stays as the centre of a new special or glides into it; in every case
// it reports itself to the goals and flies to its target icon when it counts for one.
#pragma once
#include <array>
#include <iterator>
#include <string>
#include <cstdint>
#include <vector>

#include "match3/objects/GameMoveableItemOne.h"

namespace MatchGame {

class GameMatchItem : public GameMoveableItemOne {
 public:
  static constexpr const char* FlyItemPath = "Prefabs/Match/FlyItem_MatchItem";
  // The looks of "image/base", one shown at a time.
  static constexpr const char* Faces[] = {"2", "4", "5_v", "5_h", "7", "9", "10"};

  using GameMoveableItemOne::GameMoveableItemOne;

  // Loads what a level with this colour needs: its disappear effect, the fly-to-target asset and the tap sounds.
  static void CacheRes(MatchGameMain& main, BlockType bt);
  // "Prefabs/MatchEffect/MatchItemA_Effect" .. "F", with the low-detail suffix when in use.
  static std::string DisappearEffectPath(BlockType bt);

  int32_t AggCount = 0;
  int32_t AggParam = 0;
  const std::vector<BlockType>& GenTypes() const { return m_GenTypes; }
  const std::vector<int32_t>& GenParam() const { return m_GenParam; }
  const std::vector<int32_t>& GenCounts() const { return m_GenCounts; }

  void _Awake() override;
  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  bool CanAggregate() const override { return CurState == GameBaseObjectCurrentState::Normal; }
  void OnAggregated(int32_t count, int32_t param) override;
  void OnTapped(MatchGameMain& main) override;
  void Match(MatchGameMain& main, GameBaseObject* dest) override;
  void OnSmashed(MatchGameMain& main, int32_t smash_id, BlockType bt) override;
  void GameUpdate(MatchGameMain& main) override;
  void SetState(GameBaseObjectCurrentState s) override;
  float SimItemResult(BlockType bt, int32_t ox, int32_t oy, int32_t param) const override;
  // Colour pieces count themselves where they leave the board.
  void TryFinishTarget(MatchGameMain&) override {}
  void OnTargetUpdateSuc(MatchGameMain&) override {}

  // Leaves the cell to a piece arriving there: counted, offered to the collectors, no disappear effect.
  void ReplaceMatch(MatchGameMain& main);
  void HideGrass();
  void ShowWhiteGrass();
  void ShowGreenGrass(GameBaseObject* gog = nullptr);

  // The look shown on "image/base" and the ground overlay ("white", "green" or ""), as last set.
  const char* FaceName() const { return m_Face; }
  const char* GroundLook = "";
  int32_t GrassIndex() const { return grassIndex; }
  bool IsAgg() const { return m_IsAgg; }

 private:
  void UpdateAggView();
  void UpdateGrassState();
  // Counted for a target: flies to its icon; else offered to the collectors; else the disappear effect.
  void CountOrCollect(MatchGameMain& main, bool show_effect);
  // Counted for a target (flying when counted) and released.
  void CountAndRelease(MatchGameMain& main);
  void FlyTarget(MatchGameMain& main);
  void TellNeighbours(MatchGameMain& main);
  void AggUpdate(MatchGameMain& main);
  static void ShowNode(const engine::Ref<engine::GameObject>& node, bool show);
  engine::Vector3 WorldPos() const;
  // Runs f on this piece after n logic frames, if it is still on this board.
  template <typename F>
  void After(MatchGameMain& main, int32_t n, F&& f);

  std::vector<BlockType> m_GenTypes;
  std::vector<int32_t> m_GenParam;
  std::vector<int32_t> m_GenCounts;
  bool m_IsAgg = false;
  int32_t m_AggFrameCount = 0;
  engine::Vector3 m_AggStart{0, 0, 0}, m_AggEnd{0, 0, 0};
  engine::Ref<engine::GameObject> objWhitegrasses;
  std::array<engine::Ref<engine::GameObject>, 3> objGrassArr;
  int32_t grassIndex = -1;
  engine::Ref<engine::GameObject> objGreengrasses;
  std::array<engine::Ref<engine::GameObject>, 6> objGreenGrassArr;
  engine::Ref<engine::GameObject> m_Base;
  std::array<engine::Ref<engine::GameObject>, std::size(Faces)> m_FaceNodes;
  const char* m_Face = "2";
};

// The six colours; they differ only in their type.
class GameMatchItemA : public GameMatchItem {
 public:
  explicit GameMatchItemA(BlockType = BlockType::ColorTypeA) : GameMatchItem(BlockType::ColorTypeA) {}
};
class GameMatchItemB : public GameMatchItem {
 public:
  explicit GameMatchItemB(BlockType = BlockType::ColorTypeB) : GameMatchItem(BlockType::ColorTypeB) {}
};
class GameMatchItemC : public GameMatchItem {
 public:
  explicit GameMatchItemC(BlockType = BlockType::ColorTypeC) : GameMatchItem(BlockType::ColorTypeC) {}
};
class GameMatchItemD : public GameMatchItem {
 public:
  explicit GameMatchItemD(BlockType = BlockType::ColorTypeD) : GameMatchItem(BlockType::ColorTypeD) {}
};
class GameMatchItemE : public GameMatchItem {
 public:
  explicit GameMatchItemE(BlockType = BlockType::ColorTypeE) : GameMatchItem(BlockType::ColorTypeE) {}
};
class GameMatchItemF : public GameMatchItem {
 public:
  explicit GameMatchItemF(BlockType = BlockType::ColorTypeF) : GameMatchItem(BlockType::ColorTypeF) {}
};

}  // namespace MatchGame
