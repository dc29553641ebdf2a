// Remote values with defaults, test groups and the ad-revenue threshold tables.
#include "config/hub/ChangeableConfig.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <sstream>

#include <nlohmann/json.hpp>

#include "config/hub/ConfigHubUtil.h"
#include "engine/assets/JsonText.h"
#include "engine/core/Application.h"
#include "engine/platform/Prefs.h"
#include "network/APIManager.h"
#include "network/proto/account.pb.h"
#include "sdk/core/TimerManager.h"
#include "sdk/plugins/SDK.h"
#include "storage/CommonRecord.h"
#include "sdk/util/DebugUtil.h"

using QuenlowSDK::DebugUtil;
namespace Protocol = QuenlowSDK::Network::API::Protocol;

// Serves remote strings, the player's test group and the ad-revenue thresholds from whichever
// service is installed. A fetch may finish on a worker thread; its result is posted to the main
// thread, where FetchComplete activates the values and onFetchSuccess reads the group and the
// threshold tables from them. The group is then sent to the game server, whose answer passes
// through SetGroupId into memory, the settings store and Adjust. taichiConfigsLock guards the
// threshold tables between that merge and their readers.
const ChangeableConfig::TaichiAC25Config ChangeableConfig::DEFAULT_TAICHI_AC_25_CONFIG{
    "", "android", "OTHERS", {0.97f, 0.64f, 0.46f, 0.35f, 0.26f}};

namespace {
std::atomic<uint64_t> actionKeys{0};

// Gives a fresh key per call, such as "ChangeableConfig.TestGroups#2", so two posted actions never
// share one. The counter is atomic because the fetch callback may call this on a worker thread.
std::string NextKey(const char* what) { return std::string("ChangeableConfig.") + what + "#" + std::to_string(++actionKeys); }
}  // namespace

ChangeableConfig* ChangeableConfig::Instance() {
  return Framework::SingleInstance<ChangeableConfig>::Get([] { return new ChangeableConfig(); });
}

ChangeableConfig::ChangeableConfig() : service_(std::make_shared<DesktopRemoteConfigService>()) {}

void ChangeableConfig::SetRemoteService(std::shared_ptr<IRemoteConfigService> service) {
  // A null argument brings back the desktop service, so service_ is never null; the other methods
  // use it unchecked.
  service_ = service ? std::move(service) : std::make_shared<DesktopRemoteConfigService>();
}

bool ChangeableConfig::RemoteReady() { return Pluvex::FirebaseState::Instance()->Initialized; }

bool ChangeableConfig::FetchDataAsync(bool fetchImmediately) {
  if (!RemoteReady()) {
    DebugUtil::Log("Firebase RemoteConfig Fetching data... Firebase Not Inited");
    return false;
  }
  DebugUtil::Log("Firebase RemoteConfig Fetching data...");
  // The condition groups as (isDebug || fetchImmediately). Zero makes any cached result count as
  // stale; otherwise a result stays good for 12 * 3600 * 1000 = 43,200,000 ms, twelve hours.
  int64_t expiration = ClientBuild::isDebug || fetchImmediately ? 0 : 12LL * 3600 * 1000;
  lastFetchExpirationMs_ = expiration;
  auto* delay = QuenlowSDK::DelayActionManager::Instance();  // made here, on the main thread
  // The service may answer on a worker thread: nothing is touched until the main thread runs it.
  service_->FetchAsync(expiration, [delay](RemoteFetchResult result) {
    delay->DebounceInMainThread(NextKey("FetchComplete"), 1, [result] {
      // Looks the instance up again instead of capturing this; if Peek finds none, the late result
      // is dropped.
      if (auto* self = Framework::SingleInstance<ChangeableConfig>::Peek()) self->FetchComplete(result);
    });
  });
  return true;
}

