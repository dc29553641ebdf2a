// The analytics event queue: enqueue, backup and restore, batching with retries, common blocks,
// sessions, the error-rate limit and forwarding to outside services.
#include "analytics/BIManager.h"

#include "sdk/SDKManagerPack.h"

#include <cxxabi.h>
#include <date/tz.h>
#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <typeinfo>

#include <google/protobuf/io/coded_stream.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include "analytics/ProtoNames.h"
#include "config/hub/ChangeableConfig.h"
#include "config/hub/ConfigHubManager.h"
#include "engine/assets/JsonText.h"
#include "engine/core/Clock.h"
#include "engine/platform/Prefs.h"
#include "network/APIManager.h"
#include "network/ProtoWire.h"
#include "sdk/account/AccountManager.h"
#include "sdk/core/TimerManager.h"
#include "sdk/platform/DeviceHelper.h"
#include "sdk/platform/QuenlowNativeBridge.h"
#include "storage/CommonRecord.h"
#include "sdk/util/DamagedSetting.h"
#include "sdk/util/DebugUtil.h"
#include "storage/RijndaelManager.h"
#include "storage/StorageManager.h"

namespace QuenlowSDK::Network::BI {

using API::APIManager;
using ErrorCode = API::Protocol::ErrorCode;

namespace {

// Numbers the BIManager instances, the first being 1. Callbacks and send routines keep the number
// of the instance that made them and compare it with the live one, which tells a replacement apart
// even if it were built at the same address. The counter must not be reset, or a stale callback
// could match a new instance.
uint64_t generations = 0;

bool HasNetwork() { return APIManager::HasInstance() && APIManager::Instance()->HasNetwork(); }

// Gives the dynamic type's readable name, as typeid looks through the reference to the thrown
// object. The demangled buffer comes from malloc and is freed here; if demangling fails the raw
// name is used and free gets null, which does nothing.
std::string TypeName(const std::exception& e) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : typeid(e).name();
  std::free(demangled);
  return name;
}

// The zone's standard offset in hours, without trailing zeros ("8", "5.5", "-3").
std::string StandardOffsetHours() {
  try {
    const date::time_zone* zone = date::locate_zone(engine::WallClock::Current().ZoneName());
    auto now = date::sys_time<std::chrono::milliseconds>{std::chrono::milliseconds{engine::WallClock::NowUtcMs()}};
    date::sys_info info = zone->get_info(now);
    // The zone's current offset includes daylight saving, so the saving is taken off. An offset of
    // 7200 s with 60 minutes of saving leaves 3600 s and gives "1".
    auto standard = info.offset - std::chrono::duration_cast<std::chrono::seconds>(info.save);
    return fmt::format("{}", static_cast<double>(standard.count()) / 3600.0);
  } catch (const std::exception&) {
    // An unknown zone name or a missing zone database makes the library throw; the event then
    // still goes out, with an offset of zero.
    return "0";
  }
}

// An event as it stands in the backup's CSendEvents: the tag of `bi_events` (field 1, length-delimited),
// the length and the event's bytes. An empty event has an empty record and is left out.
std::string Frame(const BiEvent& event) {
  std::string record;
  std::string bytes = API::ProtoWire::Serialize(event);
  if (bytes.empty()) return record;
  // One byte for the tag plus the longest 32-bit varint, five bytes. An event of 300 bytes gets
  // the header 0A AC 02, so its record is 303 bytes long.
  uint8_t head[1 + google::protobuf::io::CodedOutputStream::StaticVarintSize32<UINT32_MAX>::value];
  head[0] = (1 << 3) | 2;
  uint8_t* end =
      google::protobuf::io::CodedOutputStream::WriteVarint32ToArray(static_cast<uint32_t>(bytes.size()), head + 1);
  record.reserve(static_cast<size_t>(end - head) + bytes.size());
  record.append(reinterpret_cast<const char*>(head), static_cast<size_t>(end - head));
  record += bytes;
  return record;
}

// The reverse of Frame: it skips the tag, reads the length and parses that many bytes from where
// the stream stands. It expects one whole record made by Frame; an empty one gives a default
// event.
BiEvent Unframe(const std::string& record) {
  BiEvent event;
  if (record.empty()) return event;
  google::protobuf::io::CodedInputStream in(reinterpret_cast<const uint8_t*>(record.data()),
                                            static_cast<int>(record.size()));
  uint32_t length = 0;
  in.ReadTag();
  in.ReadVarint32(&length);
  event.ParseFromArray(record.data() + in.CurrentPosition(), static_cast<int>(length));
  return event;
}

// Standard Base64 with padding, written straight into a text sized beforehand from pieces given in
// turn, so that the backup is encoded without first being joined.
class Base64Writer {
 public:
  // The total must equal the sum of the pieces added later, since Emit writes into this text
  // without checking bounds. Four bytes, for example, need 4 * ((4 + 2) / 3) = 8 characters.
  explicit Base64Writer(size_t totalBytes) : text_(4 * ((totalBytes + 2) / 3), '\0') {}
  void Add(const std::string& piece) {
    const auto* data = reinterpret_cast<const unsigned char*>(piece.data());
    size_t n = piece.size();
    // Base64 turns three bytes into four characters, so bytes left over from the last piece are
    // completed first. With pieces of 4 and 5 bytes, the first emits 3 and carries 1; the second
    // adds 2 to the carry, emits it, then emits its other 3. That makes 12 characters for 9 bytes,
    // with no padding in the middle.
    while (carried_ > 0 && carried_ < 3 && n > 0) {
      carry_[carried_++] = *data++;
      --n;
    }
    if (carried_ == 3) {
      Emit(carry_, 3);
      carried_ = 0;
    }
    size_t whole = n / 3 * 3;
    Emit(data, whole);
    for (size_t i = whole; i < n; ++i) carry_[carried_++] = data[i];
  }
  // Encodes the one or two bytes still carried, which is where padding appears. Call it once,
  // after the last piece: padding in the middle would end the text early, and the text is moved
  // out here.
  std::string Finish() {
    Emit(carry_, carried_);
    carried_ = 0;
    text_.resize(at_);
    return std::move(text_);
  }

