// The two points passes' entrances: a gauge towards the next pass level, a claim button while a reward waits,
// the time left, a red point in the red-point tree while a reward waits, and after a won level a "+N" of the
// points earned before the gauge moves. The triple-match one stands among the lobby's columns; the home one is
// attached to the home screen's fixed pass entrance.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/routines/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/core/EventDispatcher.h"
#include "monetisation/passes/HVBattlePass.h"
#include "monetisation/passes/TMBattlePass.h"
#include "ui/entrance/UIEntranceBase.h"

namespace BattlePass {

// What both entrances share, over the pass's model PassT.
template <typename PassT>
class UIPassEntrance : public UIEntranceBase {
 public:
  static constexpr const char* AssetPath = "Prefabs/UI/TMatch/Entrance/Entrance_TMBattlePass";

  UIPassEntrance() {
    _delay = 1.0f;
    _useCountDown = true;
    _useRemind = true;
  }
  // Recomputes whether the gauge follows the model, and the claim button.
  void Refresh();
  void UpdateProgress(bool animate);
  void DoFillProgressAni(float progress);
  void UpdateTime() override;

  // What the entrance shows, for its tests.
  float Fill() const { return fill ? fill->fillAmount() : 0.0f; }
  bool ClaimShown() const { return claimButton && claimButton->gameObject()->activeSelf(); }
  bool AddShown() const { return addItems && addItems->activeSelf(); }
  std::string AddText() const;
  std::string CountText() const { return _countDownTxt ? _countDownTxt->text() : std::string(); }
  bool IsShowing() const { return isShow; }
  bool PlayingAdd() const { return playing.IsRunning(); }

 protected:
  static PassT* Pass() { return PassT::Instance(); }
  // Instantiates the entrance's asset as the first child of `parent` with the entrance component T; none
  // without its asset. The entry-shown analytics event goes once a run.
  template <typename T>
  static engine::Transform* CreateUnder(engine::Transform* parent);

  std::string ActivityId() const override { return Pass()->ActivityId(); }
  bool IsActivityResReady() override { return Pass()->IsAllResourcesDownloaded(); }
  bool IsActivityOpened(bool res) override { return Pass()->IsActivityOpened(res); }
  bool IsActivityInReward(bool res) override { return Pass()->IsActivityInReward(res); }
  float GetProgress() override { return Pass()->DownloadProgress(); }
  void SetRedValue() override;
  void Start() override;
  void OnDestroy() override;

  // The events the entrance follows, with their handlers; listened to from Start to OnDestroy.
  void Listen(const std::string& event, void (UIPassEntrance::*handler)(Framework::BaseEvent&));
  void OnLobbyRefresh(Framework::BaseEvent&);
  void OnRefresh(Framework::BaseEvent&);
  void OnClaimedReward(Framework::BaseEvent&);
  // The "+N" of the points the won level earned, then the gauge's animation.
  void PlayAddAnimation();

  engine::Ref<engine::GameObject> addItems;
  engine::Ref<engine::Button> claimButton;
  engine::Ref<engine::Image> fill;
  bool isShow = false;

 private:
  engine::Routine AddAnimation(int32_t points);
  std::vector<std::pair<std::string, Framework::EventListener>> listeners;
  engine::TweenPtr fillTween;
  engine::Coroutine playing;
};

}  // namespace BattlePass

namespace TMBattlePass {

// The triple-match pass's entrance in the lobby's left column.
class UIEntrance : public BattlePass::UIPassEntrance<Model> {
 public:
  static bool IsShow() { return Model::Instance()->IsActivityActive(false); }
  static engine::Transform* Create(engine::Transform* parent);

 protected:
  std::optional<std::string> redKey() const override;
  void Start() override;
  void OnClick() override;

 private:
  void OnTMatchResultExecute(Framework::BaseEvent& e);
  void OnGuideTrigger(Framework::BaseEvent&);
};

}  // namespace TMBattlePass

namespace HVBattlePass {

// The home pass's entrance, under the home screen's fixed pass entrance object.
class UIEntrance : public BattlePass::UIPassEntrance<Model> {
 public:
  // Gives the home screen's fixed entrance object its widget once; the object is shown by the model.
  static void Attach(engine::GameObject* entrance);

 protected:
  std::optional<std::string> redKey() const override;
  void Start() override;
  void OnClick() override { Model::OpenMainWindow(); }

 private:
  void OnHVResultExecute(Framework::BaseEvent& e);
};

}  // namespace HVBattlePass
