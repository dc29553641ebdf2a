// The SDK event reactions.
#include "app/SDKEventsHandler.h"

#include <memory>

#include "app/SceneFsm.h"
#include "app/TarvelDataUtils.h"
#include "app/UIInterface.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/platform/net/MainThreadQueue.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/Events.h"
#include "framework/core/UINameConst.h"
#include "sdk/SDKManagerPack.h"
#include "sdk/util/DebugUtil.h"
#include "services/LocalizationManager.h"
#include "ui/UIManager.h"
#include "ui/windows/NoticeController.h"
#include "ui/windows/UIChooseProgressController.h"
#include "ui/windows/UIWaitingController.h"

namespace {
// Turns SDK events into windows, notices and game events. The type list All drives both
// subscription in Awake and removal in OnDestroy, so the two cannot drift apart. Each event then
// arrives at its own OnNotify overload; account and profile events may lead back to login through
// a notice's OK button, and storage and confirm events end in ShowMsgBox. Finished downloads go
// through a delay and the main thread queue before the game's event bus hears of them.
template <typename... E>
struct Subscriptions {
  // The fold makes one Subscribe call per listed type, from left to right. The cast picks the
  // handler base for that event, so a type the class does not inherit a handler for fails to
  // compile.
  static void Add(SDKEventsHandler* h) {
    (QuenlowSDK::EventManager::Instance()->Subscribe<E>(static_cast<QuenlowSDK::IEventHandler<E>*>(h)), ...);
  }
  // The cast matches the one in Add, so the same base pointer is given for removal as for
  // subscription.
  static void Remove(SDKEventsHandler* h) {
    (QuenlowSDK::EventManager::Instance()->Unsubscribe<E>(static_cast<QuenlowSDK::IEventHandler<E>*>(h)), ...);
  }
};
// The fourteen events in the order of subscription.
using All = Subscriptions<sdkev::ProfileConflictEvent, sdkev::AccountLoginOtherDeviceEvent, sdkev::ProfileReplacedEvent,
                          sdkev::LoginEvent, sdkev::ProfileFetchedEvent, sdkev::ProfileCreatedEvent,
                          sdkev::ProfileResolvedEvent, sdkev::CheckUpdateEvent, sdkev::AdjustIdUpdatedEvent,
                          sdkev::DownloadFileEvent, sdkev::DeepLinkEvent, sdkev::DiskFullEvent,
                          sdkev::AssetCheckClearEvent, sdkev::ConfirmWindowEvent>;

std::string Text(const std::string& key) { return LocalizationManager::Instance()->GetLocalizedString(key); }

// The scene machine may be absent, as its handle is weak; the return to login goes ahead without
// it.
void BackToLogin() {
  if (SceneFsm::mInstance) SceneFsm::mInstance->ClientInited = false;
  TarvelDataUtils::Instance()->BackToLogin();
}
}  // namespace

void SDKEventsHandler::Awake() {
  All::Add(this);
  subscribed_ = true;
}

void SDKEventsHandler::OnDestroy() {
  // The flag keeps a handler that never ran Awake, or was already removed, from unsubscribing.
  if (subscribed_) All::Remove(this);
  subscribed_ = false;
}

void SDKEventsHandler::OnNotify(sdkev::ProfileConflictEvent& e) {
  // The waiting window is closed first so that it does not stay over the choice the player has to
  // make.
  WaitingManager::Instance()->CloseWindow();
  auto* window = dynamic_cast<UIChooseProgressController*>(
      UIManager::Instance()->OpenTarvelWindow(UINameConst::UIChooseProgress, UIWindowType::PopupTip, {}));
  // The cast gives null when the window did not open or has another type, and the server profile
  // is then not passed on.
  if (window) window->SetData(e.ServerProfile);
}

void SDKEventsHandler::OnNotify(sdkev::AccountLoginOtherDeviceEvent&) {
  // Raised for the notice as well, not just for the choice window; the OK callback lowers it after
  // BackToLogin has run.
  UIChooseProgressController::IsOpenWindow = true;
  auto data = std::make_shared<NoticeUIData>();
  // Resolved when shown: this can come during loading, before the language tables, when the built-in
  // loading lines hold it.
  data->DescString = "&key.UI_errmsg_duplicate_login_native";
  data->HasCloseButton = false;
  data->OKCallback = [] {
    BackToLogin();
    UIChooseProgressController::IsOpenWindow = false;
  };
  CommonUtils::OpenCommonConfirmWindow(data);
}

void SDKEventsHandler::OnNotify(sdkev::ProfileReplacedEvent&) {
  QuenlowSDK::DebugUtil::Log("profile replaced by server");
  // No notice is shown while the Loading scene is current. Without a scene machine the check is
  // skipped and the notice appears.
  if (SceneFsm::mInstance && SceneFsm::mInstance->GetCurrSceneType() == SceneType::Loading) return;
  auto data = std::make_shared<NoticeUIData>();
  data->DescString = Text("&key.UI_profile_force_use_server_profile_desc");
  data->HasCloseButton = false;
  data->IsLockSystemBack = true;
  data->IsHighSortingOrder = true;
  // Same steps as BackToLogin, with the language matched again before the login is reached.
  data->OKCallback = [] {
    if (SceneFsm::mInstance) SceneFsm::mInstance->ClientInited = false;
    LocalizationManager::Instance()->MatchLanguage();
    TarvelDataUtils::Instance()->BackToLogin();
  };
  CommonUtils::OpenCommonConfirmWindow(data);
}

void SDKEventsHandler::OnNotify(sdkev::AdjustIdUpdatedEvent&) { QuenlowSDK::DebugUtil::Log("adjust id updated"); }

void SDKEventsHandler::OnNotify(sdkev::DownloadFileEvent& e) {
  // Stages other than these two are ignored.
  if (e.stage == "DiskFullException") {
    ShowMsgBox(Text("UI_storage_full_notice_text"));
  } else if (e.stage == "finish") {
    QuenlowSDK::DebugUtil::Log("GameEventDownloadFinish: {0}", e.name);
    // The wait ends on a timer thread; the event bus belongs to the main thread, so the dispatch is posted there.
    QuenlowSDK::DelayAction::Debounce(kDownloadFinishKey, kDownloadFinishMs, [] {
      engine::net::MainThreadQueue::Post([] {
        Framework::EventDispatcher::Instance()->DispatchEvent(std::make_shared<Framework::DownloadFinishEvent>());
      });
    });
  }
}

void SDKEventsHandler::OnNotify(sdkev::DeepLinkEvent& e) {
  QuenlowSDK::DebugUtil::Log("DeepLinkEvent : path = {0} title = {1} content = {2}", e.route, e.title, e.content);
}

void SDKEventsHandler::OnNotify(sdkev::DiskFullEvent&) { ShowMsgBox(Text("UI_storage_full_notice_text")); }

void SDKEventsHandler::OnNotify(sdkev::AssetCheckClearEvent&) { Framework::SDKManagerPack::Instance()->Release(); }

void SDKEventsHandler::OnNotify(sdkev::ConfirmWindowEvent& e) {
  // An event without UiData still opens the box, with an empty message.
  ShowMsgBox(e.UiData ? e.UiData->DescString : std::string());
}

void SDKEventsHandler::ShowMsgBox(const std::string& content) {
  UIMsgBoxController::PopupInfo info;
  info.content = content;
  UIInterface::Instance()->ShowMsgBox(info);
}

ENGINE_REGISTER_COMPONENT(SDKEventsHandler);
