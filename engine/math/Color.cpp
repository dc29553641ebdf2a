// Conversions between float and byte colours.
#include "engine/math/Color.h"

namespace engine {

namespace {
uint8_t ToByte(float channel) { return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f)); }
// Byte lerp truncates towards zero, as the engine's byte casts do.
uint8_t LerpByte(uint8_t x, uint8_t y, float t) {
  float v = static_cast<float>(x) + static_cast<float>(y - x) * t;
  return static_cast<uint8_t>(static_cast<int>(Mathf::Clamp(v, 0.0f, 255.0f)));
}
}  // namespace

Color::Color(Color32 c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

Color32::Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32 Color32::Lerp(Color32 x, Color32 y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }

Color32 Color32::LerpUnclamped(Color32 x, Color32 y, float t) {
  return {LerpByte(x.r, y.r, t), LerpByte(x.g, y.g, t), LerpByte(x.b, y.b, t), LerpByte(x.a, y.a, t)};
}

}  // namespace engine
