// The home screen window: its groups and their show and hide, the level and play buttons, the page bar and
// its click lock, the entrances, the mission-chain panel and the room controls.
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
#include "framework/core/Events.h"
#include "framework/core/SfxNameConst.h"
#include "framework/core/UINameConst.h"
#include "framework/scene/SceneNavigator.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsScreen.h"
#include "framework/utils/CommonUtilsTween.h"
#include "framework/utils/TextFormat.h"
#include "home/Room.h"
#include "home/RoomManager.h"
#include "home/model/HomeDataConfigManager.h"
#include "home/resources/StoryDataConfigManager.h"
#include "home/story/StorySubSystem.h"
#include "match3/MatchConfigManager.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/StrategySubSystem.h"
#include "monetisation/passes/HVBattlePass.h"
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
#include "ui/windows/UITouchMaskController.h"
#include "ui/windows/UITransitionController.h"
#include "ui/windows/NoticeController.h"

namespace {

constexpr const char* kShowOrHideBtn = "UIMAINGROUP_SHOW_OR_HIDE_BTN";
// Game events of the entrance clicks, by their numbers.
constexpr auto kEndlessShopClick = static_cast<GameEventType>(135);
constexpr auto kNewPlayerBoostBundleClick = static_cast<GameEventType>(108);

UIDecorationMainController* Decoration() {
  if (!Framework::Manager<UIManager>::HasInstance()) return nullptr;
  return UIManager::Instance()->GetOpenedWindowByPath<UIDecorationMainController>(UINameConst::UIDecorationMain);
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
  if (go) go->SetActive(active);
}

// Page templates are built after the window's own texts were localised; their keys resolve here.
void LocalisePage(engine::Behaviour* page) {
  if (!page) return;
  auto& loc = *LocalizationManager::Instance();
  for (auto& text : page->gameObject()->GetComponentsInChildren<engine::Text>(true))
    if (text->text().rfind("&key.", 0) == 0) text->SetText(loc.GetLocalizedString(text->text()));
}

}  // namespace

// ---- statics ---------------------------------------------------------------------------------------------

UIMainGroupController* UIMainGroupController::Show() {
  if (!Framework::Manager<UIManager>::HasInstance()) return nullptr;
  return dynamic_cast<UIMainGroupController*>(UIManager::Instance()->OpenHomeWindow(UINameConst::UIMainGroup));
}

void UIMainGroupController::TryRefreshUI() {
  if (Instance) Instance->RefreshUI();
}

bool UIMainGroupController::TryAnimShow(bool, bool triggerGuide) {
  if (Framework::SceneNavigator::Running() && Framework::SceneNavigator::CurrentScene() == SceneType::MatchGame)
    return false;
  if (!Instance) {
    CommonUtils::Log("uimaingroup is not show!");
    Show();
  }
  CommonUtils::Log("uimaingroup is showing!");
  if (!Instance) return false;
  Instance->RefreshUI();
  Instance->PlayAnimation(AnimateType::show);
  CurrencyUtils::Show(sCurCurrencyType, true, false);
  AfterAnimShow(triggerGuide);
  return true;
}

void UIMainGroupController::AnimHide(bool withoutCurrenty) {
  CommonUtils::Log("uimaingroup is hiding!");
  if (!Instance) return;
  if (!withoutCurrenty) CurrencyUtils::Show(TopCurrencyType::None, true, true);
  Instance->PlayAnimation(AnimateType::hide);
}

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
  engine::Transform* t = transform()->Find(path);
  if (!t) CommonUtils::LogWarning("UIMainGroupController: no child " + path);
  return t ? t->gameObject() : nullptr;
}

engine::RectTransform* UIMainGroupController::Rect(const std::string& path) const {
  auto* go = Child(path);
  return go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
}

void UIMainGroupController::PrivateAwake() {
  Instance = engine::Ref<UIMainGroupController>(this);
  sCurCurrencyType = sDefaultCurrencyType;
  engine::Ref<UIMainGroupController> self(this);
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
  m_Input.IsMainOnTop = [] {
    // Only the home windows are shown: any other window covers the screen.
    if (!Framework::Manager<UIManager>::HasInstance()) return false;
    auto* m = UIManager::Instance();
    for (int32_t layer = 0; layer <= static_cast<int32_t>(UIWindowLayer::Max); ++layer)
      for (UIWindow* w : m->LayerWindows(static_cast<UIWindowLayer>(layer))) {
        if (!w || !w->gameObject()->activeSelf()) continue;
        const std::string& name = w->WindowName();
        if (name != UINameConst::UIMainGroup && name != UINameConst::UIDecorationMain && name != "Home/UICurrencyGroup")
          return false;
      }
    return true;
  };
  CheckMissionChain();
  if (CommonUtils::IsLE_16_9()) {
    _topGroupRectTransIn = -210;
    _leftGroupRectTransIn = 210, _leftGroupRectTransOut = -120;
    _rightGroupRectTransIn = -210, _rightGroupRectTransOut = 120;
  }
  ApplyPositions(true);
}

