// Funnel events (logged and kept for the run); game events and item changes, also queued for the analytics server.
#include "analytics/QLBI.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <stdexcept>
#include <utility>

#include "analytics/BIManager.h"
#include "analytics/ProtoNames.h"
#include "engine/core/Application.h"
#include "engine/core/Installed.h"
#include "network/proto/halvory_bi.pb.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageMain.h"

namespace {
// The events of one kind sent this run; a test reset forgets them.
template <typename T>
std::vector<T>& Sent() {
  // One list for each type T, created on the first call. The initialiser runs once, so the reset
  // hook is also registered once per list. The hook empties the vector in place, so references
  // handed out by the Sent... accessors still name the live list after a reset.
  static std::vector<T> sent = [] {
    engine::Application::AddResetHook([] { Sent<T>().clear(); });
    return std::vector<T>{};
  }();
  return sent;
}

using halvory_bi::BiEventHalvory;

// Empty until SetItemKindSource is called; ItemID2BIItem must therefore test it before calling it.
std::function<QLBI::ItemKind(int32_t)>& ItemKindSource() {
  static std::function<QLBI::ItemKind(int32_t)> source;
  return source;
}

// The start-up's source; a test's own goes at the reset.
std::function<QLBI::Snapshot()>& SnapshotSource() {
  static engine::Installed<std::function<QLBI::Snapshot()>> source;
  return source.Get();
}

// The snapshot while the save is loaded; before, all zero.
QLBI::Snapshot TakeSnapshot() {
  using QuenlowSDK::Storage::StorageManager;
  // The source runs only once the storage manager exists and is inited. Until then callers get a
  // zeroed snapshot, whose adInited is false, and that flag decides how much of it they write.
  if (!SnapshotSource() || !Framework::Manager<StorageManager>::HasInstance() || !StorageManager::Instance()->Inited())
    return {};
  return SnapshotSource()();
}

// Wraps a payload with the player's progress and queues it.
void SendBIEvent(BiEventHalvory& event) {
  // Changes the caller's event in place, and queues it at the end, so the payload must be complete
  // before the call. Nothing is caught here; an exception from the snapshot source or the queue
  // goes to the caller.
  auto* common = event.mutable_common();
  const QLBI::Snapshot s = TakeSnapshot();
  common->set_coin(static_cast<uint64_t>(s.diamond));
  common->set_energy(static_cast<uint32_t>(s.energy));
  common->set_star(static_cast<uint32_t>(s.star));
  // Coin, energy and star are set in any case, as zero before the save is loaded. The fields below
  // keep the message's defaults until adInited is true.
  if (s.adInited) {
    common->set_room(static_cast<uint32_t>(s.room));
    common->set_node_count(static_cast<uint32_t>(s.nodeCount));
    common->set_passed_level_count(static_cast<uint32_t>(s.passedLevelCount));
    common->set_user_layer(static_cast<uint32_t>(s.userLayer));
    common->set_layer_order(static_cast<uint32_t>(s.layerOrder));
    common->set_retain_day_local(static_cast<uint32_t>(s.retainDayLocal));
    common->set_active_day_local(static_cast<uint32_t>(s.activeDayLocal));
    common->set_infinity_energy(s.infinityEnergy ? 1 : 0);
  }
  QuenlowSDK::Network::BI::BIManager::Instance()->SendEvent(event);
}
}  // namespace

// An empty function is accepted and makes TakeSnapshot return zeros.
void QLBI::SetSnapshotSource(std::function<Snapshot()> source) { SnapshotSource() = std::move(source); }

// Has the shape of BIManager's extras filler. Unlike SendBIEvent it adds nothing at all while
// adInited is false, not even the coin, energy and star entries.
void QLBI::CommonExtraWriter(google::protobuf::Map<std::string, std::string>& data) {
  const Snapshot s = TakeSnapshot();
  if (!s.adInited) return;
  // The map holds only text, so each number becomes a 32-bit decimal; an entry already under the
  // same key is overwritten.
  auto put = [&data](const char* key, int64_t value) { data[key] = std::to_string(static_cast<int32_t>(value)); };
  put("coin", s.diamond);
  put("energy", s.energy);
  put("star", s.star);
  put("room", s.room);
  put("node_count", s.nodeCount);
  put("retain_day_local", s.retainDayLocal);
  put("active_day_local", s.activeDayLocal);
  put("passed_level_count", s.passedLevelCount);
  put("user_layer", s.userLayer);
  put("layer_order", s.layerOrder);
  put("infinity_energy", s.infinityEnergy ? 1 : 0);
}

