// The home screen: the play and level button, the room controls, the entrances, the mission-chain panel and
// the bottom page bar over the room; the entrances, the chain panel and the room controls are parts of their own. Other windows hide it while they cover it and show it again after.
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
#include "ui/home/UIMainGroupEntrancesPart.h"
#include "ui/home/UIMainGroupMissionChainPart.h"
#include "ui/home/UIMainGroupRoomPart.h"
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

  // Entrances (their part does the work).
  UIMainGroupEntrancesPart* EntrancesPart() const { return m_Entrances.get(); }
  void UpdateDownloadBtnState();
  void UpdateRVShop();
  void UpdateBundle();
  void UpdateEndlessShop();
  void UpdateBattlePass() {}
  void CheckMail();
  void HideMail();
  void OnClickTMEntrance();
  void OnComingSoonClicked();
  void CheckBattlePassEntance();
  // Running 1 s countdown chains; each entrance keeps at most one.
  int32_t CountdownChains() const;
  // Opens an entrance's window; a window that cannot open leaves one line in the log and nothing else.
  static bool OpenEntranceWindow(const std::string& path, bool homeWindow = false, const WindowArgs& args = {});
  // The entrances' tap feedback: a vibration, and with Click the common click sound.
  static void Vibrate();
  static void Click();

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

  // Room controls and activity rooms (their part does the work).
  UIMainGroupRoomPart* RoomPart() const { return m_RoomPart.get(); }
  void UpdateAreaButton();
  void ShowExit2Room(bool show);
  // Shows or hides the bottom button group.
  void ShowBottomButtons(bool show);
  // The child at `path`, with a warning when there is none.
  engine::GameObject* Child(const std::string& path) const;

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
  void TweenGroups(bool show);
  // Where the left and right groups stand while shown: as usual, or with a panel in the top group beside it
  // where the screen leaves room, else just under it, a little smaller.
  struct SidePlace {
    engine::Vector2 left, right;
    float scale = 1.0f;
  };
  SidePlace SidePlaceFor(bool withPanel) const;
  // Moves the side groups to `place`; along X only while the groups are shown.
  void TweenSideGroups(const SidePlace& place, float duration);
  void ApplyPositions(bool shown);
  engine::RectTransform* Rect(const std::string& path) const;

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
  // The top group holds a panel (its children go only at the end of the frame that removes them).
  bool m_TopGroupPanel = false;

  engine::Ref<UIMainGroupEntrancesPart> m_Entrances;
  engine::Ref<UIMainGroupMissionChainPart> m_MissionChainPart;
  engine::Ref<UIMainGroupRoomPart> m_RoomPart;
  engine::Ref<engine::GameObject> m_GainEff;
  Framework::EventListener passListener_;
  std::optional<engine::EventToken> chainFinished_;
};
