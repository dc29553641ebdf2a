// The activity registry: registration, the fetch with its in-memory cache, the parse of a list with its test
// screening, and the transfer of each due entry to the model of its type.
#include "progress/activity/Model.h"

#include <set>

#include <google/protobuf/util/json_util.h>

#include "engine/assets/Resources.h"
#include "engine/assets/Asset.h"
#include "engine/core/Clock.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/net/WebRequest.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/Events.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "network/APIManager.h"
#include "progress/activity/RegisteredModels.h"
#include "progress/activity/Utils.h"
#include "sdk/asset/AssetUtils.h"
#include "sdk/asset/VersionManager.h"

namespace Activity {

namespace {
using QuenlowSDK::Network::API::APIManager;
using QuenlowSDK::Network::API::ErrorCodeName;
using QuenlowSDK::Network::API::Protocol::CGetResActivities;
using QuenlowSDK::Network::API::Protocol::ErrorCode;

engine::Ref<Model>& Slot() {
  static engine::Ref<Model> instance;
  return instance;
}

int64_t UtcSeconds() { return engine::WallClock::NowUtcMs() / 1000; }

// Counted in bytes, as std::string::size does, so text outside ASCII reaches the limit with fewer
// characters. An id of 256 bytes passes and one of 257 is refused.
constexpr size_t kMaxIdLength = 256;
}  // namespace

Model* Model::Instance() {
  auto& slot = Slot();
  if (!slot) {
    slot = engine::FindObjectOfType<Model>();
    if (!slot) {
      auto go = engine::GameObject::Create(" ActivityModel(Singleton)");
      slot = go->AddComponent<Model>();
      engine::DontDestroyOnLoad(go);
    }
  }
  return slot.get();
}

bool Model::HasInstance() { return static_cast<bool>(Slot()); }

// The first model of a type keeps its place; a later one of the same type is logged and dropped. A
// model without a type is filed under the empty text. The map holds bare pointers and does not own
// the models, so a model must stay alive until it is unregistered.
void Model::Register(IActivityEntity* entity) {
  if (!entity) return;
  std::string type = entity->ActivityType().value_or("");
  if (activities.count(type)) {
    Utils::E("register " + type + " to activity manager repeated.");
    return;
  }
  activities[type] = entity;
}

void Model::Unregister(IActivityEntity* entity) {
  if (!entity) return;
  std::string type = entity->ActivityType().value_or("");
  auto it = activities.find(type);
  if (it == activities.end()) {
    Utils::E("unregister " + type + " from activity manager cannot be found.");
    return;
  }
  activities.erase(it);
}

std::string Model::DebugPrintAll() const {
  std::string text;
  for (const auto& [type, entity] : activities)
    if (entity) text += entity->ToString();
  return text;
}

void Model::RegisterActivity() {
  Register(TMRechargeGiftPack::Model::Instance());
  Register(TMBattlePass::Model::Instance());
  Register(TMWinStreak::Model::Instance());
  Register(HVBattlePass::Model::Instance());
}

IActivityEntity* Model::GetActivityEntity(const std::string& activityType) const {
  auto it = activities.find(activityType);
  return it == activities.end() ? nullptr : it->second;
}

bool Model::CheckActivityIsTest(const std::string& activityType, const std::string& guid) const {
  auto it = testActivityDic.find(activityType);
  return it != testActivityDic.end() && GuidOf(it->second) == guid;
}

// The order matters. Models are registered first, then the scheduler is set up, so a model's own
// Init can already use CustomProxy, and the list is requested last because its entries need both.
// isInit is set before the rest, so a nested or repeated call returns at once.
void Model::Init(std::shared_ptr<ProxyBase> customProxy) {
  if (isInit) return;
  isInit = true;
  RegisterActivity();
  CustomProxy = std::move(customProxy);
  if (CustomProxy) CustomProxy->Init();
  std::vector<IActivityEntity*> snapshot;
  for (const auto& [type, entity] : activities) snapshot.push_back(entity);
  for (auto* entity : snapshot) entity->Init();
  RequestActivityInfosFromServer();
}

void Model::Release() {
  if (!isInit) return;
  isInit = false;
  ++generation_;
  // Unregister erases from the map, so the walk needs its own list of pointers.
  std::vector<IActivityEntity*> snapshot;
  for (const auto& [type, entity] : activities) snapshot.push_back(entity);
  for (auto* entity : snapshot) {
    entity->Dispose();
    Unregister(entity);
  }
  activities.clear();
  // Without this the next run would find the same values for a type and skip the setup of its
  // model.
  checkDatas.clear();
  if (CustomProxy) CustomProxy->Dispose();
  CustomProxy.reset();
  // The cached list text and its fetch time are kept, while initialed goes back to false. The next
  // Init can thus parse the cached list again within the cool-down instead of asking the server.
  initialed = false;
}

void Model::Update() {
  if (CustomProxy) CustomProxy->Update();
}

SGetResActivities Model::LastServerRuns() {
  SGetResActivities list;
  const std::string text = engine::Prefs::GetString(kServerRunsKey);
  if (text.empty()) return list;
  if (auto status = google::protobuf::util::JsonStringToMessage(text, &list); !status.ok()) {
    Utils::E("活动: the server's last activity list, kept for offline play, does not read: " +
             std::string(status.message()));
    return {};
  }
  return list;
}

SGetResActivities Model::ReadPackagedList(bool quiet) {
  auto asset = engine::Resources::Load<engine::TextAsset>(kPackagedListPath);
  SGetResActivities packaged;
  if (!asset) {
    if (!quiet) Utils::L(std::string("活动: no packaged activity list at ") + kPackagedListPath);
  } else if (auto status = google::protobuf::util::JsonStringToMessage(asset->text, &packaged); !status.ok()) {
    if (!quiet)
      Utils::E(std::string("活动: the packaged activity list ") + kPackagedListPath +
               " does not read: " + std::string(status.message()));
    packaged.Clear();
  }
  return packaged;
}

void Model::ParsePackagedList() {
  const SGetResActivities packaged = ReadPackagedList(false);
  // A run the server gave that is still running stands in for the packaged run of its type: offline the player
  // goes on in the record of the run they had online (its points, claims and golden pass), and what they earn
  // there is the server's run's when it is back.
  const uint64_t now = Utils::GetServerTime();
  SGetResActivities list;
  std::set<std::string> served;
  const SGetResActivities last = LastServerRuns();
  for (const auto& entry : last.activities()) {
    // With now at 1000, an entry starting at 1000 with rewards until 1001 stays, and one whose
    // rewards end at 1000 is dropped. The reward time counts rather than the end time, so a run
    // that is only waiting for its claims still replaces the packaged one.
    if (entry.manual_end() || entry.start_time() > now || entry.reward_end_time() <= now) continue;
    *list.add_activities() = entry;
    served.insert(entry.activity_type());
  }
  for (const auto& entry : packaged.activities())
    if (!served.count(entry.activity_type())) *list.add_activities() = entry;
  Utils::L(TextFormat::Format("活动: no server, the packaged activity list is used ({0} entries, {1} of them the "
                              "server's last runs)",
                              list.activities_size(), served.size()));
  ParseActivityServerData(list);
}

void Model::RequestActivityInfosFromServer() {
  // Without a server the packaged list stands in for the server's, so the activities run offline.
  if (APIManager::Instance()->host().empty()) {
    ParsePackagedList();
    return;
  }
  // Without a scheduler there is no cool-down: the cache is never fresh.
  const int32_t cd = CustomProxy ? CustomProxy->GetFetchCd() : 0;
  // A fresh stamp is not enough: the text is empty before the first reply and after one that could
  // not be turned into JSON, and then the server is asked.
  if (Utils::IsLocalConfigValid(m_ActivityDataFetchedTime, cd) && !m_ActivityData.empty()) {
    SGetResActivities cached;
    // The list is the server's schedule of activities (design-row ids, times, configs): nothing personal.
    Utils::L("使用本地已缓存活动配置：" + m_ActivityData);
    auto status = google::protobuf::util::JsonStringToMessage(m_ActivityData, &cached);
    if (!status.ok()) {
      Utils::E("本地已缓存活动配置格式错误 : " + std::string(status.message()));
    } else {
      // A list has already been parsed in this run, so nothing is set up again and no update event
      // is sent.
      if (initialed) {
        Utils::L("活动: 未拉取服务器数据,本地也初始化过了,放弃初始化");
        return;
      }
      Utils::L("活动: 使用本地缓存活动配置");
      ParseActivityServerData(cached);
      return;
    }
  }
  Utils::L("开始请求服务器活动配置");
  CGetResActivities request;
  request.set_platform(QuenlowSDK::Network::API::Protocol::PLATFORM_GOOGLE);
  // The resource version code; one that is not a number is sent as 0 after its warning.
  const int64_t versionCode = QuenlowSDK::Asset::VersionManager::GetVersionCode();
  // The schema marks the field deprecated, yet it is still on the wire and the request still carries the
  // version in it: the warning is about the schema's plans, not a fault here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  request.set_version(versionCode > 0 ? static_cast<uint64_t>(versionCode) : 0u);
#pragma GCC diagnostic pop
  if (CustomProxy) {
    // The field is unsigned, so a negative number of days is sent as 0; a plain cast would turn -1
    // into 4294967295.
    int32_t days = CustomProxy->GetAdvancedDays();
    request.set_advance_days(days > 0 ? static_cast<uint32_t>(days) : 0u);
    for (const auto& [type, userData] : CustomProxy->GetActivityCustom())
      (*request.mutable_activity_types())[type] = userData;
  }
  // The reply comes later, so both are checked then. The handle covers a Model that has gone; the
  // generation covers the same Model released and started again, for example a request sent at 4
  // and answered when Release has made it 5.
  engine::Ref<Model> self(this);
  const uint32_t generation = generation_;
  APIManager::Instance()->Send<CGetResActivities, SGetResActivities>(
      request,
      [self, generation](const SGetResActivities& reply) {
        if (!self) return;
        if (self->generation_ != generation) {
          Utils::L("活动: 重新登录前的服务器活动配置已丢弃");
          return;
        }
        self->OnReply(reply);
      },
      [](ErrorCode code, const std::string& message, const SGetResActivities* reply) {
        Utils::E(TextFormat::Format("活动: 获取服务器活动配置出错: {0}, string: {1}, message: {2}", ErrorCodeName(code),
                                    message, reply ? QuenlowSDK::Network::API::kMessageText : ""));
      });
}

// The parse comes before the offline runs are folded in, so the models have been handed their
// server runs by the time FoldOfflineRun is called on them.
void Model::OnReply(const SGetResActivities& reply) {
  ParseActivityServerData(reply);
  // What the packaged runs earned offline joins the server's runs of their types.
  const SGetResActivities packaged = ReadPackagedList(true);
  for (const auto& entry : packaged.activities())
    if (auto* entity = GetActivityEntity(entry.activity_type())) entity->FoldOfflineRun(entry.activity_id());
  // The reply itself is saved, not the list as screened, so start times filled in by
  // ScreeningTestActivity do not enter the cache and are worked out again at the next parse.
  std::string text;
  if (!google::protobuf::util::MessageToJsonString(reply, &text).ok()) text.clear();
  Utils::L("获取到服务器活动配置： " + text);
  // Kept for offline play beside the in-memory cache, which a new start never reads.
  if (!text.empty()) {
    engine::Prefs::SetString(kServerRunsKey, text);
    engine::Prefs::SaveInBackground();
  }
  // SetString above still reads text, so the move has to come last. A text that failed to convert
  // is stored empty, which makes the next call fetch again.
  m_ActivityData = std::move(text);
  m_ActivityDataFetchedTime = UtcSeconds();
}

std::optional<std::string> Model::RefuseEntry(const ResActivity& entry, int index) {
  auto where = [index](const std::string& what) {
    return TextFormat::Format("server activity entry {0}: {1}", index, what);
  };
  if (entry.activity_type().empty()) return where("no activityType");
  if (entry.activity_type().size() > kMaxIdLength) return where("activityType longer than 256");
  if (entry.activity_mode() != QuenlowSDK::Network::API::Protocol::OPERATING_MODE &&
      entry.activity_mode() != QuenlowSDK::Network::API::Protocol::CUSTOM_MODE)
    return where(TextFormat::Format("unknown activityMode {0}", static_cast<int>(entry.activity_mode())));
  if (GuidOf(entry).empty())
    return where(entry.activity_mode() == QuenlowSDK::Network::API::Protocol::OPERATING_MODE ? "no activityId"
                                                                                            : "no userData");
  if (entry.activity_id().size() > kMaxIdLength || entry.user_data().size() > kMaxIdLength)
    return where("activityId or userData longer than 256");
  // A time of 0 counts as not given and is left out of the comparison. Start 0 with end 50 passes,
  // 100 with 100 passes, 100 with 99 is refused.
  if (entry.start_time() != 0 && entry.end_time() != 0 && entry.end_time() < entry.start_time())
    return where("endTime before startTime");
  return std::nullopt;
}

void Model::ParseActivityServerData(const SGetResActivities& data) {
  initialed = true;
  testActivityDic.clear();
  // Entries that cannot be read are left out of every step, each with one line.
  SGetResActivities list;
  for (int i = 0; i < data.activities_size(); ++i) {
    if (auto why = RefuseEntry(data.activities(i), i)) {
      Utils::E("refused " + *why);
      continue;
    }
    *list.add_activities() = data.activities(i);
  }
  if (CustomProxy) CustomProxy->ClearOutDateActivity(list.activities());
  // A full pass of its own, so a test entry late in the list is known before the first transfer
  // asks which run is the main one of its type.
  for (auto& entry : *list.mutable_activities()) ScreeningTestActivity(entry);
  const uint64_t now = Utils::GetServerTime();
  for (const auto& entry : list.activities()) {
    if (!activities.count(entry.activity_type())) {
      Utils::E("activity:" + entry.activity_type() + " not registered.");
      continue;
    }
    // A server-scheduled entry waits until its start time; one whose start is exactly now goes on.
    // A client-defined entry is not held back here, and TransferActivityData leaves the decision
    // to the scheduler.
    if (entry.activity_mode() == QuenlowSDK::Network::API::Protocol::OPERATING_MODE && now < entry.start_time())
      continue;
    if (TransferActivityData(entry, now)) InitActivityDownInfo(entry, now);
  }
  CheckActivityResState();
  AttemptResourceDownload();
  Framework::EventDispatcher::Instance()->DispatchEvent(std::make_shared<Framework::ActivityUpdateEvent>());
}

// The mode is converted by number, so ActivityMode and the protocol's enum must keep equal values.
// A client-defined entry whose entity is missing ends early, before it can be recorded as a test
// entry.
void Model::ScreeningTestActivity(ResActivity& entry) {
  const auto mode = static_cast<ActivityMode>(entry.activity_mode());
  std::shared_ptr<ActivityEntityBase> entity;
  if (mode == ActivityMode::CustomMode && CustomProxy) {
    entity = CustomProxy->CreateEntity(mode, entry.activity_type(), entry.activity_id(), entry.user_data());
    if (!entity) {
      Utils::L(entry.activity_type() + " entity is null");
      return;
    }
    // An entry without a start time takes the one from the player's save. The change lands in the
    // caller's list, so the transfer and CheckData see it too.
    if (entry.start_time() == 0) entry.set_start_time(entity->StartTime());
  }
  if (!entry.is_test()) return;
  testActivityDic[entry.activity_type()] = entry;
  if (CustomProxy) {
    uint64_t rewardEnd = entity ? entity->RewardEndTime() : entry.reward_end_time();
    CustomProxy->SaveMainActivity(entry.activity_type(), mode, GuidOf(entry), rewardEnd, true);
  }
}

// True lets the caller go on to the downloads of the entry, also when nothing had changed. False
// means the scheduler did not accept it as the main run of its type, and the model is left
// untouched.
bool Model::TransferActivityData(const ResActivity& entry, uint64_t serverTime) {
  const auto mode = static_cast<ActivityMode>(entry.activity_mode());
  const std::string& type = entry.activity_type();
  const std::string& guid = GuidOf(entry);
  std::shared_ptr<ActivityEntityBase> entity;
  if (CustomProxy) entity = CustomProxy->CreateEntity(mode, type, entry.activity_id(), entry.user_data());
  // The start is the entry's own, else the entity's, else now: with 0 in the first two and a
  // server time of 5000 it is 5000. It serves the check below; the model and CheckData get the
  // entry's value.
  uint64_t start = entry.start_time() != 0 ? entry.start_time()
                   : (entity && entity->StartTime() != 0) ? entity->StartTime()
                                                          : serverTime;
  if (CustomProxy && !CustomProxy->CheckActivityIsMain(type, mode, guid, start)) return false;
  const bool open = entity && entity->IsActivityOpened();
  auto known = checkDatas.find(type);
  if (known != checkDatas.end()) {
    const CheckData& c = known->second;
    // The open state is compared too, so an entry with the same fields is set up again once its
    // activity has opened or closed in the meantime.
    if (c.ActivityId == entry.activity_id() && c.StartTime == entry.start_time() && c.EndTime == entry.end_time() &&
        c.RewardEndTime == entry.reward_end_time() && c.ManualEnd == entry.manual_end() &&
        c.UserData == entry.user_data() && c.IsOpen == open) {
      Utils::L("活动[" + type + "]: 完全一致,不执行活动初始化");
      return true;
    }
    Utils::L("活动[" + type + "]: 不一致,重新执行活动初始化");
  } else {
    Utils::L("活动[" + type + "]: 执行活动初始化");
  }
  // std::map does not move its elements when others are added, so c can still be used after the
  // model's setup.
  CheckData& c = checkDatas[type];
  c.ActivityId = entry.activity_id();
  c.StartTime = entry.start_time();
  c.EndTime = entry.end_time();
  c.RewardEndTime = entry.reward_end_time();
  c.ManualEnd = entry.manual_end();
  c.UserData = entry.user_data();
  // The caller has checked that the type is registered, so the index does not insert a null
  // pointer.
  activities[type]->SetupFromServerData(entry.activity_id(), type, entry.start_time(), entry.end_time(),
                                        entry.reward_end_time(), entry.manual_end(), entry.config(),
                                        entry.activity_sub_type(), static_cast<int32_t>(entry.activity_mode()),
                                        entry.user_data());
  if (!CustomProxy) return true;
  // Setup may have changed the open state, so it is read afresh for the next comparison. The run
  // is saved as the main one only if it is open now.
  entity = CustomProxy->CreateEntity(mode, type, entry.activity_id(), entry.user_data());
  if (!entity) return true;
  c.IsOpen = entity->IsActivityOpened();
  if (!c.IsOpen) return true;
  CustomProxy->SaveMainActivity(entity->ActivityType(), entity->Mode(), guid, entity->RewardEndTime(),
                                CheckActivityIsTest(entity->ActivityType(), guid));
  return true;
}

void Model::InitActivityDownInfo(const ResActivity& entry, uint64_t serverTime) {
  if (entry.reward_end_time() < serverTime || entry.manual_end()) {
    RemoveDownloadRes(entry.activity_id());
    return;
  }
  IActivityEntity* model = activities[entry.activity_type()];
  const std::string type = entry.activity_type();
  auto info = std::make_shared<ActivityDownloadInfo>();
  info->ActivityId = entry.activity_id();
  // A name that cannot be a file of the activity's folder is said once here and never fetched.
  for (int i = 0; i < entry.resource_path_size(); ++i) {
    const std::string& name = entry.resource_path(i);
    if (!QuenlowSDK::Asset::AssetUtils::ReadActivityResName(name)) {
      // The name is cut to 200 bytes and escaped, so the log entry stays short and on one line
      // whatever the name holds.
      Utils::E(TextFormat::Format("activity {0}: refused resource name {1} \"{2}\"",
                                  engine::http::WebRequest::EscapeURL(entry.activity_id()), i,
                                  engine::http::WebRequest::EscapeURL(name.substr(0, 200), "/")));
      continue;
    }
    info->Resources.push_back(name);
  }
  // Looked up when asked: the record outlives a Release of the registry.
  info->AdditionalResources = [type] {
    std::vector<Framework::LevelResVisiter::FileInfo> files;
    // Instance would create a registry, so HasInstance is asked first; without a registry or a
    // model the answer is an empty list.
    auto* registered = HasInstance() ? Instance()->GetActivityEntity(type) : nullptr;
    if (!registered) return files;
    if (auto names = registered->AdditionalResourcesToDownload())
      for (auto& name : *names) files.push_back({"", std::move(name), ""});
    return files;
  };
  info->ProgressListener = model;
  AddDownloadRes(entry.activity_id(), std::move(info));
}

}  // namespace Activity
