// Colours and painters shared by the art recipes.
#pragma once
#include <algorithm>
#include <functional>
#include <string>

namespace artgen {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

inline Rgba Hex(const std::string& text) {
  Rgba c{1, 1, 1, 1};
  if (text.size() < 7 || text[0] != '#') return c;
  auto byte = [&](size_t at) { return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f; };
  c.r = byte(1);
  c.g = byte(3);
  c.b = byte(5);
  if (text.size() >= 9) c.a = byte(7);
  return c;
}

inline Rgba Shade(Rgba c, float k) {  // k > 1 lightens towards white, < 1 darkens
  if (k >= 1.0f) {
    float t = std::min(1.0f, k - 1.0f);
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
  }
  return {c.r * k, c.g * k, c.b * k, c.a};
}

inline Rgba Mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Paints a cell: x and y on [-1, 1], y up; answers a colour or a transparent one.
using Painter = std::function<Rgba(float, float)>;

// The room recipes ("room:<theme>", "roompic:<theme>", "furniture:<kind>/<style>", "icon:<kind>/<style>") for a cell of w x h
// pixels; an unknown recipe answers an empty painter.
Painter RoomRecipe(const std::string& kind, const std::string& arg, Rgba colour, int w, int h);

// The sign recipes ("sign:<name>"): a pictograph on a disc of the colour; an unknown name answers an empty painter.
Painter SignRecipe(const std::string& arg, Rgba colour);

}  // namespace artgen
