// The mission chain window: the time left, the current mission's bar and the list of every mission of the chain.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UIWindow.h"

namespace MatchGame {
struct MissionChainJson;
}

class UIMissionChainController;

// One row of the list, bound to its mission.
class UIOneMissionItem {
 public:
  // state: 0 finished, 1 current, 2 locked; position: 0 top row, 1 middle, 2 bottom row.
  void Init(engine::GameObject* go, const MatchGame::MissionChainJson* data, int32_t state, int32_t position,
            UIMissionChainController* parent);
  void OnClicked();

  engine::Ref<engine::GameObject> _go;
  const MatchGame::MissionChainJson* _data = nullptr;
  UIMissionChainController* _parent = nullptr;
  int32_t state = 0;
};

class UIMissionChainController : public UIWindow {
 public:
  // A row's scroll step.
  static constexpr float kRowHeight = 290.0f;

  // Fills a progress bar laid out as the chain's slider from the mission and the current progress.
  static void FillCurSlide(engine::GameObject* slider, const MatchGame::MissionChainJson* mission);
  // Fills one reward cell from a bonus row; an id without a row leaves it unchanged.
  static void FillChestReward(engine::GameObject* cell, int32_t bonusId);
  // Writes a single-item reward's amount: the infinite badge with the duration for an unlimited booster,
  // else "x" and the amount.
  static void FillItemAmount(engine::GameObject* rewardIcon, int32_t resourceId, int32_t num);
  // A chest's bubble of rewards: shown by a tap on the chest, put away by the next touch anywhere.
  static void ShowChestBubble(engine::GameObject* bubble);

  void OnBubbleShow(UIOneMissionItem* item);
  void OnCloseClicked();
  void OnHelpClicked();
  void OnSlideChestClicked();
  void UpdateTime();

  const std::vector<std::unique_ptr<UIOneMissionItem>>& Missions() const { return m_Missions; }
  bool AlongShown() const { return m_Along; }
  engine::RectTransform* AlongChild() const { return m_AlongChild.get(); }
  engine::RectTransform* AlongParent() const { return m_AlongParent.get(); }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindow::OnOpenWindow;
  void LateUpdate() override;

 private:
  void FillChain();

  engine::Ref<engine::Text> m_TimeText;
  std::vector<std::unique_ptr<UIOneMissionItem>> m_Missions;
  bool m_Along = false;
  engine::Ref<engine::RectTransform> m_AlongParent;
  engine::Ref<engine::RectTransform> m_AlongChild;
  engine::Ref<engine::RectTransform> m_AlongUpper;
  float m_TimeCount = 0.0f;
  engine::Ref<engine::GameObject> m_ChestReward1;
  engine::Ref<engine::GameObject> m_ChestRewardAddRaw;
  std::vector<engine::Ref<engine::GameObject>> m_ChestRewards;
  engine::Ref<engine::Transform> m_ChestBubbleRoot;
};
