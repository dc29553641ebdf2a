// Stand-in for the hot-patch loader: the native build runs no patched code, so nothing is loaded.
#pragma once
#include "framework/core/StandInCalls.h"

namespace QuenlowSDK::Asset {
class HotPatchLoader {
 public:
  static void Init() { Framework::StandInCalls::Note("HotPatchLoader.Init"); }
};
}  // namespace QuenlowSDK::Asset
