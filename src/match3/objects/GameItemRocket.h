// The rocket: two halves race apart along its row or column, hitting each cell as they enter it and again any
// piece that drops into a cell they have just left.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "match3/objects/GameItemBase.h"

namespace MatchGame {

class GameItemRocket : public GameItemBase {
 public:
  static constexpr float Speed = 0.53f;  // cells a half advances per logic frame
  static constexpr const char* LockHolder = "GameItemRocket";

  explicit GameItemRocket(BlockType type = BlockType::Rocket) : GameItemBase(type) {
    ConnectThreshold = 6;
    m_LockBlocks.reserve(2 * (ConstData::BoardMaxWidth + ConstData::BoardMaxHeight));
    m_ForwardBlock.reserve(2 * (ConstData::BoardMaxWidth + ConstData::BoardMaxHeight));
  }

  void _Awake() override;
  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void GameUpdate(MatchGameMain& main) override;
  void ReleaseBoardBlocks(MatchGameMain& main) override;
  void OnTapped(MatchGameMain& main) override;
  void OnSmashed(MatchGameMain& main, int32_t smash_id, BlockType bt) override;
  void SetState(GameBaseObjectCurrentState s) override;
  void PlayAni(const char* name) override;
  void Wait2Active(MatchGameMain& main) override;
  void ManualActive(MatchGameMain& main) override;

  bool IsVertical() const { return m_IsVertical; }
  int32_t SmashUseID() const { return m_SmashID > 0 ? m_SmashID : ID; }
  void SetSmashID(int32_t sid) { m_SmashID = sid; }
  void Activate(MatchGameMain& main);
  // The face that stands for the rocket in the combine effect.
  std::shared_ptr<engine::Sprite> GetCurSprite() const;
  static void CacheRes(MatchGameMain& main);

  // Counted steps since firing.
  int32_t SmashFrameCount() const { return m_SmashFrameCount; }

 private:
  void UpdateSmash(MatchGameMain& main);
  void SmashFoward(MatchGameMain& main, int32_t x, int32_t y);
  void SmashBack(MatchGameMain& main, int32_t x, int32_t y);
  void HitCell(MatchGameMain& main, GameBaseObject* piece);
  void MoveHalf(MatchGameMain& main, engine::GameObject* half, engine::Vector3 org, engine::Vector3 dir);
  engine::GameObject* Child(const char* path) const;

  bool m_IsVertical = false;
  engine::Ref<engine::GameObject> m_Rocket1, m_Rocket2;
  engine::Vector3 m_Dir1{0, 0, 0}, m_Dir2{0, 0, 0};
  engine::Vector3 m_Last1{0, 0, 0}, m_Last2{0, 0, 0};
  bool m_FirstSmashFrame = false;
  int32_t m_SmashFrameCount = 0;
  engine::Vector3 m_LeftOrg{0, 0, 0}, m_RightOrg{0, 0, 0}, m_UpOrg{0, 0, 0}, m_DownOrg{0, 0, 0};
  SmashItemRecord m_SmashItem;
  std::vector<std::pair<int32_t, int32_t>> m_ForwardBlock;
  bool m_IsAppearObj = false;
  int32_t m_SmashID = 0;
  // Where the halves set out from; their logic positions are this plus their way so far.
  engine::Vector3 m_Origin{0, 0, 0};
  engine::Vector3 m_Org1{0, 0, 0}, m_Org2{0, 0, 0};  // local positions of the halves' nodes
};

}  // namespace MatchGame
