// The advertising identifier from the native side.
#include "sdk/platform/SystemInfomation.h"

#include "engine/core/Application.h"
#include "sdk/platform/QuenlowNativeBridge.h"
#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK {

namespace {
const bool adidReset = [] {
  engine::Application::AddResetHook([] { SystemInfomation::ADID.reset(); });
  return true;
}();
}  // namespace

void SystemInfomation::OnRuntimeLoad() {
  DebugUtil::Log("SystemInfomation: requesting the advertising identifier");
  QuenlowNativeBridge::RequestAdvertisingIdentifier(&SystemInfomation::RequestADIDCallback);
}

void SystemInfomation::RequestADIDCallback(const std::string& adid, bool success, const std::string& error) {
  if (!success) {
    DebugUtil::Log("SystemInfomation: no advertising identifier ({0})", error);
    return;
  }
  // The identifier is personal: the line tells that it came, not what it is.
  DebugUtil::Log("SystemInfomation: advertising identifier received");
  ADID = adid;
}

}  // namespace QuenlowSDK