void UIMainGroupController::BindGroups() {
  _bottomRectTransform = engine::Ref<engine::RectTransform>(Rect("Root/BottomButtonGroup"));
  _bottomBtnsTrans = engine::Ref<engine::RectTransform>(Rect("BottomGroup"));
  _topGroupRectTrans = engine::Ref<engine::RectTransform>(Rect(TopGroupPath));
  _leftGroupRectTrans = engine::Ref<engine::RectTransform>(Rect("Root/LeftGroup"));
  _rightGroupRectTrans = engine::Ref<engine::RectTransform>(Rect("Root/RightGroup"));
}

void UIMainGroupController::BindPages() {
  if (!_bottomBtnsTrans) return;
  m_BottomSlide = _bottomBtnsTrans->gameObject()->AddComponent<UIMainSlideBottom>();
  if (!m_BottomSlide) return;
  engine::Ref<UIMainGroupController> self(this);
  m_BottomSlide->HookInput(&m_Input, [self](bool p) {
    if (self) self->PauseScroll(p);
  });
  m_ChooseRoomPart = engine::Ref<UIChooseRoomPart>(
      m_BottomSlide->Bind<UIChooseRoomPart>(Rect("RootLeft"), UIChooseRoomPart::PrefabPath, 0));
  m_BottomSlide->BindPage(Rect("Root"), 1);
  m_SetPart = engine::Ref<UISetPart>(m_BottomSlide->Bind<UISetPart>(Rect("RootRight"), UISetPart::PrefabPath, 2));
  LocalisePage(m_ChooseRoomPart.get());
  LocalisePage(m_SetPart.get());
  m_BottomSlide->AddCompanion(1, std::make_shared<CurrencySlideCompanion>());
  m_BottomSlide->AddCompanion(1, std::make_shared<Framework::RoomCameraSlideCampanion>());
  CommonUtils::AlignWithNotch(_leftGroupRectTrans.get());
  CommonUtils::AlignWithNotch(_rightGroupRectTrans.get());
  m_BottomSlide->BindDone();
  CommonUtils::AlignWithNotch(_topGroupRectTrans.get());
}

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
  SetActive(m_GainEff, false);
  if (_objTinyGameRootCamingSoon)
    BindEvent(_objTinyGameRootCamingSoon->GetComponent<engine::Button>().get(), [self] {
      if (self) self->OnComingSoonClicked();
    }, false);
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

void UIMainGroupController::RefreshTMButton() {
  if (!m_TMButton) return;
  if (auto* t = m_TMButton->transform()->Find("Text"))
    if (auto text = t->gameObject()->GetComponent<engine::Text>()) text->SetText(std::to_string(Rules->TMatchMainLevel()));
  if (auto* t = m_TMButton->transform()->Find("NewPoint")) t->gameObject()->SetActive(false);
  if (auto* t = m_TMButton->transform()->Find("RedPoint")) t->gameObject()->SetActive(Rules->TMatchRedPoint());
  m_TMButton->SetActive(Rules->IsTMatchUnlocked());
}

void UIMainGroupController::BindButton(engine::GameObject* go, void (UIMainGroupController::*handler)()) {
  if (!go) return;
  engine::Ref<UIMainGroupController> self(this);
  BindEvent(go->GetComponent<engine::Button>().get(), [self, handler] {
    if (self) (self.get()->*handler)();
  }, false);
}

void UIMainGroupController::BindEntrances() {
  auto bind = [this](engine::GameObject* go, void (UIMainGroupController::*handler)()) { BindButton(go, handler); };
  auto textAt = [](engine::GameObject* go) -> engine::Ref<engine::Text> {
    engine::Transform* t = go ? go->transform()->Find("TextGroup/Text") : nullptr;
    return t ? t->gameObject()->GetComponent<engine::Text>() : engine::Ref<engine::Text>();
  };
  m_MailGO = engine::Ref<engine::GameObject>(Child("Root/LeftGroup/ButtonMail"));
  SetActive(m_MailGO, false);
  m_Download.go = engine::Ref<engine::GameObject>(Child("Root/Bottom/MsgUI/ButtonDownLoad"));
  bind(m_Download.go.get(), &UIMainGroupController::OnDownloadWindowClicked);
  m_RVShop.go = engine::Ref<engine::GameObject>(Child("Root/RightGroup/ButtonRVShop"));
  m_RVShop.text = textAt(m_RVShop.go.get());
  bind(m_RVShop.go.get(), &UIMainGroupController::OnRVShopClicked);
  m_EndlessShop.go = engine::Ref<engine::GameObject>(Child("Root/RightGroup/ButtonEndlessShop"));
  m_EndlessShop.text = textAt(m_EndlessShop.go.get());
  bind(m_EndlessShop.go.get(), &UIMainGroupController::OnEndlessShopEntranceClicked);
  if (m_EndlessShop.go)
    if (auto* t = m_EndlessShop.go->transform()->Find("CountGroup")) {
      objEndlessShopEntranceRedpoint = engine::Ref<engine::GameObject>(t->gameObject());
      objEndlessShopEntranceRedpoint->SetActive(!Rules->IsClickShopEntrance());
    }
  m_BattlePassEnterance = engine::Ref<engine::GameObject>(Child("Root/RightGroup/Entrance_MatchBattlePass"));
  bind(m_BattlePassEnterance.get(), &UIMainGroupController::OnEnterBattlePassClick);
  m_BundleRoot = engine::Ref<engine::GameObject>(Child("Root/RightGroup/BundleGroup"));
  if (m_BundleRoot)
    for (int32_t i = 0; i < m_BundleRoot->transform()->childCount(); ++i)
      bind(m_BundleRoot->transform()->GetChild(i)->gameObject(), &UIMainGroupController::OnLobbyBundleClicked);
  if (auto* set = transform()->Find("Root/LeftGroup/ButtonSet")) bind(set->gameObject(), &UIMainGroupController::OnClickSetBtn);
}

