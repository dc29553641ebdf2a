// The bomb: clears a square around itself one ring per logic frame and keeps it locked a little longer; a
// bomb hit by another bomb's blast goes off a few frames later.
#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/assets/Sprite.h"
#include "match3/objects/GameItemBase.h"

namespace MatchGame {

class GameItemBomb : public GameItemBase {
 public:
  static constexpr const char* LockHolder = "GameItemBomb";
  // The bomb pair pauses input under this name; the tapped bomb's Blowout gives it back.
  static constexpr const char* BlowoutInputHolder = "GameItemBomb";
  // Logic frames from the pair's "Blowout" state to its event (a third of a second into the clip).
  static constexpr int32_t BlowoutFrames = 10;
  static constexpr const char* EffectPath = "Prefabs/MatchEffect/Bomb_Effect";

  explicit GameItemBomb(BlockType type = BlockType::Bomb) : GameItemBase(type) {
    ConnectThreshold = 8;
    const size_t side = 2 * ConstData::CombineBombRange + 1;
    m_LockBlocks.reserve(side * side);
    m_SmashRecord.reserve(16);
  }

  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void GameUpdate(MatchGameMain& main) override;
  void FrameEnd(MatchGameMain&) override { m_Updated = false; }
  void SetInMask(bool is_in) override;
  void OnTapped(MatchGameMain& main) override;
  void ReleaseBoardBlocks(MatchGameMain& main) override;
  void OnSmashed(MatchGameMain& main, int32_t smash_id, BlockType bt) override;
  void SetState(GameBaseObjectCurrentState s) override;
  void PlayAni(const char* name) override;
  void Wait2Active(MatchGameMain& main) override;
  void ManualActive(MatchGameMain& main) override;

  // Fires with the current range.
  void Activate(MatchGameMain& main);
  // The bomb pair's "Blowout" animation event: the pair goes off as one big blast.
  void Blowout(MatchGameMain& main);
  void SetOtherBomb(GameBaseObject* other) { m_OtherBomb = other ? other->ID : 0; }
  // The cells the blast covers, x offset outer, y offset inner.
  std::vector<std::pair<int32_t, int32_t>> GetAffectBlocks(MatchGameMain& main) const;
  static std::shared_ptr<engine::Sprite> GetCurSprite();
  static void CacheRes(MatchGameMain& main);

  int32_t BombRange() const { return m_BombRange; }
  int32_t SmashFrameCount() const { return m_SmashFrameCount; }

 private:
  void ActivateEffect(MatchGameMain& main);
  void UpdateNormal(MatchGameMain& main);
  void UpdateSmash(MatchGameMain& main);
  void SmashFoward(MatchGameMain& main, int32_t x, int32_t y);
  void SmashBack(MatchGameMain& main, int32_t x, int32_t y);
  void Hit(MatchGameMain& main, GameBaseObject* piece);
  void ShowWick(bool shown);
  void PlayBlast(MatchGameMain& main);

  int32_t m_SmashFrameCount = 0;
  SmashItemRecord m_SmashItem;
  bool m_Updated = false;
  bool m_Skip = false;
  int32_t m_BombRange = ConstData::BombRange;
  bool m_IsAppearObj = false;
  std::vector<std::pair<BlockType, int32_t>> m_SmashRecord;  // in the order first hit
  int32_t m_WickCheckCount = 0;
  int32_t m_OtherBomb = 0;  // the partner by id
  // Lets the animation event find the bomb only while it lives.
};

}  // namespace MatchGame
