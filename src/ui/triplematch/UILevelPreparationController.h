// The level preparation popup between the lobby and a level: the level and its difficulty, the two
// level-start boosts, the golden-hatter streak strip and the play button that takes the tickets. Beside it
// the golden-hatter help popup and the two streak views.
#pragma once
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Selectable.h"
#include "ui/UIWindow.h"

namespace Quenlow::Config::TMChest {
struct GlodenHatter;
}

class UILevelPreparationController : public UIWindowController {
 public:
  static UILevelPreparationController* Open();
  static void TryToOpen();

  void OnPlayClick();
  void CloseOnClick();
  void GlodenHatterHelpOnClick();
  bool OnBack() override;

  engine::Ref<engine::Button> m_HelpButton, m_PlayButton, m_CloseButton;
  engine::Ref<engine::Image> m_diffTag;
  static inline engine::Ref<engine::GameObject> m_lightingTopView, m_clockTopView;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  void OnCloseWindow(bool destroy) override;
  void OnDestroy() override;
  using UIWindowController::OnOpenWindow;

 private:
  void RefreshDiffView();
  void InitBoost();
  void SendBI();
  void ReleaseQueue();
  bool charged_ = false;
  bool released_ = false;
};

class UITMatchGoldenHatterHelp : public UIWindowController {
 public:
  static UITMatchGoldenHatterHelp* Open();
  void OnCloseButtonClicked() { CloseWindowWithinUIMgr(true); }
  void OnPlayButtonClicked() { CloseWindowWithinUIMgr(true); }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindowController::OnOpenWindow;
};

// The full streak table of the help popup: every stage with its rewards and the stages reached.
class UITMatchGlodenHatter : public engine::Behaviour {
 public:
  void Awake() override;
  void InitGlodenHatter();
  virtual void initItem(int32_t i, const Quenlow::Config::TMChest::GlodenHatter& data);
  virtual void SetSliderValue(float radio1, float radio2);
  // The index of the highest row the stored streak meets, -1 below the first.
  int32_t StageReached() const;

  engine::Ref<engine::Slider> _slider;
  int32_t winCnt = 0;

 protected:
  static void ShowStageLabel(engine::GameObject* item, const Quenlow::Config::TMChest::GlodenHatter& data);
};

// The compact strip of the preparation popup: the current stage and the bar with its count.
class UITMatchGlodenHatterLobby : public UITMatchGlodenHatter {
 public:
  void initItem(int32_t i, const Quenlow::Config::TMChest::GlodenHatter& data) override;
};
