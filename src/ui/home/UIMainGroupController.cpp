// The home screen window: its groups and their show and hide, the level and play buttons, the page bar and
// its click lock and the mission-chain panel; the entrances and the room controls are parts of their own.
#include "ui/home/UIMainGroupController.h"

#include <algorithm>

#include "analytics/QLBI.h"
#include "config/tables/MainDataConfigManager.h"
#include "economy/UserData.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/routines/TweenShortcuts.h"
#include "engine/ui/Selectable.h"
#include "framework/core/SfxNameConst.h"
#include "framework/core/UINameConst.h"
#include "framework/scene/SceneNavigator.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsScreen.h"
#include "framework/utils/CommonUtilsTween.h"
#include "framework/utils/TextFormat.h"
#include "match3/MatchConfigManager.h"
#include "monetisation/StrategySubSystem.h"
#include "progress/ActivitySubSystem.h"
#include "progress/guide/GuideSubSystem.h"
#include "match3/level/CommonUtilsLevel.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "sdk/asset/ResourcesManager.h"
#include "services/AudioManager.h"
#include "services/HapticService.h"
#include "services/LocalizationManager.h"
#include "triplematch/TMatchModel.h"
#include "ui/CameraManager.h"
#include "ui/UIManager.h"
#include "ui/UIRoot.h"
#include "ui/home/decoration/UIDecorationMainController.h"
#include "ui/widgets/input/CurrencySlideCompanion.h"
#include "ui/windows/NoticeController.h"

namespace {

// Builds the home screen window and moves its groups in and out. On creation it looks up its
// groups by path, fills the three-page bar, wires the buttons and adds two helper components for
// the entrances and the room controls, to which it forwards their updates. RefreshUI redraws the
// contents, while PlayAnimation slides the groups and tells the rest of the game through an event.
// A mission-chain panel in the top group changes where the side groups may stand, so placing,
// showing and hiding all read the same m_TopGroupPanel flag. Instance follows the open window and
// is cleared on close and on destruction.
constexpr const char* kShowOrHideBtn = "UIMAINGROUP_SHOW_OR_HIDE_BTN";
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
  if (go) go->SetActive(active);
}

// Page templates are built after the window's own texts were localised; their keys resolve here.
void LocalisePage(engine::Behaviour* page) {
  if (!page) return;
  auto& loc = *LocalizationManager::Instance();
  // The search from position 0 matches only at the start of the text: "&key.abc" is translated,
  // with the whole string as the key, while "Lv &key.abc" stays as it is. Inactive children are
  // included, so texts that are hidden now are right when they appear.
  for (auto& text : page->gameObject()->GetComponentsInChildren<engine::Text>(true))
    if (text->text().rfind("&key.", 0) == 0) text->SetText(loc.GetLocalizedString(text->text()));
}

}  // namespace

// ---- statics ---------------------------------------------------------------------------------------------

UIMainGroupController* UIMainGroupController::Show() {
  // Gives null when there is no UI manager, and also when the opened window is of another class.
  if (!Framework::Manager<UIManager>::HasInstance()) return nullptr;
  return dynamic_cast<UIMainGroupController*>(UIManager::Instance()->OpenHomeWindow(UINameConst::UIMainGroup));
}

void UIMainGroupController::TryRefreshUI() {
  if (Instance) Instance->RefreshUI();
}

// Returns true only when the home screen exists and its show animation has been started. It
// refuses during a match scene, so a late call cannot bring the home groups up over the game.
bool UIMainGroupController::TryAnimShow(bool, bool triggerGuide) {
  if (Framework::SceneNavigator::Running() && Framework::SceneNavigator::CurrentScene() == SceneType::MatchGame)
    return false;
  if (!Instance) {
    CommonUtils::Log("uimaingroup is not show!");
    Show();
  }
  CommonUtils::Log("uimaingroup is showing!");
  // Tested a second time because Show() can fail to open the window, and Instance is then still
  // null.
  if (!Instance) return false;
  // The contents are refreshed before the groups start to move, so they slide in with current
  // values.
  Instance->RefreshUI();
  Instance->PlayAnimation(AnimateType::show);
  CurrencyUtils::Show(sCurCurrencyType, true, false);
  // Runs as soon as the tweens have been started, not when they have finished.
  AfterAnimShow(triggerGuide);
  return true;
}

// Hides only by moving the groups off; the window stays open and Instance stays set. Passing true
// leaves the currency bar as it is.
void UIMainGroupController::AnimHide(bool withoutCurrenty) {
  CommonUtils::Log("uimaingroup is hiding!");
  if (!Instance) return;
  if (!withoutCurrenty) CurrencyUtils::Show(TopCurrencyType::None, true, true);
  Instance->PlayAnimation(AnimateType::hide);
}

// Adds up the player's stock of the four power items; 2, 0, 1 and 3 give 6.
int32_t UIMainGroupController::GetItemsTotal() {
  auto* user = UserData::Instance();
  int32_t total = 0;
  for (auto id : {ResourceId::RESOURCE_POWER_HAMMER, ResourceId::RESOURCE_POWER_HORIZON, ResourceId::RESOURCE_POWER_VERTICAL,
                  ResourceId::RESOURCE_POWER_SHUFFLE})
    total += user->GetRes(id);
  return total;
}

