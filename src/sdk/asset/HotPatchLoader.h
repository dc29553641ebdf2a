// The hot-patch loader. The native build runs no patched code, so there is nothing to hand over yet;
// the patch list and its checks come with the loader.
#pragma once
#include "framework/core/StandInCalls.h"

namespace QuenlowSDK::Asset {
class HotPatchLoader {
 public:
  static void Init() { Framework::StandInCalls::Note("HotPatchLoader.Init"); }
};
}  // namespace QuenlowSDK::Asset