void UIMainGroupController::BindRoomControls() {
  auto bind = [this](engine::GameObject* go, void (UIMainGroupController::*handler)()) { BindButton(go, handler); };
  const std::string area = "Root/BottomButtonGroup/ButtonArea";
  _roomNodeBtn = engine::Ref<engine::GameObject>(Child(area));
  _roomReturnBtn = engine::Ref<engine::GameObject>(Child("Root/BottomButtonGroup/ButtonReturn"));
  m_ExitHomeLayer = engine::Ref<engine::GameObject>(Child("Root/EnterGroup"));
  if (auto* t = Child(area + "/Root/TextArea")) _txtArea = t->GetComponent<engine::Text>();
  if (auto* t = Child(area + "/Root/Slider")) _slider = t->GetComponent<engine::Slider>();
  if (auto* t = Child(area + "/Root/Slider/Text")) _txtSlider = t->GetComponent<engine::Text>();
  _objCountGroup = engine::Ref<engine::GameObject>(Child(area + "/CountGroup"));
  if (_roomNodeBtn) _aniRoomBtn = _roomNodeBtn->GetComponent<engine::Animator>();
  _objRoomBtnRoot = engine::Ref<engine::GameObject>(Child(area + "/Root"));
  _objRoomUnLock = engine::Ref<engine::GameObject>(Child(area + "/RootUnlock"));
  bind(_objRoomBtnRoot.get(), &UIMainGroupController::OnClickNodePanel);
  bind(_objRoomUnLock.get(), &UIMainGroupController::OnUnLockNextRoom);
  if (_roomReturnBtn)
    if (auto* t = _roomReturnBtn->transform()->Find("Root")) bind(t->gameObject(), &UIMainGroupController::ReturnRoomClicked);
  if (m_ExitHomeLayer) {
    if (auto* t = m_ExitHomeLayer->transform()->Find("PlaceBg")) bind(t->gameObject(), &UIMainGroupController::ResetHomeLayer);
    m_ExitHomeLayer->SetActive(false);
  }
}

// ---- open, close, back, frame ----------------------------------------------------------------------------

void UIMainGroupController::OnOpenWindow(const WindowArgs& args) {
  UIWindow::OnOpenWindow(args);
  // A window closed without being destroyed opens again as the instance.
  Instance = engine::Ref<UIMainGroupController>(this);
  CheckMissionChain();
  isPlayDefaultOpenAudio = false;
  isPlayDefaultCloseAudio = false;
  SetActive(engine::Ref<engine::GameObject>(_bottomRectTransform ? _bottomRectTransform->gameObject() : nullptr), true);
  CurrencyUtils::Show(sDefaultCurrencyType, true, false);
  RefreshUI();
}

void UIMainGroupController::OnOpenWindow(const std::shared_ptr<UIWindowData>&) {
  engine::Ref<UIMainGroupController> self(this);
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
  for (auto& activity : ActivitySubSystem::Instance()->GetOpeningActivities())
    if (activity) activity->UnBindMainEntrance();
  UIWindow::OnCloseWindow(destroy);
  Tarvel_OnCloseWindow(destroy);
  if (Instance.get() == this) Instance = {};
  if (passListener_ && Framework::Manager<Framework::EventDispatcher>::HasInstance())
    Framework::EventDispatcher::Instance()->RemoveEventListener("HV_BPDataDownloaded", passListener_);
  passListener_ = {};
}

void UIMainGroupController::OnDestroy() {
  if (chainFinished_ && InGameLevelSubSystem::HasInstance())
    InGameLevelSubSystem::Instance()->MissionChainFinished.Remove(*chainFinished_);
  chainFinished_.reset();
  Tarvel_OnCloseWindow(true);
  if (passListener_ && Framework::Manager<Framework::EventDispatcher>::HasInstance())
    Framework::EventDispatcher::Instance()->RemoveEventListener("HV_BPDataDownloaded", passListener_);
  if (m_PageBarTween) m_PageBarTween->Kill();
  if (Instance.get() == this) Instance = {};
  UIWindow::OnDestroy();
}

