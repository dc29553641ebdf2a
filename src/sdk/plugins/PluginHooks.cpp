// The plug-ins' hooks into the layers above, as the start-up wiring installed them.
#include "sdk/plugins/PluginHooks.h"

#include "engine/core/Installed.h"

namespace Pluvex {

PluginHooks& PluginHooks::Current() {
  static engine::Installed<PluginHooks> hooks;
  return hooks.Get();
}

}  // namespace Pluvex
