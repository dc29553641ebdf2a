// The haptics layer: the manager, the base handler and the Android handler over the native bridge.
#include "services/HapticsManager.h"

#include <stdexcept>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/media/Haptics.h"
#include "framework/utils/TextFormat.h"
#include "sdk/platform/QuenlowNativeBridge.h"
#include "services/HapticsAndroid.h"
#include "services/HapticsDemo.h"

namespace {
// Keeps one on/off switch and one lazily made handler behind static calls, and passes each
// vibration request through the switch to that handler, which drives the native bridge. Init turns
// the switch on and prepares the handler; a failure there is logged and recorded in the handler's
// flags instead of reaching the caller. Release clears the handler's device fields but leaves the
// switch and the handler object in place, so later requests are stopped by the handler's own
// checks. The demo component ties Init and Release to its own lifetime.
struct State {
  bool active = false;
  std::unique_ptr<HapticsBase> handler;
};
State& state() {
  static State s;
  // The comma expression yields true, so this static initialiser registers the hook once, however
  // often state() runs. The hook destroys the handler, so a pointer taken from Handler() must not
  // be kept across a reset.
  static bool hooked = (engine::Application::AddResetHook([] { s = State{}; }), true);
  (void)hooked;
  return s;
}

constexpr int64_t kDeviceDefaultMilliseconds = 500;

// The API level in the three characters after the first "-" ("... API-29 (...)" gives 29).
int32_t ApiLevelOf(const std::string& os) {
  size_t dash = os.find('-');
  if (dash == std::string::npos) throw std::invalid_argument("no API level in \"" + os + "\"");
  // Takes up to three characters so that a three-digit level fits; a two-digit one brings a blank
  // along, "29 ", which is trimmed below.
  std::string digits = os.substr(dash + 1, 3);
  while (!digits.empty() && digits.back() == ' ') digits.pop_back();
  size_t used = 0;
  int32_t level = std::stoi(digits, &used);
  // std::stoi stops quietly at the first non-digit: "29(" would read as 29 with two of three
  // characters used, and is refused here. With no digits at all std::stoi throws by itself.
  if (used != digits.size()) throw std::invalid_argument("no API level in \"" + os + "\"");
  return level;
}
}  // namespace

// ---- HapticsBase

bool HapticsBase::Init() {
  // The result tells a first call from a repeated one, which the derived handler uses to skip its
  // set-up.
  if (init) return false;
  init = true;
  return true;
}
bool HapticsBase::Release() {
  if (!init) return false;
  init = false;
  return true;
}
// The device's default length.
void HapticsBase::Vibrate(int64_t) { engine::Haptics::Vibrate(kDeviceDefaultMilliseconds); }

// ---- HapticsAndroid

HapticsAndroid::HapticsAndroid() {
  using T = HapticTypes;
  // Lengths for one effect. A leading 0 starts it at once, then buzz and pause alternate: Success
  // is a light buzz, a light pause and a heavy buzz.
  patterns = {{T::Selection, {DurationLight}},
              {T::Success, {0, DurationLight, DurationLight, DurationHeavy}},
              {T::Warning, {0, DurationHeavy, DurationLight, DurationMedium}},
              {T::Failure, {0, DurationMedium, DurationLight, DurationMedium, DurationLight, DurationHeavy, DurationLight, DurationLight}},
              {T::Light, {0, DurationLight}},
              {T::Medium, {0, DurationMedium}},
              {T::Heavy, {0, DurationHeavy}}};
  // Runs parallel to the pattern of the same type: entry i is the strength during length i, and 0
  // is a pause. Change both lists together so that their counts stay equal.
  amplitudes = {{T::Selection, {AmplitudeLight}},
                {T::Success, {0, AmplitudeLight, 0, AmplitudeHeavy}},
                {T::Warning, {0, AmplitudeHeavy, 0, AmplitudeMedium}},
                {T::Failure, {0, AmplitudeMedium, 0, AmplitudeMedium, 0, AmplitudeHeavy, 0, AmplitudeLight}},
                {T::Light, {0, AmplitudeLight}},
                {T::Medium, {0, AmplitudeMedium}},
                {T::Heavy, {0, AmplitudeHeavy}}};
}

