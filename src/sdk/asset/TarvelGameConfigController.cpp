// The Tarvel game configuration asset and its look-ups.
#include "sdk/asset/TarvelGameConfigController.h"

#include "engine/core/Application.h"
#include "sdk/asset/AssetJson.h"
#include "sdk/asset/FilePathTools.h"

namespace QuenlowSDK::Asset {

namespace {
// Keeps one process-wide configuration object and answers address and record look-ups from it. The
// first Instance call loads it through AssetJson, unless SetInstance has stored one before. A
// reset hook, registered when the holder is first touched, empties it, and the next Instance call
// then loads again.
std::shared_ptr<TarvelGameConfigController>& Held() {
  static std::shared_ptr<TarvelGameConfigController> held = [] {
    engine::Application::AddResetHook([] { Held().reset(); });
    return std::shared_ptr<TarvelGameConfigController>();
  }();
  return held;
}
}  // namespace

TarvelGameConfigController* TarvelGameConfigController::Instance() {
  if (!Held()) Held() = AssetJson::LoadSettings<TarvelGameConfigController>(AssetConfigPath);
  return Held().get();
}

void TarvelGameConfigController::SetInstance(std::shared_ptr<TarvelGameConfigController> controller) {
  // Storing null makes the next Instance call load afresh.
  Held() = std::move(controller);
}

std::optional<TarvelGameConfigController> TarvelGameConfigController::Parse(std::string_view text, const std::string& where) {
  return AssetJson::ParseLogged<TarvelGameConfigController>(text, where);
}

std::string TarvelGameConfigController::ResServerURL() const {
  return FilePathTools::ReleaseBuild ? Res_Server_URL_Release : Res_Server_URL_Beta;
}

// No separator is added, so the base address has to end in "/": "host/res/" gives
// "host/res/android".
std::string TarvelGameConfigController::AssetBundleDownloadPath() { return Instance()->ResServerURL() + "android"; }

const TarvelGameFakeInfo* TarvelGameConfigController::GetRoomResInfoByABPath(const std::string& abPath) const {
  const std::string want = LowerText(abPath);
  // The first match wins. The returned pointer refers into FakeVersionInfos and holds until that
  // vector changes.
  for (const auto& record : FakeVersionInfos)
    if (LowerText(record.LocalABPath) == want) return &record;
  return nullptr;
}

}  // namespace QuenlowSDK::Asset