// ---- creation --------------------------------------------------------------------------------------------

engine::GameObject* UIMainGroupController::Child(const std::string& path) const {
  // A missing child is logged and returned as null instead of stopping the setup, so whoever
  // stores the result has to check it before use.
  engine::Transform* t = transform()->Find(path);
  if (!t) CommonUtils::LogWarning("UIMainGroupController: no child " + path);
  return t ? t->gameObject() : nullptr;
}

engine::RectTransform* UIMainGroupController::Rect(const std::string& path) const {
  auto* go = Child(path);
  return go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
}

// The groups come first because the page bar sits on one of them and is aligned together with
// others. The mission chain is checked only after everything is bound, and the positions are
// applied last, when it is known whether a panel is there.
void UIMainGroupController::PrivateAwake() {
  Instance = engine::Ref<UIMainGroupController>(this);
  sCurCurrencyType = sDefaultCurrencyType;
  engine::Ref<UIMainGroupController> self(this);
  // The handle that Add returns is kept so that OnDestroy can remove exactly this subscription;
  // the level system can outlive the window.
  chainFinished_ = InGameLevelSubSystem::Instance()->MissionChainFinished.Add([self] {
    if (self) self->FinishCurMissionChain();
  });
  BindGroups();
  BindPages();
  BindLevelButton();
  BindTMButton();
  BindEntrances();
  BindRoomControls();
  m_Input.Init();
  // The home set is three windows (the main group, the decoration screen and the currency bar): any other
  // window held is over them.
  m_Input.IsMainOnTop = [] {
    return Framework::Manager<UIManager>::HasInstance() && UIManager::Instance()->GetCurWindowCount() == 3;
  };
  // On a tablet the top group sits higher. The side groups keep the phone's places at the screen's edges: the
  // room camera fills a tablet's width with the room, whose pieces reach its sides, so entrances moved in to
  // 210/-210 would lie over pieces the player taps to decorate. Set before the chain's panel, under which the
  // side groups go.
  if (CommonUtils::IsLE_16_9()) _topGroupRectTransIn = -210;
  CheckMissionChain();
  // Puts the groups straight at their shown places, without a tween.
  ApplyPositions(true);
}

void UIMainGroupController::BindGroups() {
  _bottomRectTransform = engine::Ref<engine::RectTransform>(Rect("Root/BottomButtonGroup"));
  _bottomBtnsTrans = engine::Ref<engine::RectTransform>(Rect("BottomGroup"));
  _topGroupRectTrans = engine::Ref<engine::RectTransform>(Rect(TopGroupPath));
  _leftGroupRectTrans = engine::Ref<engine::RectTransform>(Rect("Root/LeftGroup"));
  _rightGroupRectTrans = engine::Ref<engine::RectTransform>(Rect("Root/RightGroup"));
}

// Page 1 is the centre page and pages 0 and 2 lie to its sides. OnBack relies on that numbering,
// as do the companions, which are attached to page 1. BindDone comes after the pages and
// companions have been added.
void UIMainGroupController::BindPages() {
  if (!_bottomBtnsTrans) return;
  m_BottomSlide = _bottomBtnsTrans->gameObject()->AddComponent<UIMainSlideBottom>();
  if (!m_BottomSlide) return;
  engine::Ref<UIMainGroupController> self(this);
  m_BottomSlide->HookInput(&m_Input, [self](bool p) {
    if (self) self->PauseScroll(p);
  });
  // The pages stay put while the decoration view is busy (a choice row open, a preview, a purchase).
  m_BottomSlide->CanDrag = [] {
    // Without a decoration view there is nothing to disturb, so dragging is allowed.
    auto* deco = UIDecorationMainController::Instance.get();
    return !deco || deco->Status() == UIDecorationMainController::DecoStatus::Waiting;
  };
  m_ChooseRoomPart = engine::Ref<UIChooseRoomPart>(
      m_BottomSlide->Bind<UIChooseRoomPart>(Rect("RootLeft"), UIChooseRoomPart::PrefabPath, 0));
  m_BottomSlide->BindPage(Rect("Root"), 1);
  m_SetPart = engine::Ref<UISetPart>(m_BottomSlide->Bind<UISetPart>(Rect("RootRight"), UISetPart::PrefabPath, 2));
  // A page can only be translated after Bind has built it from its prefab; a page that could not
  // be built is null and is skipped.
  LocalisePage(m_ChooseRoomPart.get());
  LocalisePage(m_SetPart.get());
  m_BottomSlide->AddCompanion(1, std::make_shared<CurrencySlideCompanion>());
  m_BottomSlide->AddCompanion(1, std::make_shared<Framework::RoomCameraSlideCampanion>());
  CommonUtils::AlignWithNotch(_leftGroupRectTrans.get());
  CommonUtils::AlignWithNotch(_rightGroupRectTrans.get());
  m_BottomSlide->BindDone();
  CommonUtils::AlignWithNotch(_topGroupRectTrans.get());
}