 private:
  void Emit(const unsigned char* data, size_t n) {
    if (n == 0) return;
    // EVP_EncodeBlock also writes a terminating zero that its return value leaves out. The next
    // call overwrites it, and after the last one it falls on the string's own terminator.
    at_ += static_cast<size_t>(
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text_.data() + at_), data, static_cast<int>(n)));
  }
  std::string text_;
  size_t at_ = 0;
  unsigned char carry_[3] = {};
  size_t carried_ = 0;
};

}  // namespace

BIManager* BIManager::Instance() {
  return Framework::SingleInstance<BIManager>::Get([] { return new BIManager(); });
}

bool BIManager::HasInstance() { return Framework::SingleInstance<BIManager>::Peek() != nullptr; }

// Registers the callbacks and reads nothing from disk. Start has to run before the first backup,
// because SaveToLocal replaces the stored text with what is in memory at that moment.
BIManager::BIManager() : generation_(++generations) {
  uint64_t gen = generation_;
  // The per-frame services may outlive this instance across a test reset; a stale registration does nothing.
  auto alive = [gen] {
    BIManager* self = Framework::SingleInstance<BIManager>::Peek();
    return self && self->generation_ == gen ? self : nullptr;
  };
  TimerManager::Instance()->AddDelegate([alive](float delta) {
    if (auto* self = alive()) self->Tick(delta);
  });
  ManagerBehaviour::Instance()->AddApplicationFocusDelegate([alive](bool focus) {
    if (auto* self = alive()) self->OnApplicationFocus(focus);
  });
  ManagerBehaviour::Instance()->AddApplicationPauseDelegate([alive](bool pause) {
    if (auto* self = alive()) self->OnApplicationPause(pause);
  });
}

BIManager::~BIManager() = default;

// Call it once. The stored backup stays in the preferences after loading, so a second call would
// queue the same events again.
void BIManager::Start() {
  LoadFromLocal();
  sessionState_.Init();
}

// ---- Enqueue ----

void BIManager::Enqueue(BiEvent event) {
  // Serialised before the lock is taken, so other threads wait just for the queue to change and
  // not for the encoding.
  std::string record = Frame(event);
  size_t dropped = 0;
  {
    std::lock_guard<std::mutex> guard(queueLock);
    // Makes room for one more, so the queue holds at most MAX_QUEUE_SIZE after the push; with a
    // limit of 100 and 100 queued, one goes. It is a loop because restoring a backup can leave the
    // queue above the limit. Batches in flight are not counted.
    for (; eventQueue.size() > MAX_QUEUE_SIZE - 1; ++dropped) eventQueue.pop_front();
    eventQueue.push_back(std::move(record));
    eventQueueDirty = true;
  }
  // Outside the lock: a log sink may send an event itself.
  for (size_t i = 0; i < dropped; ++i) DebugUtil::LogWarning("local bi queue full, removing old events");
}

void BIManager::SendEvent(const std::string& payloadType, std::string payload) {
  BiEvent event;
  event.set_payload_type(payloadType);
  event.set_payload(std::move(payload));
  Enqueue(std::move(event));
}

// Queues the message under its short type name, then uses reflection to look for game_event and
// its game_event_type, so any message type with those fields is forwarded without code of its own.
// A field that is absent, unset or of another kind ends the method after the event has been
// queued.
void BIManager::SendEvent(const google::protobuf::Message& specificMsg) {
  SendEvent(specificMsg.GetDescriptor()->name(), API::ProtoWire::Serialize(specificMsg));
  // A product event with a set game event forwards its type's code name.
  const auto* descriptor = specificMsg.GetDescriptor();
  const auto* gameEventField = descriptor->FindFieldByName("game_event");
  if (!gameEventField || gameEventField->type() != google::protobuf::FieldDescriptor::TYPE_MESSAGE) return;
  const auto* reflection = specificMsg.GetReflection();
  if (!reflection->HasField(specificMsg, gameEventField)) return;
  const auto& gameEvent = reflection->GetMessage(specificMsg, gameEventField);
  const auto* typeField = gameEvent.GetDescriptor()->FindFieldByName("game_event_type");
  if (!typeField || typeField->type() != google::protobuf::FieldDescriptor::TYPE_ENUM) return;
  int number = gameEvent.GetReflection()->GetEnumValue(gameEvent, typeField);
  // Zero is the value an unset enum field reads as, so it counts as no type.
  if (number == 0) return;
  const auto* value = typeField->enum_type()->FindValueByNumber(number);
  // A number without a name in this build's enum is forwarded as its decimal text, so the tracking
  // table can match it only under that text.
  ThirdPartyTrack(value ? EnumCodeName(value) : std::to_string(number), nullptr);
}

