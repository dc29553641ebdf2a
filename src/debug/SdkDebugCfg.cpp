// The SDK's debug options.
#include "debug/SdkDebugCfg.h"

#include "debug/AssetCheck.h"

std::vector<DebugCfg> SdkDebugCfg::GetDebugCfg() {
  // The check empties the bundle folder and downloads every bundle again.
  return {{"Asset check", [](const std::string&, const std::string&) { QuenlowSDK::Asset::AssetCheck::CheckStart(); }}};
}
