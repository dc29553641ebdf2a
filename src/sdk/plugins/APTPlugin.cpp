// The performance tuner's start.
#include "sdk/plugins/APTPlugin.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "sdk/plugins/OutsideServices.h"

namespace Pluvex {

// Starts the tuner once per instance: the flag is set before the start, so a repeated call returns
// early and the listener that logs each uploaded request name is not subscribed a second time.
void APTPlugin::Initialize() {
  if (init) return;
  init = true;
  auto& tuner = OutsideServices::Tuner();
  engine::Debug::Log("[APTPlugin] Android Performance Tuner started with code: " + tuner.Start());
  tuner.SubscribeTelemetryUploaded([](const std::string& requestName) {
    engine::Debug::Log("[APTPlugin] Telemetry uploaded with request name: " + requestName);
  });
}

void APTPlugin::DisposePlugin(const std::string&) { throw std::logic_error("APTPlugin.DisposePlugin is not implemented"); }

}  // namespace Pluvex
