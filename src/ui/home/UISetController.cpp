// The settings window: the switches go through the settings model; the follow-up windows open only once the
// window has closed.
#include "ui/home/UISetController.h"

#include "config/tables/MainDataConfigManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/platform/UrlOpener.h"
#include "economy/mail/NewEventModel.h"
#include "framework/core/UINameConst.h"
#include "monetisation/PurchaseSubSystem.h"
#include "sdk/account/AccountManager.h"
#include "sdk/asset/VersionManager.h"
#include "sdk/util/Utils.h"
#include "services/AudioManager.h"
#include "services/HapticService.h"
#include "services/LocalizationManager.h"
#include "services/SetModel.h"
#include "storage/CommonRecord.h"
#include "ui/UIManager.h"
#include "ui/announcement/UINewEventController.h"
#include "ui/home/UIMainGroupController.h"
#include "ui/windows/NoticeController.h"
#include "ui/windows/UIWaitingController.h"

// Shows and changes the player's settings, with the state kept in SetModel and AccountManager
// rather than in the window. PrivateAwake looks up the controls and binds the handlers once; each
// opening then runs ReloadUi to draw the current state. A switch handler writes the model first
// and redraws from it. Account binding is asynchronous: a waiting window covers the request until
// the result handler closes it. Handlers that lead to another window mostly pass the opening to
// CloseThen as a follow-up.
ENGINE_REGISTER_COMPONENT(UISetController, UIWindow);

namespace {
using QuenlowSDK::Account::AccountManager;
constexpr const char* kButtonSound = "Yx_Botton_tip";
// Handed to the waiting window for both kinds of account binding.
constexpr float kBindWaitSeconds = 30.0f;

// The tick is a vibration; the audible click is Tip.
void Tick() { HapticService::Vibrate(); }
void Tip() { Quenlow::AudioManager::PlaySound(kButtonSound, 1.0f); }
}  // namespace

// Without a common record the id is formatted from 0, so the text is still complete.
std::string UISetController::PlayerIdText() {
  auto* common = QuenlowSDK::CommonRecord();
  const std::string id = QuenlowSDK::Utils::PlayerIdToString(common ? common->PlayerId() : 0);
  return LocalizationManager::Instance()->GetLocalizedStringWithFormat("UI_setting_user_id", id);
}

// Build details are added only when a build number is set. Version "1.2.0" with number "57" and
// branch "main" gives "1.2.0 JBN:57 GITmain"; with "-1" it stays "1.2.0".
std::string UISetController::VersionText(const std::string& version, const BuildInfo& build) {
  if (build.JenkinsBuildNumber == "-1") return version;
  return version + " JBN:" + build.JenkinsBuildNumber + " GIT" + build.GitBranchName;
}

// When no BuildInfoSource is set, the default BuildInfo carries "-1", so the plain version is
// shown.
std::string UISetController::VersionText() {
  return VersionText(QuenlowSDK::Asset::VersionManager::GetResDesplayVersion(),
                     BuildInfoSource ? BuildInfoSource() : BuildInfo{});
}

// Reads the error left by the latest attempt, so call it before another binding starts. Either
// unavailable message selects the shared text whatever `apple` says; the flag only chooses between
// the two remaining texts.
const char* UISetController::BindFailedText(bool apple) {
  const std::string& why = AccountManager::Instance()->LastErrorMessage;
  if (why == AccountManager::kFacebookUnavailable || why == AccountManager::kAppleUnavailable)
    return "&key.UI_social_login_unavailable_text";
  return apple ? "&key.UI_Apple_accesstoken_ru_pwchange_text" : "&key.UI_fb_accesstoken_ru_pwchange_text";
}

void UISetController::ShowBindFailed(bool apple) {
  auto data = std::make_shared<NoticeUIData>();
  data->TitleText = "UI_panel_small_title_notice_text";
  data->DescString = BindFailedText(apple);
  CommonUtils::OpenCommonConfirmWindow(data);
}

