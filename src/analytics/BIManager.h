// The analytics event queue: events wrapped and queued under one lock, backed up to the settings store,
// sent in batches with retries and a common block, play sessions, an error-rate limit and forwarding.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <google/protobuf/map.h>

#include "engine/routines/Routine.h"
#include "analytics/TrackingServices.h"
#include "network/proto/bi.pb.h"
#include "sdk/plugins/SDK.h"

namespace QuenlowSDK::Network::BI {

namespace Protocol = ::QuenlowSDK::Network::API::Protocol;
using Protocol::BiEvent;
using Protocol::BiEventCommon;
using Protocol::CSendEvents;
using Protocol::SSendEvents;
using ErrorEvent = Protocol::BiEventCommon_ErrorEvent;
using CommonOpsEventAction = Protocol::BiEventCommon_CommonOpsEventAction;
using CommonMonetizationAdEventType = Protocol::BiEventCommon_CommonMonetizationAdEventType;
using CommonMonetizationAdEventFailedReason = Protocol::BiEventCommon_CommonMonetizationAdEventFailedReason;
using CommonMonetizationAdEventPlacement = Protocol::BiEventCommon_CommonMonetizationAdEventPlacement;
using CommonMonetizationIAPEventType = Protocol::BiEventCommon_CommonMonetizationIAPEventType;
using CommonMonetizationIAPEventFailedReason = Protocol::BiEventCommon_CommonMonetizationIAPEventFailedReason;

// The common game event types by their code names; the numbers are the wire's.
enum class CommonGameEventType : int32_t {
  None = 0,
  LoginStart = 1,
  LoginSuccess = 2,
  LoginFailure = 3,
  AccountLoginOtherDevice = 4,
  CheckUpdateStart = 5,
  CheckUpdateSuccess = 6,
  CheckUpdateFailure = 7,
  DeepLink = 8,
  HeadFileStart = 9,
  HeadFileSuccess = 10,
  HeadFileFailure = 11,
  HeadFileAbort = 12,
  HeadFileTimeout = 13,
  DownloadFileStart = 14,
  DownloadFileSuccess = 15,
  DownloadFileFailure = 16,
  DownloadFileAbort = 17,
  FirebaseIdUpdated = 18,
  AdjustIdUpdated = 19,
  IapInitialized = 20,
  IapInitializeFailure = 21,
  NativeVersionChanged = 22,
  ProfileConflict = 23,
  ProfileConflictResolved = 24,
  ProfileCreateStart = 25,
  ProfileCreateSuccess = 26,
  ProfileCreateFailure = 27,
  ProfileGetStart = 28,
  ProfileGetSucess = 29,
  ProfileGetFailure = 30,
  ProfileReplaced = 31,
  ReauthFacebookAccessTokenPop = 32,
  ReauthFacebookAccessTokenSuccess = 33,
  ReauthFacebookAccessTokenFailure = 34,
  ReauthFacebookAccessTokenComfirm = 35,
  ReauthFacebookDataAccessPop = 36,
  ReauthFacebookDataAccessSuccess = 37,
  ReauthFacebookDataAccessFailure = 38,
  SocketIoConnected = 39,
  SocketIoDisconnected = 40,
  SocketIoError = 41,
  UserGroupConfigFailure = 42,
  UserGroupConfigSuccess = 43,
  ApplicationFocus = 44,
  ApplicationPause = 45,
  CommonGameEventLaunchApp = 46,
  CommonGameEventCheckServerVersion = 47,
  CommonGameEventInitAddressableSuccess = 48,
  CommonGameEventDownloadCode = 49,
  HttpRequestLag = 50,
};

struct ThirdPartyTrackingConfig {
  std::string eventName;
  bool enableAdjust = false;
  bool enableFirebase = false;
  bool enableFacebook = false;
  std::string adjustEventToken;
};

// Adds entries to the extras map of a common block being built.
using ProtoMapFieldFillerFunc = std::function<void(google::protobuf::Map<std::string, std::string>&)>;

// A recorded common game event (tests and diagnostics read the queue through it).
struct QueuedGameEvent {
  CommonGameEventType type;
  std::vector<std::string> args;
};

class BIManager {
 public:
  static constexpr int BATCH_SIZE = 128;
  static constexpr size_t MAX_QUEUE_SIZE = 4096;
  static constexpr const char* LOCAL_BI_LOG_KEY = "local_bi";
  static constexpr float LOCAL_BACKUP_INTERVAL = 2.0f;
  static constexpr float EVENT_SENT_INTERVAL = 16.0f;
  static constexpr const char* SESSION_STATE_KEY = "session_state";
  static constexpr float SESSION_CHECK_INTERVAL = 30.0f;
  static constexpr uint64_t SESSION_INTERVAL = 1800000;
  static constexpr uint64_t MAX_SESSION_LENGTH = 21600000;
  static constexpr int SEND_MAX_RETRY = 5;
  static constexpr uint64_t ERROR_EVENT_SLIDE_WINDOW_SIZE = 10000;
  static constexpr uint64_t ERROR_EVENT_MAX_COUNT_IN_WINDOW = 10;
  // A "local_bi" value that cannot be read is kept under this key (then ".1", ".2", ...).
  static constexpr const char* DAMAGED_BACKUP_KEY = "local_bi.damaged";

  // Created on first use under a lock; the first use must be on the main thread (it registers
  // with the SDK's per-frame services), later ones may come from any thread.
  static BIManager* Instance();
  static bool HasInstance();

  struct SessionState {
    uint64_t sessionStartTime = 0;
    uint64_t lastTickTime = 0;
    void Init();
    void Load();
    void Tick();
    void Save();

