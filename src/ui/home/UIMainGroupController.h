// The home screen: the play and level button, the room controls, the entrances, the mission-chain panel and
// the bottom page bar over the room. Other windows hide it while they cover it and show it again after.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "economy/CurrencyUtils.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routines/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/core/EventDispatcher.h"
#include "ui/UIWindow.h"
#include "ui/home/HomeEntranceRules.h"
#include "ui/home/UIHomePageParts.h"
#include "ui/home/UIMainGroupMissionChainPart.h"
#include "ui/home/UIMainSlideBottom.h"
#include "ui/widgets/input/UIInput.h"

class UIMainGroupController : public UIWindow {
 public:
  enum class AnimateType : int32_t { show = 0, hide = 1, previewRoom = 2 };

  static constexpr const char* PlayButtonPath = "Root/BottomButtonGroup/ButtonLevel/Root";
  static constexpr const char* TopGroupPath = "Root/TopGroup";
  static constexpr float AnimTime = 0.5f;

  // The open home screen; null while it is not open.
  static inline engine::Ref<UIMainGroupController> Instance;
  // The home state's pending checks; the state registers them.
  static inline std::function<void()> ExternalCheck;
  static constexpr TopCurrencyType sDefaultCurrencyType = static_cast<TopCurrencyType>(7);
  static inline TopCurrencyType sCurCurrencyType = TopCurrencyType::None;
  // Where the entrances read their state; tests put their own in.
  static inline std::shared_ptr<HomeEntranceRules> Rules = std::make_shared<HomeEntranceRules>();

  // Opens the home screen as a home window.
  static UIMainGroupController* Show();
  static void TryRefreshUI();
  // Shows the home screen (opening it when it is not open); false in the match-3 scene.
  static bool TryAnimShow(bool noCheckWindow = false, bool triggerGuide = false);
  static void AnimHide(bool withoutCurrenty = false);
  static void AfterAnimShow(bool) {}

  void RefreshUI();
  void PlayAnimation(AnimateType type);
  // False while the page bar slides.
  bool IfCanClickButton() const;
  bool IsUISliding() const { return m_BottomSlide && m_BottomSlide->IsSliding(); }
  UIInput* ManualInput() { return &m_Input; }
  UIMainSlideBottom* BottomSlider() const { return m_BottomSlide.get(); }
  bool IsBtnsShowed() const { return isBtnsShowed; }
  bool IsCurPageHome() const { return !m_BottomSlide || m_BottomSlide->CurPage() == 1; }
  void PauseScroll(bool p);
  UIChooseRoomPart* ChooseRoomPart() const { return m_ChooseRoomPart.get(); }
  UISetPart* SetPart() const { return m_SetPart.get(); }
  void PlayGame() { onButtonGoToTinyGame(); }
  void GuideStartGame(const std::string&) { PlayGame(); }
  // The play button: the level start window while a level is left, else the coming-soon notice.
  void onButtonGoToTinyGame();
  void UpdateLevelButton();
  void Tarvel_OnOpenWindow(const WindowArgs& objs);
  void Tarvel_OnCloseWindow(bool destroy);
  void InitGMBtn();
  void DebugSetTarvelVisible();

  // Entrances.
  void UpdateDownloadBtnState();
  void UpdateRVShop();
  void UpdateBundle();
  void UpdateEndlessShop();
  void UpdateBattlePass() {}
  void CheckMail();
  void HideMail();
  void OnMailClicked();
  void OnClickMailBtn();
  void OnClickSetBtn();
  void OnDownloadWindowClicked();
  void OnRVShopClicked();
  void OnEndlessShopEntranceClicked();
  void OnLobbyBundleClicked();
  void OnClickTMEntrance();
  void OnComingSoonClicked();
  void OnEnterBattlePassClick();
  void CheckBattlePassEntance();
  // Running 1 s countdown chains; each entrance keeps at most one.
  int32_t CountdownChains() const;

  // Mission chain in the top group.
  // Starts the next chain when due, then adds the chain panel to the top group while a chain runs.
  void CheckMissionChain();
  engine::GameObject* AddToTopGroup(const std::string& path);
  void RemoveTopGroupChild();
  // Opens the collected-items window while a running chain has an uncleared amount.
  bool CheckMissionChainComplete();
  // Removes the chain panel when there is one.
  void FinishCurMissionChain();
  // The panel's animation after a won level, and its refill with the next mission.
  void MissionChainUpgrade();
  void ResetMissionChainItem();
  UIMainGroupMissionChainPart* MissionChainPart() const { return m_MissionChainPart.get(); }
  void PlayGainEff();
  static int32_t GetItemsTotal();

  // Room controls and activity rooms.
  void UpdateAreaButton();
  void OnClickNodePanel();
  void OnUnLockNextRoom();
  void ReturnRoomClicked();
  void ResetHomeLayer();
  void ShowExit2Room(bool show);
  void Switch2ActivityRoom(int32_t room_id, std::function<void(std::any, std::any, std::any)> btn_update,
                           const std::string& transition_path);
  void Change2ActivityDirectly(std::function<void(std::any, std::any, std::any)> btn_update);
  void ResetActivityBtn(std::function<void(std::any, std::any, std::any)>) {}
  void Back2NormalRoom();
  const std::string& LastActivityTransition() const { return m_LastActivityTransition; }

