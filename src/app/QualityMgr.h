// Weak devices: low-resolution atlases and a render resolution fitted from a small design size.
#pragma once
#include <cstdint>

#include "app/QualitySubSystem.h"
#include "engine/core/Behaviour.h"

class QualityMgr : public engine::Behaviour {
 public:
  static inline bool IsSDTexture = false;
  static constexpr int32_t kDesignWidth = 956;
  static constexpr int32_t kDesignHeight = 538;

  void Start() override;
  void MatchQuality(const QualitySubSystem::DeviceFacts& device);
  void SetDesignContentScale(int32_t designWidth, int32_t designHeight);

  int32_t originalWidth = 0;
  int32_t originalHeight = 0;
  int32_t scaleWidth = 0;
  int32_t scaleHeight = 0;
};