bool UIMainGroupController::OnBack() {
  if (m_BottomSlide && m_BottomSlide->CurPage() != 1) {
    m_BottomSlide->Reset2Center();
    return true;
  }
  return false;
}

void UIMainGroupController::LateUpdate() {
  if (GuideSubSystem::Instance()->IsRunning()) return;
  m_Input.Update();
}

void UIMainGroupController::Tarvel_OnOpenWindow(const WindowArgs&) {
  if (mailBound_) return;
  mailBound_ = true;
  engine::Ref<UIMainGroupController> self(this);
  mailListener_ = Framework::EventListener([self](Framework::BaseEvent&) {
    if (self) self->CheckMail();
  });
  announcementListener_ = Framework::EventListener([self](Framework::BaseEvent& e) {
    if (!self) return;
    // The announcement names the mail to show; events of other kinds are ignored.
    auto* pop = dynamic_cast<Framework::PopAnnouncementEvent*>(&e);
    if (!pop) return;
    self->OpenEntranceWindow(UINameConst::Mail, true, WindowArgs{pop->MailId});
  });
  activityOpenListener_ = Framework::EventListener([](Framework::BaseEvent&) {});
  auto* bus = Framework::EventDispatcher::Instance();
  bus->AddEventListener("THERE_IS_UNREAD_MAIL", mailListener_);
  bus->AddEventListener("POP_ANNOUNCEMENT", announcementListener_);
  bus->AddEventListener("ACTIVITY_OPEN", activityOpenListener_);
  if (m_MailGO) {
    if (auto b = m_MailGO->GetComponent<engine::Button>())
      BindEvent(b.get(), [self] {
        if (self) self->OnMailClicked();
      }, false);
  }
  CheckMail();
}

void UIMainGroupController::Tarvel_OnCloseWindow(bool) {
  if (!mailBound_) return;
  mailBound_ = false;
  if (!Framework::Manager<Framework::EventDispatcher>::HasInstance()) return;
  auto* bus = Framework::EventDispatcher::Instance();
  bus->RemoveEventListener("THERE_IS_UNREAD_MAIL", mailListener_);
  bus->RemoveEventListener("POP_ANNOUNCEMENT", announcementListener_);
  bus->RemoveEventListener("ACTIVITY_OPEN", activityOpenListener_);
  if (m_MailGO)
    if (auto b = m_MailGO->GetComponent<engine::Button>()) b->onClick.RemoveAllListeners();
}

void UIMainGroupController::InitGMBtn() {
  if (auto* t = transform()->Find("Root/BtDebug")) t->gameObject()->SetActive(false);
}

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
  setY(_topGroupRectTrans.get(), shown ? _topGroupRectTransIn - notch : _topGroupRectTransOut);
  setX(_leftGroupRectTrans.get(), shown ? _leftGroupRectTransIn : _leftGroupRectTransOut);
  setX(_rightGroupRectTrans.get(), shown ? _rightGroupRectTransIn : _rightGroupRectTransOut);
}

void UIMainGroupController::PlayAnimation(AnimateType type) {
  isBtnsShowed = type == AnimateType::show;
  TweenGroups(isBtnsShowed);
}

void UIMainGroupController::TweenGroups(bool show) {
  namespace tw = engine::tween;
  auto bus = Framework::EventDispatcher::Instance();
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
      if (m_PageBarTween) m_PageBarTween->Kill();
      engine::Ref<UIMainGroupController> self(this);
      m_PageBarTween = tw::DOAnchorPosY(_bottomBtnsTrans.get(), _bottomBtnsTransIn, AnimTime)->OnComplete([self] {
        if (self) SetActive(self->m_TMButton, Rules->IsTMatchUnlocked());
      });
    }
    if (_topGroupRectTrans) tw::DOAnchorPosY(_topGroupRectTrans.get(), _topGroupRectTransIn - notch, AnimTime);
    if (_leftGroupRectTrans) tw::DOAnchorPosX(_leftGroupRectTrans.get(), static_cast<float>(_leftGroupRectTransIn), AnimTime);
    if (_rightGroupRectTrans) tw::DOAnchorPosX(_rightGroupRectTrans.get(), static_cast<float>(_rightGroupRectTransIn), AnimTime);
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

void UIMainGroupController::PauseScroll(bool p) {
  if (m_ChooseRoomPart) m_ChooseRoomPart->PauseScroll(p);
  if (m_SetPart) m_SetPart->PauseScroll(p);
}

bool UIMainGroupController::IfCanClickButton() const {
  const bool sliding = IsUISliding();
  CommonUtils::Log(TextFormat::Format("滑动中不可点击，当前的滑动状态是:   {0}", sliding));
  return !sliding;
}

// ---- level and play buttons ------------------------------------------------------------------------------

