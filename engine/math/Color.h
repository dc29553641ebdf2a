// RGBA colours: Color (floats, 0..1) and Color32 (bytes), with the engine's usual constants.
#pragma once
#include <cstdint>

#include "engine/math/Mathf.h"

namespace engine {

// Holds a colour as four floats or as four bytes and converts implicitly in both directions,
// through constructors defined out of line. Float arithmetic works channel by channel, alpha
// included, and does not clamp, so a result can leave 0..1 until a conversion to bytes clamps it.
// The compound operators build on the plain ones, and each Lerp clamps t and hands over to its
// unclamped form. The forward declaration lets the float type name the byte type in a constructor
// before it is defined.
struct Color32;

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  // A default Color is opaque black, whereas a default Color32 has alpha 0.
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  // Implicit, as in the engine: each byte maps to byte / 255.
  Color(Color32 c);

  static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
  static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
  static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  // The engine's yellow is slightly warm, not pure (1, 1, 0).
  static constexpr Color yellow() { return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}; }
  static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
  static constexpr Color grey() { return gray(); }

  // Throws std::out_of_range outside 0..3.
  constexpr float operator[](int index) const {
    switch (index) {
      case 0: return r;
      case 1: return g;
      case 2: return b;
      case 3: return a;
      // The call never returns, so the switch needs no return value after it.
      default: detail::ThrowIndexOutOfRange("Invalid Color index!");
    }
  }
  constexpr float& operator[](int index) {
    switch (index) {
      case 0: return r;
      case 1: return g;
      case 2: return b;
      case 3: return a;
      default: detail::ThrowIndexOutOfRange("Invalid Color index!");
    }
  }

  friend constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
  friend constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
  // Multiplies like a tint: (1, 0.5, 0, 1) times gray gives (0.5, 0.25, 0, 1).
  friend constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
  friend constexpr Color operator*(Color x, float d) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
  friend constexpr Color operator*(float d, Color x) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
  friend constexpr Color operator/(Color x, float d) { return {x.r / d, x.g / d, x.b / d, x.a / d}; }
  constexpr Color& operator+=(Color y) { return *this = *this + y; }
  constexpr Color& operator-=(Color y) { return *this = *this - y; }
  constexpr Color& operator*=(Color y) { return *this = *this * y; }
  constexpr Color& operator*=(float d) { return *this = *this * d; }
  // Approximate, like the engine's four-component vectors.
  friend constexpr bool operator==(Color x, Color y) {
    Color d = x - y;
    // The squared distance over all four channels must stay below about 1e-10. A difference of
    // 0.000005 in one channel (2.5e-11) still counts as equal; one byte step, 1/255, does not.
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 9.99999944e-11f;
  }
  friend constexpr bool operator!=(Color x, Color y) { return !(x == y); }

  static constexpr Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
  static constexpr Color LerpUnclamped(Color x, Color y, float t) {
    // Outside 0..1, t extrapolates: from 0.2 to 0.6 at t = 1.5 gives 0.8.
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
};

struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  // Implicit, as in the engine: each channel is clamped to 0..1 and rounded to the nearest byte.
  Color32(Color c);

  // Exact, unlike the comparison of Color: one step in one channel makes two values differ.
  friend constexpr bool operator==(Color32 x, Color32 y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  }
  friend constexpr bool operator!=(Color32 x, Color32 y) { return !(x == y); }

  // Channels are truncated, not rounded: from 0 to 255 at t = 0.5 gives 127.
  static Color32 Lerp(Color32 x, Color32 y, float t);
  // Extrapolated channels are clamped to 0..255 before the cast, so they do not wrap: from 100 to
  // 200 at t = 2 gives 255.
  static Color32 LerpUnclamped(Color32 x, Color32 y, float t);
};

}  // namespace engine
