// Funnel events, game events and item changes: logged and kept for the run.
#include "services/QLBI.h"

#include "engine/core/Application.h"
#include "sdk/util/DebugUtil.h"

namespace {
// The events of one kind sent this run; a test reset forgets them.
template <typename T>
std::vector<T>& Sent() {
  // A separate list exists for each T, built on first use. Its initialiser registers the reset
  // hook once, however often events are sent. The hook calls Sent<T>() again later, when the list
  // already exists, so it needs no captured reference.
  static std::vector<T> sent = [] {
    engine::Application::AddResetHook([] { Sent<T>().clear(); });
    return std::vector<T>{};
  }();
  return sent;
}
}  // namespace

const char* GameEventFunnelName(GameEventFunnel type) {
  switch (type) {
    case GameEventFunnel::GameEventFunnelLaunchApp: return "GameEventFunnelLaunchApp";
    case GameEventFunnel::GameEventFunnelLoading: return "GameEventFunnelLoading";
    case GameEventFunnel::GameEventFunnelLogin: return "GameEventFunnelLogin";
    case GameEventFunnel::GameEventFunnelLoginSuccess: return "GameEventFunnelLoginSuccess";
  }
  // Reached only by a number outside the enumerators, such as a cast of 9. With no default in the
  // switch, a compiler can warn about a new enumerator that has no case.
  return "GameEventFunnelUnknown";
}

void QLBI::SendFunnelGameEvent(GameEventFunnel type) {
  Sent<GameEventFunnel>().push_back(type);
  QuenlowSDK::DebugUtil::Log("QLBI funnel event {0}", GameEventFunnelName(type));
}

// The reference is to the live list: later sends grow it and a reset empties it, so a caller that
// needs a snapshot must copy it.
const std::vector<GameEventFunnel>& QLBI::SentFunnelEvents() { return Sent<GameEventFunnel>(); }

void QLBI::SendGameEvent(GameEventType gt, const std::string& data1, const std::string& data2, const std::string& data3,
                         const std::string& data4) {
  // All four texts are stored even when empty, so data[0] to data[3] keep their positions. The
  // extras are not listed and start as an empty map.
  Sent<SentGameEvent>().push_back({gt, {data1, data2, data3, data4}});
  QuenlowSDK::DebugUtil::Log("QLBI game event {0}", static_cast<int32_t>(gt));
}

const std::vector<SentGameEvent>& QLBI::SentGameEvents() { return Sent<SentGameEvent>(); }

void QLBI::ItemChangeBI(int32_t id, int64_t cur_num, int64_t change_num, int32_t r, const std::string& data1,
                        const std::string& data2, const std::string& data3, const std::string& data4) {
  // The record holds the balance before the change, while the log prints the change first: a gain
  // of 5 that ends at 20 is stored as 20, 5 and logged as "by 5 to 20".
  Sent<SentItemChange>().push_back({id, cur_num, change_num, r, {data1, data2, data3, data4}});
  QuenlowSDK::DebugUtil::Log("QLBI item change {0} by {1} to {2}, reason {3}", id, change_num, cur_num, r);
}

const std::vector<SentItemChange>& QLBI::SentItemChanges() { return Sent<SentItemChange>(); }