// Keeps references to the alternative looks of the level button, which UpdateLevelButton later
// switches. Missing parts stay null and are left out there.
void UIMainGroupController::BindLevelButton() {
  _goTinyGame = engine::Ref<engine::GameObject>(Child("Root/BottomButtonGroup/ButtonLevel"));
  engine::Ref<UIMainGroupController> self(this);
  if (auto* root = Child(PlayButtonPath))
    BindEvent(root->GetComponent<engine::Button>().get(), [self] {
      if (self) self->onButtonGoToTinyGame();
    }, false);
  if (auto* t = Child("Root/BottomButtonGroup/ButtonLevel/Root/TextLevel"))
    m_LevelText = t->GetComponent<engine::Text>();
  if (auto* t = Child("Root/BottomButtonGroup/ButtonLevel/Root/TextDifficulty"))
    m_DifficultyText = t->GetComponent<engine::Text>();
  const std::string level = "Root/BottomButtonGroup/ButtonLevel/";
  _objUIBgNormal = engine::Ref<engine::GameObject>(Child(level + "UIBgNormal"));
  _objUIBgHard = engine::Ref<engine::GameObject>(Child(level + "UIBgHard"));
  _objUIBgSuperHard = engine::Ref<engine::GameObject>(Child(level + "UIBgSuperHard"));
  _objTinyGameRoot = engine::Ref<engine::GameObject>(Child(level + "Root"));
  _objTinyGameRootCamingSoon = engine::Ref<engine::GameObject>(Child(level + "RootComingSoon"));
  m_GainEff = engine::Ref<engine::GameObject>(Child(level + "Root/ep_Common_ButtonLevel"));
  // The effect starts hidden; PlayGainEff switches it on for a moment when it is needed.
  SetActive(m_GainEff, false);
  if (_objTinyGameRootCamingSoon)
    AddClickListener(_objTinyGameRootCamingSoon->GetComponent<engine::Button>().get(), [self] {
      if (self) self->OnComingSoonClicked();
    });
}

void UIMainGroupController::BindTMButton() {
  m_TMButton = engine::Ref<engine::GameObject>(Child("Root/BottomButtonGroup/ButtonTM"));
  if (!m_TMButton) return;
  engine::Ref<UIMainGroupController> self(this);
  BindEvent(m_TMButton->GetComponent<engine::Button>().get(), [self] {
    if (self) self->OnClickTMEntrance();
  }, true);
  RefreshTMButton();
}

// Texts and points are filled in even while the mode is locked, so they are already right when the
// button is shown.
void UIMainGroupController::RefreshTMButton() {
  if (!m_TMButton) return;
  if (auto* t = m_TMButton->transform()->Find("Text"))
    if (auto text = t->gameObject()->GetComponent<engine::Text>()) text->SetText(std::to_string(Rules->TMatchMainLevel()));
  if (auto* t = m_TMButton->transform()->Find("NewPoint")) t->gameObject()->SetActive(false);
  if (auto* t = m_TMButton->transform()->Find("RedPoint")) t->gameObject()->SetActive(Rules->TMatchRedPoint());
  m_TMButton->SetActive(Rules->IsTMatchUnlocked());
}

// The handler is a member function pointer called through a checked reference, so a click that
// arrives after the window is gone does nothing. A null object is ignored, which lets callers pass
// a lookup result unchecked.
void UIMainGroupController::BindButton(engine::GameObject* go, void (UIMainGroupController::*handler)()) {
  if (!go) return;
  engine::Ref<UIMainGroupController> self(this);
  BindEvent(go->GetComponent<engine::Button>().get(), [self, handler] {
    if (self) (self.get()->*handler)();
  }, false);
}

// The part is added to the window's own object and given this controller, from which it reaches
// the shared nodes and helpers.
void UIMainGroupController::BindEntrances() {
  m_Entrances = gameObject()->AddComponent<UIMainGroupEntrancesPart>();
  if (m_Entrances) m_Entrances->Bind(*this);
}
void UIMainGroupController::BindRoomControls() {
  m_RoomPart = gameObject()->AddComponent<UIMainGroupRoomPart>();
  if (m_RoomPart) m_RoomPart->Bind(*this);
}
// ---- open, close, back, frame ----------------------------------------------------------------------------

void UIMainGroupController::OnOpenWindow(const WindowArgs& args) {
  UIWindow::OnOpenWindow(args);
  // A window closed without being destroyed opens again as the instance.
  Instance = engine::Ref<UIMainGroupController>(this);
  // Also called in PrivateAwake; its test for an existing panel keeps the second call from adding
  // another one. It is needed here because a reopened window does not go through PrivateAwake
  // again.
  CheckMissionChain();
  isPlayDefaultOpenAudio = false;
  isPlayDefaultCloseAudio = false;
  // ShowBottomButtons(false) may have switched this object off earlier, and a reopened window
  // should start with it visible.
  SetActive(engine::Ref<engine::GameObject>(_bottomRectTransform ? _bottomRectTransform->gameObject() : nullptr), true);
  CurrencyUtils::Show(sDefaultCurrencyType, true, false);
  RefreshUI();
}