   private:
    // What was last written, and the kept buffer its text is laid out in.
    uint64_t writtenStart_ = 0, writtenLast_ = 0;
    bool written_ = false;
    std::string text_;
  };

  // Puts the previous run's events back at the front and starts the session tracker; once, early.
  void Start();
  void Tick(float delta);

  void SendEvent(const google::protobuf::Message& specificMsg);
  void SendEvent(const std::string& payloadType, std::string payload);
  void SendCommonEvent(const google::protobuf::Message& message);
  void SendErrorEvent(const ErrorEvent& errorEvent);
  // Nested exceptions (std::throw_with_nested) are the inner ones.
  void SendException(const std::exception& e, int depth, const std::string& protocol);
  void SendCommonGameEvent(CommonGameEventType commonGameEventType, std::vector<std::string> args = {});
  void SendCommonOpsEvent(const std::string& eventType, const std::string& eventId, CommonOpsEventAction eventAction,
                          std::vector<std::string> args = {});
  void SendCommonMonetizationAdEvent(CommonMonetizationAdEventType eventType, const std::string& placement,
                                     CommonMonetizationAdEventFailedReason reason, std::vector<std::string> args = {});
  void SendCommonMonetizationAdEvent(CommonMonetizationAdEventType eventType,
                                     CommonMonetizationAdEventPlacement placement,
                                     CommonMonetizationAdEventFailedReason reason, std::vector<std::string> args = {});
  void SendCommonMonetizationIAPEvent(CommonMonetizationIAPEventType eventType, const std::string& placement,
                                      CommonMonetizationIAPEventFailedReason reason, const std::string& productId,
                                      const std::string& transactionId, std::vector<std::string> args = {});
  void SendDebugEvent(const std::unordered_map<std::string, std::string>& infos);

  void OnApplicationFocus(bool focus);
  void OnApplicationPause(bool pause);

  void LocalBackupImmediately();

  // Throws std::invalid_argument when the normalised name is already there.
  void AddThirdPartyTrackingConfig(const std::string& gameEvent, ThirdPartyTrackingConfig config);
  const ThirdPartyTrackingConfig* GetThirdPartyTrackingConfig(const std::string& gameEvent) const;
  void ThirdPartyTrack(const std::string& eventName, const Pluvex::TrackParams* parameters);
  void TrackIAPLTV(const std::string& eventName, uint64_t revenue, uint64_t threshold, uint32_t day);
  [[deprecated]] void onThirdPartyTracking(const std::string& gameEventType) { ThirdPartyTrack(gameEventType, nullptr); }

  // The outside services tracked names go to: the SDK's plug-ins and the desktop app-event log by default,
  // null for a service that is absent.
  void SetTrackingServices(std::shared_ptr<IAnalyticsEventService> analytics,
                           std::shared_ptr<IAttributionEventService> attribution, std::shared_ptr<IAppEventLog> appEvents);
  IAnalyticsEventService* analyticsService() const { return analyticsService_.get(); }
  IAttributionEventService* attributionService() const { return attributionService_.get(); }
  IAppEventLog* appEventLog() const { return appEventLog_.get(); }

  void SetUserGroupDic(std::optional<std::unordered_map<std::string, std::string>> userGroup);
  // A null filler is ignored and keeps the previous one.
  void SetCommonExtraFiller(ProtoMapFieldFillerFunc filler);

  // Inspection: queued events, oldest first; batches still waiting for the server's answer.
  size_t QueueCount() const;
  std::vector<BiEvent> QueueSnapshot() const;
  size_t InFlightCount() const;
  std::vector<QueuedGameEvent> QueuedEvents() const;
  void ClearQueue();
  SessionState& sessionState() { return sessionState_; }

  ~BIManager();

 private:
  BIManager();
  void Enqueue(BiEvent event);
  void SaveToLocal();
  void LoadFromLocal();
  std::optional<BiEvent::Common> getCommon();
  void TakeBatch();
  engine::Routine sendEventsWithRetry(uint64_t batchId, std::shared_ptr<CSendEvents> batch);
  void FinishBatch(uint64_t batchId);

  mutable std::mutex queueLock;
  // Each event as it is written to the backup (empty for an empty event), so that a backup only
  // joins and encodes bytes.
  std::deque<std::string> eventQueue;
  // The records of batches taken from the queue and not yet answered; they stay in the backup meanwhile.
  std::map<uint64_t, std::vector<std::string>> inFlight;
  uint64_t nextBatchId = 1;
  bool eventQueueDirty = false;

  float sessionTimer = 0;
  float localBackupTimer = 0;
  float eventSendTimer = 0;
  uint64_t sequence = 0;
  SessionState sessionState_;
  std::unordered_map<std::string, ThirdPartyTrackingConfig> thirdPartyTrackingConfigs;
  std::shared_ptr<IAnalyticsEventService> analyticsService_ = std::make_shared<PluginAnalyticsEventService>();
  std::shared_ptr<IAttributionEventService> attributionService_ = std::make_shared<PluginAttributionEventService>();
  std::shared_ptr<IAppEventLog> appEventLog_ = std::make_shared<DesktopAppEventLog>();
  std::optional<std::unordered_map<std::string, std::string>> userGroupDic;
  ProtoMapFieldFillerFunc extraCommonFiller;
  uint64_t errorEventSlidingWindow = 0;
  uint64_t errorEventCountInWindow = 0;
  uint64_t generation_ = 0;
};

}  // namespace QuenlowSDK::Network::BI