namespace {
int32_t MaxLevelLimit() {
  const auto* global = Quenlow::MainDataConfigManager::Instance()->GlobalConfig();
  return global ? global->Max_Level_Limit : 0;
}
}  // namespace

void UIMainGroupController::onButtonGoToTinyGame() {
  if (!IfCanClickButton()) return;
  Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click);
  if (!CommonUtils::UnreadableLevelTable().empty()) {
    CommonUtils::OpenUnreadableDataNotice();
    return;
  }
  if (InGameLevelSubSystem::Instance()->GetPassedLevelCount() < MaxLevelLimit()) {
    QLBI::SendFunnelGameEvent(GameEventType::GameEventFunnelTapLevelBoardButton);
    // The level start window checks and spends the energy; this button checks none.
    StrategySubSystem::Instance()->CheckPreGameItemPopup([] { UIManager::Instance()->OpenWindow(UINameConst::GameBegin); });
  } else {
    UIManager::Instance()->OpenTarvelWindow(UINameConst::UIComingSoon, UIWindowLayer::Waiting, UIWindowType::PopupTip, {});
  }
}

void UIMainGroupController::UpdateLevelButton() {
  auto* levels = InGameLevelSubSystem::Instance();
  int32_t type = 0;
  // Without the level tables the play button stays, and its tap says why no level starts.
  const bool allPassed =
      CommonUtils::UnreadableLevelTable().empty() && levels->GetPassedLevelCount() >= MaxLevelLimit();
  if (!allPassed)
    if (const auto* config = levels->GetCurLevelConfig()) type = config->level_type;
  SetActive(_objUIBgNormal, allPassed || type <= 0 || type > 2);
  SetActive(_objUIBgHard, !allPassed && type == 1);
  SetActive(_objUIBgSuperHard, !allPassed && type == 2);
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
  const bool known = UIManager::Instance()->GetOpenedWindowByPath(path) ||
                     (UIRoot::Instance()->LoadPrefab(path) && engine::ComponentRegistry::Has(last + "Controller"));
  if (!known) {
    CommonUtils::LogWarning("Home entrance cannot open " + path + ": the window is not built");
    return false;
  }
  UIWindow* w = homeWindow ? UIManager::Instance()->OpenHomeWindow(path, args) : UIManager::Instance()->OpenWindow(path, args);
  return w != nullptr;
}

engine::Routine UIMainGroupController::Countdown(std::function<bool()> tick) {
  while (true) {
    co_await engine::WaitForSeconds{1.0f};
    if (!tick()) co_return;
  }
}

void UIMainGroupController::KeepCountdown(Entrance& e, std::function<bool()> tick) {
  if (e.chain.IsRunning()) return;
  e.chain = StartCoroutine(Countdown(std::move(tick)));
}

int32_t UIMainGroupController::CountdownChains() const {
  int32_t n = 0;
  for (const Entrance* e : {&m_Download, &m_RVShop, &m_EndlessShop, &m_Bundle}) n += e->chain.IsRunning() ? 1 : 0;
  return n;
}

void UIMainGroupController::CheckMail() { SetActive(m_MailGO, Rules->HasUnReadMail()); }
void UIMainGroupController::HideMail() { SetActive(m_MailGO, false); }

void UIMainGroupController::UpdateDownloadBtnState() {
  if (!m_Download.go) return;
  if (!Rules->HasRoomResToDownLoad()) {
    m_Download.go->SetActive(false);
    return;
  }
  m_Download.go->SetActive(true);
  if (auto* hint = m_Download.go->transform()->Find("UIHint")) hint->gameObject()->SetActive(!Rules->IsDownloadingRoomRes());
  engine::Ref<UIMainGroupController> self(this);
  KeepCountdown(m_Download, [self] {
    if (!self) return false;
    self->UpdateDownloadBtnState();
    return self->m_Download.go && self->m_Download.go->activeSelf();
  });
}

void UIMainGroupController::UpdateRVShop() {
  if (!m_RVShop.go) return;
  const bool open = Rules->IsRVShopOpen();
  m_RVShop.go->SetActive(open);
  if (!open) return;
  if (m_RVShop.text) m_RVShop.text->SetText(Rules->RVShopRestTime());
  engine::Ref<UIMainGroupController> self(this);
  // Once the shop closes the text stops and the entrance keeps its last text until the next refresh.
  KeepCountdown(m_RVShop, [self] {
    if (!self || !Rules->IsRVShopOpen()) return false;
    if (self->m_RVShop.text) self->m_RVShop.text->SetText(Rules->RVShopRestTime());
    return true;
  });
}