// Wraps a detail message in the BiEventCommon member that fits its type and sends the wrapper. The
// member is found by name, so a new detail type needs a field with the matching name but no change
// here.
void BIManager::SendCommonEvent(const google::protobuf::Message& message) {
  BiEventCommon common;
  const auto* member = common.GetDescriptor()->FindFieldByName([&] {
    // The oneof member named like the message type (IapDetail -> iap_detail).
    std::string snake;
    for (char c : message.GetDescriptor()->name()) {
      // Each capital gets its own underscore, also inside a run of capitals:
      // CommonMonetizationIAPEvent becomes common_monetization_i_a_p_event, and the field is found
      // only under that spelling.
      if (std::isupper(static_cast<unsigned char>(c))) {
        if (!snake.empty()) snake += '_';
        snake += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      } else {
        snake += c;
      }
    }
    return snake;
  }());
  // The name alone is not enough: the field must also have exactly this message type, since
  // CopyFrom requires both messages to share a descriptor. The throw comes before anything is
  // queued.
  if (!member || member->message_type() != message.GetDescriptor())
    throw std::invalid_argument("BiEventCommon has no member for " + message.GetDescriptor()->name());
  common.GetReflection()->MutableMessage(&common, member)->CopyFrom(message);
  SendEvent(common);
}

// The cast goes by number, so the two enums must keep the same values for the same events.
void BIManager::SendCommonGameEvent(CommonGameEventType commonGameEventType, std::vector<std::string> args) {
  BiEventCommon::CommonGameEvent event;
  event.set_common_game_event_type(static_cast<BiEventCommon::CommonGameEventType>(commonGameEventType));
  for (auto& a : args) event.add_params(std::move(a));
  SendCommonEvent(event);
}

void BIManager::SendCommonOpsEvent(const std::string& eventType, const std::string& eventId,
                                   CommonOpsEventAction eventAction, std::vector<std::string> args) {
  BiEventCommon::CommonOpsEvent event;
  event.set_event_type(eventType);
  event.set_event_id(eventId);
  event.set_event_action(eventAction);
  for (auto& a : args) event.add_params(std::move(a));
  SendCommonEvent(event);
}

void BIManager::SendCommonMonetizationAdEvent(CommonMonetizationAdEventType eventType, const std::string& placement,
                                              CommonMonetizationAdEventFailedReason reason,
                                              std::vector<std::string> args) {
  BiEventCommon::CommonMonetizationAdEvent event;
  event.set_monetization_event_type(eventType);
  event.set_placement(placement);
  event.set_reason(reason);
  for (auto& a : args) event.add_params(std::move(a));
  SendCommonEvent(event);
}

void BIManager::SendCommonMonetizationAdEvent(CommonMonetizationAdEventType eventType,
                                              CommonMonetizationAdEventPlacement placement,
                                              CommonMonetizationAdEventFailedReason reason,
                                              std::vector<std::string> args) {
  // Turns the enum value into its code name and goes on through the overload that takes text, so
  // both overloads report placements in one form. An unknown number is sent as decimal text.
  const auto* value = BiEventCommon::CommonMonetizationAdEventPlacement_descriptor()->FindValueByNumber(placement);
  SendCommonMonetizationAdEvent(eventType, value ? EnumCodeName(value) : std::to_string(placement), reason,
                                std::move(args));
}

void BIManager::SendCommonMonetizationIAPEvent(CommonMonetizationIAPEventType eventType, const std::string& placement,
                                               CommonMonetizationIAPEventFailedReason reason,
                                               const std::string& productId, const std::string& transactionId,
                                               std::vector<std::string> args) {
  BiEventCommon::CommonMonetizationIAPEvent event;
  event.set_monetization_event_type(eventType);
  event.set_placement(placement);
  event.set_reason(reason);
  // Empty ids are left unset instead of being passed to the setters.
  if (!productId.empty()) event.set_product_id(productId);
  if (!transactionId.empty()) event.set_transction_id(transactionId);
  for (auto& a : args) event.add_params(std::move(a));
  SendCommonEvent(event);
}

void BIManager::SendDebugEvent(const std::unordered_map<std::string, std::string>& infos) {
  BiEventCommon::DebugEvent event;
  for (auto& [k, v] : infos) (*event.mutable_infos())[k] = v;
  SendCommonEvent(event);
}

// The flag travels in the extras map, whose values are text, hence the words True and False.
void BIManager::OnApplicationFocus(bool focus) {
  BiEventCommon::CommonGameEvent event;
  event.set_common_game_event_type(BiEventCommon::COMMON_GAME_EVENT_TYPE_APPLICATION_FOCUS);
  (*event.mutable_extras())["focus"] = focus ? "True" : "False";
  SendCommonEvent(event);
}

