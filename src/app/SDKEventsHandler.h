// The game's reactions to the SDK's account, profile, download, deep-link, disk and confirm events: the
// progress choice, the notices that send the player back to login, the storage-full message, one
// download-finished game event per burst of finished downloads, and a few log lines.
#pragma once
#include "engine/core/Behaviour.h"
#include "sdk/core/DelayAction.h"
#include "sdk/core/SDKEvents.h"

namespace sdkev = QuenlowSDK::SDKEvents;

// Receives fourteen SDK event types through one handler base each, and the argument type selects
// the OnNotify overload. Awake subscribes them all and OnDestroy removes them, with subscribed_
// recording which state holds. A further event needs three matching edits: a base here, an
// overload below, and an entry in the type list of the source file, without which it is never
// subscribed.
class SDKEventsHandler : public engine::Behaviour,
                         public QuenlowSDK::IEventHandler<sdkev::ProfileConflictEvent>,
                         public QuenlowSDK::IEventHandler<sdkev::AccountLoginOtherDeviceEvent>,
                         public QuenlowSDK::IEventHandler<sdkev::ProfileReplacedEvent>,
                         public QuenlowSDK::IEventHandler<sdkev::LoginEvent>,
                         public QuenlowSDK::IEventHandler<sdkev::ProfileFetchedEvent>,
                         public QuenlowSDK::IEventHandler<sdkev::ProfileCreatedEvent>,
                         public QuenlowSDK::IEventHandler<sdkev::ProfileResolvedEvent>,
                         public QuenlowSDK::IEventHandler<sdkev::CheckUpdateEvent>,
                         public QuenlowSDK::IEventHandler<sdkev::AdjustIdUpdatedEvent>,
                         public QuenlowSDK::IEventHandler<sdkev::DownloadFileEvent>,
                         public QuenlowSDK::IEventHandler<sdkev::DeepLinkEvent>,
                         public QuenlowSDK::IEventHandler<sdkev::DiskFullEvent>,
                         public QuenlowSDK::IEventHandler<sdkev::AssetCheckClearEvent>,
                         public QuenlowSDK::IEventHandler<sdkev::ConfirmWindowEvent> {
 public:
  // One key serves all files, so finishes of different downloads share a single wait.
  static constexpr const char* kDownloadFinishKey = "DownloadFinish";
  // The quiet time in milliseconds. Finishes at 0, 400 and 900 ms each restart the wait, so one
  // event follows at about 1900 ms.
  static constexpr int32_t kDownloadFinishMs = 1000;

  void OnNotify(sdkev::ProfileConflictEvent& e) override;
  void OnNotify(sdkev::AccountLoginOtherDeviceEvent& e) override;
  void OnNotify(sdkev::ProfileReplacedEvent& e) override;
  // This and the next four overloads are subscribed like the others but do nothing when their
  // event arrives.
  void OnNotify(sdkev::LoginEvent&) override {}
  void OnNotify(sdkev::ProfileFetchedEvent&) override {}
  void OnNotify(sdkev::ProfileCreatedEvent&) override {}
  void OnNotify(sdkev::ProfileResolvedEvent&) override {}
  void OnNotify(sdkev::CheckUpdateEvent&) override {}
  void OnNotify(sdkev::AdjustIdUpdatedEvent& e) override;
  void OnNotify(sdkev::DownloadFileEvent& e) override;
  void OnNotify(sdkev::DeepLinkEvent& e) override;
  void OnNotify(sdkev::DiskFullEvent& e) override;
  void OnNotify(sdkev::AssetCheckClearEvent& e) override;
  void OnNotify(sdkev::ConfirmWindowEvent& e) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowMsgBox(const std::string& content);
  // True from the end of Awake until OnDestroy, which unsubscribes only while it is set.
  bool subscribed_ = false;
};