void UIMainGroupController::UpdateEndlessShop() {
  if (!m_EndlessShop.go) return;
  auto write = [](UIMainGroupController& s) {
    const std::string t = Rules->IsEndlessShopShown() ? Rules->EndlessShopRemainTime() : std::string();
    // An empty time: the shop's period is over.
    s.m_EndlessShop.go->SetActive(!t.empty());
    if (!t.empty() && s.m_EndlessShop.text) s.m_EndlessShop.text->SetText(t);
    return !t.empty();
  };
  if (!write(*this)) return;
  engine::Ref<UIMainGroupController> self(this);
  KeepCountdown(m_EndlessShop, [self, write] { return self && write(*self); });
}

void UIMainGroupController::UpdateBundle() {
  if (!m_BundleRoot) return;
  auto bundle = Rules->LobbyBundle();
  if (!bundle) {
    m_BundleRoot->SetActive(false);
    return;
  }
  m_BundleRoot->SetActive(true);
  // The row names its face in the bundle area (a name the area lacks shows the first face) and the face's
  // countdown text, if any; the countdown runs while the bundle root is shown.
  engine::Transform* root = m_BundleRoot->transform();
  engine::Transform* face = bundle->lobby_name.empty() ? nullptr : root->Find(bundle->lobby_name);
  if (!face && root->childCount() > 0) face = root->GetChild(0);
  if (!face) return;
  OnlyShowChild(m_BundleRoot.get(), face->gameObject()->name);
  engine::Transform* t = bundle->time_text.empty() ? nullptr : face->Find(bundle->time_text);
  m_Bundle.text = t ? t->gameObject()->GetComponent<engine::Text>() : engine::Ref<engine::Text>();
  if (!m_Bundle.text) return;
  m_Bundle.text->SetText(Rules->LobbyBundleLeftTime());
  engine::Ref<UIMainGroupController> self(this);
  KeepCountdown(m_Bundle, [self] {
    if (!self || !self->m_BundleRoot || !self->m_BundleRoot->activeInHierarchy() || !self->m_Bundle.text) return false;
    self->m_Bundle.text->SetText(Rules->LobbyBundleLeftTime());
    return true;
  });
}

void UIMainGroupController::OnlyShowChild(engine::GameObject* parent, const std::string& name) {
  CommonUtils::OnlyShowChild(parent, name);
}

void UIMainGroupController::CheckBattlePassEntance() {
  const bool shown = Rules->IsBattlePassShown();
  SetActive(m_BattlePassEnterance, shown);
  if (shown && m_BattlePassEnterance) Rules->AttachBattlePassEntrance(m_BattlePassEnterance.get());
}

void UIMainGroupController::OnEnterBattlePassClick() { HVBattlePass::Model::OpenMainWindow(); }

void UIMainGroupController::OnMailClicked() {
  Click();
  OpenEntranceWindow(UINameConst::Mail);
}

void UIMainGroupController::OnClickMailBtn() {
  if (!IfCanClickButton()) return;
  Quenlow::AudioManager::PlaySound("Yx_Botton_tip");
  OpenEntranceWindow(UINameConst::Mail);
}

void UIMainGroupController::OnClickSetBtn() {
  if (!IfCanClickButton()) return;
  Quenlow::AudioManager::PlaySound("Yx_Botton_tip");
  OpenEntranceWindow("Home/UISet", true);
}

void UIMainGroupController::OnDownloadWindowClicked() {
  Click();
  OpenEntranceWindow("Home/UIDownLoading");
}

void UIMainGroupController::OnRVShopClicked() {
  Click();
  OpenEntranceWindow("Shop/UIRVShop");
}

void UIMainGroupController::OnEndlessShopEntranceClicked() {
  Click();
  OpenEntranceWindow("Shop/UIEndlessPurchaseShop");
  const std::string data1 = std::to_string(InGameLevelSubSystem::Instance()->GetCurLevelCount());
  const std::string data2 = std::to_string(GetItemsTotal());
  const std::string data3 = std::to_string(Rules->CurShopDiscountID());
  CommonUtils::Log("打点：点击无尽礼包入口--- 参数是： " + data1 + "-" + data2 + "-" + data3);
  QLBI::SendGameEvent(kEndlessShopClick, data1, data2, data3, "");
  if (!Rules->IsClickShopEntrance()) {
    Rules->SetClickShopEntrance();
    SetActive(objEndlessShopEntranceRedpoint, false);
  }
}

void UIMainGroupController::OnLobbyBundleClicked() {
  Click();
  auto bundle = Rules->LobbyBundle();
  if (!bundle) return;
  StrategySubSystem::Instance()->PopupBundle(BundleShowPos::Lobby, nullptr, false);
  if (bundle->id != 1) return;
  auto* user = UserData::Instance();
  // data1 is the store product of the bundle's purchase row, not the row id.
  auto item = IapDataConfigManager::Instance()->GetPurchaseItem(bundle->cost);
  QLBI::SendGameEvent(kNewPlayerBoostBundleClick, item ? item->product_id : std::string(),
                      std::to_string(user->GetTotalPreItemCount()), std::to_string(user->GetTotalPowerItemCount()), "");
}