void UIMainGroupController::OnOpenWindow(const std::shared_ptr<UIWindowData>&) {
  engine::Ref<UIMainGroupController> self(this);
  // A listener left from an earlier opening is removed first, so one pass event does not lead to
  // several checks.
  if (passListener_) Framework::EventDispatcher::Instance()->RemoveEventListener("HV_BPDataDownloaded", passListener_);
  passListener_ = Framework::EventListener([self](Framework::BaseEvent&) {
    if (self) self->CheckBattlePassEntance();
  });
  Framework::EventDispatcher::Instance()->AddEventListener("HV_BPDataDownloaded", passListener_);
  CheckBattlePassEntance();
  InitGMBtn();
  Tarvel_OnOpenWindow({});
}

void UIMainGroupController::OnCloseWindow(bool destroy) {
  // The activities let go of their entrances before the base class closes the window, while the
  // objects are still there. Empty entries in the list are skipped.
  for (auto& activity : ActivitySubSystem::Instance()->GetOpeningActivities())
    if (activity) activity->UnBindMainEntrance();
  UIWindow::OnCloseWindow(destroy);
  Tarvel_OnCloseWindow(destroy);
  if (Instance.get() == this) Instance = {};
  if (passListener_ && Framework::Manager<Framework::EventDispatcher>::HasInstance())
    Framework::EventDispatcher::Instance()->RemoveEventListener("HV_BPDataDownloaded", passListener_);
  // Emptied after the removal, so that OnDestroy, which may follow, does not remove it a second
  // time.
  passListener_ = {};
}

// Repeats part of the work of OnCloseWindow because a window can be destroyed without being closed
// first. Each step checks whether its work is already done or its manager is gone, so running
// after a normal close does no harm.
void UIMainGroupController::OnDestroy() {
  if (chainFinished_ && InGameLevelSubSystem::HasInstance())
    InGameLevelSubSystem::Instance()->MissionChainFinished.Remove(*chainFinished_);
  chainFinished_.reset();
  Tarvel_OnCloseWindow(true);
  if (passListener_ && Framework::Manager<Framework::EventDispatcher>::HasInstance())
    Framework::EventDispatcher::Instance()->RemoveEventListener("HV_BPDataDownloaded", passListener_);
  // The tween moves a transform of this window and has a completion callback, so it must not go on
  // after the window.
  if (m_PageBarTween) m_PageBarTween->Kill();
  if (Instance.get() == this) Instance = {};
  UIWindow::OnDestroy();
}

// True means the back press has been used up. On page 0 or 2 it returns to the centre page; on
// page 1 it gives false and leaves the press to the caller.
bool UIMainGroupController::OnBack() {
  if (m_BottomSlide && m_BottomSlide->CurPage() != 1) {
    m_BottomSlide->Reset2Center();
    return true;
  }
  return false;
}

// While a guide runs the input is not updated at all, so the player cannot drag the pages away
// from under it.
void UIMainGroupController::LateUpdate() {
  if (GuideSubSystem::Instance()->IsRunning()) return;
  m_Input.Update();
}

void UIMainGroupController::Tarvel_OnOpenWindow(const WindowArgs&) {
  if (m_Entrances) m_Entrances->Tarvel_OnOpenWindow();
}
void UIMainGroupController::Tarvel_OnCloseWindow(bool) {
  if (m_Entrances) m_Entrances->Tarvel_OnCloseWindow();
}
void UIMainGroupController::InitGMBtn() {
  if (auto* t = transform()->Find("Root/BtDebug")) t->gameObject()->SetActive(false);
}

// Flips each child by its own state rather than setting them all alike: one shown and one hidden
// entry swap roles.
void UIMainGroupController::DebugSetTarvelVisible() {
  auto* left = transform()->Find("Root/LeftUI");
  if (!left) return;
  for (int32_t i = 0; i < left->childCount(); ++i) {
    auto* go = left->GetChild(i)->gameObject();
    go->SetActive(!go->activeSelf());
  }
}

// ---- show and hide ---------------------------------------------------------------------------------------

void UIMainGroupController::RefreshUI() {
  SetLevelText();
  UpdateDownloadBtnState();
  UpdateLevelButton();
  UpdateAreaButton();
  UpdateRVShop();
  UpdateBundle();
  UpdateEndlessShop();
  UpdateBattlePass();
}

void UIMainGroupController::SetLevelText() {
  if (m_LevelText)
    m_LevelText->SetText(LocalizationManager::Instance()->GetLocalizedStringWithFormat(
        "UI_choose_progress_level", std::to_string(InGameLevelSubSystem::Instance()->GetCurLevelCount())));
}

// The immediate counterpart of TweenGroups; both must use the same targets, or the groups would
// jump at the next animation. Only x is set for the side groups here, while their height and scale
// come from TweenSideGroups.
void UIMainGroupController::ApplyPositions(bool shown) {
  auto setY = [](engine::RectTransform* r, float y) {
    if (r) r->SetAnchoredPosition(engine::Vector2(r->anchoredPosition().x, y));
  };
  auto setX = [](engine::RectTransform* r, float x) {
    if (r) r->SetAnchoredPosition(engine::Vector2(x, r->anchoredPosition().y));
  };
  const float notch = CommonUtils::NotchSize();
  setY(_bottomRectTransform.get(), shown ? _bottomRectTransformIn : _bottomRectTransformOut);
  setY(_bottomBtnsTrans.get(), shown ? _bottomBtnsTransIn : _bottomBtnsTransOut);
  // The notch counts only in the shown position. With -210 and a notch of 40 the group stands at
  // -250.
  setY(_topGroupRectTrans.get(), shown ? _topGroupRectTransIn - notch : _topGroupRectTransOut);
  const SidePlace side = SidePlaceFor(m_TopGroupPanel);
  setX(_leftGroupRectTrans.get(), shown ? side.left.x : _leftGroupRectTransOut);
  setX(_rightGroupRectTrans.get(), shown ? side.right.x : _rightGroupRectTransOut);
}

