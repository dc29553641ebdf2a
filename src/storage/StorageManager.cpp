// The storage manager: registry, enciphered local persistence with damage recovery, timers and profile sync.
#include "storage/StorageManager.h"

#include <algorithm>
#include <charconv>

#include "config/analytics/BIManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "network/APIManager.h"
#include "network/proto/profile.pb.h"
#include "sdk/account/AccountManager.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/ProfileEvents.h"
#include "sdk/platform/DeviceHelper.h"
#include "sdk/platform/QuenlowNativeBridge.h"
#include "sdk/plugins/SDK.h"
#include "sdk/util/CommonRecord.h"
#include "sdk/util/DebugUtil.h"
#include "storage/RijndaelManager.h"
#include "storage/SaveJsonParser.h"
#include "storage/SaveJsonWriter.h"
#include "storage/records/StorageCommon.h"

namespace QuenlowSDK::Storage {

using Network::API::APIManager;
using Network::API::ErrorCode;
using Network::API::ErrorCodeName;
using Network::BI::BIManager;
using Network::BI::CommonGameEventType;
namespace Protocol = Network::API::Protocol;

namespace detail {

const char* const kDeletingWarning =
    "You are deleting some of the contents of the storage, please double check if you really want to do this";
const char* const kChangingWarning =
    "You are changing some structures of the storage, please double check if you really want to do this";

void LogStorageWarning(const char* text) { DebugUtil::LogWarning(text); }

void OnStorageChanged(bool syncForce, bool syncForceRemote) {
  auto* m = StorageManager::Instance();
  m->SetLocalVersion(m->LocalVersion() + 1);
  if (syncForce) m->SetSyncForce(true);
  if (syncForceRemote) m->SetSyncForceRemote(true);
}

}  // namespace detail

namespace {

const char* BoolText(bool b) { return b ? "True" : "False"; }

// A counter's text: plain decimal digits of an unsigned 64-bit number.
bool ParseCounter(const std::string& text, uint64_t& out) {
  if (text.empty()) return false;
  auto res = std::from_chars(text.data(), text.data() + text.size(), out);
  return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

void SendGameEvent(CommonGameEventType type, std::vector<std::string> args = {}) {
  BIManager::Instance()->SendCommonGameEvent(type, std::move(args));
}

void WriteCounter(const char* key, uint64_t value) {
  engine::Prefs::SetString(key, Util::RijndaelManager::Instance()->EncryptToBase64(std::to_string(value)));
}

}  // namespace

engine::Event<>& StorageManager::onRebuild() {
  static engine::Event<> event;
  static bool hooked = (engine::Application::AddResetHook([] { event.RemoveAll(); }), true);
  (void)hooked;
  return event;
}

void StorageManager::InitImmediately() { onRebuild(); }

void StorageManager::Init(const std::vector<std::shared_ptr<StorageBase>>& storages) {
  if (inited_) return;
  registry_.clear();
  index_.clear();
  for (auto& s : storages) {
    if (!s) continue;
    std::string name = s->ClassName();
    auto it = index_.find(name);
    if (it != index_.end()) {
      registry_[it->second].second = s;
    } else {
      index_[name] = registry_.size();
      registry_.emplace_back(name, s);
    }
  }
  inited_ = true;
  ReadFromLocal();
}

StorageBase* StorageManager::Find(const char* name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : registry_[it->second].second.get();
}

void StorageManager::WriteSave(SaveJsonWriter& out) const {
  out.Open('{');
  for (auto& [name, record] : registry_) {
    out.Name(name.c_str());
    if (record)
      record->WriteJson(out);
    else
      out.Null();
  }
  out.Close('}');
  out.Finish();
}

std::string StorageManager::ToJson() const {
  std::string text;
  SaveJsonWriter out(nullptr, &text);
  WriteSave(out);
  return text;
}

bool StorageManager::SaveToLocal() { return SaveToLocal(nullptr); }

bool StorageManager::SaveToLocal(std::string* serverCopy) {
  if (auto* common = static_cast<StorageCommon*>(Find(StorageCommon::kClassName)))
    common->StampUpdatedAt(DeviceHelper::CurrentTimeMillis());
  std::string text;
  text.reserve(lastSaveSize_ + lastSaveSize_ / 8);
  if (serverCopy) serverCopy->reserve(text.capacity());
  // One walk over the records writes the stored copy and, for an upload, the server's.
  SaveJsonWriter out(&text, serverCopy);
  WriteSave(out);
  lastSaveSize_ = text.size();
  std::string stored = Util::RijndaelManager::Instance()->EncryptToBase64(text);
  {
    // The four values are set together, so any commit holds either all of the old or all of the
    // new ones: a crash keeps a whole save.
    auto hold = committer_.HoldCommits();
    engine::Prefs::SetString(storageKey, stored);
    WriteCounter(localVersionKey, _localVersion);
    WriteCounter(remoteVersionAckKey, _remoteVersionACK);
    WriteCounter(remoteVersionLocalKey, _remoteVersionSYN);
  }
  if (!engine::Prefs::IsWritable()) {
    saveFailed_ = true;
    return false;
  }
  RequestCommit();
  lastSavedLocalVersion_ = _localVersion;
  saveFailed_ = false;
  return true;
}

bool StorageManager::WaitForSaves() { return committer_.Wait(); }

// Leaving the frame loop: what is unsaved is saved, and nothing returns before it is on disk.
void StorageManager::SaveIfUnsaved() {
  if (inited_ && Unsaved()) SaveToLocal();
  committer_.Wait();
}

void StorageManager::OnApplicationPause(bool paused) {
  if (paused) SaveIfUnsaved();
}

void StorageManager::OnApplicationQuit() { SaveIfUnsaved(); }

// Quit handlers that run after ours may still change records.
void StorageManager::OnDestroy() { SaveIfUnsaved(); }

bool StorageManager::LoadRecords(const std::string& text, bool clearFirst, std::string& why) {
  SaveDom doc;
  if (!SaveJsonParser::Parse(text, doc, why)) return false;
  if (!doc.is_object()) {
    why = "not a JSON object";
    return false;
  }
  // Copies are filled and moved in only when every record took its member, so a refused
  // save changes nothing, not even the counters that clearing the copies raised.
  uint64_t version = _localVersion;
  bool force = syncForce_, forceRemote = syncForceRemote_;
  std::vector<std::unique_ptr<StorageBase>> filled(registry_.size());
  for (size_t i = 0; i < registry_.size(); ++i) {
    auto& [name, record] = registry_[i];
    if (!record) continue;
    auto it = doc.find(name);
    bool member = it != doc.end() && !it->is_null();
    if (!member && !clearFirst) continue;
    filled[i] = record->Clone();
    if (clearFirst) filled[i]->Clear();
    if (!member) continue;
    try {
      filled[i]->FillJson(*it);
    } catch (const StorageFormatError& e) {
      why = name + ": " + e.what();
      _localVersion = version;
      syncForce_ = force;
      syncForceRemote_ = forceRemote;
      return false;
    }
  }
  for (size_t i = 0; i < registry_.size(); ++i)
    if (filled[i]) registry_[i].second->Assign(std::move(*filled[i]));
  onRebuild().Invoke();
  return true;
}

void StorageManager::FromJson(const std::string& jsonData) {
  std::string why;
  if (!LoadRecords(jsonData, false, why)) throw StorageFormatError("save JSON refused: " + why);
}

void StorageManager::MoveAside(const std::string& key, const std::string& raw, const std::string& why,
                               const char* consequence) {
  std::string backup = key + damagedSuffix;
  for (int n = 1; engine::Prefs::HasKey(backup); ++n) backup = key + damagedSuffix + "." + std::to_string(n);
  // Committed by the caller, with the values that replace the damaged one.
  engine::Prefs::SetString(backup, raw);
  engine::Debug::LogError("[storage] stored \"" + key + "\" is damaged (" + why + ", " + std::to_string(raw.size()) +
                          " bytes); kept as \"" + backup + "\"; " + consequence);
}

void StorageManager::ReadFromLocal() {
  auto* cipher = Util::RijndaelManager::Instance();
  // Deciphers a stored value; on failure says why without quoting it.
  auto decipher = [&](const std::string& raw, std::string& text, std::string& why) {
    try {
      text = cipher->DecryptFromBase64(raw);
      return true;
    } catch (const std::exception& e) {
      why = raw.empty() ? "empty" : e.what();
      return false;
    }
  };

  bool dataDamaged = false;
  if (engine::Prefs::HasKey(storageKey)) {
    std::string raw = engine::Prefs::GetString(storageKey), text, why;
    if (decipher(raw, text, why) && LoadRecords(text, false, why)) {
      DebugUtil::Log(" read storage json from local : {0} bytes", text.size());
      lastSaveSize_ = text.size();
    } else {
      dataDamaged = true;
      MoveAside(storageKey, raw, why, "starting from the records' defaults until the server's copy arrives");
    }
  } else {
    DebugUtil::Log("No local storage data can read! ");
  }

  // Reads one counter; a damaged one is moved aside and reads as missing.
  auto readCounter = [&](const char* key, uint64_t& value, bool& damaged) {
    if (!engine::Prefs::HasKey(key)) return false;
    std::string raw = engine::Prefs::GetString(key), text, why;
    if (decipher(raw, text, why)) {
      if (ParseCounter(text, value)) return true;
      why = "not an unsigned number";
    }
    damaged = true;
    MoveAside(key, raw, why, "the counter is rebuilt");
    return false;
  };

  // ACK and SYN go back into the store only where it does not hold their value (missing,
  // damaged, or reset below); that and the backups make at most one commit.
  bool localDamaged = false, ackDamaged = false, synDamaged = false;
  bool writeAck = false, writeSyn = false;
  uint64_t value = 0;
  if (readCounter(localVersionKey, value, localDamaged)) {
    _localVersion = value;
    DebugUtil::Log(" read local version : {0}", value);
  } else {
    _localVersion = 0;
    if (!localDamaged) DebugUtil::Log("No local storage version can read! ");
  }
  if (readCounter(remoteVersionAckKey, value, ackDamaged)) {
    NoteAck(value);
    DebugUtil::Log(" read remote version : {0}", value);
  } else {
    NoteAck(0);
    writeAck = true;
    if (!ackDamaged) DebugUtil::Log("No remote storage version can read! ");
  }
  if (readCounter(remoteVersionLocalKey, value, synDamaged)) {
    NoteSyn(value);
    DebugUtil::Log(" read last upload version : {0}", value);
  } else {
    NoteSyn(0);
    writeSyn = true;
    if (!synDamaged) DebugUtil::Log("No remote storage version can read! ");
  }

  if (dataDamaged) {
    // Nothing half-loaded: every record back to its constructor's values. With all counters
    // at 0 the server sees a version it does not hold and answers with its copy instead of
    // taking the defaults over it.
    for (auto& [name, record] : registry_)
      if (record) record->ResetToDefaults();
    _localVersion = 0;
    writeAck = writeAck || _remoteVersionACK != 0;
    writeSyn = writeSyn || _remoteVersionSYN != 0;
    NoteAck(0);
    NoteSyn(0);
    recovering_ = true;
  } else if (localDamaged) {
    // The records are intact and newer than anything sent: make sure they are uploaded.
    _localVersion = std::max(_remoteVersionACK, _remoteVersionSYN) + 1;
  }
  lastSavedLocalVersion_ = _localVersion;
  if (writeAck) WriteCounter(remoteVersionAckKey, _remoteVersionACK);
  if (writeSyn) WriteCounter(remoteVersionLocalKey, _remoteVersionSYN);
  if (writeAck || writeSyn || dataDamaged || localDamaged) RequestCommit();
}

void StorageManager::NoteAck(uint64_t v) {
  _remoteVersionACK = v;
  DebugUtil::Log("[storage] changed remote_verion_ack to {0}", v);
}

void StorageManager::NoteSyn(uint64_t v) {
  _remoteVersionSYN = v;
  DebugUtil::Log("[storage] changed remote_verion_syn to {0}", v);
}

void StorageManager::RequestCommit() { committer_.Request(engine::Prefs::storePath()); }

void StorageManager::SetRemoteVersionACK(uint64_t v) {
  NoteAck(v);
  WriteCounter(remoteVersionAckKey, v);
  RequestCommit();
}

void StorageManager::SetRemoteVersionSYN(uint64_t v) {
  NoteSyn(v);
  WriteCounter(remoteVersionLocalKey, v);
  RequestCommit();
}

void StorageManager::Clear() {
  for (auto& [name, record] : registry_)
    if (record) record->Clear();
}

void StorageManager::ClearAll() {
  engine::Prefs::DeleteAll();
  Clear();
  Protocol::Profile reset;
  reset.set_json(ToJson());
  reset.set_version(0);
  reset.set_force(true);
  OnServerProfileConfict(reset, nullptr);
}

void StorageManager::Reload() {
  if (inited_) return;
  inited_ = true;
  Clear();
  ReadFromLocal();
}

void StorageManager::Release() {
  if (!inited_) return;
  SaveToLocal();
  committer_.Wait();
  inited_ = false;
}

bool StorageManager::RunOnce(const std::function<void()>& cb) {
  if (engine::Prefs::HasKey(runOnceKey)) return false;
  if (cb) cb();
  engine::Prefs::SetString(runOnceKey, "True");
  RequestCommit();
  return true;
}

void StorageManager::Update() {
  if (!inited_ || !uploadEnable) return;
  float dt = engine::Time::deltaTime();

  localTickTime_ += dt;
  if (syncForce_ || (localTickTime_ > localInterval_ && Unsaved())) {
    syncForce_ = false;
    localTickTime_ = 0;
    SaveToLocal();
  }

  remoteTickTime_ += dt;
  if ((remoteTickTime_ > remoteInterval_ || syncForceRemote_) && !syncLock() && !inConflict_ &&
      _remoteVersionACK < _localVersion && APIManager::Instance()->HasNetwork() &&
      Account::AccountManager::Instance()->HasLogin()) {
    remoteTickTime_ = 0;
    syncForceRemote_ = false;
    UploadProfile();
  }

  refreshTick_ += dt;
  if (refreshTick_ > refreshInterval_) {
    refreshTick_ = 0;
    if (refreshInterval_ < refreshIntervalMax_) refreshInterval_ *= 2;
    UpdateStorageCommon();
  }
}

void StorageManager::UpdateStorageCommon() {
  auto* common = static_cast<StorageCommon*>(Find(StorageCommon::kClassName));
  if (!common) return;
  // The build presents itself as the Android one: platform Google (3) of the login protocol.
  common->SetPlatform(3);
  // Fields are filled once and never overwritten by a refresh; the setters count only real changes.
  auto fillOnce = [](const NullableString& current, const std::string& value, auto set) {
    if (Text(current).empty() && !value.empty()) set(value);
  };
  if (auto adjust = QuenlowSDK::Plugins::SDK::GetInstance()->adjustPlugin) {
    fillOnce(common->AdjustId(), adjust->GetTrackeeID(), [&](const std::string& v) { common->SetAdjustId(v); });
    fillOnce(common->InviteCode(), adjust->GetInviteCode(), [&](const std::string& v) { common->SetInviteCode(v); });
    fillOnce(common->Idfa(), adjust->GetIdfa(), [&](const std::string& v) { common->SetIdfa(v); });
    if (common->PlayerId() != 0) adjust->SetSessionParameter("playerId", std::to_string(common->PlayerId()));
    if (!Text(common->FirebaseInstanceId()).empty()) adjust->SetPushToken(*common->FirebaseInstanceId());
    if (auto attribution = adjust->GetAdjustAttribution()) {
      auto& m = common->Marketing();
      fillOnce(m.Tracker(), attribution->trackerName, [&](const std::string& v) { m.SetTracker(v); });
      fillOnce(m.Network(), attribution->network, [&](const std::string& v) { m.SetNetwork(v); });
      fillOnce(m.Campaign(), attribution->campaign, [&](const std::string& v) { m.SetCampaign(v); });
      fillOnce(m.AdGroup(), attribution->adgroup, [&](const std::string& v) { m.SetAdGroup(v); });
      fillOnce(m.Creative(), attribution->creative, [&](const std::string& v) { m.SetCreative(v); });
      fillOnce(m.ClickLabel(), attribution->clickLabel, [&](const std::string& v) { m.SetClickLabel(v); });
    }
  }
  fillOnce(common->DeviceType(), QuenlowSDK::DeviceHelper::GetDeviceType(), [&](const std::string& v) { common->SetDeviceType(v); });
  fillOnce(common->DeviceModel(), QuenlowSDK::DeviceHelper::GetDeviceModel(), [&](const std::string& v) { common->SetDeviceModel(v); });
  fillOnce(common->DeviceMemory(), std::to_string(QuenlowSDK::DeviceHelper::GetTotalMemory()),
           [&](const std::string& v) { common->SetDeviceMemory(v); });
  std::string version = std::to_string(QuenlowSDK::QuenlowNativeBridge::GetVersionCode());
  if (version.empty()) return;
  std::string old = Text(common->NaviveVersion());
  if (!old.empty() && old != version) {
    QuenlowSDK::EventManager::Instance()->Trigger<QuenlowSDK::NativeVersionChanged>()->Data(old, version).Trigger();
    SendGameEvent(CommonGameEventType::NativeVersionChanged, {old, version});
  }
  common->SetNaviveVersion(version);
}

// --- profile synchronisation ---------------------------------------------------------------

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
    StartWaitingFetches();
  };
}