void UIMainGroupController::OnClickTMEntrance() {
  // Without its tables the mode stays closed, and the player is told so at home.
  if (!TMatchModel::UnreadableTable().empty()) {
    CommonUtils::OpenUnreadableDataNotice();
    return;
  }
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
  levels->CheckNewMissionChain();
  if (!levels->HasMissionChain() || levels->IsCurMissionChainFinished() || m_MissionChainPart) return;
  auto* go = AddToTopGroup(UIMainGroupMissionChainPart::PrefabPath);
  if (!go) return;
  m_MissionChainPart = go->GetComponent<UIMainGroupMissionChainPart>();
  if (!m_MissionChainPart) return;
  engine::Ref<UIMainGroupController> self(this);
  m_MissionChainPart->onExternalCheck = [] {
    if (ExternalCheck) ExternalCheck();
  };
  m_MissionChainPart->onFinishChain = [self] {
    if (self) self->FinishCurMissionChain();
  };
}

void UIMainGroupController::TweenSideGroupsY(float y, float duration) {
  if (_leftGroupRectTrans) engine::tween::DOAnchorPosY(_leftGroupRectTrans.get(), y, duration);
  if (_rightGroupRectTrans) engine::tween::DOAnchorPosY(_rightGroupRectTrans.get(), y, duration);
}

engine::GameObject* UIMainGroupController::AddToTopGroup(const std::string& path) {
  if (!_topGroupRectTrans) return nullptr;
  auto prefab = engine::Resources::Load<engine::Prefab>(path);
  if (!prefab) return nullptr;
  auto go = engine::Instantiate(prefab, _topGroupRectTrans.get(), false);
  if (!go) return nullptr;
  TweenSideGroupsY(-340.0f - CommonUtils::NotchSize(), 0.1f);
  return go.get();
}

void UIMainGroupController::RemoveTopGroupChild() {
  if (!_topGroupRectTrans || _topGroupRectTrans->childCount() == 0) return;
  CommonUtils::DestroyAllChildren(_topGroupRectTrans.get());
  TweenSideGroupsY(-140.0f - CommonUtils::NotchSize(), 0.1f);
}

bool UIMainGroupController::CheckMissionChainComplete() {
  auto* levels = InGameLevelSubSystem::Instance();
  if (levels->HasMissionChain() && !levels->IsCurMissionChainFinished() && levels->GetUnClearedMissionProgress() > 0) {
    UIManager::Instance()->OpenWindow(UINameConst::UIMissionChainMakeProgress);
    return true;
  }
  return false;
}

void UIMainGroupController::FinishCurMissionChain() {
  if (!m_MissionChainPart) return;
  RemoveTopGroupChild();
  m_MissionChainPart = {};
}

void UIMainGroupController::MissionChainUpgrade() {
  if (m_MissionChainPart) m_MissionChainPart->UpGrade();
}

void UIMainGroupController::ResetMissionChainItem() {
  if (m_MissionChainPart) m_MissionChainPart->Reset(nullptr);
}

void UIMainGroupController::PlayGainEff() {
  if (!m_GainEff) return;
  m_GainEff->SetActive(true);
  engine::Ref<engine::GameObject> eff = m_GainEff;
  StartCoroutine(CommonUtils::DelayWork(3.0f, [eff] { SetActive(eff, false); }));
}

// ---- room controls ---------------------------------------------------------------------------------------

void UIMainGroupController::UpdateAreaButton() {
  auto* rooms = RoomManager::Instance();
  Room* room = rooms->CurrentInRoom();
  Room* max = rooms->MaxUnlockedRoom();
  if (!room) room = max;
  if (room && max && room->Id() == max->Id()) {
    SetActive(_roomNodeBtn, true);
    SetActive(_roomReturnBtn, false);
    const bool toDo = room->HasDecor2Do();
    if (toDo || !room->IsAllMainNodesFinished()) {
      SetActive(_objRoomBtnRoot, true);
      SetActive(_objRoomUnLock, false);
      if (_txtArea)
        _txtArea->SetText(LocalizationManager::Instance()->GetLocalizedString("UI_room_num") + std::to_string(room->Id()));
      if (_slider) _slider->SetValue(room->GetMainNodesFinishPercent());
      if (_txtSlider) _txtSlider->SetText(room->GetMainNodesFinishString());
      SetActive(_objCountGroup, toDo);
      if (_aniRoomBtn) _aniRoomBtn->Play("Non");
    } else if (HomeDataConfigManager::Instance()->GetNextRoomID(room->Id()) == -1) {
      SetActive(_roomNodeBtn, false);
    } else {
      SetActive(_objRoomBtnRoot, false);
      SetActive(_objRoomUnLock, true);
      SetActive(_objCountGroup, true);
      if (_aniRoomBtn) _aniRoomBtn->Play("Available");
    }
  } else {
    // No room built or an older room shown.
    SetActive(_roomNodeBtn, false);
    SetActive(_roomReturnBtn, room != nullptr);
  }
  if (auto* deco = Decoration()) deco->UpdateBubbles();
}