// The flag is set before the tweens start, because TweenSideGroups uses it to decide whether it
// may move the side groups horizontally.
void UIMainGroupController::PlayAnimation(AnimateType type) {
  isBtnsShowed = type == AnimateType::show;
  TweenGroups(isBtnsShowed);
}

void UIMainGroupController::TweenGroups(bool show) {
  namespace tw = engine::tween;
  auto bus = Framework::EventDispatcher::Instance();
  // The state is carried twice, in Boolean and in Data, so a listener may read either one. It is
  // sent when the movement starts, not when it ends.
  auto announce = [bus](bool shown) {
    auto e = std::make_shared<Framework::EventData>();
    e->type = kShowOrHideBtn;
    e->Boolean = shown;
    e->Data = shown;
    bus->DispatchEvent(e);
  };
  if (show) {
    const float notch = CommonUtils::NotchSize();
    if (_bottomRectTransform) tw::DOAnchorPosY(_bottomRectTransform.get(), _bottomRectTransformIn, AnimTime);
    if (_bottomBtnsTrans) {
      // A running bar tween is stopped first, so that two tweens do not pull at the same position
      // and the older completion does not fire later.
      if (m_PageBarTween) m_PageBarTween->Kill();
      engine::Ref<UIMainGroupController> self(this);
      m_PageBarTween = tw::DOAnchorPosY(_bottomBtnsTrans.get(), _bottomBtnsTransIn, AnimTime)->OnComplete([self] {
        // The button appears only after the bar has arrived, and the unlock state is asked at that
        // moment, not when the animation began.
        if (self) SetActive(self->m_TMButton, Rules->IsTMatchUnlocked());
      });
    }
    if (_topGroupRectTrans) tw::DOAnchorPosY(_topGroupRectTrans.get(), _topGroupRectTransIn - notch, AnimTime);
    // Worked out anew on each show, since a panel may have been added or removed while the groups
    // were out.
    const SidePlace side = SidePlaceFor(m_TopGroupPanel);
    if (_leftGroupRectTrans) tw::DOAnchorPosX(_leftGroupRectTrans.get(), side.left.x, AnimTime);
    if (_rightGroupRectTrans) tw::DOAnchorPosX(_rightGroupRectTrans.get(), side.right.x, AnimTime);
    announce(true);
    return;
  }
  // The in-animation's completion must not bring the triple-match button back.
  if (m_PageBarTween) m_PageBarTween->Kill();
  m_PageBarTween.reset();
  if (_bottomRectTransform) tw::DOAnchorPosY(_bottomRectTransform.get(), static_cast<float>(_bottomRectTransformOut), AnimTime);
  if (_bottomBtnsTrans) tw::DOAnchorPosY(_bottomBtnsTrans.get(), static_cast<float>(_bottomBtnsTransOut), AnimTime);
  if (_topGroupRectTrans) tw::DOAnchorPosY(_topGroupRectTrans.get(), static_cast<float>(_topGroupRectTransOut), AnimTime);
  if (_leftGroupRectTrans) tw::DOAnchorPosX(_leftGroupRectTrans.get(), static_cast<float>(_leftGroupRectTransOut), AnimTime);
  if (_rightGroupRectTrans) tw::DOAnchorPosX(_rightGroupRectTrans.get(), static_cast<float>(_rightGroupRectTransOut), AnimTime);
  announce(false);
  SetActive(m_TMButton, false);
}

// Called by the page bar's input hook with true or false; either side page may be missing.
void UIMainGroupController::PauseScroll(bool p) {
  if (m_ChooseRoomPart) m_ChooseRoomPart->PauseScroll(p);
  if (m_SetPart) m_SetPart->PauseScroll(p);
}

// Buttons refuse clicks while the pages slide, so the end of a drag over a button does not count
// as a tap on it.
bool UIMainGroupController::IfCanClickButton() const {
  const bool sliding = IsUISliding();
  CommonUtils::Log(TextFormat::Format("滑动中不可点击，当前的滑动状态是:   {0}", sliding));
  return !sliding;
}

// ---- level and play buttons ------------------------------------------------------------------------------

namespace {
// Without the global configuration the limit is 0, so even a player with 0 passed levels counts as
// having passed them all, and the coming-soon look is shown.
int32_t MaxLevelLimit() {
  const auto* global = Quenlow::MainDataConfigManager::Instance()->GlobalConfig();
  return global ? global->Max_Level_Limit : 0;
}
}  // namespace

