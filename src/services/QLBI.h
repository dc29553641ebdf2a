// The game's analytics sender as the start-up uses it: funnel events. The batches go out through the
// analytics queue once the event messages are wired to it; until then each event is logged and kept.
#pragma once
#include <cstdint>
#include <vector>

enum class GameEventFunnel : int32_t {
  GameEventFunnelLaunchApp = 1,
  GameEventFunnelLoading = 2,
  GameEventFunnelLogin = 3,
  GameEventFunnelLoginSuccess = 4,
};

const char* GameEventFunnelName(GameEventFunnel type);

class QLBI {
 public:
  static void SendFunnelGameEvent(GameEventFunnel type);
  // The funnel events of this run, in the order sent.
  static const std::vector<GameEventFunnel>& SentFunnelEvents();
};
