// The frame-rate overlay.
#include "debug/ShowFPS.h"

#include <fmt/format.h>

#include "config/hub/ConfigHubUtil.h"
#include "debug/DebugCmdExecute.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/core/DebugSettings.h"
#include "sdk/platform/QuenlowNativeBridge.h"

// Averages the frame rate over a window of summed frame times, while the device ids are written
// just once, in Awake. Update measures whether or not the debug-information flag is set, so fps()
// does not depend on the texts being shown. Under the release configuration both methods end early
// and nothing is measured.
ENGINE_REGISTER_COMPONENT(ShowFPS);

namespace {
bool Release() { return DebugSettings::Instance()->ReleaseConfiguration; }

void SetActive(engine::Ref<engine::Text>& text, bool active) {
  if (text) text->gameObject()->SetActive(active);
}
}  // namespace

void ShowFPS::Awake() {
  if (Release()) {
    SetActive(mFpsText, false);
    SetActive(mAndroidIDText, false);
    SetActive(mDeviceIDText, false);
    return;
  }
  // The device's ids only in a debug build.
  if (!ClientBuild::isDebug) return;
  if (mAndroidIDText) mAndroidIDText->SetText("ANDROID_ID:" + QuenlowSDK::QuenlowNativeBridge::getAndroidID());
  if (mDeviceIDText) mDeviceIDText->SetText("DEVICEID:" + QuenlowSDK::QuenlowNativeBridge::getDeivceId());
}

void ShowFPS::Update() {
  if (Release()) return;
  mTime += engine::Time::deltaTime();
  ++mFrameCount;
  if (mTime > fpsMeasuringDelta) {
    // Divided by the time that really passed, not by the window's length: 31 frames in 1.02 s give
    // 30.4. The starting values, 30 frames and 1 s, let the first frame close a window at the
    // default length.
    mFps = static_cast<float>(mFrameCount) / mTime;
    if (mFpsText && mFpsText->gameObject()->activeSelf()) mFpsText->SetText(fmt::format("FPS:{:.1f}", mFps));
    mTime = 0.0f;
    mFrameCount = 0;
  }
  if (ClientBuild::isDebug && DebugCmdExecute::ShowDebugInfo) {
    SetActive(mFpsText, true);
    SetActive(mAndroidIDText, true);
    SetActive(mDeviceIDText, true);
  }
}
