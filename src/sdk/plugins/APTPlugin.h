// The performance tuner's plug-in: starts the tuner once and logs its telemetry uploads.
#pragma once
#include <string>

#include "sdk/plugins/ServiceProviders.h"

namespace Pluvex {

class APTPlugin : public IServiceProvider {
 public:
  void Initialize();
  // Not supported: throws std::logic_error.
  void DisposePlugin(const std::string& pluginName) override;
  bool init = false;
};

}  // namespace Pluvex