  // Shown and hidden positions of the five groups, on the axis each slides along.
  struct GroupPos {
    float in = 0.0f;
    float out = 0.0f;
  };
  GroupPos BottomButtonsPos() const { return {_bottomRectTransformIn, static_cast<float>(_bottomRectTransformOut)}; }
  GroupPos PageBarPos() const { return {_bottomBtnsTransIn, static_cast<float>(_bottomBtnsTransOut)}; }
  GroupPos TopGroupPos() const { return {static_cast<float>(_topGroupRectTransIn), static_cast<float>(_topGroupRectTransOut)}; }
  GroupPos LeftGroupPos() const { return {static_cast<float>(_leftGroupRectTransIn), static_cast<float>(_leftGroupRectTransOut)}; }
  GroupPos RightGroupPos() const { return {static_cast<float>(_rightGroupRectTransIn), static_cast<float>(_rightGroupRectTransOut)}; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  void OnOpenWindow(const std::shared_ptr<UIWindowData>& data) override;
  void OnCloseWindow(bool destroy) override;
  void OnDestroy() override;
  void LateUpdate() override;
  // On a side page the key goes back to the home page; on the home page it passes on to the quit confirmation.
  bool OnBack() override;

 private:
  // One entrance that may keep a countdown text current.
  struct Entrance {
    engine::Ref<engine::GameObject> go;
    engine::Ref<engine::Text> text;
    engine::Coroutine chain;
  };
  void BindGroups();
  void BindPages();
  void BindLevelButton();
  void BindTMButton();
  void BindEntrances();
  void BindRoomControls();
  // The button on `go` runs `handler`, with no click sound of the window framework's.
  void BindButton(engine::GameObject* go, void (UIMainGroupController::*handler)());
  void RefreshTMButton();
  void SetLevelText();
  // Keeps `tick` running once a second on the entrance until it answers false; a chain already running
  // stays the only one.
  void KeepCountdown(Entrance& e, std::function<bool()> tick);
  engine::Routine Countdown(std::function<bool()> tick);
  // Opens the entrance's window; a window that cannot open leaves one line in the log and nothing else.
  bool OpenEntranceWindow(const std::string& path, bool homeWindow = false, const WindowArgs& args = {});
  void TweenGroups(bool show);
  void TweenSideGroupsY(float y, float duration);
  void ApplyPositions(bool shown);
  engine::GameObject* Child(const std::string& path) const;
  engine::RectTransform* Rect(const std::string& path) const;
  static void Vibrate();
  static void Click();
  static void OnlyShowChild(engine::GameObject* parent, const std::string& name);

  engine::Ref<engine::GameObject> _goTinyGame;
  engine::Ref<engine::RectTransform> _bottomRectTransform;
  engine::Ref<engine::RectTransform> _bottomBtnsTrans;
  engine::Ref<engine::RectTransform> _topGroupRectTrans;
  engine::Ref<engine::RectTransform> _leftGroupRectTrans;
  engine::Ref<engine::RectTransform> _rightGroupRectTrans;
  engine::Ref<engine::Text> m_LevelText;
  engine::Ref<engine::Text> m_DifficultyText;
  bool isBtnsShowed = true;
  engine::Ref<UISetPart> m_SetPart;
  engine::Ref<UIChooseRoomPart> m_ChooseRoomPart;
  UIInput m_Input;
  engine::Ref<UIMainSlideBottom> m_BottomSlide;
  float _bottomRectTransformIn = 360.0f, _bottomBtnsTransIn = 0.0f;
  int32_t _topGroupRectTransIn = -258, _leftGroupRectTransIn = 135, _rightGroupRectTransIn = -100;
  int32_t _bottomRectTransformOut = -140, _bottomBtnsTransOut = -500, _topGroupRectTransOut = 112;
  int32_t _leftGroupRectTransOut = -200, _rightGroupRectTransOut = 200;
  engine::Ref<engine::GameObject> _objUIBgNormal, _objUIBgHard, _objUIBgSuperHard;
  engine::Ref<engine::GameObject> _objTinyGameRoot, _objTinyGameRootCamingSoon;
  engine::Ref<engine::GameObject> m_TMButton;
  engine::TweenPtr m_PageBarTween;

  // Entrances.
  engine::Ref<engine::GameObject> m_MailGO;
  Entrance m_Download;
  engine::Ref<UIMainGroupMissionChainPart> m_MissionChainPart;
  Entrance m_RVShop;
  Entrance m_EndlessShop;
  engine::Ref<engine::GameObject> objEndlessShopEntranceRedpoint;
  engine::Ref<engine::GameObject> m_BattlePassEnterance;
  engine::Ref<engine::GameObject> m_GainEff;
  engine::Ref<engine::GameObject> m_BundleRoot;
  Entrance m_Bundle;
  bool mailBound_ = false;
  Framework::EventListener mailListener_, announcementListener_, activityOpenListener_, passListener_;
  std::optional<engine::EventToken> chainFinished_;

  // Room controls.
  engine::Ref<engine::GameObject> _roomNodeBtn;
  engine::Ref<engine::GameObject> _roomReturnBtn;
  engine::Ref<engine::GameObject> m_ExitHomeLayer;
  engine::Ref<engine::Text> _txtArea;
  engine::Ref<engine::Slider> _slider;
  engine::Ref<engine::Text> _txtSlider;
  engine::Ref<engine::GameObject> _objCountGroup;
  engine::Ref<engine::Animator> _aniRoomBtn;
  engine::Ref<engine::GameObject> _objRoomBtnRoot;
  engine::Ref<engine::GameObject> _objRoomUnLock;
  std::string m_LastActivityTransition;
};