// Fetches that waited for the lock start one at a time, whatever else the manager is doing.
void StorageManager::StartWaitingFetches() {
  while (!syncLock() && !waitingFetches_.empty()) {
    Done cb = std::move(waitingFetches_.front());
    waitingFetches_.erase(waitingFetches_.begin());
    Fetch(std::move(cb));
  }
}

void StorageManager::CallHeldCallback(bool ok) {
  Done cb = std::move(conflictResolvedCallback_);
  conflictResolvedCallback_ = nullptr;
  if (cb) cb(ok);
}

void StorageManager::UploadProfile() {
  if (!Account::AccountManager::Instance()->HasLogin() || syncLock()) return;
  uint64_t ticket = TakeSyncLock();
  if (_remoteVersionACK >= _remoteVersionSYN) NoteSyn(_localVersion);
  // SYN and the save it names are stored together before the server can hold that version;
  // the same walk writes the copy that is sent.
  std::string json;
  SaveToLocal(&json);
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
  if (!Account::AccountManager::Instance()->HasLogin()) {
    if (cb) cb(false);
    return;
  }
  // One profile request at a time: this one starts when the one in flight has answered.
  if (syncLock()) {
    waitingFetches_.push_back(std::move(cb));
    return;
  }
  Fetch(std::move(cb));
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
                EventManager::Instance()->Trigger<ProfileFetchedEvent>()->Data().Trigger();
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
                EventManager::Instance()->Trigger<ProfileCreatedEvent>()->Data().Trigger();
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
    EventManager::Instance()->Trigger<ProfileConflictEvent>()->Data(inConflictProfile_).Trigger();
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
    EventManager::Instance()->Trigger<ProfileReplacedEvent>()->Data(clear).Trigger();
    SendGameEvent(CommonGameEventType::ProfileReplaced, {BoolText(clear)});
  } else {
    NoteAck(sv);
    NoteSyn(_remoteVersionACK);
    if (_localVersion <= _remoteVersionACK) _localVersion = _remoteVersionACK + 1;
  }
  // The new versions reach the store only with the save they belong to: a kill before this
  // commit finds the old save and old versions, and the conflict is met again.
  SaveToLocal();
  EventManager::Instance()->Trigger<ProfileResolvedEvent>()->Data(useServer).Trigger();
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
