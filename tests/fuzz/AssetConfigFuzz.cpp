// The asset configuration, its prototype and the room and Tarvel pack settings: the first byte picks the
// reader; each refuses malformed input with a line, and what reads gives its group queries without a fault.
#include "FuzzSupport.h"

#include <cstdlib>

#include "sdk/asset/AssetConfigController.h"
#include "sdk/asset/HomeRoomConfigController.h"
#include "sdk/asset/TarvelGameConfigController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  if (size == 0) return 0;
  std::string text(fuzzing::Text(data + 1, size - 1));
  using namespace QuenlowSDK::Asset;
  switch (data[0] % 4) {
    case 0:
      if (auto config = AssetConfigController::Parse(text, "fuzz")) {
        (void)config->IsPathsNoRepetition();
        for (const auto& g : config->Groups) {
          (void)g.GetInInitialPacketPaths(true);
          (void)g.GetInInitialPacketPaths(false);
          (void)g.IsInInitialPacket("x.ab");
          (void)g.IsInInitialPacket("");
          (void)g.GetBundleByPathOutside("x.ab");
        }
        if (!AssetConfigController::Parse(config->ToJson(), "fuzz")) std::abort();
      }
      break;
    case 1: (void)AssetConfigPrototype::Parse(text, "fuzz"); break;
    case 2:
      if (auto rooms = HomeRoomConfigController::Parse(text, "fuzz")) (void)rooms->GetRoomResInfoByABPath("a/b.ab");
      break;
    default: (void)TarvelGameConfigController::Parse(text, "fuzz"); break;
  }
  return 0;
}