void BIManager::OnApplicationPause(bool pause) {
  BiEventCommon::CommonGameEvent event;
  event.set_common_game_event_type(BiEventCommon::COMMON_GAME_EVENT_TYPE_APPLICATION_PAUSE);
  (*event.mutable_extras())["pause"] = pause ? "True" : "False";
  SendCommonEvent(event);
}

// ---- Errors ----

void BIManager::SendErrorEvent(const ErrorEvent& errorEvent) {
  // Integer division puts time into fixed windows. With a size of 60000 ms, the times 119999 and
  // 120000 fall into windows 1 and 2, so the count starts afresh between them although they are 1
  // ms apart.
  uint64_t window = DeviceHelper::CurrentTimeMillis() / ERROR_EVENT_SLIDE_WINDOW_SIZE;
  if (window == errorEventSlidingWindow && errorEventCountInWindow > ERROR_EVENT_MAX_COUNT_IN_WINDOW) return;
  if (window != errorEventSlidingWindow) {
    errorEventSlidingWindow = window;
    errorEventCountInWindow = 0;
  }
  ++errorEventCountInWindow;
  SendCommonEvent(errorEvent);
}

// Reports the exception, then follows the chain of nested ones by calling itself. The depth test
// comes after the report, so a first call with depth 0 reports at most five levels, 0 to 4.
void BIManager::SendException(const std::exception& e, int depth, const std::string& protocol) {
  // A failure while sending events must not queue a further event, or each failed batch would feed
  // the next one.
  if (protocol == "CSendEvents") return;
  ErrorEvent event;
  std::string type = TypeName(e);
  event.set_err_no(type);
  event.set_log_type("Exception");
  std::string message = e.what() ? e.what() : "";
  if (!message.empty()) event.set_errmsg(message);
  if (!protocol.empty()) event.set_protocol(protocol);
  DebugUtil::LogError("Error Type: {0} , Msg : {1}\n Stack : {2}", type, message, "");
  // The rate limit inside SendErrorEvent applies to the queued event alone; the log line above and
  // the Firebase report below happen even when the event is dropped.
  SendErrorEvent(event);
  auto* sdk = Pluvex::SDK::GetInstance();
  if (Pluvex::FirebaseState::Instance()->Initialized && sdk->firebasePlugin)
    sdk->firebasePlugin->LogException(type, message);
  if (depth > 3) return;
  try {
    // Does nothing if the exception carries no nested one. A nested object that is not a
    // std::exception lands in the empty handler and ends the chain.
    std::rethrow_if_nested(e);
  } catch (const std::exception& inner) {
    SendException(inner, depth + 1, protocol);
  } catch (...) {
  }
}

// ---- Forwarding ----

void BIManager::AddThirdPartyTrackingConfig(const std::string& gameEvent, ThirdPartyTrackingConfig config) {
  // Keys are stored in normalised form, and lookups normalise in the same way, so names that
  // normalise alike are duplicates. The row added first stays in place when a duplicate throws.
  if (!thirdPartyTrackingConfigs.emplace(NormaliseEventName(gameEvent), std::move(config)).second)
    throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                NormaliseEventName(gameEvent));
}

// The pointer refers to the element inside the map, so it must not be kept beyond that element's
// life. Null means the event is not forwarded.
const ThirdPartyTrackingConfig* BIManager::GetThirdPartyTrackingConfig(const std::string& gameEvent) const {
  auto it = thirdPartyTrackingConfigs.find(NormaliseEventName(gameEvent));
  return it == thirdPartyTrackingConfigs.end() ? nullptr : &it->second;
}

// Forwards an event to the services its table row enables; an event without a row goes nowhere. A
// service that has not been set is skipped, so this may be called before SetTrackingServices.
void BIManager::ThirdPartyTrack(const std::string& eventName, const Pluvex::TrackParams* parameters) {
  const ThirdPartyTrackingConfig* row = GetThirdPartyTrackingConfig(eventName);
  if (!row) return;
  static const Pluvex::TrackParams empty = Pluvex::TrackParams::object();
  const Pluvex::TrackParams& params = parameters ? *parameters : empty;
  // The name goes on as tracked, not as the row spells it.
  if (row->enableFirebase && analyticsService_) analyticsService_->TrackEvent(eventName, params);
  // This service takes the parameters as JSON text, with "{}" for none, while the app event log
  // below gets a null pointer for none.
  if (row->enableAdjust && !row->adjustEventToken.empty() && attributionService_)
    attributionService_->TrackEvent(eventName, !params.empty() ? params.dump() : "{}");
  if (row->enableFacebook && appEventLog_ && appEventLog_->IsInitialized())
    appEventLog_->LogAppEvent(eventName, !params.empty() ? &params : nullptr);
}

void BIManager::SetTrackingServices(std::shared_ptr<IAnalyticsEventService> analytics,
                                    std::shared_ptr<IAttributionEventService> attribution,
                                    std::shared_ptr<IAppEventLog> appEvents) {
  analyticsService_ = std::move(analytics);
  attributionService_ = std::move(attribution);
  appEventLog_ = std::move(appEvents);
}