// The checks run in a fixed order: sliding pages swallow the tap silently, unreadable level tables
// give a notice, and only then is the level limit compared. With a limit of 100, a player with 99
// passed levels goes on to the start window and one with 100 gets the coming-soon window.
void UIMainGroupController::onButtonGoToTinyGame() {
  if (!IfCanClickButton()) return;
  Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click);
  if (!CommonUtils::UnreadableLevelTable().empty()) {
    CommonUtils::OpenUnreadableDataNotice();
    return;
  }
  if (InGameLevelSubSystem::Instance()->GetPassedLevelCount() < MaxLevelLimit()) {
    // Sent only when a level can really be started, so taps that end in a notice or in the
    // coming-soon window are not counted.
    QLBI::SendFunnelGameEvent(GameEventType::GameEventFunnelTapLevelBoardButton);
    // The level start window checks and spends the energy; this button checks none.
    StrategySubSystem::Instance()->CheckPreGameItemPopup([] { UIManager::Instance()->OpenWindow(UINameConst::GameBegin); });
  } else {
    UIManager::Instance()->OpenTarvelWindow(UINameConst::UIComingSoon, UIWindowLayer::Waiting, UIWindowType::PopupTip, {});
  }
}

// The level type picks the look: 1 is hard, 2 is super hard, and everything else is normal,
// including a missing level configuration, which leaves the type at 0.
void UIMainGroupController::UpdateLevelButton() {
  auto* levels = InGameLevelSubSystem::Instance();
  int32_t type = 0;
  // Without the level tables the play button stays, and its tap says why no level starts.
  const bool allPassed =
      CommonUtils::UnreadableLevelTable().empty() && levels->GetPassedLevelCount() >= MaxLevelLimit();
  if (!allPassed)
    if (const auto* config = levels->GetCurLevelConfig()) type = config->level_type;
  // The range test sends unknown types here, so a type of 3 still gets a background instead of
  // none.
  SetActive(_objUIBgNormal, allPassed || type <= 0 || type > 2);
  SetActive(_objUIBgHard, !allPassed && type == 1);
  SetActive(_objUIBgSuperHard, !allPassed && type == 2);
  // This and the next line always get opposite values, so one of the two button bodies is visible
  // and never both.
  SetActive(_objTinyGameRoot, !allPassed);
  SetActive(_objTinyGameRootCamingSoon, allPassed);
  if (m_DifficultyText) {
    const bool hard = !allPassed && (type == 1 || type == 2);
    m_DifficultyText->gameObject()->SetActive(hard);
    if (hard)
      m_DifficultyText->SetText(LocalizationManager::Instance()->GetLocalizedString(
          type == 1 ? "Level_difficulty_hard" : "Level_difficulty_super_hard"));
  }
}

// ---- entrances -------------------------------------------------------------------------------------------

void UIMainGroupController::Vibrate() { HapticService::Vibrate(); }

void UIMainGroupController::Click() {
  Vibrate();
  Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click);
}

bool UIMainGroupController::OpenEntranceWindow(const std::string& path, bool homeWindow, const WindowArgs& args) {
  // The window's asset and class must both exist; else the entrance says so once and the screen stays as is.
  const std::string last = path.substr(path.rfind('/') + 1);
  // A window that is already open passes without loading its prefab. Otherwise the class is looked
  // up by name: for "UI/Shop/UIBag" the registry must know "UIBagController". A new entrance
  // window has to keep to that naming or it will not open from here.
  const bool known = UIManager::Instance()->GetOpenedWindowByPath(path) ||
                     (UIRoot::Instance()->LoadPrefab(path) && engine::ComponentRegistry::Has(last + "Controller"));
  if (!known) {
    CommonUtils::LogWarning("Home entrance cannot open " + path + ": the window is not built");
    return false;
  }
  UIWindow* w = homeWindow ? UIManager::Instance()->OpenHomeWindow(path, args) : UIManager::Instance()->OpenWindow(path, args);
  // Even a known window can fail to open, so the result reports what the manager returned.
  return w != nullptr;
}

// The entrances' own part does the work; these stay for the windows and tests that ask the home screen.
void UIMainGroupController::UpdateDownloadBtnState() {
  if (m_Entrances) m_Entrances->UpdateDownloadBtnState();
}
void UIMainGroupController::UpdateRVShop() {
  if (m_Entrances) m_Entrances->UpdateRVShop();
}
void UIMainGroupController::UpdateBundle() {
  if (m_Entrances) m_Entrances->UpdateBundle();
}
void UIMainGroupController::UpdateEndlessShop() {
  if (m_Entrances) m_Entrances->UpdateEndlessShop();
}
void UIMainGroupController::CheckMail() {
  if (m_Entrances) m_Entrances->CheckMail();
}
void UIMainGroupController::HideMail() {
  if (m_Entrances) m_Entrances->HideMail();
}
void UIMainGroupController::CheckBattlePassEntance() {
  if (m_Entrances) m_Entrances->CheckBattlePassEntance();
}
int32_t UIMainGroupController::CountdownChains() const { return m_Entrances ? m_Entrances->CountdownChains() : 0; }

