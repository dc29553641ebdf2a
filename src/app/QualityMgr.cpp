// Atlas set and render resolution by device.
#include "app/QualityMgr.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Screen.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/platform/QualityManager.h"
#include "sdk/util/DebugUtil.h"

// Decides once at start whether the device is weak, and what follows from that. Start records the
// screen size before MatchQuality can change the resolution. MatchQuality then sets the shared
// IsSDTexture flag, has SetDesignContentScale fit a smaller render size, and hands the flag to the
// resource manager.
ENGINE_REGISTER_COMPONENT(QualityMgr);

namespace {
// MatchQuality only ever raises the static flag, so without this hook a weak result would outlive
// an engine reset.
const bool sdReset = [] {
  engine::Application::AddResetHook([] { QualityMgr::IsSDTexture = false; });
  return true;
}();
}  // namespace

void QualityMgr::Start() {
  originalWidth = engine::Screen::width();
  originalHeight = engine::Screen::height();
  MatchQuality(QualitySubSystem::CurrentDevice());
}

// On iPhone, 1199 MB is weak and 1200 MB is not; 0 means unknown and does not count as weak.
void QualityMgr::MatchQuality(const QualitySubSystem::DeviceFacts& device) {
  bool weak = false;
  if (device.platform == engine::RuntimePlatform::Android) {
    weak = QuenlowSDK::Quality::QualityManager::IsLowPower(device);
  } else if (device.platform == engine::RuntimePlatform::IPhonePlayer && device.memoryMB != 0 &&
             device.memoryMB <= 1199) {
    QuenlowSDK::DebugUtil::Log("IOS using SDTexture for mem is {0}", device.memoryMB);
    weak = true;
  }
  if (weak) {
    IsSDTexture = true;
    SetDesignContentScale(kDesignWidth, kDesignHeight);
  }
  QuenlowSDK::Asset::ResourcesManager::Instance()->useSdAtlas = IsSDTexture;
}

void QualityMgr::SetDesignContentScale(int32_t designWidth, int32_t designHeight) {
  // Once a fit is stored, later calls skip the calculation and their arguments have no effect.
  if (scaleWidth == 0 && scaleHeight == 0) {
    int32_t w = engine::Screen::width();
    int32_t h = engine::Screen::height();
    if (w <= 0 || h <= 0) return;
    float aspect = static_cast<float>(w) / static_cast<float>(h);
    float design = static_cast<float>(designWidth) / static_cast<float>(designHeight);
    // The design size grows along one side to take the screen's aspect. At 2400 x 1080 the aspect
    // is 2.22 against 1.78, so the width becomes floor(2.222 * 538) = 1195 and the height stays
    // 538.
    if (design < aspect)
      designWidth = static_cast<int32_t>(std::floor(aspect * static_cast<float>(designHeight)));
    else if (design > aspect)
      designHeight = static_cast<int32_t>(std::floor(static_cast<float>(designWidth) / aspect));
    // The fit is kept only if it is narrower than the screen; otherwise both scales stay 0 and the
    // resolution is left alone.
    if (static_cast<float>(designWidth) / static_cast<float>(w) < 1) {
      scaleWidth = designWidth;
      scaleHeight = designHeight;
    }
  }
  if (scaleWidth == 0 && scaleHeight != 0) return;
  if (scaleWidth >= 1 && scaleHeight >= 1) {
    scaleWidth += (scaleWidth % 2 == 1) ? -1 : 1;
    engine::Screen::SetResolution(scaleWidth, scaleHeight);
  }
}
