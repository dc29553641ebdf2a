// Loading the public resource library's settings asset.
#include "sdk/asset/ResPublicLibraryController.h"

#include "engine/core/Application.h"
#include "sdk/asset/AssetJson.h"

namespace QuenlowSDK::Asset {

namespace {
// Keeps one settings object in a function-local static, filled on the first Instance call and
// dropped by a reset hook registered once; callers must fetch the raw pointer again after a reset.
std::shared_ptr<ResPublicLibraryController>& Held() {
  static std::shared_ptr<ResPublicLibraryController> held = [] {
    engine::Application::AddResetHook([] { Held().reset(); });
    return std::shared_ptr<ResPublicLibraryController>();
  }();
  return held;
}
}  // namespace

ResPublicLibraryController* ResPublicLibraryController::Instance() {
  if (!Held()) Held() = AssetJson::LoadSettings<ResPublicLibraryController>(AssetConfigPath);
  return Held().get();
}

}  // namespace QuenlowSDK::Asset