void UIMainGroupController::OnClickTMEntrance() {
  // Without its tables the mode stays closed, and the player is told so at home.
  if (!TMatchModel::UnreadableTable().empty()) {
    CommonUtils::OpenUnreadableDataNotice();
    return;
  }
  // Entering the mode also switches its reminder off. The button is not redrawn here;
  // RefreshTMButton does that when it is next called.
  TMatchModel::Instance()->EnterMatchLobby();
  TMatchModel::Instance()->IsShowReminder = false;
}

void UIMainGroupController::OnComingSoonClicked() {
  Click();
  OpenEntranceWindow(UINameConst::UIComingSoon);
}

// ---- mission chain ---------------------------------------------------------------------------------------

void UIMainGroupController::CheckMissionChain() {
  auto* levels = InGameLevelSubSystem::Instance();
  // Has to come before the tests below, which then already see a chain that has just begun.
  levels->CheckNewMissionChain();
  if (!levels->HasMissionChain() || levels->IsCurMissionChainFinished() || m_MissionChainPart) return;
  auto* go = AddToTopGroup(UIMainGroupMissionChainPart::PrefabPath);
  if (!go) return;
  m_MissionChainPart = go->GetComponent<UIMainGroupMissionChainPart>();
  if (!m_MissionChainPart) return;
  engine::Ref<UIMainGroupController> self(this);
  // The static hook is read when the panel calls, not now, so a hook that is set or replaced later
  // still takes effect.
  m_MissionChainPart->onExternalCheck = [] {
    if (ExternalCheck) ExternalCheck();
  };
  m_MissionChainPart->onFinishChain = [self] {
    if (self) self->FinishCurMissionChain();
  };
}

// Works out where the two side groups stand when shown. Without a panel they keep their usual
// places. With one they are scaled down, and each side is decided on its own: beside the panel if
// it fits between panel and screen edge, otherwise at its usual x but under the panel.
UIMainGroupController::SidePlace UIMainGroupController::SidePlaceFor(bool withPanel) const {
  // Usual height of both groups' tops under the screen's top, and the room kept between them and a panel
  // under or beside them.
  constexpr float kSideTop = -140.0f, kGapUnder = 2.0f, kGapBeside = 8.0f;
  // The groups' size with a panel: a phone's right column of four fits between the panel and the room's pieces
  // below it, and on a 4:3 tablet both columns fit between the panel and the screen's edges.
  constexpr float kWithPanelScale = 0.9f;
  const float notch = CommonUtils::NotchSize();
  // These are the usual places, and every early return below hands them out unchanged apart from
  // the scale.
  SidePlace place{{static_cast<float>(_leftGroupRectTransIn), kSideTop - notch},
                  {static_cast<float>(_rightGroupRectTransIn), kSideTop - notch}};
  auto* root = Rect("Root");
  if (!withPanel || !_topGroupRectTrans || !root) return place;
  place.scale = kWithPanelScale;
  // The panel's box at the top group's shown place, in root units: x from the root's middle, y from its top.
  float left = 0, right = 0, bottom = 0;
  bool any = false;
  // Collects the box around all children of the top group. Heights are taken from the group's
  // shown position rather than its current one, so the result is the same while the group is
  // sliding or hidden.
  for (int32_t i = 0; i < _topGroupRectTrans->childCount(); ++i) {
    auto* child = dynamic_cast<engine::RectTransform*>(_topGroupRectTrans->GetChild(i));
    if (!child) continue;
    const engine::Rect r = child->rect();
    const engine::Vector3 at = child->localPosition();
    const float l = _topGroupRectTrans->anchoredPosition().x + at.x + r.xMin();
    const float rt = _topGroupRectTrans->anchoredPosition().x + at.x + r.xMax();
    // With the group at -210, no notch, a child at -50 and a lower rect edge of -60, the bottom is
    // -320; a group that goes under the panel then starts at -322.
    const float b = static_cast<float>(_topGroupRectTransIn) - notch + at.y + r.yMin();
    // The first child sets the box and later ones widen it. Starting from the zeros instead would
    // always stretch the box to the middle of the root.
    left = any ? std::min(left, l) : l;
    right = any ? std::max(right, rt) : rt;
    bottom = any ? std::min(bottom, b) : b;
    any = true;
  }
  // Without a measurable child there is nothing to avoid, so the usual places hold, at the reduced
  // scale.
  if (!any) return place;
  const float half = root->rect().width / 2;
  // A column is as wide as its widest child, already multiplied by the reduced scale; a missing
  // group has a width of 0.
  auto width = [](const engine::RectTransform* group) {
    float w = 0;
    for (int32_t i = 0; group && i < group->childCount(); ++i)
      if (auto* c = dynamic_cast<const engine::RectTransform*>(group->GetChild(i))) w = std::max(w, c->rect().width);
    return w * kWithPanelScale;
  };
  // Left group: x from the screen's left edge; right group: from its right edge.
  const float lw = width(_leftGroupRectTrans.get()), rw = width(_rightGroupRectTrans.get());
  // Both values are the group's middle, measured from its own screen edge. With a root 750 wide, a
  // panel from -200 to 200 and columns 90 wide, the left is 375 - 200 - 8 - 45 = 122 and the right
  // is -122.
  const float leftBeside = half + left - kGapBeside - lw / 2, rightBeside = right + kGapBeside + rw / 2 - half;
  // The group fits if its middle is at least half its width from the edge: 122 passes against 45.
  // A panel reaching to -300 would give 22, and the group goes under it. The minimum only lets the
  // group move outwards from its usual x, never inwards.
  if (leftBeside >= lw / 2) place.left.x = std::min(place.left.x, leftBeside);
  else place.left.y = bottom - kGapUnder;
  // The mirror image of the left side: x is negative here, so the comparison and the min are
  // reversed.
  if (rightBeside <= -rw / 2) place.right.x = std::max(place.right.x, rightBeside);
  else place.right.y = bottom - kGapUnder;
  return place;
}