// Reports revenue from the point where the player's total reaches the threshold, within the given
// number of days after installation. The record's total must already include this purchase,
// because the total before it is found by subtraction.
void BIManager::TrackIAPLTV(const std::string& eventName, uint64_t revenue, uint64_t threshold, uint32_t day) {
  auto* common = CommonRecord();
  if (!common) return;
  uint64_t updatedAt = common->UpdatedAt(), installedAt = common->InstalledAt();
  // A day is 86400000 ms. The first comparison keeps the unsigned subtraction from wrapping; a
  // record not updated since installation counts as within the period.
  if (updatedAt > installedAt && updatedAt - installedAt >= static_cast<uint64_t>(day) * 86400000ull) return;
  uint64_t total = common->RevenueUSDCents();
  if (total < threshold || total < revenue) return;
  // The purchase that crosses the threshold reports the whole total, later ones just themselves.
  // With a threshold of 1000 cents, a purchase of 500 that brings the total to 1200 had 700 before
  // it and sends 12.00; a following one of 300 had 1200 before it and sends 3.00.
  uint64_t value = total - revenue < threshold ? total : revenue;
  Pluvex::TrackParams params = {{"value", static_cast<double>(value) / 100.0}, {"currency", "USD"}};
  ThirdPartyTrack(eventName, &params);
}

// A map given here replaces the groups from ConfigHubManager in getCommon, even if it is empty;
// nullopt goes back to those groups.
void BIManager::SetUserGroupDic(std::optional<std::unordered_map<std::string, std::string>> userGroup) {
  userGroupDic = std::move(userGroup);
}

void BIManager::SetCommonExtraFiller(ProtoMapFieldFillerFunc filler) {
  // An empty function is ignored, so a filler that has been set can be replaced but not removed
  // here.
  if (filler) extraCommonFiller = std::move(filler);
}

// ---- Tick, batches and sending ----

void BIManager::Tick(float delta) {
  sessionTimer += delta;
  // Sessions come first, so an event queued by this check already counts for the backup and send
  // tests further down in the same frame.
  if (sessionTimer >= SESSION_CHECK_INTERVAL) {
    sessionTimer = 0;
    sessionState_.Tick();
  }
  localBackupTimer += delta;
  bool dirty;
  {
    std::lock_guard<std::mutex> guard(queueLock);
    dirty = eventQueueDirty;
  }
  // The timer keeps growing while nothing has changed, so the first event after a quiet spell is
  // written on the next tick instead of after a full interval.
  if (localBackupTimer > LOCAL_BACKUP_INTERVAL && dirty) {
    localBackupTimer = 0;
    {
      std::lock_guard<std::mutex> guard(queueLock);
      // Cleared before the queue is read. An event that arrives in between sets the flag again and
      // costs one extra write; clearing it after the save could hide an event the backup had
      // missed.
      eventQueueDirty = false;
    }
    SaveToLocal();
  }
  eventSendTimer += delta;
  // The timer is left running while any condition fails, so a batch leaves on the first tick on
  // which the network and the storage are both ready. Storage is required because the common block
  // is filled from its records.
  if (eventSendTimer <= EVENT_SENT_INTERVAL || QueueCount() == 0 || !HasNetwork() || !APIManager::HasInstance() ||
      !Storage::StorageManager::HasInstance() || !Storage::StorageManager::Instance()->Inited())
    return;
  eventSendTimer = 0;
  TakeBatch();
}

// Moves up to BATCH_SIZE records from the queue into inFlight and sends the decoded events with
// their common blocks. Both moves happen under one lock, so a backup made on another thread finds
// each record in one place or the other.
void BIManager::TakeBatch() {
  auto* common = CommonRecord();
  auto batch = std::make_shared<CSendEvents>();
  auto* changeable = ::ChangeableConfig::Instance();
  bool target = changeable->IsTargetPlayer();
  std::string groups = target ? changeable->GetGroups() : std::string();
  uint64_t batchId;
  {
    std::lock_guard<std::mutex> guard(queueLock);
    // The batch's records stay in the backup as they were queued, so taking it changes nothing there.
    std::vector<std::string> records;
    for (int taken = 0; taken < BATCH_SIZE && !eventQueue.empty(); ++taken) {
      std::string record = std::move(eventQueue.front());
      eventQueue.pop_front();
      if (record.empty()) continue;  // an empty slot counts and is skipped
      BiEvent event = Unframe(record);
      records.push_back(std::move(record));
      if (!event.has_common()) {
        // The block is added to the outgoing copy, not to the stored record. Events restored after
        // a restart therefore get a new block, with its own created_at and sequence. getCommon
        // runs under queueLock here, so neither it nor the extra filler may queue an event: the
        // mutex is not recursive.
        if (auto block = getCommon()) *event.mutable_common() = std::move(*block);
      }
      if (event.has_common()) {
        // Overwritten even on events that brought their own block, so the player id and the test
        // groups are those at the time of batching.
        if (common) event.mutable_common()->set_player_id(common->PlayerId());
        if (target) event.mutable_common()->set_abtests(groups);
      }
      *batch->add_bi_events() = std::move(event);
    }
    batchId = nextBatchId++;
    inFlight.emplace(batchId, std::move(records));
  }
  // Started after the lock is released, since finishing a batch and writing the backup take the
  // same lock.
  ManagerBehaviour::Instance()->StartCoroutine(sendEventsWithRetry(batchId, batch));
}