// Controls missing from the layout leave empty references instead of stopping the set-up, which is
// why later uses test them first.
void UISetController::PrivateAwake() {
  auto button = [this](const char* path) {
    engine::GameObject* go = FindObj(path);
    return go ? go->GetComponent<engine::Button>() : engine::Ref<engine::Button>();
  };
  auto object = [this](const char* path) { return engine::Ref<engine::GameObject>(FindObj(path)); };
  CloseButton = button("Root/CloseButton");
  MusicButton = button("Root/ButtonGroupBottom/MusicButton");
  MusicOpenSp = object("Root/ButtonGroupBottom/MusicButton/OpenIcon");
  MusicCloseSp = object("Root/ButtonGroupBottom/MusicButton/CloseIcon");
  SoundButton = button("Root/ButtonGroupBottom/SoundButton");
  SoundOpenSp = object("Root/ButtonGroupBottom/SoundButton/OpenIcon");
  SoundCloseSp = object("Root/ButtonGroupBottom/SoundButton/CloseIcon");
  FBButton = button("Root/ButtonGroupTop/FBButton");
  ContactButton = button("Root/ButtonGroupTop/ContactButton");
  m_ContactRedPoint = object("Root/ButtonGroupTop/ContactButton/Reminder");
  m_RestorePurchaseButton = object("Root/ButtonGroupTop/RestorePurchaseButton");
  m_AppleButton = object("Root/ButtonGroupTop/AppleButton");
  if (auto* t = FindObj("Root/Text/UserID")) PlayerIdText_ = t->GetComponent<engine::Text>();
  if (auto* t = FindObj("Root/Text/Version")) VersionText_ = t->GetComponent<engine::Text>();
  // The page's own controls share the layout; the window shows its own only.
  for (const char* page : {"Root/MiddleGroup", "BottomGroup"})
    if (auto* go = FindObj(page)) go->SetActive(false);

  // The handlers give their own tick and click; only the Apple button goes through the window's binder.
  auto on = [this](engine::Button* b, void (UISetController::*handler)()) {
    // The member pointer is captured by value, as `handler` is gone by the time a click arrives.
    if (b) b->onClick.AddListener([this, handler] { (this->*handler)(); });
  };
  // For buttons that need no field of their own, because nothing but the click is of interest
  // after this method.
  auto onPath = [&](const char* path, void (UISetController::*handler)()) {
    engine::GameObject* go = FindObj(path);
    on(go ? go->GetComponent<engine::Button>().get() : nullptr, handler);
  };
  on(CloseButton.get(), &UISetController::OnClickCloseButton);
  on(MusicButton.get(), &UISetController::OnClickMusicButton);
  on(SoundButton.get(), &UISetController::OnClickSoundButton);
  on(FBButton.get(), &UISetController::OnClickFBButton);
  on(ContactButton.get(), &UISetController::OnClickContactButton);
  onPath("Root/ButtonGroupTop/RestorePurchaseButton", &UISetController::OnRestorePurchase);
  onPath("Root/ButtonGroupBottom/EditNameButton", &UISetController::OnClickEditName);
  onPath("Root/ButtonGroupTop/ChooseLanguageButton", &UISetController::OnChooseLanguageClicked);
  onPath("Root/ButtonGroupTop/YouTubeButton", &UISetController::OnYoutubeClicked);
  onPath("Root/ButtonGroupBottom/NewEventButton", &UISetController::OnShowEvent);
  BindEvent("Root/ButtonGroupTop/AppleButton", nullptr, [this](engine::GameObject* go) { OnClickAppleButton(go); });
  auto list = NewEventModel::Instance()->GetCurAnnouncements(true);
  // Decided once, here, and not again on each opening; OnShowEvent therefore fetches the list anew
  // and copes with an empty one.
  if (auto* news = FindObj("Root/ButtonGroupBottom/NewEventButton")) news->SetActive(list && !list->empty());
}

// Hides the home screen's main group while the window is open; OnCloseWindow asks for it to be
// shown again, so the two calls belong together.
void UISetController::OnOpenWindow(const WindowArgs& args) {
  UIWindowController::OnOpenWindow(args);
  ReloadUi();
  UIMainGroupController::AnimHide(false);
  if (m_ContactRedPoint) m_ContactRedPoint->SetActive(false);
  if (m_RestorePurchaseButton) m_RestorePurchaseButton->SetActive(true);
}

void UISetController::OnCloseWindow(bool destroy) {
  UIWindowController::OnCloseWindow(destroy);
  UIMainGroupController::TryAnimShow(true, true);
}

// Safe to repeat at any time, since it only copies model state into the controls. The Apple button
// ends up hidden after each call.
void UISetController::ReloadUi() {
  if (PlayerIdText_) PlayerIdText_->SetText(PlayerIdText());
  if (VersionText_) VersionText_->SetText(VersionText());
  SetMusicUi();
  SetSoundUi();
  SetFBLoginState();
  if (m_AppleButton) m_AppleButton->SetActive(false);
}

// `off` is the closed state: true shows the close icon and hides the open one.
void UISetController::SetSwitchUi(engine::Button* button, engine::GameObject* open, engine::GameObject* close, bool off) {
  if (close) close->SetActive(off);
  if (open) open->SetActive(!off);
  engine::GameObject* shown = off ? close : open;
  // The button's target graphic follows the visible icon; otherwise it would remain on an object
  // that has just been hidden. An icon without a Graphic leaves the target as it was.
  if (button && shown)
    if (auto image = shown->GetComponent<engine::Graphic>()) button->targetGraphic = image;
}

void UISetController::SetMusicUi() {
  SetSwitchUi(MusicButton.get(), MusicOpenSp.get(), MusicCloseSp.get(), SetModel::Instance()->MusicClose());
}
void UISetController::SetSoundUi() {
  SetSwitchUi(SoundButton.get(), SoundOpenSp.get(), SoundCloseSp.get(), SetModel::Instance()->SoundClose());
}
void UISetController::SetFBLoginState() {
  // The button is offered only while no Facebook account is bound.
  if (FBButton) FBButton->gameObject()->SetActive(!AccountManager::Instance()->HasBindFacebook());
}

