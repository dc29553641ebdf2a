// Noise shakes that end exactly at the resting place.
#include "match3/effects/CameraShake1.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

ENGINE_REGISTER_COMPONENT(CameraShake1);

namespace {
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// One of the four diagonal gradients per lattice point, from a fixed hash: the same everywhere, every run.
float Grad(int32_t ix, int32_t iy, float dx, float dy) {
  uint32_t h = static_cast<uint32_t>(ix) * 374761393u + static_cast<uint32_t>(iy) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  switch (h & 3u) {
    case 0: return dx + dy;
    case 1: return -dx + dy;
    case 2: return dx - dy;
    default: return -dx - dy;
  }
}
}  // namespace

float CameraShake1::PerlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  const float fx = std::floor(x), fy = std::floor(y);
  const int32_t x0 = static_cast<int32_t>(fx), y0 = static_cast<int32_t>(fy);
  const float dx = x - fx, dy = y - fy, u = Fade(dx), v = Fade(dy);
  const float a = Grad(x0, y0, dx, dy) + (Grad(x0 + 1, y0, dx - 1, dy) - Grad(x0, y0, dx, dy)) * u;
  const float b = Grad(x0, y0 + 1, dx, dy - 1) + (Grad(x0 + 1, y0 + 1, dx - 1, dy - 1) - Grad(x0, y0 + 1, dx, dy - 1)) * u;
  return std::clamp((a + (b - a) * v + 1.0f) * 0.5f, 0.0f, 1.0f);
}

void CameraShake1::DoShake(engine::Transform* node, float time, float mag, float freq) {
  if (!node) {
    engine::Debug::LogWarning("Shake1 null obj");
    return;
  }
  engine::Ref<CameraShake1> shake = node->gameObject()->GetComponent<CameraShake1>();
  if (!shake) shake = node->gameObject()->AddComponent<CameraShake1>();
  if (!shake->shaking_) shake->originalPos = node->localPosition();
  shake->shaking_ = true;
  shake->shakeDuration = time;
  shake->magnitude = mag;
  shake->frequency = freq;
}

void CameraShake1::Update() {
  if (!shaking_) return;
  if (shakeDuration > 0) {
    const float t = engine::Time::time() * frequency;
    const float nx = PerlinNoise(t, 0), ny = PerlinNoise(0, t);
    transform()->SetLocalPosition(engine::Vector3(originalPos.x + (nx - 0.5f) * magnitude,
                                                  originalPos.y + (ny - 0.5f) * magnitude, originalPos.z));
    shakeDuration -= engine::Time::deltaTime();
    return;
  }
  // The frame after the shake: back at rest, and the node is left to others until the next shake.
  transform()->SetLocalPosition(originalPos);
  shaking_ = false;
}
