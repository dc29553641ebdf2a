// The home-room configuration asset and its look-ups.
#include "sdk/asset/HomeRoomConfigController.h"

#include "engine/core/Application.h"
#include "sdk/asset/AssetJson.h"
#include "sdk/asset/FilePathTools.h"

namespace QuenlowSDK::Asset {

namespace {
std::shared_ptr<HomeRoomConfigController>& Held() {
  static std::shared_ptr<HomeRoomConfigController> held = [] {
    engine::Application::AddResetHook([] { Held().reset(); });
    return std::shared_ptr<HomeRoomConfigController>();
  }();
  return held;
}
}  // namespace

HomeRoomConfigController* HomeRoomConfigController::Instance() {
  if (!Held()) Held() = AssetJson::LoadSettings<HomeRoomConfigController>(AssetConfigPath);
  return Held().get();
}

void HomeRoomConfigController::SetInstance(std::shared_ptr<HomeRoomConfigController> controller) {
  Held() = std::move(controller);
}

std::optional<HomeRoomConfigController> HomeRoomConfigController::Parse(std::string_view text, const std::string& where) {
  return AssetJson::ParseLogged<HomeRoomConfigController>(text, where);
}

std::string HomeRoomConfigController::ResServerURL() const {
  return FilePathTools::ReleaseBuild ? Res_Server_URL_Release : Res_Server_URL_Beta;
}

std::string HomeRoomConfigController::AssetBundleDownloadPath() { return Instance()->ResServerURL() + "android"; }

const RoomResFakeInfo* HomeRoomConfigController::GetRoomResInfoByABPath(const std::string& abPath) const {
  const std::string want = LowerText(abPath);
  for (const auto& record : FakeVersionInfos)
    if (LowerText(record.LocalABPath) == want) return &record;
  return nullptr;
}

}  // namespace QuenlowSDK::Asset
