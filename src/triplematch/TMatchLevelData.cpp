// The level record's event upkeep and its stored JSON form.
#include "triplematch/TMatchLevelData.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "config/tables/TableColumns.h"
#include "engine/assets/JsonText.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageTMatch.h"
#include "triplematch/level/TMatchEvents.h"
#include "triplematch/model/TMatchStoredRows.h"

namespace {
using TMatch::TMatchEventName;

// Throws instead of logging, so that Parse can turn a fault at any depth into one error line and a
// null result.
[[noreturn]] void Fault(const std::string& member, const char* what) {
  throw std::runtime_error("save member '" + member + "' " + what);
}

// Two tests, so the message tells a value that is no number from one that does not fit, such as
// 1.5 or 3000000000.
int32_t ReadInt(const nlohmann::json& v, const std::string& member) {
  if (!v.is_number()) Fault(member, "is not a number");
  auto value = engine::JsonInt32(v);
  if (!value) Fault(member, "is not a 32-bit whole number");
  return *value;
}

// `least` is the smallest count accepted: INT32_MIN lets tripleItems go below zero, while 0
// refuses a negative number of booster uses.
template <typename Map>
void ReadCounts(const nlohmann::json& v, Map& out, const std::string& member, int32_t least) {
  if (!v.is_object()) Fault(member, "is not an object");
  for (const auto& [key, count] : v.items()) {
    std::string where = member + "." + key;
    size_t used = 0;
    int32_t id = 0;
    try {
      id = std::stoi(key, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    // stoi stops at the first character it cannot use: "12x" gives 12 with used 2 against a size
    // of 3, and is refused. A key it throws for, such as "abc", arrives here with used 0.
    if (used == 0 || used != key.size()) Fault(where, "is not an integer key");
    int32_t n = ReadInt(count, where);
    if (n < least) Fault(where, "is out of range");
    out[id] = n;
  }
}
}  // namespace

// The handlers write into this object through `this`, so it must stay alive until Release has
// taken them off the dispatcher.
void TMatchLevelData::Init() {
  tripleItems.clear();
  BoostUseInfo.clear();
  using QuenlowSDK::Storage::StorageManager;
  failCnt = StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTMatch>()->MainLevelFailCnt();
  onTriple_ = Framework::EventListener([this](Framework::BaseEvent& e) {
    // An id not seen before starts at 0. The delta is subtracted, so a deltaCnt of -3 raises the
    // count by 3, while the booster handler below adds its cnt as it stands.
    if (auto* t = dynamic_cast<TMatch::TMatchTripleEvent*>(&e)) tripleItems[t->id] -= t->deltaCnt;
  });
  onBoostHandle_ = Framework::EventListener([this](Framework::BaseEvent& e) {
    if (auto* t = dynamic_cast<TMatch::TMatchTripleBoostHandleEvent*>(&e)) tripleItems[t->id] += t->cnt;
  });
  onUseBoost_ = Framework::EventListener([this](Framework::BaseEvent& e) {
    if (auto* t = dynamic_cast<TMatch::TMatchGameUseBoost*>(&e)) BoostUseInfo[t->itemId] += 1;
  });
  auto* bus = Framework::EventDispatcher::Instance();
  bus->AddEventListener(TMatchEventName::TRIPLE, onTriple_);
  bus->AddEventListener(TMatchEventName::TRIPLE_BOOST_HANDLE, onBoostHandle_);
  bus->AddEventListener(TMatchEventName::USE_BOOST, onUseBoost_);
}

// The listeners are members so that the very ones added in Init can be handed back here.
void TMatchLevelData::Release() {
  auto* bus = Framework::EventDispatcher::Instance();
  bus->RemoveEventListener(TMatchEventName::TRIPLE, onTriple_);
  bus->RemoveEventListener(TMatchEventName::TRIPLE_BOOST_HANDLE, onBoostHandle_);
  bus->RemoveEventListener(TMatchEventName::USE_BOOST, onUseBoost_);
}

std::string TMatchLevelData::ToJson() const {
  // The ordered form keeps insertion order, so the boosters' first-use order also shows in the
  // text.
  nlohmann::ordered_json doc;
  doc["level"] = level;
  if (layoutCfg) doc["layoutCfg"] = Quenlow::Config::RowToJson<nlohmann::ordered_json>(*layoutCfg);
  doc["win"] = win;
  // JSON has no form for infinity or NaN, so such a time is stored as 0.
  doc["LastTimes"] = std::isfinite(LastTimes) ? LastTimes : 0.0f;
  doc["failCnt"] = failCnt;
  doc["isSettlement"] = isSettlement;
  auto& triples = doc["tripleItems"] = nlohmann::ordered_json::object();
  // JSON keys are text: id 12 is written as "12", which ReadCounts turns back into a number.
  for (const auto& [id, n] : tripleItems) triples[std::to_string(id)] = n;
  auto& boosts = doc["BoostUseInfo"] = nlohmann::ordered_json::object();
  for (const auto& [id, n] : BoostUseInfo) boosts[std::to_string(id)] = n;
  return doc.dump();
}

// All or nothing: a fault found halfway drops the partly filled record, so a caller never gets one
// with some members read and others skipped.
std::shared_ptr<TMatchLevelData> TMatchLevelData::Parse(const std::string& text, const std::string& where) {
  using QuenlowSDK::DebugUtil;
  std::string why;
  auto doc = engine::TryParseJsonText(text, why);
  if (!doc) {
    DebugUtil::LogError("TMatchLevelData: not JSON ({0}) in {1}; ignored", why, where);
    return nullptr;
  }
  auto data = std::make_shared<TMatchLevelData>();
  try {
    if (!doc->is_object()) throw std::runtime_error("the record is not an object");
    // A member that is null counts as absent and keeps its default. For `level`, absent is itself
    // a fault.
    auto present = [&](const char* name) -> const nlohmann::json* {
      auto it = doc->find(name);
      return it == doc->end() || it->is_null() ? nullptr : &*it;
    };
    auto readBool = [&](const char* name, bool& out) {
      if (const auto* v = present(name)) {
        if (!v->is_boolean()) Fault(name, "is not a boolean");
        out = v->get<bool>();
      }
    };
    // Read first, as the one required member; the lowest level accepted is 1.
    const auto* level = present("level");
    if (!level) Fault("level", "is missing");
    data->level = ReadInt(*level, "level");
    if (data->level < 1) Fault("level", "is out of range");
    if (const auto* v = present("layoutCfg"))
      data->layoutCfg = std::make_shared<const Quenlow::Config::TMatch::Layout>(
          TMatchStoredRows::ReadLayout(*v, "save member 'layoutCfg'"));
    readBool("win", data->win);
    readBool("isSettlement", data->isSettlement);
    if (const auto* v = present("LastTimes")) {
      if (!v->is_number() || !std::isfinite(v->get<double>())) Fault("LastTimes", "is not a number");
      data->LastTimes = static_cast<float>(v->get<double>());
    }
    if (const auto* v = present("failCnt")) {
      // The default stays 0 when the member is absent, and a stored negative count refuses the
      // whole record.
      data->failCnt = ReadInt(*v, "failCnt");
      if (data->failCnt < 0) Fault("failCnt", "is out of range");
    }
    if (const auto* v = present("tripleItems")) ReadCounts(*v, data->tripleItems, "tripleItems", INT32_MIN);
    if (const auto* v = present("BoostUseInfo")) ReadCounts(*v, data->BoostUseInfo, "BoostUseInfo", 0);
  } catch (const std::exception& e) {
    DebugUtil::LogError("TMatchLevelData: {0} in {1}; ignored", e.what(), where);
    return nullptr;
  }
  return data;
}
