// The curtained window: covers a rectangle of cells on the top layer, ignores every hit and collects pieces of
// one colour wherever they leave the board; once the last one has reached its tag the rope is pulled, the
// curtains open, the columns slide up and the window leaves, giving its cells back to play.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/media/Animator.h"
#include "engine/ui/Text.h"
#include "match3/objects/CollectiveGameBaseObject.h"

namespace MatchGame {

// The stand-in of a sprite mask on the window's template: it clips what draws between its back and front
// orders; the window sets both.
class WindowSpriteMask : public engine::Behaviour {
 public:
  int32_t frontSortingOrder = 0;
  int32_t backSortingOrder = 0;
  ENGINE_SERIALIZE(WindowSpriteMask, frontSortingOrder, backSortingOrder);
};

// The five numbers of a window's layout text "w_h_colour_count_order"; nothing when the text is not five
// whole numbers joined by "_".
struct WindowParam {
  int32_t width = 2, height = 2, colour = 201, count = 10, order = 0;
  static std::optional<WindowParam> Parse(const std::string& text);
};

class GameObstacleWindow : public CollectiveGameBaseObject {
 public:
  explicit GameObstacleWindow(BlockType type = BlockType::Window) : CollectiveGameBaseObject(type) {}

  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void GameUpdate(MatchGameMain& main) override;
  int32_t GetBoardPosX() const override { return m_StartX; }
  int32_t GetBoardPosY() const override { return m_StartY; }
  void OnTapped(MatchGameMain& main) override;
  void ReleaseBoardBlocks(MatchGameMain& main) override;
  int32_t GetOrder() const override { return m_CollectOrder; }
  BlockType GetCollectTarget() const override { return m_SolveCond; }
  int32_t Collect(BlockType bt, engine::Vector3 pos) override;
  void CollectShow(BlockType bt) override;
  // The rope's "Whereabouts": the tag has been pulled away.
  void OnRopeCrash(MatchGameMain& main);
  static void CacheRes(MatchGameMain& main, BlockType bt);

  // Logic frames from "PutAway" to its "Whereabouts": the logic follows it, not the drawn event.
  static constexpr int32_t PutAwayFrames = 12;
  static constexpr int32_t FlipInterval = 2;
  static constexpr int32_t MaxLevel = 1;

  int32_t Width() const { return m_Width; }
  int32_t Height() const { return m_Height; }
  int32_t CollectProgress() const { return m_CollectProgress; }
  int32_t CollectShowProgress() const { return m_CollectShowProgress; }
  int32_t WindowIndex() const { return m_WindowIndex; }
  int32_t CurLevel() const { return m_CurLevel; }
  engine::GameObject* CurTag() const { return m_CurTag.get(); }
  const std::vector<engine::Ref<engine::GameObject>>& ColObjs() const { return m_ColObjs; }
  const std::vector<engine::Ref<engine::GameObject>>& WindowBlocks() const { return m_WindowBlocks; }
  // The rope variant that a window of this height hangs.
  static const char* RopeVariant(int32_t height);

 private:
  template <typename Visit>
  void EachCoveredCell(MatchGameMain& main, Visit&& visit) const;
  void BuildMasks(int32_t height);
  void BuildColumns(engine::GameObject* left, engine::GameObject* middle, engine::GameObject* right);
  void BuildCover(engine::GameObject* cover);
  void HangRope();
  void SetDrawingOrders();
  engine::Vector3 TagPos() const;

  int32_t m_StartX = 0, m_StartY = 0;
  int32_t m_Width = 2, m_Height = 2;
  BlockType m_SolveCond = BlockType::ColorTypeA;
  int32_t m_SolveNum = 10;
  engine::Ref<engine::GameObject> m_GenRoot, m_MaskRoot, m_LeftRaw, m_MiddleRaw, m_RightRaw, m_CoverRoot, m_RopeRoot;
  int32_t m_CollectOrder = 0;
  int32_t m_CollectProgress = 0;
  int32_t m_CollectShowProgress = 0;
  float m_AccPullDis = 0;
  std::vector<engine::Ref<engine::GameObject>> m_ColObjs;
  engine::Ref<engine::Text> m_ProgressText;
  engine::Ref<engine::Animator> m_RopeAni;
  engine::Ref<engine::GameObject> m_RopeVariant;
  engine::Ref<engine::GameObject> m_CurTag;
  std::vector<engine::Ref<engine::GameObject>> m_WindowBlocks;
  int32_t m_CurLevel = 0;
  int32_t m_FlipCount = 0;
  bool m_IsFlip = true;
  int32_t m_FrameCount = -10;
  int32_t m_WindowIndex = 0;
  MatchGameMain* m_Main = nullptr;  // the board it stands on, for the calls that come without one
};

}  // namespace MatchGame