engine::Routine BIManager::sendEventsWithRetry(uint64_t batchId, std::shared_ptr<CSendEvents> batch) {
  // One routine per batch: offline waits and retries loop here instead of nesting routines.
  int retryCount = 0;
  uint64_t gen = generation_;
  // Looked up again after each wait: the instance may have been destroyed or replaced in the
  // meantime, so the routine must not touch members through this once it has been suspended.
  auto self = [gen]() -> BIManager* {
    BIManager* current = Framework::SingleInstance<BIManager>::Peek();
    return current && current->generation_ == gen ? current : nullptr;
  };
  while (true) {
    // The wait doubles: 2, 4, 8 seconds for retries 1, 2 and 3. The first try has no wait.
    if (retryCount > 0) co_await engine::WaitForSeconds(static_cast<float>(1 << retryCount));
    if (!self()) co_return;
    if (!HasNetwork()) {
      // Raised to at least 1 so that the loop waits before it looks at the network again; at zero
      // it would spin without suspending.
      retryCount = std::max(retryCount, 1);  // not counted as a try
      continue;
    }
    batch->set_sent_at(DeviceHelper::CurrentTimeMillis());
    // Shared with the callbacks, which may hold it longer than this routine lives.
    auto answered = std::make_shared<int>(0);  // 1 reply, 2 error
    APIManager::Instance()->Send<CSendEvents, SSendEvents>(
        *batch, [answered](const SSendEvents&) { *answered = 1; },
        [answered](ErrorCode, const std::string&, const SSendEvents*) { *answered = 2; });
    // A named awaitable: g++ 12 mishandles a temporary holding a capturing lambda across the suspension.
    engine::WaitUntil replied([answered] { return *answered != 0; });
    co_await replied;
    BIManager* manager = self();
    if (!manager) co_return;
    if (*answered == 1) {
      // The batch must leave inFlight before the backup is written, or the answered events would
      // be stored again and sent after the next start. If the app stops between the reply and that
      // write, they are sent a second time.
      manager->FinishBatch(batchId);
      manager->LocalBackupImmediately();
      co_return;
    }
    // With a SEND_MAX_RETRY of 3, a batch that has the network throughout is sent four times: at
    // once and after 2, 4 and 8 seconds. The backup is not rewritten here; the flag set by
    // FinishBatch leaves that to Tick.
    if (retryCount > SEND_MAX_RETRY - 1) {
      manager->FinishBatch(batchId);  // dropped after its last retry
      co_return;
    }
    ++retryCount;
  }
}

void BIManager::FinishBatch(uint64_t batchId) {
  std::lock_guard<std::mutex> guard(queueLock);
  inFlight.erase(batchId);
  eventQueueDirty = true;
}

// Builds the block from the player record, the device and the session's managers as they are at
// this moment. Without a player record it returns nothing and the sequence does not advance.
std::optional<BiEvent::Common> BIManager::getCommon() {
  auto* common = CommonRecord();
  if (!common) return std::nullopt;
  auto* storage = Storage::StorageManager::Instance();
  BiEvent::Common block;
  // Absent and empty texts both leave the field unset.
  auto setIf = [](const std::optional<std::string>& v, auto setter) {
    if (v && !v->empty()) setter(*v);
  };
  block.set_player_id(common->PlayerId());
  // The first match wins: a record with both a Facebook id and an email counts as a Facebook
  // player.
  block.set_player_type(!Text(common->FacebookId()).empty() ? Protocol::PLAYER_TYPE_FACEBOOK
                        : !Text(common->Email()).empty()    ? Protocol::PLAYER_TYPE_EMAIL
                                                            : Protocol::PLAYER_TYPE_GUEST);
  setIf(common->Name(), [&](const std::string& s) { block.set_player_name(s); });
  setIf(common->Email(), [&](const std::string& s) { block.set_player_email(s); });
  setIf(common->FacebookId(), [&](const std::string& s) { block.set_facebook_id(s); });
  setIf(common->FacebookEmail(), [&](const std::string& s) { block.set_facebook_email(s); });
  setIf(common->FacebookName(), [&](const std::string& s) { block.set_facebook_name(s); });
  block.set_platform(DeviceHelper::GetPlatform());
  block.set_revenue_usd_cents(common->RevenueUSDCents());
  block.set_member(false);
  block.set_member_age(0);
  block.set_member_time(0);
  block.set_environment("prod");
  block.set_client_version(std::to_string(QuenlowNativeBridge::GetVersionCode()));
  setIf(common->ResVersion(), [&](const std::string& s) { block.set_resource_version(s); });
  block.set_installed_at(common->InstalledAt());
  // The client's estimate of the server's clock once it has heard it, else the device clock.
  block.set_created_at(APIManager::HasInstance() && APIManager::Instance()->GetLastSyncLocalTime() != 0
                           ? APIManager::Instance()->GetServerTime()
                           : DeviceHelper::CurrentTimeMillis());
  setIf(common->AdjustId(), [&](const std::string& s) { block.set_adjust_id(s); });
  setIf(common->Adid(), [&](const std::string& s) { block.set_adid(s); });
  setIf(common->Idfa(), [&](const std::string& s) { block.set_idfa(s); });
  block.set_device_id(DeviceHelper::GetDeviceId());
  block.set_device_os_name(DeviceHelper::GetOSName());
  block.set_device_os_version(DeviceHelper::GetOSVersion());
  block.set_device_screen_resolution(DeviceHelper::GetResolution());
  block.set_device_language(DeviceHelper::GetLanguage());
  setIf(common->Country(), [&](const std::string& s) { block.set_device_country(s); });
  block.set_device_memory(std::to_string(DeviceHelper::GetTotalMemory()));
  block.set_device_model(DeviceHelper::GetDeviceModel());
  block.set_device_timezone(StandardOffsetHours());
  block.set_device_type(DeviceHelper::GetDeviceType());
  block.set_network_type(NetworkStatusName(DeviceHelper::GetNetworkStatus()));
  block.set_ip(DeviceHelper::GetLocalIp());
  block.set_local_version(storage->LocalVersion());
  block.set_remote_version_ack(storage->RemoteVersionACK());
  block.set_remote_version_local(storage->RemoteVersionSYN());
  block.set_has_login(Account::AccountManager::Instance()->HasLogin());
  block.set_has_network(HasNetwork());
  block.set_client_version_name(QuenlowNativeBridge::GetVersionName());
  // The step through 32 bits stops a negative group from being sign-extended: -1 becomes
  // 4294967295, not the largest 64-bit value.
  block.set_user_group_ad(static_cast<uint64_t>(static_cast<uint32_t>(common->AdsPredictUserGroup())));
  if (extraCommonFiller) extraCommonFiller(*block.mutable_common_extras());
  if (userGroupDic) {
    for (auto& [k, v] : *userGroupDic) (*block.mutable_user_groups())[k] = v;
  } else if (::ConfigHubManager::HasInstance()) {
    for (auto& [k, v] : ::ConfigHubManager::Instance()->GetStatusInfo()) (*block.mutable_user_groups())[k] = v;
  }
  block.set_campaign_type_code(common->CampaignTypeCode());
  // Advances once per block made. TakeBatch asks for blocks in queue order, so within a batch the
  // numbers rise with the events' order.
  block.set_sequence(sequence++);
  return block;
}