void UIMainGroupController::OnClickNodePanel() {
  Click();
  if (IfCanClickButton()) OpenEntranceWindow("Home/UIRoomDecor");
}

void UIMainGroupController::OnUnLockNextRoom() {
  Click();
  Room* room = RoomManager::Instance()->CurrentInOrMaxUnLockedRoom();
  if (!room) return;
  const int32_t next = HomeDataConfigManager::Instance()->GetNextRoomID(room->Id());
  if (next == -1) return;
  OpenEntranceWindow("Home/UINewArea", false, WindowArgs{next});
}

void UIMainGroupController::ReturnRoomClicked() {
  Vibrate();
  if (m_ChooseRoomPart) m_ChooseRoomPart->LocateMax();
  if (m_BottomSlide) m_BottomSlide->SlideToRoomChoose();
}

void UIMainGroupController::ResetHomeLayer() {
  Vibrate();
  if (Room* room = RoomManager::Instance()->CurrentInOrMaxUnLockedRoom()) room->ResetHostLayer();
  if (auto* deco = Decoration()) deco->UpdateBubbles();
  SetActive(m_ExitHomeLayer, false);
}

void UIMainGroupController::ShowExit2Room(bool show) {
  if (!m_ExitHomeLayer) return;
  m_ExitHomeLayer->SetActive(show);
  Room* room = RoomManager::Instance()->CurrentInOrMaxUnLockedRoom();
  if (auto* hint = m_ExitHomeLayer->transform()->Find("PlaceBg/UIHint"))
    hint->gameObject()->SetActive(room && room->HasUnlockedNodesAtLayer(0));
}

void UIMainGroupController::Switch2ActivityRoom(int32_t room_id, std::function<void(std::any, std::any, std::any)> btn_update,
                                                const std::string& transition_path) {
  m_LastActivityTransition = transition_path;
  engine::Ref<UIMainGroupController> self(this);
  UITransitionController::Show(
      [self, room_id, btn_update] {
        if (!self) return;
        self->Change2ActivityDirectly(btn_update);
        RoomManager::Instance()->PrepareRoom(room_id, [room_id] {
          UITouchMaskController::ShowMask(20);
          auto* transition = UITransitionController::CurInstance();
          auto closed = [room_id] {
            if (auto* deco = Decoration()) deco->UpdateBubbles();
            auto* rooms = RoomManager::Instance();
            Room* room = rooms->CurrentInOrMaxUnLockedRoom();
            const bool story = room && StorySubSystem::Instance()->TriggerStory(StoryTriggerType::EnterRoom, room->ResId());
            if (!story && !GuideSubSystem::Instance()->IsRunning()) ActivitySubSystem::Instance()->ActivityRoomEnter(room_id);
            UITouchMaskController::HideMask();
          };
          if (transition)
            transition->TryClose(closed);
          else
            closed();
        });
      },
      transition_path);
}

void UIMainGroupController::Change2ActivityDirectly(std::function<void(std::any, std::any, std::any)> btn_update) {
  SetActive(engine::Ref<engine::GameObject>(_bottomRectTransform ? _bottomRectTransform->gameObject() : nullptr), false);
  int32_t set = 0;
  if (ActivitySubSystem::Instance()->ChangeCurrencyShow(set)) sCurCurrencyType = static_cast<TopCurrencyType>(set);
  TryAnimShow(false, true);
  ResetActivityBtn(btn_update);
  if (auto* deco = Decoration()) deco->UpdateBubbles();
}

void UIMainGroupController::Back2NormalRoom() {
  engine::Ref<UIMainGroupController> self(this);
  UITransitionController::Show(
      [self] {
        if (!self) return;
        SetActive(engine::Ref<engine::GameObject>(self->_bottomRectTransform ? self->_bottomRectTransform->gameObject() : nullptr), true);
        ActivitySubSystem::Instance()->ExitActivityRoom();
        SetActive(self->m_ExitHomeLayer, false);
        sCurCurrencyType = sDefaultCurrencyType;
        TryAnimShow(false, true);
        auto* rooms = RoomManager::Instance();
        Room* max = rooms->MaxUnlockedRoom();
        if (max)
          if (const auto* row = HomeDataConfigManager::Instance()->GetRoomData(max->Id(), max->ResId()))
            if (!row->sound_Id.empty()) Quenlow::AudioManager::PlayMusic(row->sound_Id, true);
        const int32_t id = max ? max->Id() : rooms->GetCurrentUnlockedRoomId();
        rooms->PrepareRoom(id, [] {
          UITouchMaskController::ShowMask(20);
          auto closed = [] {
            if (auto* deco = Decoration()) deco->UpdateBubbles();
            UITouchMaskController::HideMask();
          };
          if (auto* transition = UITransitionController::CurInstance())
            transition->TryClose(closed);
          else
            closed();
        });
      },
      m_LastActivityTransition);
}

ENGINE_REGISTER_COMPONENT(UIMainGroupController, UIWindow);
