// Login window.
#include "app/LoginController.h"

#include "app/FirstRunGrant.h"

#include "app/AppleAccountSubSystem.h"
#include "framework/core/ConstDefine.h"
#include "app/PreloadSubSystem.h"
#include "app/SaveProgressController.h"
#include "app/SceneFsm.h"
#include "engine/core/Clock.h"
#include "engine/core/ComponentRegistry.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsSpine.h"
#include "home/CommonUtilsStory.h"
#include "home/Room.h"
#include "home/RoomManager.h"
#include "home/model/HomeDataConfigManager.h"
#include "home/story/StorySubSystem.h"
#include "progress/guide/GuideSubSystem.h"
#include "sdk/account/AccountManager.h"
#include "services/AudioManager.h"
#include "economy/mail/NewEventModel.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/ui/Graphic.h"
#include "framework/core/UINameConst.h"
#include "ui/UIManager.h"
#include "ui/UIRoot.h"
#include "ui/announcement/UINewEventController.h"
#include "ui/windows/UIWaitingController.h"

using QuenlowSDK::Account::AccountManager;

// Runs the login screen, from its buttons to the change of scene. Opening the window decides which
// binding buttons show and puts announcements on top. A tap on play starts a login whose result,
// good or bad, rebuilds the story, guide and room state and then heads for home through the
// loading scene. The binding buttons leave their result to SaveProgressController and rebuild the
// same state when it calls back.
void LoginController::PrivateAwake() {
  CommonUtils::Log("LoginController awake", ColorOfLog::black);
  isPlayDefaultOpenAudio = false;
  isPlayDefaultCloseAudio = false;
  BindEvent("ButtonGroup/PlayButton", nullptr, [this](engine::GameObject* go) { OnClickPlayButton(go); }, false);
  // Kept, unlike the play button's object, because UpdateButtons shows and hides it later.
  facebookButton_ = engine::Ref<engine::GameObject>(BindEvent(
      "ButtonGroup/LoginButtonGroup/FacebookButton", nullptr,
      [this](engine::GameObject* go) { OnClickFacebookButton(go); }, false));
  appleButton_ = engine::Ref<engine::GameObject>(BindEvent(
      "ButtonGroup/LoginButtonGroup/AppleButton", nullptr,
      [this](engine::GameObject* go) { OnClickOtherLoginButton(go); }, false));
  if (auto* person = FindObj("UIPersons/Person1"))
    CommonUtils::CreateSpineNpcAt(person->transform(), ConstDefine::AnnieID, "idle", false, this);
  if (auto* person = FindObj("UIPersons/Person2"))
    CommonUtils::CreateSpineNpcAt(person->transform(), ConstDefine::JamesID, "idle2", false, this);
  if (auto* bg = FindObj("BG"))
    if (auto image = bg->GetComponent<engine::Image>()) image->SetSprite(engine::LoadSprite("Loading/ui_home_login_bg"));
}

void LoginController::Start() { FirstRun::Grant(); }

void LoginController::OnOpenWindow(const WindowArgs&) {
  PreloadSubSystem::Instance()->PreloadAsset();
  UpdateButtons();
  // The cast gives null when no window, or one of another type, comes back; then no data is set.
  if (auto list = NewEventModel::Instance()->GetCurAnnouncements(false); list && !list->empty())
    if (auto* window = dynamic_cast<UINewEventController*>(UIManager::Instance()->OpenWindow(UINameConst::UIAnnouncement)))
      window->SetData(*list);
}

// One binding hides both buttons: with Facebook bound and Apple not, bound is true and neither
// shows. With nothing bound, the Apple button still needs SupportAppleLogin.
void LoginController::UpdateButtons() {
  auto* account = AccountManager::Instance();
  bool bound = account->HasBindFacebook() || account->HasBindApple();
  if (facebookButton_) facebookButton_->SetActive(!bound);
  if (appleButton_) appleButton_->SetActive(!bound && AppleAccountSubSystem::Instance()->SupportAppleLogin());
}

void LoginController::OnClickPlayButton(engine::GameObject*) {
  int64_t now = engine::WallClock::NowUtcMs();
  // Whole seconds are compared: a gap of 2999 ms gives 2 and is refused, 3000 ms gives 3 and
  // passes. A refused tap leaves loginDataTime alone, so the gap counts from the last accepted
  // tap.
  if (loginDataTime && (now - *loginDataTime) / 1000 <= 2) {
    CommonUtils::LogError("LoginController: a second tap on play within two seconds is ignored", true);
    return;
  }
  loginDataTime = now;
  WaitingManager::Instance()->OpenWindow(30);
  Quenlow::AudioManager::PlaySound("Yx_Botton_tip");
  engine::Ref<LoginController> self(this);
  AccountManager::Instance()->Login([self](bool success) {
    if (self) self->OnLoginResult(success);
  });
  UIRoot::Instance()->LoginClosed();
}

void LoginController::OnClickFacebookButton(engine::GameObject*) {
  Quenlow::AudioManager::PlaySound("Yx_Botton_tip");
  WaitingManager::Instance()->OpenWindow(30);
  engine::Ref<LoginController> self(this);
  AccountManager::Instance()->BindFacebook([self](bool success) {
    // DoSomeInit runs only if SaveProgressController calls this inner function and the reference
    // still holds; no scene change is asked for here.
    SaveProgressController::OnBindFacebookResult(success, [self] {
      if (self) self->DoSomeInit();
    });
  });
}

void LoginController::OnClickOtherLoginButton(engine::GameObject*) {
  Quenlow::AudioManager::PlaySound("Yx_Botton_tip");
  WaitingManager::Instance()->OpenWindow(30);
  engine::Ref<LoginController> self(this);
  AccountManager::Instance()->BindApple([self](bool success) {
    SaveProgressController::OnBindAppleResult(success, [self] {
      if (self) self->DoSomeInit();
    });
  });
}

void LoginController::OnLoginResult(bool success) {
  // Only the login event depends on success; a failed login goes through the same steps below and
  // also reaches home.
  if (success) SaveProgressController::SendLoginEvent();
  DoSomeInit();
  WaitingManager::Instance()->CloseWindow();
  if (SceneFsm::mInstance) SceneFsm::mInstance->ChangeScene(SceneType::Loading, FsmObjs{SceneType::Home});
}

void LoginController::DoSomeInit() {
  StorySubSystem::Instance()->InitStoryTrigger();
  GuideSubSystem::Instance()->Init();
  initRoomFirstTime();
}

void LoginController::initRoomFirstTime() {
  auto* rooms = RoomManager::Instance();
  rooms->Release();
  rooms->InitStorage();
  // Read after the rebuild, so that the choice rests on the fresh records.
  Room* room = rooms->MaxUnlockedRoom();
  if (!room || !room->IsAllMainNodesFinished()) return;
  const int32_t next = HomeDataConfigManager::Instance()->GetNextRoomID(room->Id());
  // -1 means that no room follows, and nothing is unlocked.
  if (next != -1) rooms->UnLockRoom(next);
}

ENGINE_REGISTER_COMPONENT(LoginController, UIWindow);
