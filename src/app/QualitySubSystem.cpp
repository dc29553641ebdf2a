// Tier choice and its settings.
#include "app/QualitySubSystem.h"

#include <exception>

#include "engine/assets/RenderTexture.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Camera.h"
#include "engine/platform/SystemInfo.h"
#include "framework/scene/RenderTextureFactory.h"
#include "sdk/util/DebugUtil.h"
#include "ui/CameraManager.h"

using QuenlowSDK::DebugUtil;

// Chooses a quality tier from the device facts and applies it to the engine. Start calls
// AutoApply, which passes CurrentDevice through _CalculateQualityLevel to ApplyLevel and then sets
// the sync count. Standard exceptions are logged instead of leaving Start, so a failed setting
// does not stop the boot. AdjustForHome later overrides the frame rate and sync count, while Check
// is a separate test of what the camera draws.
const char* QualitySubSystem::QualityLevelName(QualityLevel level) {
  static const char* names[] = {"VeryLow", "Low", "Medium", "High", "MobileHigh", "Ultra"};
  int32_t i = static_cast<int32_t>(level);
  return i >= 0 && i < 6 ? names[i] : "Unknown";
}

// The processor speed keeps its 0, so the 1250 MHz test does not apply to facts gathered here.
QualitySubSystem::DeviceFacts QualitySubSystem::CurrentDevice() {
  DeviceFacts device;
  device.platform = engine::Application::platform();
  device.memoryMB = engine::SystemInfo::systemMemorySize();
  return device;
}

QualitySubSystem::QualityLevel QualitySubSystem::_CalculateQualityLevel(const DeviceFacts& device) {
  switch (device.platform) {
    case engine::RuntimePlatform::Android:
      // A known slow processor settles the tier before memory is looked at: 1200 MHz with 4000 MB
      // gives Medium, while 1250 MHz goes on to the memory test.
      if (device.processorFrequencyMHz != 0 && device.processorFrequencyMHz < 1250) return QualityLevel::Medium;
      [[fallthrough]];
    case engine::RuntimePlatform::IPhonePlayer:
      // Unknown memory must be caught first, or 0 would fall into the Medium branch below.
      if (device.memoryMB == 0) return QualityLevel::MobileHigh;
      return device.memoryMB > 1199 ? QualityLevel::MobileHigh : QualityLevel::Medium;
    default:
      return QualityLevel::MobileHigh;
  }
}

int32_t QualitySubSystem::TargetFrameRateOf(QualityLevel level) {
  switch (level) {
    case QualityLevel::High: return 40;
    case QualityLevel::MobileHigh: return 60;
    case QualityLevel::Ultra: return 100;
    default: return 30;
  }
}

int32_t QualitySubSystem::AntiAliasingOf(QualityLevel level) {
  switch (level) {
    case QualityLevel::High: return 1;
    case QualityLevel::MobileHigh:
    case QualityLevel::Ultra: return 2;
    default: return 0;
  }
}

void QualitySubSystem::Start() {
  try {
    AutoApply();
  } catch (const std::exception& e) {
    DebugUtil::LogError("QualitySubSystem.Start: {0}", e.what());
  }
}

void QualitySubSystem::AutoApply() {
  // The starting value is the fallback: if the calculation throws, this tier is still applied.
  QualityLevel level = QualityLevel::MobileHigh;
  try {
    level = _CalculateQualityLevel(CurrentDevice());
  } catch (const std::exception& e) {
    DebugUtil::LogError("QualitySubSystem: {0}", e.what());
  }
  ApplyLevel(level);
  // ApplyLevel catches standard exceptions itself, so this line is reached even when one of its
  // steps fails.
  engine::QualitySettings::SetVSyncCount(1);
}

bool QualitySubSystem::Check() {
  constexpr int32_t kSize = 20;
  engine::Camera* camera = Framework::CameraManager::MainCamera();
  if (!camera) return true;  // nothing draws: a black frame
  auto rt = engine::RenderTexture::GetTemporary(kSize, kSize, 16, engine::RenderTextureFormat::Default);
  auto previous = engine::RenderTexture::active();
  engine::Texture2D picture(kSize, kSize, engine::TextureFormat::RGBA32, false);
  // The camera's own target and the active texture are put back before the temporary one is
  // released, so neither is left pointing at it.
  auto target = camera->targetTexture;
  camera->targetTexture = rt;
  camera->Render();
  engine::RenderTexture::SetActive(rt);
  picture.ReadPixels(engine::Rect(0.0f, 0.0f, static_cast<float>(kSize), static_cast<float>(kSize)), 0, 0);
  picture.Apply();
  camera->targetTexture = target;
  engine::RenderTexture::SetActive(previous);
  engine::RenderTexture::ReleaseTemporary(rt);
  for (int32_t y = 0; y < kSize; ++y)
    for (int32_t x = 0; x < kSize; ++x) {
      const engine::Color c = picture.GetPixel(x, y);
      // One pixel above 0.1 in one colour channel is enough to end the search; exactly 0.1 still
      // counts as black, and alpha is ignored.
      if (c.r > 0.1f || c.g > 0.1f || c.b > 0.1f) return false;
    }
  return true;
}

void QualitySubSystem::ApplyLevel(QualityLevel level) {
  try {
    DebugUtil::Log("{0}.Init, set quality level [{1}]", "QualitySubSystem", QualityLevelName(level));
    // Recorded before the engine calls, so AppliedLevel names the requested tier even if one of
    // them throws.
    applied_ = level;
    engine::QualitySettings::SetQualityLevel(static_cast<int32_t>(level));
    engine::Application::SetTargetFrameRate(TargetFrameRateOf(level));
    if (Framework::RenderTextureFactory::HasInstance())
      Framework::RenderTextureFactory::Instance()->SetAntiAliasing(AntiAliasingOf(level));
  } catch (const std::exception& e) {
    DebugUtil::LogError("QualitySubSystem.ApplyLevel: {0}", e.what());
  }
}

// applied_ stays as it was, so AppliedLevel still names the tier while the frame rate no longer
// follows it.
void QualitySubSystem::AdjustForHome(int32_t fps) {
  engine::Application::SetTargetFrameRate(fps);
  engine::QualitySettings::SetVSyncCount(0);
}
