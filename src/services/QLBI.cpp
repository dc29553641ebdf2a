// Funnel events: logged and kept for the run.
#include "services/QLBI.h"

#include "engine/core/Application.h"
#include "sdk/util/DebugUtil.h"

namespace {
std::vector<GameEventFunnel>& Sent() {
  static std::vector<GameEventFunnel> sent = [] {
    engine::Application::AddResetHook([] { Sent().clear(); });
    return std::vector<GameEventFunnel>{};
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
  return "GameEventFunnelUnknown";
}

void QLBI::SendFunnelGameEvent(GameEventFunnel type) {
  Sent().push_back(type);
  QuenlowSDK::DebugUtil::Log("QLBI funnel event {0}", GameEventFunnelName(type));
}

const std::vector<GameEventFunnel>& QLBI::SentFunnelEvents() { return Sent(); }
