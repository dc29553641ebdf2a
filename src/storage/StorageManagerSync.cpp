// The storage manager's profile synchronisation: uploads, the fetch at login, creation,
// version conflicts and their settlement, each request under its own lock ticket.
#include <algorithm>

#include "analytics/BIManager.h"
#include "engine/core/Log.h"
#include "network/APIManager.h"
#include "network/proto/profile.pb.h"
#include "sdk/account/AccountManager.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/SDKEvents.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageCommon.h"

namespace QuenlowSDK::Storage {

using Network::API::APIManager;
using Network::API::ErrorCode;
using Network::API::ErrorCodeName;
using Network::BI::BIManager;
using Network::BI::CommonGameEventType;
namespace Protocol = Network::API::Protocol;

namespace {

const char* BoolText(bool b) { return b ? "True" : "False"; }

void SendGameEvent(CommonGameEventType type, std::vector<std::string> args = {}) {
  BIManager::Instance()->SendCommonGameEvent(type, std::move(args));
}

}  // namespace

uint64_t StorageManager::TakeSyncLock() {
  syncTickets_.push_back(++lastSyncTicket_);
  return lastSyncTicket_;
}

void StorageManager::ReleaseSyncLock(uint64_t ticket) { std::erase(syncTickets_, ticket); }

bool StorageManager::HoldsSyncLock(uint64_t ticket) const {
  return std::find(syncTickets_.begin(), syncTickets_.end(), ticket) != syncTickets_.end();
}

template <typename F>
auto StorageManager::OnReply(uint64_t ticket, F handler) {
  return [this, alive = std::weak_ptr<int>(alive_), ticket, handler = std::move(handler)](auto&&... args) {
    // A second answer to a finished request must not release another request's lock.
    if (alive.expired() || !HoldsSyncLock(ticket)) return;
    handler(std::forward<decltype(args)>(args)...);
  };
}

void StorageManager::CallHeldCallback(bool ok) {
  Done cb = std::move(conflictResolvedCallback_);
  conflictResolvedCallback_ = nullptr;
  if (cb) cb(ok);
}

// Nothing is uploaded while an account switch waits for the other player's profile: the local save is
// still the first player's.
void StorageManager::UploadProfile() {
  auto* account = Account::AccountManager::Instance();
  if (!account->HasLogin() || account->SwitchPending() || syncLock()) return;
  uint64_t ticket = TakeSyncLock();
  if (_remoteVersionACK >= _remoteVersionSYN) NoteSyn(_localVersion);
  // SYN and the save it names are stored together before the server can hold that version;
  // the same walk writes the copy that is sent.
  std::string json;
  SaveToLocal(&json);
  // Size and version, not the save itself: a whole save never goes to the log.
  DebugUtil::Log("start upload profile : {0} bytes, version {1}", json.size(), _localVersion);
  Protocol::CUpdateProfile request;
  request.mutable_profile()->set_json(std::move(json));
  request.mutable_profile()->set_version(_localVersion);
  request.set_old_version(_remoteVersionACK);
  APIManager::Instance()->Send<Protocol::CUpdateProfile, Protocol::SUpdateProfile>(
      request,
      OnReply(ticket,
              [this, ticket](const Protocol::SUpdateProfile& reply) {
                uint64_t v = reply.profile().version();
                DebugUtil::Log("upload profile successs, version  = {0}", v);
                if (_remoteVersionACK < v) SetRemoteVersionACK(v);
                ReleaseSyncLock(ticket);
              }),
      OnReply(ticket, [this, ticket](ErrorCode code, const std::string& message,
                                     const Protocol::SUpdateProfile* reply) {
        DebugUtil::Log("upload profile error {0}   {1}", ErrorCodeName(code), message);
        if (code == ErrorCode::PROFILE_VERSION_CONFLICTION_ERROR && reply && reply->has_profile()) {
          OnServerProfileConfict(reply->profile(), nullptr);
          ReleaseSyncLock(ticket);
        } else if (code == ErrorCode::PROFILE_NOT_EXISTS_ERROR) {
          CreateProfile([](bool ok) { DebugUtil::Log("create profile when upload not exists result: {0}", BoolText(ok)); });
          ReleaseSyncLock(ticket);
        } else {
          ReleaseSyncLock(ticket);
        }
      }));
}

void StorageManager::GetOrCreateProfile(Done cb) {
  // The fetch at login goes out at once, even beside an upload in flight; its own ticket keeps the
  // lock held until both have answered, so no second upload starts meanwhile.
  Fetch(std::move(cb));
}

void StorageManager::TakeServerProfile(Done cb) {
  recovering_ = true;
  GetOrCreateProfile(std::move(cb));
}

void StorageManager::Fetch(Done cb) {
  if (!Account::AccountManager::Instance()->HasLogin()) {
    if (cb) cb(false);
    return;
  }
  uint64_t ticket = TakeSyncLock();
  Protocol::CGetProfile request;
  request.set_old_version(_remoteVersionACK);
  SendGameEvent(CommonGameEventType::ProfileGetStart);
  APIManager::Instance()->Send<Protocol::CGetProfile, Protocol::SGetProfile>(
      request,
      OnReply(ticket,
              [this, ticket, cb](const Protocol::SGetProfile& reply) {
                SendGameEvent(CommonGameEventType::ProfileGetSucess);
                ReleaseSyncLock(ticket);
                if (recovering_ && reply.has_profile() && !reply.profile().json().empty()) {
                  // The local save was damaged: the server's copy replaces the defaults.
                  conflictResolvedCallback_ = cb;
                  ResolveProfileConfict(reply.profile(), true);
                } else if (cb) {
                  cb(true);
                }
                EventManager::Instance()->Trigger<SDKEvents::ProfileFetchedEvent>()->Trigger();
              }),
      OnReply(ticket, [this, ticket, cb](ErrorCode code, const std::string& message,
                                         const Protocol::SGetProfile* reply) {
        SendGameEvent(CommonGameEventType::ProfileGetFailure, {ErrorCodeName(code), message});
        if (code == ErrorCode::PROFILE_NOT_EXISTS_ERROR) {
          recovering_ = false;
          // The creation takes its own ticket before this one is let go, so the lock stays held.
          CreateProfile(cb);
          ReleaseSyncLock(ticket);
        } else if (code == ErrorCode::PROFILE_VERSION_CONFLICTION_ERROR && reply && reply->has_profile()) {
          ReleaseSyncLock(ticket);
          OnServerProfileConfict(reply->profile(), cb);
        } else {
          ReleaseSyncLock(ticket);
          if (cb) cb(false);
        }
      }));
}

void StorageManager::CreateProfile(Done cb) {
  uint64_t ticket = TakeSyncLock();
  Protocol::CCreateProfile request;
  uint64_t sent = _localVersion;
  request.mutable_profile()->set_json(ToJson());
  request.mutable_profile()->set_version(sent);
  SendGameEvent(CommonGameEventType::ProfileCreateStart);
  APIManager::Instance()->Send<Protocol::CCreateProfile, Protocol::SCreateProfile>(
      request,
      OnReply(ticket,
              [this, ticket, cb, sent](const Protocol::SCreateProfile&) {
                SendGameEvent(CommonGameEventType::ProfileCreateSuccess);
                ReleaseSyncLock(ticket);
                DebugUtil::Log("create profile success");
                SetRemoteVersionACK(sent);
                if (cb) cb(true);
                EventManager::Instance()->Trigger<SDKEvents::ProfileCreatedEvent>()->Trigger();
              }),
      OnReply(ticket, [this, ticket, cb](ErrorCode code, const std::string& message, const Protocol::SCreateProfile*) {
        SendGameEvent(CommonGameEventType::ProfileCreateFailure, {ErrorCodeName(code), message});
        ReleaseSyncLock(ticket);
        DebugUtil::LogError("create profile failed errno = {0} errmsg = {1}", ErrorCodeName(code), message);
        if (cb) cb(false);
      }));
}

void StorageManager::OnServerProfileConfict(const Profile& serverProfile, Done callback) {
  uint64_t sv = serverProfile.version();
  DebugUtil::LogWarning(
      "profile conflict: remote_version={0} remote_version_ack={1} remote_version_local={2}, local_version={3} "
      "force={4}",
      sv, _remoteVersionACK, _remoteVersionSYN, _localVersion, BoolText(serverProfile.force()));
  if (callback) conflictResolvedCallback_ = std::move(callback);
  if (serverProfile.force() || recovering_) {
    ResolveProfileConfict(serverProfile, true);
    return;
  }
  if (sv == _remoteVersionACK) {
    SetRemoteVersionSYN(sv);
  } else if (sv == _remoteVersionSYN) {
    SetRemoteVersionACK(sv);
  } else {
    inConflictProfile_ = std::make_shared<const Profile>(serverProfile);
    inConflict_ = true;
    EventManager::Instance()->Trigger<SDKEvents::ProfileConflictEvent>()->Data(inConflictProfile_).Trigger();
    SendGameEvent(CommonGameEventType::ProfileConflict,
                  {std::to_string(sv), std::to_string(_remoteVersionACK), std::to_string(_remoteVersionSYN),
                   std::to_string(_localVersion), BoolText(serverProfile.force())});
    return;
  }
  CallHeldCallback(true);
}

void StorageManager::ResolveProfileConfict(const Profile& serverProfile, bool useServer) {
  uint64_t sv = serverProfile.version();
  if (useServer) {
    auto* common = static_cast<StorageCommon*>(Find(StorageCommon::kClassName));
    std::string pushToken = common && common->FirebaseInstanceId() ? *common->FirebaseInstanceId() : std::string();
    // Clears the records and fills them from the server's copy, or refuses it having changed nothing.
    std::string why;
    if (!LoadRecords(serverProfile.json(), true, why)) {
      engine::Debug::LogError("[storage] server profile refused (" + why + ", " +
                              std::to_string(serverProfile.json().size()) + " bytes, version " + std::to_string(sv) +
                              "); the local save is kept");
      CallHeldCallback(false);
      return;
    }
    NoteAck(sv);
    NoteSyn(sv);
    _localVersion = sv;
    if (!pushToken.empty()) common->SetFirebaseInstanceId(pushToken);
    recovering_ = false;
    bool clear = common && common->PlayerId() == 0;
    EventManager::Instance()->Trigger<SDKEvents::ProfileReplacedEvent>()->Data(clear).Trigger();
    SendGameEvent(CommonGameEventType::ProfileReplaced, {BoolText(clear)});
  } else {
    NoteAck(sv);
    NoteSyn(_remoteVersionACK);
    if (_localVersion <= _remoteVersionACK) _localVersion = _remoteVersionACK + 1;
  }
  // The new versions reach the store only with the save they belong to: a kill before this
  // commit finds the old save and old versions, and the conflict is met again.
  SaveToLocal();
  EventManager::Instance()->Trigger<SDKEvents::ProfileResolvedEvent>()->Data(useServer).Trigger();
  SendGameEvent(CommonGameEventType::ProfileConflictResolved, {BoolText(useServer)});
  CallHeldCallback(true);
  inConflict_ = false;
}

void StorageManager::ResolveProfileConfictWithServer() {
  if (!inConflictProfile_) return;
  auto profile = inConflictProfile_;
  ResolveProfileConfict(*profile, true);
  inConflictProfile_.reset();
}

}  // namespace QuenlowSDK::Storage