// Height and scale are always moved, but x only while the groups are shown. Otherwise a panel
// added while the screen is hidden would pull the side groups back into view; their x is then set
// by the next show.
void UIMainGroupController::TweenSideGroups(const SidePlace& place, float duration) {
  namespace tw = engine::tween;
  auto move = [&](engine::RectTransform* group, engine::Vector2 at) {
    if (!group) return;
    if (isBtnsShowed) tw::DOAnchorPosX(group, at.x, duration);
    tw::DOAnchorPosY(group, at.y, duration);
    tw::DOScale(group, place.scale, duration);
  };
  move(_leftGroupRectTrans.get(), place.left);
  move(_rightGroupRectTrans.get(), place.right);
}

engine::GameObject* UIMainGroupController::AddToTopGroup(const std::string& path) {
  if (!_topGroupRectTrans) return nullptr;
  auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(path);
  if (!prefab) return nullptr;
  auto go = engine::Instantiate(prefab, _topGroupRectTrans.get(), false);
  if (!go) return nullptr;
  // Set only after the panel really exists. ApplyPositions and TweenGroups read it to choose the
  // side places.
  m_TopGroupPanel = true;
  // Must follow the instantiation, because the places are measured from the children of the top
  // group.
  TweenSideGroups(SidePlaceFor(true), 0.1f);
  return go.get();
}

// Clears the whole group, not just one panel, so anything else added through AddToTopGroup goes
// with it.
void UIMainGroupController::RemoveTopGroupChild() {
  if (!_topGroupRectTrans || _topGroupRectTrans->childCount() == 0) return;
  CommonUtils::DestroyAllChildren(_topGroupRectTrans.get());
  m_TopGroupPanel = false;
  // With false the children are not measured, so it does not matter whether the destroyed panel is
  // still attached at this point.
  TweenSideGroups(SidePlaceFor(false), 0.1f);
}

// Tells the caller whether the progress window was opened, so that it can hold back its own next
// step. A chain with no uncleared progress opens nothing.
bool UIMainGroupController::CheckMissionChainComplete() {
  auto* levels = InGameLevelSubSystem::Instance();
  if (levels->HasMissionChain() && !levels->IsCurMissionChainFinished() && levels->GetUnClearedMissionProgress() > 0) {
    UIManager::Instance()->OpenWindow(UINameConst::UIMissionChainMakeProgress);
    return true;
  }
  return false;
}

// Reached both from the level system's event and from the panel's own callback. Whichever comes
// first removes the panel, and the other finds no part and returns.
void UIMainGroupController::FinishCurMissionChain() {
  if (!m_MissionChainPart) return;
  RemoveTopGroupChild();
  m_MissionChainPart = {};
}

void UIMainGroupController::MissionChainUpgrade() {
  if (m_MissionChainPart) m_MissionChainPart->UpGrade();
}

void UIMainGroupController::ResetMissionChainItem() {
  // Once the bar has grown to the new mission, the home checks go on.
  if (m_MissionChainPart) m_MissionChainPart->Reset([] {
    if (ExternalCheck) ExternalCheck();
  });
}

void UIMainGroupController::PlayGainEff() {
  if (!m_GainEff) return;
  m_GainEff->SetActive(true);
  // The delayed step holds its own reference to the effect and not to the window, and the helper
  // checks it before switching the object off.
  engine::Ref<engine::GameObject> eff = m_GainEff;
  StartCoroutine(CommonUtils::DelayWork(3.0f, [eff] { SetActive(eff, false); }));
}

// ---- room controls ---------------------------------------------------------------------------------------

void UIMainGroupController::UpdateAreaButton() {
  // The room part updates its own controls first; both steps are skipped when the part or page was
  // not built.
  if (m_RoomPart) m_RoomPart->UpdateAreaButton();
  // The room page beside it shows the same progress, whichever way the node was bought.
  if (m_ChooseRoomPart) m_ChooseRoomPart->Refresh();
}
void UIMainGroupController::ShowExit2Room(bool show) {
  if (m_RoomPart) m_RoomPart->ShowExit2Room(show);
}

// Switches the object on or off without changing its position, independently of the sliding done
// by TweenGroups. The next opening of the window switches it on again.
void UIMainGroupController::ShowBottomButtons(bool show) {
  SetActive(engine::Ref<engine::GameObject>(_bottomRectTransform ? _bottomRectTransform->gameObject() : nullptr), show);
}
ENGINE_REGISTER_COMPONENT(UIMainGroupController, UIWindow);
