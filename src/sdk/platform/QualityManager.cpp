// The low-power decision.
#include "sdk/platform/QualityManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/platform/SystemInfo.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK::Quality {

// Turns the device's platform, processor speed and memory into one shared flag, then sets the
// frame rate and atlas quality from it. Awake runs the decision; Decide only ever raises the flag,
// and the engine's reset hook lowers it.
ENGINE_REGISTER_COMPONENT(QualityManager);

namespace {
const bool sdReset = [] {
  engine::Application::AddResetHook([] { QualityManager::IsSDTexture = false; });
  return true;
}();
}  // namespace

QualityManager::DeviceFacts QualityManager::CurrentDevice() {
  DeviceFacts device;
  device.platform = engine::Application::platform();
  device.processorFrequencyMHz = engine::SystemInfo::processorFrequency();
  device.memoryMB = engine::SystemInfo::systemMemorySize();
  return device;
}

bool QualityManager::IsLowPower(const DeviceFacts& device) {
  // Either limit is enough, and an unknown 0 never counts as low: 1200 MHz with 0 MB is low-power,
  // 0 MHz with 1200 MB is not.
  return device.platform == engine::RuntimePlatform::Android &&
         ((device.processorFrequencyMHz != 0 && device.processorFrequencyMHz < 1250) ||
          (device.memoryMB != 0 && device.memoryMB <= 1199));
}

void QualityManager::Awake() { Decide(CurrentDevice()); }

void QualityManager::Decide(const DeviceFacts& device) {
  if (IsLowPower(device)) {
    IsSDTexture = true;
    DebugUtil::LogWarning("low-power device ({0} MHz, {1} MB): standard-definition atlases at 30 fps",
                          device.processorFrequencyMHz, device.memoryMB);
  }
  engine::Application::SetTargetFrameRate(IsSDTexture ? 30 : 60);
  Asset::ResourcesManager::Instance()->useSdAtlas = IsSDTexture;
}

}  // namespace QuenlowSDK::Quality
