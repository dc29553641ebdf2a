// Every SDK event class with its data: account and save profile, Facebook re-authorisation, socket channel,
// versions, downloads and windows, configuration, purchases, ads and outside services.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sdk/asset/AppUpdateResult.h"
#include "sdk/core/EventManager.h"
#include "sdk/util/DebugUtil.h"
#include "sdk/util/Utils.h"

namespace QuenlowSDK::Network::API::Protocol {
// Gives each SDK notification its own class, which is also the key under which a hub files the
// listeners. To raise one, ask a hub for Trigger<T>(), fill the returned copy with Data where the
// class has it, then call Trigger for delivery at once or TriggerInMainThread to queue it. The
// copy takes over the subscriber list only, so fields start at their defaults and a skipped Data
// call delivers those. Listeners run in subscription order on one object passed by reference, so
// what one changes the next sees.
class Profile;
}

namespace QuenlowSDK::SDKEvents {

// Account and save profile.
class LoginEvent : public Subject<LoginEvent> {};

class AccountLoginOtherDeviceEvent : public Subject<AccountLoginOtherDeviceEvent> {
 public:
  AccountLoginOtherDeviceEvent& Data() { return *this; }
};

// Hubs look listeners up by typeid, so these profile events are separate from the same-named
// structs in namespace QuenlowSDK: a listener on one isn't called for the other.
class ProfileFetchedEvent : public Subject<ProfileFetchedEvent> {};
class ProfileCreatedEvent : public Subject<ProfileCreatedEvent> {};

class ProfileConflictEvent : public Subject<ProfileConflictEvent> {
 public:
  // Null until Data sets it. Profile is only forward-declared here, which is enough to hold and
  // move a shared_ptr; code that reads its members needs the full definition.
  std::shared_ptr<const Network::API::Protocol::Profile> ServerProfile;
  ProfileConflictEvent& Data(std::shared_ptr<const Network::API::Protocol::Profile> profile) {
    ServerProfile = std::move(profile);
    return *this;
  }
};

class ProfileReplacedEvent : public Subject<ProfileReplacedEvent> {
 public:
  bool clear = false;
  ProfileReplacedEvent& Data(bool clear_) {
    clear = clear_;
    return *this;
  }
};

class ProfileResolvedEvent : public Subject<ProfileResolvedEvent> {
 public:
  bool server = false;
  ProfileResolvedEvent& Data(bool server_) {
    server = server_;
    return *this;
  }
};

class NativeVersionChanged : public Subject<NativeVersionChanged> {
 public:
  std::string OldVersion;
  std::string NewVersion;
  // Both parameters are strings, so swapped arguments would still compile: the old version goes
  // first.
  NativeVersionChanged& Data(std::string oldVersion, std::string newVersion) {
    OldVersion = std::move(oldVersion);
    NewVersion = std::move(newVersion);
    return *this;
  }
};

// Facebook re-authorisation.
class ReauthFacebookAccessTokenPopEvent : public Subject<ReauthFacebookAccessTokenPopEvent> {};
class ReauthFacebookAccessTokenSuccessEvent : public Subject<ReauthFacebookAccessTokenSuccessEvent> {};
class ReauthFacebookAccessTokenFailureEvent : public Subject<ReauthFacebookAccessTokenFailureEvent> {};
class ReauthFacebookAccessTokenComfirmEvent : public Subject<ReauthFacebookAccessTokenComfirmEvent> {};
class ReauthFacebookDataAccessPopEvent : public Subject<ReauthFacebookDataAccessPopEvent> {};
class ReauthFacebookDataAccessSuccessEvent : public Subject<ReauthFacebookDataAccessSuccessEvent> {};
class ReauthFacebookDataAccessFailureEvent : public Subject<ReauthFacebookDataAccessFailureEvent> {};

// Socket channel.
class SocketIOConnected : public Subject<SocketIOConnected> {};
class SocketIODisconnected : public Subject<SocketIODisconnected> {};
class SocketIOError : public Subject<SocketIOError> {};

// Versions, downloads and windows.
class CheckUpdateEvent : public Subject<CheckUpdateEvent> {
 public:
  enum class CheckUpdateEventType : int32_t {
    CHECK_UPDATE_EVENT_TYPE_START = 0,
    CHECK_UPDATE_EVENT_TYPE_FINISH = 1,
    CHECK_UPDATE_EVENT_TYPE_FAILURE = 2,
  };
  // Without a Data call a listener reads these defaults as a check that has started, with result
  // Newest and no error text.
  CheckUpdateEventType checkUpdateEventType = CheckUpdateEventType::CHECK_UPDATE_EVENT_TYPE_START;
  Asset::AppUpdateResult updateResult = Asset::AppUpdateResult::Newest;
  std::string errno_;  // the error text ("errno" is taken by the C library)
  CheckUpdateEvent& Data(CheckUpdateEventType type, Asset::AppUpdateResult result, std::string error) {
    checkUpdateEventType = type;
    updateResult = result;
    errno_ = std::move(error);
    return *this;
  }
};

class DownloadFileEvent : public Subject<DownloadFileEvent> {
 public:
  std::string name;
  std::string stage;  // "finish", "IOException" or "DiskFullException"
  std::string data;
  // A signed 32-bit count reaches 2,147,483,647, one byte short of 2 GiB.
  int32_t bytesDownloaded = 0;
  // The count comes before `data`.
  DownloadFileEvent& Data(std::string name_, std::string stage_, int32_t bytesDownloaded_, std::string data_) {
    name = std::move(name_);
    stage = std::move(stage_);
    bytesDownloaded = bytesDownloaded_;
    data = std::move(data_);
    return *this;
  }
};

class AssetCheckClearEvent : public Subject<AssetCheckClearEvent> {};

class ConfirmWindowEvent : public Subject<ConfirmWindowEvent> {
 public:
  // The defaults describe a window with OK and close buttons but no cancel button. Both callbacks
  // start empty, and calling an empty std::function throws std::bad_function_call, so test them
  // before the call.
  struct UIData {
    std::string DescString;
    std::function<void()> OKCallback;
    std::string OKButtonText;
    bool HasCancelButton = false;
    std::function<void()> CancelCallback;
    std::string CancelButtonText;
    bool HasCloseButton = true;
    bool HasOkButton = true;
  };
  // Null until Data is called. The record is shared, not copied, so a change made through one
  // pointer shows through the others.
  std::shared_ptr<UIData> UiData;
  ConfirmWindowEvent& Data(std::shared_ptr<UIData> _data) {
    UiData = std::move(_data);
    return *this;
  }
};

class DiskFullEvent : public Subject<DiskFullEvent> {};
class ConnectResServerSuccessEvent : public Subject<ConnectResServerSuccessEvent> {};

class ConnectResServerFailEvent : public Subject<ConnectResServerFailEvent> {
 public:
  std::string Error;
  ConnectResServerFailEvent& Data(std::string error) {
    Error = std::move(error);
    return *this;
  }
};

// Configuration, purchases, ads and outside services.
class ConfigHubUpdatedEvent : public Subject<ConfigHubUpdatedEvent> {};

class ABTestRequestFinishEvent : public Subject<ABTestRequestFinishEvent> {
 public:
  bool success = false;
  ABTestRequestFinishEvent& Data(bool success_) {
    success = success_;
    return *this;
  }
};

class IAPInitialized : public Subject<IAPInitialized> {};

// `data` is the purchase flow's pending-payment record; the purchase code, a higher layer, knows its type.
class UnfulfilledPaymentPending : public Subject<UnfulfilledPaymentPending> {
 public:
  // A reader must name the exact stored type: any_cast to a value throws std::bad_any_cast on a
  // mismatch, while the pointer form returns null.
  std::any data;
  UnfulfilledPaymentPending& Data(std::any data_) {
    data = std::move(data_);
    return *this;
  }
};

class AdsLoadFailEvent : public Subject<AdsLoadFailEvent> {
 public:
  AdsLoadFailEvent& Data() { return *this; }
};

class AdsCloseEvent : public Subject<AdsCloseEvent> {
 public:
  AdsCloseEvent& Data() { return *this; }
};

class AdsOnCurrencySpend : public Subject<AdsOnCurrencySpend> {
 public:
  std::string name;
  int32_t cut = 0;
  // A negative cut is stored as 0; the log line shows the value given.
  AdsOnCurrencySpend& Data(std::string _name, int32_t _cut) {
    // Logged before the move below takes the text out of _name. For a cut of -5 the line shows -5
    // and the field gets 0; a cut of 30 is kept as 30.
    DebugUtil::Log("AdsOnCurrencySpend : {0} {1}", _name, _cut);
    name = std::move(_name);
    cut = _cut < 0 ? 0 : _cut;
    return *this;
  }
};

class AdjustIdUpdatedEvent : public Subject<AdjustIdUpdatedEvent> {};

class FirebaseInstanceIdReceived : public Subject<FirebaseInstanceIdReceived> {
 public:
  std::string FirebaseInstanceId;
  FirebaseInstanceIdReceived& Data(std::string firebaseInstanceId) {
    FirebaseInstanceId = std::move(firebaseInstanceId);
    return *this;
  }
};

class DeepLinkEvent : public Subject<DeepLinkEvent> {
 public:
  std::string route;
  std::string title;
  std::string content;
  // Keeps the whole collection, so listeners can also read keys other than the three picked out
  // below.
  std::shared_ptr<const NameValueCollection> rawData;
  // "route", "title" and "content" (exact keys) fill their fields, the last occurrence winning; a
  // missing collection leaves the event as it is.
  DeepLinkEvent& Data(std::shared_ptr<const NameValueCollection> nvc) {
    if (!nvc) return *this;
    // If the pairs come as route=shop, title=Sale, route=home, the event ends with route home and
    // title Sale, and content keeps its earlier value.
    for (const auto& [key, value] : *nvc) {
      if (key == "route")
        route = value;
      else if (key == "title")
        title = value;
      else if (key == "content")
        content = value;
    }
    // Moved only after the loop, which still reads through nvc; an earlier move would leave the
    // loop a null pointer.
    rawData = std::move(nvc);
    return *this;
  }
};

}  // namespace QuenlowSDK::SDKEvents