// The task state is only logged; the status of the last fetch decides what happens.
void ChangeableConfig::FetchComplete(const RemoteFetchResult& result) {
  switch (result.task) {
    case RemoteFetchTaskState::Canceled: DebugUtil::Log("Firebase RemoteConfig Fetch canceled."); break;
    case RemoteFetchTaskState::Faulted: DebugUtil::Log("Firebase RemoteConfig Fetch encountered an error."); break;
    case RemoteFetchTaskState::Completed: DebugUtil::Log("Firebase RemoteConfig Fetch completed successfully!"); break;
  }
  switch (result.status) {
    case RemoteLastFetchStatus::Success:
      // Must come before onFetchSuccess: Firebase does not show fetched values to the getters
      // until they are activated.
      service_->ActivateFetched();
      m_hasNewRemoteData = true;
      onFetchSuccess();
      DebugUtil::Log("Remote data loaded and ready (last fetch time {0}).", result.fetchTime);
      break;
    case RemoteLastFetchStatus::Failure:
      if (result.reason == RemoteFetchFailureReason::Throttled)
        DebugUtil::Log("Fetch throttled until {0}", result.throttledEndTime);
      else if (result.reason == RemoteFetchFailureReason::Error)
        DebugUtil::Log("Fetch failed for unknown reason");
      else
        DebugUtil::Log("Fetch failed for other reason : {0}", result.reasonName);
      break;
    case RemoteLastFetchStatus::Pending: DebugUtil::Log("Latest Fetch call still pending."); break;
    default: break;
  }
}

void ChangeableConfig::onFetchSuccess() {
  // A group already held in m_groupId wins over the remote one. If "12" is held and the service
  // now says "15", "12" is still the group sent.
  std::string groups = GetGroups();
  m_groupId = groups;
  auto* sdk = Pluvex::SDK::GetInstance();
  if (RemoteReady() && service_->GetBool(REMOTE_CONFIG_PREDICT_KEY_FOR_MARKETING) && sdk->firebasePlugin)
    sdk->firebasePlugin->TrackEvent("prediction_payer", Pluvex::TrackParams::object());
  if (!groups.empty()) {
    QuenlowSDK::DelayActionManager::Instance()->DebounceInMainThread(NextKey("TestGroups"), 1, [groups] {
      Protocol::CGetTestGroups request;
      request.set_group_id(groups);
      QuenlowSDK::Network::API::APIManager::Instance()->Send<Protocol::CGetTestGroups, Protocol::SGetTestGroups>(
          request,
          [](const Protocol::SGetTestGroups& reply) {
            // Takes the first id and ignores the rest; an empty reply leaves the current group
            // alone.
            if (reply.group_ids_size() > 0) ChangeableConfig::Instance()->SetGroupId(reply.group_ids(0));
          },
          [](Protocol::ErrorCode, const std::string& message, const Protocol::SGetTestGroups*) {
            QuenlowSDK::Network::API::APIManager::LogRequestError(message);
          });
    });
  }
  std::string taichi = RemoteReady() ? service_->GetString(REMOTE_CONFIG_TAICHI_CONFIGS) : std::string();
  if (!taichi.empty()) {
    // Exclusive, against the shared lock in GetTaichiAC25Config. After a second without the lock
    // this merge is skipped and the earlier tables stay in use.
    std::unique_lock<std::shared_timed_mutex> lock(taichiConfigsLock, std::defer_lock);
    // Only a lock that was taken is released (the unique_lock knows).
    if (lock.try_lock_for(std::chrono::milliseconds(1000))) {
      DebugUtil::Log("taichi config fetched {0}", taichi);
      MergeTaichiConfigs(taichi);
    } else {
      DebugUtil::LogError("taichi config lock failed ");
    }
  }
}

// Expects country, then platform, then settings, as in {"US": {"android": {...}}}. A country in
// the text replaces its old entry whole, while countries it does not name keep theirs.
void ChangeableConfig::MergeTaichiConfigs(const std::string& text) {
  try {
    auto json = engine::ParseJsonText(text);
    for (auto& [country, byPlatform] : json.items()) {
      std::unordered_map<std::string, TaichiAC25Config> entry;
      for (auto& [platform, cfg] : byPlatform.items()) {
        TaichiAC25Config c;
        c.app_name = cfg.value("app_name", "");
        c.platform = cfg.value("platform", "");
        c.country = cfg.value("country", "");
        if (cfg.contains("thresholds") && cfg["thresholds"].is_array())
          for (auto& t : cfg["thresholds"]) c.thresholds.push_back(t.get<float>());
        // Collected in a local entry first, so a bad value throws before the country's old tables
        // are touched; countries stored earlier in the loop remain.
        entry[platform] = std::move(c);
      }
      taichiAC25Configs[country] = std::move(entry);
    }
  } catch (const std::exception& e) {
    DebugUtil::LogError(e);
  }
}

