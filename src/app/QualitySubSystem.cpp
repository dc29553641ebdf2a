// Tier choice and its settings.
#include "app/QualitySubSystem.h"

#include <exception>

#include "engine/platform/SystemInfo.h"
#include "framework/scene/RenderTextureFactory.h"
#include "sdk/util/DebugUtil.h"

using QuenlowSDK::DebugUtil;

const char* QualitySubSystem::QualityLevelName(QualityLevel level) {
  static const char* names[] = {"VeryLow", "Low", "Medium", "High", "MobileHigh", "Ultra"};
  int32_t i = static_cast<int32_t>(level);
  return i >= 0 && i < 6 ? names[i] : "Unknown";
}

QualitySubSystem::QualityLevel QualitySubSystem::_CalculateQualityLevel(const DeviceFacts& device) {
  switch (device.platform) {
    case engine::RuntimePlatform::Android:
      if (device.processorFrequencyMHz != 0 && device.processorFrequencyMHz < 1250) return QualityLevel::Medium;
      [[fallthrough]];
    case engine::RuntimePlatform::IPhonePlayer:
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
  QualityLevel level = QualityLevel::MobileHigh;
  try {
    level = _CalculateQualityLevel(CurrentDevice());
  } catch (const std::exception& e) {
    DebugUtil::LogError("QualitySubSystem: {0}", e.what());
  }
  ApplyLevel(level);
  engine::QualitySettings::SetVSyncCount(1);
}

void QualitySubSystem::ApplyLevel(QualityLevel level) {
  try {
    DebugUtil::Log("{0}.Init, set quality level [{1}]", "QualitySubSystem", QualityLevelName(level));
    applied_ = level;
    engine::QualitySettings::SetQualityLevel(static_cast<int32_t>(level));
    engine::Application::SetTargetFrameRate(TargetFrameRateOf(level));
    if (Framework::RenderTextureFactory::HasInstance())
      Framework::RenderTextureFactory::Instance()->SetAntiAliasing(AntiAliasingOf(level));
  } catch (const std::exception& e) {
    DebugUtil::LogError("QualitySubSystem.ApplyLevel: {0}", e.what());
  }
}

void QualitySubSystem::AdjustForHome(int32_t fps) {
  engine::Application::SetTargetFrameRate(fps);
  engine::QualitySettings::SetVSyncCount(0);
}