// ---- Backup ----

void BIManager::LocalBackupImmediately() {
  // Restarting the timer keeps Tick from writing again shortly after this backup.
  localBackupTimer = 0;
  {
    std::lock_guard<std::mutex> guard(queueLock);
    eventQueueDirty = false;
  }
  SaveToLocal();
}

// Takes queueLock itself, so callers must have released it. The text is built under the lock and
// handed to the preferences after it.
void BIManager::SaveToLocal() {
  std::string text;
  {
    // Unanswered batches first (they are older), then the queue: the records joined are the bytes of
    // one CSendEvents, encoded as they are read.
    std::lock_guard<std::mutex> guard(queueLock);
    // Measured first because the writer needs its exact size. The sum and the encoding share one
    // lock, so the records cannot change between them.
    size_t total = 0;
    for (auto& [id, records] : inFlight)
      for (auto& r : records) total += r.size();
    for (auto& r : eventQueue) total += r.size();
    if (total > 0) {
      Base64Writer writer(total);
      for (auto& [id, records] : inFlight)
        for (auto& r : records) writer.Add(r);
      for (auto& r : eventQueue) writer.Add(r);
      text = writer.Finish();
    }
  }
  if (!text.empty()) {
    engine::Prefs::SetString(LOCAL_BI_LOG_KEY, std::move(text));
  } else if (engine::Prefs::HasKey(LOCAL_BI_LOG_KEY)) {
    // With nothing left to store, the old text has to go, or the next start would queue events
    // that were already answered or dropped.
    engine::Prefs::DeleteKey(LOCAL_BI_LOG_KEY);
  } else {
    return;
  }
  // The commit (a sync of the disk) runs on the store's writer; the previous backup stays whole until it lands.
  engine::Prefs::SaveInBackground();
}

// Decodes the stored batch and puts it in front of the queue. Batches that were in flight when the
// backup was written come back as ordinary queued events and are sent again.
void BIManager::LoadFromLocal() {
  if (!engine::Prefs::HasKey(LOCAL_BI_LOG_KEY)) return;
  Util::Bytes bytes;
  CSendEvents stored;
  // Unreadable text is moved aside and the queue is left as it is; the same goes for bytes that do
  // not parse.
  if (!Util::RijndaelManager::FromBase64(engine::Prefs::GetString(LOCAL_BI_LOG_KEY), bytes)) {
    MoveAsideDamagedSetting(LOCAL_BI_LOG_KEY, "not Base64", "the queue starts empty");
    return;
  }
  if (!stored.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
    MoveAsideDamagedSetting(LOCAL_BI_LOG_KEY, "not an event batch", "the queue starts empty");
    return;
  }
  std::lock_guard<std::mutex> guard(queueLock);
  std::deque<std::string> restored;
  for (auto& e : stored.bi_events())
    if (std::string record = Frame(e); !record.empty()) restored.push_back(std::move(record));
  // Back at the front: they are older than anything queued since start-up.
  for (auto& e : eventQueue) restored.push_back(std::move(e));
  eventQueue.swap(restored);
  // The stored copy stays until the next backup replaces it, so a crash before then loses nothing.
  eventQueueDirty = true;
}