// Tries the service, then the registered default, then gives nullopt. An empty remote string
// counts as not set and falls through to the default.
std::optional<std::string> ChangeableConfig::GetRemoteStringValue(const std::string& key) {
  if (key.empty()) {
    DebugUtil::LogWarning("ChangeableConfig: key must not be null or empty");
    return std::nullopt;
  }
  if (RemoteReady()) {
    std::string value = service_->GetString(key);
    if (!value.empty()) return value;
  }
  auto it = defaults.find(key);
  if (it != defaults.end()) return it->second;
  return std::nullopt;
}

// Stores the default even when a remote value is returned instead. A repeated key overwrites its
// default, and an empty value is refused, so this cannot erase one.
std::optional<std::string> ChangeableConfig::AddChangeableConfig(const std::string& key, const std::string& value) {
  if (key.empty() || value.empty()) return std::nullopt;
  defaults[key] = value;
  if (RemoteReady()) {
    std::string remote = service_->GetString(key);
    if (!remote.empty()) return remote;
  }
  return value;
}

// The group in memory comes first, then the remote value; the copy in the settings store is not
// consulted here.
std::string ChangeableConfig::GetGroups() {
  if (!m_groupId.empty()) return m_groupId;
  if (!RemoteReady()) return {};
  return service_->GetString(KEY_GROUP);
}

bool ChangeableConfig::IsTargetPlayer() const {
  // m_isTarget starts false in a new run; the stored group is what carries the answer over a
  // restart.
  return m_isTarget || !engine::Prefs::GetString(KEY_GROUP).empty();
}

// An id is kept in memory and in the settings, then passed to Adjust and the list of groups seen.
// An empty id clears the current group but leaves that list as it is.
void ChangeableConfig::SetGroupId(const std::string& groupId) {
  if (!groupId.empty()) {
    m_isTarget = true;
    m_groupId = groupId;
    engine::Prefs::SetString(KEY_GROUP, groupId);
    engine::Prefs::Save();
    SetDataTrakerGroupId(groupId);
    UpdateGroupsAll(groupId);
  } else {
    m_isTarget = false;
    engine::Prefs::DeleteKey(KEY_GROUP);
    engine::Prefs::Save();
    m_groupId.clear();
  }
}

void ChangeableConfig::SetDataTrakerGroupId(const std::string& groupId) {
  if (groupId.empty()) return;
  auto* sdk = Pluvex::SDK::GetInstance();
  if (!sdk->adjustPlugin) return;
  sdk->adjustPlugin->SetPartnerParameter("abtests", groupId);
  DebugUtil::Log("Sync ABTest to adjust {0}", groupId);
}

void ChangeableConfig::UpdateGroupsAll(const std::string& groupId) {
  if (groupId.empty()) return;
  try {
    std::string all = GetGroupsAll();
    // Whole comma-separated entries: "1" is not found inside "12".
    std::stringstream tokens(all);
    for (std::string token; std::getline(tokens, token, ',');)
      if (token == groupId) return;
    // With "1,12" stored, adding "3" gives "1,12,3"; adding "12" has already returned above.
    all = all.empty() ? groupId : all + "," + groupId;
    DebugUtil::Log("ABTest: Add new group:{0}, all group:{1}", groupId, all);
    engine::Prefs::SetString(KEY_GROUPAll, all);
    engine::Prefs::Save();
  } catch (const std::exception& e) {
    DebugUtil::LogError(e);
  }
}

std::string ChangeableConfig::GetGroupsAll() const { return engine::Prefs::GetString(KEY_GROUPAll); }

// Returns a copy made under the lock, so a later merge cannot change it. A wait beyond 100 ms or a
// missing table gives the built-in default.
ChangeableConfig::TaichiAC25Config ChangeableConfig::GetTaichiAC25Config() {
  std::shared_lock<std::shared_timed_mutex> lock(taichiConfigsLock, std::defer_lock);
  if (lock.try_lock_for(std::chrono::milliseconds(100))) {
    std::string country = "OTHERS";
    if (auto* common = QuenlowSDK::CommonRecord()) {
      std::string code = QuenlowSDK::Text(common->Country());
      std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::toupper(c); });
      // Keys match in upper case only, so "us" finds "US". A known country without an "android"
      // entry yields the default, not the "OTHERS" table.
      if (!code.empty() && taichiAC25Configs.count(code)) country = code;
    }
    auto it = taichiAC25Configs.find(country);
    if (it != taichiAC25Configs.end()) {
      auto p = it->second.find("android");
      if (p != it->second.end()) return p->second;
    }
  }
  return DEFAULT_TAICHI_AC_25_CONFIG;
}