// Expects words parted by underscores: "MATCH_ENTER_GAME" gives "MatchEnterGame". Text already in
// camel case loses its inner capitals, "MatchEnter" becoming "Matchenter". Leading or repeated
// underscores add nothing.
std::string QLBI::UPPER_UNDERLINE_2_UpperCamelCase(const std::string& text) {
  std::string camel;
  bool raise = true;
  for (char c : text) {
    if (c == '_') {
      raise = true;
      continue;
    }
    camel += raise ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                   : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    raise = false;
  }
  return camel;
}

// Hands back the source it replaces, so a caller can install its own for a while and then restore
// the earlier one.
std::function<QLBI::ItemKind(int32_t id)> QLBI::SetItemKindSource(std::function<ItemKind(int32_t id)> source) {
  return std::exchange(ItemKindSource(), std::move(source));
}

BiEventHalvory::Item QLBI::ItemID2BIItem(int32_t id) {
  // The kind is looked at before the id table and wins over it: an id the source calls a TMTicket
  // is reported as one whatever the switch says. Without a source the kind is Other and the table
  // alone decides, so 50002 still gives ITEM_TM_TICKET.
  ItemKind kind = ItemKindSource() ? ItemKindSource()(id) : ItemKind::Other;
  if (kind == ItemKind::TMTicket) return BiEventHalvory::ITEM_TM_TICKET;
  if (kind == ItemKind::TMBooster) return BiEventHalvory::ITEM_TM_BOOST;
  switch (id) {
    case 301: return BiEventHalvory::ITEM_ENERGY;
    case 302: return BiEventHalvory::ITEM_ENERGY_INFINITE;
    case 201: return BiEventHalvory::ITEM_STAR;
    case 101: return BiEventHalvory::ITEM_COIN;
    case 1: return BiEventHalvory::ITEM_POWER_HAMMER;
    case 2: return BiEventHalvory::ITEM_POWER_PLANE;
    case 3: return BiEventHalvory::ITEM_POWER_ROCKET;
    case 4: return BiEventHalvory::ITEM_POWER_SHUFFLE;
    case 700: return BiEventHalvory::ITEM_NOADS;
    case 701: return BiEventHalvory::ITEM_NOADS_TIME;
    case 5: return BiEventHalvory::ITEM_PRE_ROCKET;
    case 6: return BiEventHalvory::ITEM_PRE_BOMB;
    case 7: return BiEventHalvory::ITEM_PRE_LIGHTBALL;
    case 8: return BiEventHalvory::ITEM_PRE_ROCKET_INFINITE;
    case 9: return BiEventHalvory::ITEM_PRE_BOMB_INFINITE;
    case 10: return BiEventHalvory::ITEM_PRE_LIGHTBALL_INFINITE;
    case 50002: return BiEventHalvory::ITEM_TM_TICKET;
    case 50001: return BiEventHalvory::ITEM_TM_CASH;
    case 50003: return BiEventHalvory::ITEM_TM_STAR;
    default: break;
  }
  // An unlisted id is logged but still yields a value, so SendItemChange goes on and queues the
  // change as ITEM_NONE.
  QuenlowSDK::DebugUtil::LogError("Unknown itemchange bi item {0}", id);
  return BiEventHalvory::ITEM_NONE;
}

// The cast relies on GameEventType having the same numbers as the message's enumeration. A number
// the descriptor does not know is returned as its decimal text.
std::string GameEventTypeName(GameEventType type) {
  const auto* value = BiEventHalvory::GameEventType_descriptor()->FindValueByNumber(static_cast<int>(type));
  return value ? QuenlowSDK::Network::BI::EnumCodeName(value) : std::to_string(static_cast<int32_t>(type));
}

// Converts the text to camel case and compares it with the code name of each descriptor value in
// turn; the first match wins.
bool QLBI::TryParseGameEventType(const std::string& text, GameEventType& type) {
  const std::string camel = UPPER_UNDERLINE_2_UpperCamelCase(text);
  const auto* values = BiEventHalvory::GameEventType_descriptor();
  for (int i = 0; i < values->value_count(); ++i) {
    if (QuenlowSDK::Network::BI::EnumCodeName(values->value(i)) == camel) {
      type = static_cast<GameEventType>(values->value(i)->number());
      return true;
    }
  }
  QuenlowSDK::DebugUtil::LogError("parse bi GameEventType error: {0}", text);
  // The output is overwritten on failure too, so only the return value tells a parsed
  // GameEventMatchEnterGame from this fallback.
  type = GameEventType::GameEventMatchEnterGame;
  return false;
}

