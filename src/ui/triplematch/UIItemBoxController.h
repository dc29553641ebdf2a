// The item box window: a box opens in front of the player, the reward items pop in one after another, and
// a touch collects them: each flies to its counter and the window closes. Six named states drive it:
// Init → (Fly, with an origin) → PreOpen → Open → Close; Idle does nothing.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/QLBI.h"
#include "economy/ItemModel.h"
#include "engine/math/Vector3.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Selectable.h"
#include "framework/core/HierarchicalStateMachine.h"
#include "ui/UIWindow.h"

class UIItemBoxController : public UIWindowController {
 public:
  static inline const std::string Path = "TMatch/UIItem/UIItemBox";
  static constexpr float kTouchGuard = 1.0f;
  static constexpr float kItemStep = 0.3f;
  static constexpr float kCloseDelay = 0.5f;

  enum class BoxType : int32_t { None = 0, NoneNewLine = 1 };

  struct Data : UIWindowData {
    int32_t BoxNum = 1;
    BoxType boxType = BoxType::None;
    std::vector<int32_t> ItemIds, ItemNums;
    bool HasReceive = false;  // the opener granted the items: the window only shows and flies them
    ItemModel::ReasonArgs args;  // the grant's change reason otherwise
    std::function<void()> OnClickClose;  // collecting starts
    std::function<void()> OnFinish;      // the window has closed
    std::optional<engine::Vector3> boxFlyOrgin;
  };

  static UIItemBoxController* Open(std::shared_ptr<Data> data);

  void InitComponent();
  void OnCloseClick();
  void OnCollectMiddleReward();
  void OnCollectNewLineReward();
  void OnCollectReward();
  // Switches at the next tick, as a state asks.
  void ChangeState(const std::string& stateName);
  std::string CurrentStateName() const { return hsm_ ? hsm_->CurrentStateName() : std::string(); }
  // Collects once the items are shown; before that it waits, and a box with nothing to show closes.
  bool OnBack() override;
  void Update() override;
  void OnDestroy() override;

  std::shared_ptr<Data> data;
  float openTime = 0.0f;
  bool isInit = false;
  engine::Ref<engine::GameObject> box, layout, middleLayout, newLineLayout, txtCount;
  engine::Ref<engine::GameObject> itemTemp, bigItemTemp, tmItemTemp;
  engine::Ref<engine::Button> touchButton;

  // The row, template and animation of the box type.
  engine::GameObject* Row() const;
  engine::GameObject* Template() const;
  std::string AppearState() const;
  float AppearDelay() const;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const std::shared_ptr<UIWindowData>& args) override;
  using UIWindowController::OnOpenWindow;

 private:
  friend class UIItemBoxOpenState;
  engine::Routine ShowItems();
  engine::Routine CloseAfter(float seconds);
  void Collect(engine::GameObject* row, engine::GameObject* hideWhenEmpty);
  void FinishClose(engine::GameObject* row);
  void PlayWindowState(const std::string& state);
  std::unique_ptr<HierarchicalStateMachine> hsm_;
  bool closing_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