// ---- Inspection ----

size_t BIManager::QueueCount() const {
  std::lock_guard<std::mutex> guard(queueLock);
  return eventQueue.size();
}

// Decodes a copy of the queue, so changes to the returned events leave the queue as it was.
std::vector<BiEvent> BIManager::QueueSnapshot() const {
  std::lock_guard<std::mutex> guard(queueLock);
  std::vector<BiEvent> events;
  events.reserve(eventQueue.size());
  for (auto& r : eventQueue) events.push_back(Unframe(r));
  return events;
}

size_t BIManager::InFlightCount() const {
  std::lock_guard<std::mutex> guard(queueLock);
  return inFlight.size();
}

std::vector<QueuedGameEvent> BIManager::QueuedEvents() const {
  std::vector<QueuedGameEvent> out;
  for (auto& e : QueueSnapshot()) {
    BiEventCommon common;
    // SendEvent uses the message's type name as the payload type, which is what makes this test
    // work. Events of other types, payloads that do not parse and other common events are skipped.
    if (e.payload_type() != "BiEventCommon" || !common.ParseFromString(e.payload()) || !common.has_common_game_event())
      continue;
    auto& game = common.common_game_event();
    out.push_back({static_cast<CommonGameEventType>(game.common_game_event_type()),
                   {game.params().begin(), game.params().end()}});
  }
  return out;
}

// Batches in flight are left alone: they go on being sent and stay in the backup until they
// finish.
void BIManager::ClearQueue() {
  std::lock_guard<std::mutex> guard(queueLock);
  eventQueue.clear();
  eventQueueDirty = true;
}

// ---- Sessions ----

void BIManager::SessionState::Init() {
  Load();
  Tick();
}

void BIManager::SessionState::Load() {
  if (!engine::Prefs::HasKey(SESSION_STATE_KEY)) return;
  try {
    auto json = engine::ParseJsonText(engine::Prefs::GetString(SESSION_STATE_KEY));
    auto field = [&](const char* name) {
      const auto& value = json.at(name);
      // A negative or fractional time would otherwise be converted, not refused.
      if (!value.is_number_unsigned()) throw std::invalid_argument(std::string(name) + " is not a time in milliseconds");
      return value.get<uint64_t>();
    };
    // Both fields are read before either is assigned, so a bad second field does not leave a
    // mixture of old and new times.
    uint64_t start = field("sessionStartTime");
    uint64_t last = field("lastTickTime");
    sessionStartTime = start;
    lastTickTime = last;
  } catch (const std::exception& e) {
    DebugUtil::LogError(e);
    // Kept aside before the next check writes a fresh state over it; a parse error would quote the text.
    bool notJson = dynamic_cast<const nlohmann::json::parse_error*>(&e) != nullptr;
    MoveAsideDamagedSetting(SESSION_STATE_KEY, notJson ? "not JSON" : e.what(),
                            "the session tracker goes on from its current values");
  }
}

void BIManager::SessionState::Tick() {
  uint64_t now = DeviceHelper::CurrentTimeMillis();
  // Nothing was ever seen (first run): the empty session 0..0 is reported and the first one opens now.
  bool firstRun = sessionStartTime == 0 && lastTickTime == 0;
  // With an interval of 300000 ms, a last tick at 1000000 and now at 1400000, the gap of 400000
  // reports the old session as ending at 1000000 and opens one at 1400000. The subtraction is
  // unsigned, so a clock set back before the last tick gives a huge gap and also starts a new
  // session.
  if (firstRun || now - lastTickTime > SESSION_INTERVAL || lastTickTime - sessionStartTime > MAX_SESSION_LENGTH) {
    BiEventCommon::SessionEvent event;
    event.set_session_start_time(sessionStartTime);
    event.set_session_end_time(lastTickTime);
    BIManager::Instance()->SendCommonEvent(event);
    sessionStartTime = now;
  }
  // Updated after the event is filled, because the old value is the end time of the session being
  // reported.
  lastTickTime = now;
  Save();
}

void BIManager::SessionState::Save() {
  // Skips the write when the stored text already holds these two times.
  if (written_ && writtenStart_ == sessionStartTime && writtenLast_ == lastTickTime) return;
  try {
    // The JSON object's text, keys in order, laid out in the kept buffer so that a heartbeat allocates nothing.
    char digits[2][24];
    auto start = std::to_chars(digits[0], digits[0] + sizeof digits[0], sessionStartTime).ptr;
    auto last = std::to_chars(digits[1], digits[1] + sizeof digits[1], lastTickTime).ptr;
    text_.assign("{\"lastTickTime\":");
    text_.append(digits[1], last);
    text_.append(",\"sessionStartTime\":");
    text_.append(digits[0], start);
    text_.push_back('}');
    engine::Prefs::SetString(SESSION_STATE_KEY, text_);
    engine::Prefs::SaveInBackground();
    // Recorded after both calls have returned, so if one throws, the next Save does not take the
    // state as written and tries again.
    written_ = true;
    writtenStart_ = sessionStartTime;
    writtenLast_ = lastTickTime;
  } catch (const std::exception& e) {
    DebugUtil::LogError(e);
  }
}

}  // namespace QuenlowSDK::Network::BI