// Returns string literals, which the caller must not free. A number cast from outside the four
// steps leaves the switch and gets the last name.
const char* GameEventFunnelName(GameEventFunnel type) {
  switch (type) {
    case GameEventFunnel::GameEventFunnelLaunchApp: return "GameEventFunnelLaunchApp";
    case GameEventFunnel::GameEventFunnelLoading: return "GameEventFunnelLoading";
    case GameEventFunnel::GameEventFunnelLogin: return "GameEventFunnelLogin";
    case GameEventFunnel::GameEventFunnelLoginSuccess: return "GameEventFunnelLoginSuccess";
  }
  return "GameEventFunnelUnknown";
}

// Records and logs each call before the overload below applies its once-per-save check, so
// SentFunnelEvents can hold repeats and steps that were not queued. Subtracting 1 turns step 1
// into event type 0, and the cast to GameEventType is what selects the other overload; without it
// the call would come back here.
void QLBI::SendFunnelGameEvent(GameEventFunnel type) {
  Sent<GameEventFunnel>().push_back(type);
  QuenlowSDK::DebugUtil::Log("QLBI funnel event {0}", GameEventFunnelName(type));
  // The start-up's four steps are the game event types 0 to 3.
  SendFunnelGameEvent(static_cast<GameEventType>(static_cast<int32_t>(type) - 1));
}

// Refers to the live list. A later send may reallocate it, so references to its elements should
// not be kept across sends.
const std::vector<GameEventFunnel>& QLBI::SentFunnelEvents() { return Sent<GameEventFunnel>(); }

void QLBI::SendGameEvent(GameEventType gt, const std::string& data1, const std::string& data2, const std::string& data3,
                         const std::string& data4) {
  // The null filler becomes an empty std::function, which the longer overload skips.
  SendGameEvent(gt, data1, data2, data3, data4, nullptr);
}

void QLBI::SendGameEvent(GameEventType gt, const std::string& data1, const std::string& data2, const std::string& data3,
                         const std::string& data4, const std::function<void(GameEventExtras&)>& filler) {
  QuenlowSDK::DebugUtil::Log("QLBI game event {0}", GameEventTypeName(gt));
  try {
    GameEventExtras extras;
    // Runs inside the try and before anything is recorded: a filler that throws costs this event,
    // which is then neither listed nor queued, but the caller sees only an error line.
    if (filler) filler(extras);
    BiEventHalvory event;
    auto* game = event.mutable_game_event();
    game->set_game_event_type(static_cast<BiEventHalvory::GameEventType>(gt));
    game->set_data1(data1);
    game->set_data2(data2);
    game->set_data3(data3);
    game->set_data4(data4);
    for (const auto& [key, value] : extras) (*game->mutable_extras())[key] = value;
    // Comes after the loop that copies the extras into the message, because the move empties them.
    // It also comes before the queueing, so the event stays listed even if SendBIEvent throws.
    Sent<SentGameEvent>().push_back({gt, {data1, data2, data3, data4}, std::move(extras)});
    SendBIEvent(event);
  } catch (const std::exception& e) {
    QuenlowSDK::DebugUtil::LogError(e);
  }
}

// Sends a step at most once per save. A call made before the save is loaded is dropped, not kept
// for later.
void QLBI::SendFunnelGameEvent(GameEventType gt) {
  using QuenlowSDK::Storage::StorageManager;
  if (!StorageManager::HasInstance() || !StorageManager::Instance()->Inited()) return;
  const int32_t type = static_cast<int32_t>(gt);
  QuenlowSDK::DebugUtil::Log("Try Send Funnel Event {0}", GameEventTypeName(gt));
  try {
    auto& sent = StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageMain>()->Bi().FunnelGameEventRecords();
    if (sent.Contains(type)) return;
    // Marked before sending, and SendGameEvent swallows std::exception, so a step whose sending
    // fails stays marked and later calls return at the test above.
    sent.Add(type);
  } catch (const std::out_of_range&) {
    return;  // no save record to remember it in: sending it would repeat it every run
  }
  QuenlowSDK::DebugUtil::Log("Send Funnel {0}", GameEventTypeName(gt));
  SendGameEvent(gt);
}

const std::vector<SentGameEvent>& QLBI::SentGameEvents() { return Sent<SentGameEvent>(); }