void UISetController::OnClickCloseButton() {
  Tick();
  CloseWindowWithinUIMgr(true);
}

void UISetController::OnClickMusicButton() {
  Tick();
  Tip();
  // The model is changed before SetMusicUi, which reads the new value back from it.
  SetModel::Instance()->SetMusicClose(!SetModel::Instance()->MusicClose());
  SetMusicUi();
}

// The click plays after the switch: switching effects off is silent, switching them on is heard.
void UISetController::OnClickSoundButton() {
  Tick();
  SetModel::Instance()->SetSoundClose(!SetModel::Instance()->SoundClose());
  SetSoundUi();
  Tip();
}

void UISetController::OnClickFBButton() {
  // An account that is already bound ends the click before the waiting window opens.
  if (AccountManager::Instance()->HasBindFacebook()) return;
  Tick();
  // Opened before the request, so that even an immediate answer finds the waiting window there to
  // close.
  WaitingManager::Instance()->OpenWindow(kBindWaitSeconds);
  Tip();
  engine::Ref<UISetController> self(this);
  AccountManager::Instance()->BindFacebook([self](bool success) {
    // The answer can arrive after the window has gone, so the reference is tested before the
    // handler runs.
    if (self) self->OnBindFacebookResult(success);
  });
}

void UISetController::OnClickAppleButton(engine::GameObject*) {
  if (AccountManager::Instance()->HasBindApple()) return;
  Tick();
  Tip();
  WaitingManager::Instance()->OpenWindow(kBindWaitSeconds);
  engine::Ref<UISetController> self(this);
  AccountManager::Instance()->BindApple([self](bool success) {
    if (self) self->OnBindAppleResult(success);
  });
}

void UISetController::OnBindFacebookResult(bool success) {
  // Closed for both outcomes and before the failure notice opens, so the notice does not share the
  // screen with the waiting window.
  WaitingManager::Instance()->CloseWindow();
  if (!success) {
    // After a failure the settings stay open and the player can try again; only a success goes on
    // to close them.
    ShowBindFailed(false);
    return;
  }
  // Optional hook, sent for successful bindings only.
  if (SendLoginEvent) SendLoginEvent();
  CloseWindowWithinUIMgr(true);
}

void UISetController::OnBindAppleResult(bool success) {
  WaitingManager::Instance()->CloseWindow();
  if (!success) {
    ShowBindFailed(true);
    return;
  }
  if (SendLoginEvent) SendLoginEvent();
  CloseWindowWithinUIMgr(true);
}

void UISetController::OnClickContactButton() {
  Tick();
  // The contact window is requested directly after the close request, not as a follow-up of it as
  // in CloseThen.
  CloseWindowWithinUIMgr(true);
  UIManager::Instance()->OpenHomeWindow(UINameConst::UIContactUs);
}

// The follow-ups passed here capture nothing from the window, so they do not depend on it still
// existing when they run.
void UISetController::CloseThen(std::function<void()> followUp) { CloseWindowWithinUIMgr(true, std::move(followUp)); }

void UISetController::OnClickEditName() {
  Tick();
  CloseThen([] { UIManager::Instance()->OpenWindow(UINameConst::UINameEdit); });
}

void UISetController::OnChooseLanguageClicked() {
  Tick();
  CloseThen([] { UIManager::Instance()->OpenWindow(UINameConst::UILanguage); });
}

void UISetController::OnYoutubeClicked() {
  CloseThen([] {
    // The address is read when the follow-up runs; with no configuration or an empty address the
    // settings just close.
    const auto* global = Quenlow::MainDataConfigManager::Instance()->GlobalConfig();
    if (global && !global->youtube_url.empty()) engine::UrlOpener::OpenURL(global->youtube_url);
  });
}

void UISetController::OnShowEvent() {
  CloseThen([] {
    // Fetched again after closing, because announcements may have run out since PrivateAwake set
    // the button's visibility.
    auto list = NewEventModel::Instance()->GetCurAnnouncements(true);
    if (!list || list->empty()) return;
    if (auto* window = UIManager::Instance()->OpenWindow<UINewEventController>(UINameConst::UIAnnouncement))
      window->SetData(*list);
  });
}

void UISetController::OnRestorePurchase() {
  Tick();
  // The window stays open and does not wait for a result here.
  PurchaseSubSystem::Instance()->RestorePurchaseItems();
}

void UISetController::OnClickMultilingualButton() {
  Tick();
  // The choose-language window's own path: no window lives at "Common/ChooseLanguage", so that path would open nothing.
  UIManager::Instance()->OpenWindow(UINameConst::UIChooseLanguage);
  // The language window is requested first and this one closed afterwards, the reverse of
  // CloseThen.
  CloseWindowWithinUIMgr(true);
}