bool HapticsAndroid::Init() {
  // A repeated call returns true even when the first set-up failed, so the result says nothing
  // about support; a Release is needed before another attempt.
  if (!HapticsBase::Init()) return true;
  try {
    auto& device = QuenlowSDK::QuenlowNativeBridge::Device();
    SdkVersion = ApiLevelOf(device.operatingSystem());
    CurrentActivity = true;
    device.openVibrator();
    AndroidVibrator = true;
    AndroidVibrateMethodRawClass = 1;
    AndroidVibrateMethodRawClassParameters.assign(1, 0);
    // Thrown after the vibrator is marked open, so plain vibrations still work on such a device
    // although haptics are reported as unsupported.
    if (!device.hasVibrationEffect()) throw std::runtime_error("class android.os.VibrationEffect not found");
    VibrationEffectClass = true;
    Avaiable = IsHapticsSupported = true;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(TextFormat::Format("cannot init haptics:{0}", e.what()));
    Avaiable = IsHapticsSupported = false;
  }
  return true;
}

bool HapticsAndroid::Release() {
  if (!HapticsBase::Release()) return true;
  SdkVersion = -1;
  CurrentActivity = AndroidVibrator = VibrationEffectClass = false;
  AndroidVibrateMethodRawClass = 0;
  AndroidVibrateMethodRawClassParameters.clear();
  Avaiable = false;
  return true;
}

void HapticsAndroid::Vibrate(int64_t milliseconds) {
  // Also guards the index below: the parameter list has its one slot only after Init has filled
  // it, and Release empties it.
  if (!AndroidVibrator || AndroidVibrateMethodRawClass == 0) return;
  AndroidVibrateMethodRawClassParameters[0] = milliseconds;
  QuenlowSDK::QuenlowNativeBridge::Device().vibrate(AndroidVibrateMethodRawClassParameters[0]);
}

void HapticsAndroid::Haptics(HapticTypes type) {
  if (type == HapticTypes::None) return;
  auto it = patterns.find(type);
  // A type without a pattern still gives a plain buzz.
  if (it == patterns.end()) {
    Vibrate(200);
    return;
  }
  // The -1 plays the pattern once, without repeating.
  AndroidVibrate(it->second, amplitudes[type], -1);
}

void HapticsAndroid::AndroidVibrate(const std::vector<int64_t>& pattern, const std::vector<int32_t>& amplitude,
                                    int32_t repeat) {
  if (!AndroidVibrator) return;
  auto& device = QuenlowSDK::QuenlowNativeBridge::Device();
  // VibrationEffect came with API level 26. Level 29 takes the waveform with strengths; level 25
  // takes the older call, where the amplitudes are dropped.
  if (SdkVersion >= 26 && VibrationEffectClass)
    device.vibrateWaveform(pattern, amplitude, repeat);
  else
    device.vibratePattern(pattern, repeat);
}

// ---- HapticsManager

HapticsBase* HapticsManager::Handler() {
  State& s = state();
  // The state keeps ownership; callers get a plain pointer.
  if (!s.handler) s.handler = std::make_unique<HapticsAndroid>();
  return s.handler.get();
}
void HapticsManager::Init() {
  state().active = true;
  Handler()->Init();
}
void HapticsManager::Release() { Handler()->Release(); }
void HapticsManager::Vibrate(int64_t milliseconds) {
  if (state().active) Handler()->Vibrate(milliseconds);
}
void HapticsManager::Haptics(HapticTypes type) {
  if (state().active) Handler()->Haptics(type);
}
// Reads false while there is no handler, instead of making one just to ask.
bool HapticsManager::IsHapticsSupported() { return state().handler && state().handler->IsHapticsSupported; }
bool HapticsManager::Avaiable() { return state().handler && state().handler->Avaiable; }
bool HapticsManager::Active() { return state().active; }
void HapticsManager::SetActive(bool value) { state().active = value; }

// ---- HapticsDemo

void HapticsDemo::Awake() { HapticsManager::Init(); }
void HapticsDemo::OnDestroy() { HapticsManager::Release(); }
void HapticsDemo::OnClickVibrate() { HapticsManager::Vibrate(500); }
// The button's number is cast unchecked; one that is neither None nor a known pattern ends in the
// 200 ms buzz.
void HapticsDemo::OnClickHaptics(int32_t type) { HapticsManager::Haptics(static_cast<HapticTypes>(type)); }
ENGINE_REGISTER_COMPONENT(HapticsDemo, engine::Behaviour);