// Sends the name by two routes: straight to the app-event log, then through the forwarding table.
// It is listed first, so SentThirdPartyEvents shows attempts rather than deliveries.
void QLBI::DoThirdPartyEvt(const std::string& name) {
  QuenlowSDK::DebugUtil::Log("Try send ThirdParty {0}", name);
  Sent<std::string>().push_back(name);
  try {
    auto* bi = QuenlowSDK::Network::BI::BIManager::Instance();
    // The log may be absent, hence the pointer test first. An absent or uninitialised log skips
    // only this route, but an exception from it also skips ThirdPartyTrack.
    if (auto* appEvents = bi->appEventLog(); appEvents && appEvents->IsInitialized()) appEvents->LogAppEvent(name, nullptr);
    bi->ThirdPartyTrack(name, nullptr);
  } catch (const std::exception& e) {
    QuenlowSDK::DebugUtil::LogError(e);
  }
}

const std::vector<std::string>& QLBI::SentThirdPartyEvents() { return Sent<std::string>(); }

void QLBI::SendLevelInfo(const halvory_bi::BiEventHalvory::LevelInfo& info) {
  QuenlowSDK::DebugUtil::Log("QLBI level info {0} {1}", info.level_count(), info.level_result());
  try {
    // The level info is copied into a wrapper event, because SendBIEvent needs a message with a
    // common block to fill; the caller's object is left unchanged.
    BiEventHalvory event;
    *event.mutable_level_info() = info;
    SendBIEvent(event);
  } catch (const std::exception& e) {
    QuenlowSDK::DebugUtil::LogError(e);
  }
}

// Has no try of its own, so an exception from SendBIEvent reaches the caller. It also keeps no
// list of what was sent.
void QLBI::SendDecorBI(int32_t room_id, int32_t enter_count, int32_t node_id, const std::string& select_item,
                       bool first_select) {
  BiEventHalvory event;
  auto* d = event.mutable_decoration();
  d->set_room_id(static_cast<uint32_t>(room_id));
  d->set_room_enter_time(static_cast<uint32_t>(enter_count));
  // Going through 32 bits first stops sign extension: -1 is sent as 4294967295, not as the largest
  // 64-bit number.
  d->set_room_item_id(static_cast<uint64_t>(static_cast<uint32_t>(node_id)));
  d->set_item_style_id(select_item);
  d->set_feature(first_select ? "purchase_style" : "change_style");
  SendBIEvent(event);
}

namespace {
// Both senders of an item change: the wallet's and the item model's, which alone names a booster.
void SendItemChange(int32_t id, int64_t cur_num, int64_t change_num, int32_t r, const std::string& data1,
                    const std::string& data2, const std::string& data3, const std::string& data4,
                    uint32_t boostId) {
  // Listed with the values as passed, before the conversions below and outside the try, so the
  // list shows a change even when its queueing fails.
  Sent<SentItemChange>().push_back({id, cur_num, change_num, r, {data1, data2, data3, data4}, boostId});
  QuenlowSDK::DebugUtil::Log("QLBI item change {0} by {1} to {2}, reason {3}", id, change_num, cur_num, r);
  try {
    BiEventHalvory event;
    auto* change = event.mutable_item_change();
    change->set_item(QLBI::ItemID2BIItem(id));
    change->set_amount(change_num);
    // The field is unsigned, so a negative balance is sent as 0; cast directly, -3 would wrap to a
    // huge number. The list entry above keeps the -3.
    change->set_current(static_cast<uint64_t>(std::max<int64_t>(cur_num, 0)));
    change->set_reason(static_cast<BiEventHalvory::ItemChangeReason>(r));
    change->set_data1(data1);
    change->set_data2(data2);
    change->set_data3(data3);
    change->set_data4(data4);
    change->set_boostid(boostId);
    SendBIEvent(event);
  } catch (const std::exception& e) {
    QuenlowSDK::DebugUtil::LogError(e);
  }
}
}  // namespace

// Passes 0 as the booster, since this path has none to name.
void QLBI::ItemChangeBI(int32_t id, int64_t cur_num, int64_t change_num, int32_t r, const std::string& data1,
                        const std::string& data2, const std::string& data3, const std::string& data4) {
  SendItemChange(id, cur_num, change_num, r, data1, data2, data3, data4, 0);
}

// Takes the amount before the current count, while SendItemChange takes the count first. Both are
// int64_t, so a mix-up would compile silently; keep the swap when editing either signature. The
// fourth data text is always empty on this path.
void QLBI::SendItemChangeEvent(int32_t id, int64_t amount, int64_t current, const ItemChangeReasonArgs& args) {
  SendItemChange(id, current, amount, static_cast<int32_t>(args.reason), args.data1, args.data2, args.data3, "",
                 args.boostId);
}

// Holds the changes of both senders in one list, in call order; entries from ItemChangeBI have
// boostId 0.
const std::vector<SentItemChange>& QLBI::SentItemChanges() { return Sent<SentItemChange>(); }
