// The plug-in configuration reader: any text, plain or as enciphered Base64, is read or refused without a fault.
#include "FuzzSupport.h"

#include "sdk/plugins/PluginsInfoManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  const std::string text(fuzzing::Text(data, size));
  Pluvex::PluginsInfoManager::ReadPluginConfig(text, false, "fuzz");
  Pluvex::PluginsInfoManager::ReadPluginConfig(text, true, "fuzz");
  return 0;
}
