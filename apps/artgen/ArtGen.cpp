// Draws the placeholder art at build time: for each atlas given, every sprite entry with an "art" recipe is
// painted into one PNG and the atlas is written again beside it, pointing at that PNG; entries without a
// recipe stay placeholders. Usage: artgen <out folder> <atlas.json>...
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <stb/stb_image_write.h>

#include "Paint.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using artgen::Hex;
using artgen::Mix;
using artgen::Rgba;
using artgen::Shade;
constexpr float kPi = 3.14159265358979f;

// A shape as an inside test on [-1, 1]^2, y up.
using Shape = std::function<bool(float, float)>;

Shape Polygon(int sides, float rotation, float radius = 0.95f) {
  return [=](float x, float y) {
    float a = std::atan2(y, x) - rotation;
    float sector = 2.0f * kPi / static_cast<float>(sides);
    float local = std::fmod(std::fmod(a, sector) + sector, sector) - sector * 0.5f;
    float apothem = radius * std::cos(sector * 0.5f);
    return std::hypot(x, y) * std::cos(local) <= apothem;
  };
}

Shape Star(int points, float inner) {
  return [=](float x, float y) {
    float a = std::atan2(y, x) - kPi * 0.5f;
    float sector = 2.0f * kPi / static_cast<float>(points);
    float t = std::fabs(std::fmod(std::fmod(a, sector) + sector, sector) / sector * 2.0f - 1.0f);  // 1 at a tip
    float r = inner + (0.97f - inner) * t * t;
    return std::hypot(x, y) <= r;
  };
}

Shape RoundedBox(float hw, float hh, float radius) {
  return [=](float x, float y) {
    float dx = std::max(std::fabs(x) - (hw - radius), 0.0f), dy = std::max(std::fabs(y) - (hh - radius), 0.0f);
    return std::fabs(x) <= hw && std::fabs(y) <= hh && dx * dx + dy * dy <= radius * radius;
  };
}

Shape ShapeNamed(const std::string& name) {
  if (name == "circle") return [](float x, float y) { return x * x + y * y <= 0.92f; };
  if (name == "square") return RoundedBox(0.86f, 0.86f, 0.3f);
  if (name == "pill") return RoundedBox(0.96f, 0.5f, 0.49f);
  if (name == "diamond") return [](float x, float y) { return std::fabs(x) + std::fabs(y) <= 0.98f; };
  if (name == "star") return Star(5, 0.5f);
  if (name == "hexagon") return Polygon(6, 0.0f);
  if (name == "triangle") return [](float x, float y) { return y >= -0.8f && std::fabs(x) * 1.8f <= 0.95f - y; };
  if (name == "flower") return [](float x, float y) {
      float a = std::atan2(y, x), r = std::hypot(x, y);
      return r <= 0.62f + 0.33f * std::fabs(std::cos(2.5f * a));
    };
  return RoundedBox(0.9f, 0.9f, 0.35f);  // roundedRectangle
}

// The triple-match items' outlines: each kind of a level has one of these, told apart at a glance.
Shape ItemShape(const std::string& name) {
  auto circleAt = [](float cx, float cy, float r) {
    return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
  };
  if (name == "heart") return [](float x, float y) {
      float X = x * 1.15f, Y = y * 1.15f + 0.12f, q = X * X + Y * Y - 1.0f;
      return q * q * q - X * X * Y * Y * Y <= 0.0f;
    };
  if (name == "crescent") return [=](float x, float y) { return circleAt(0, 0, 0.94f)(x, y) && !circleAt(0.42f, 0.3f, 0.7f)(x, y); };
  if (name == "plus") return [](float x, float y) {
      return std::min(std::fabs(x), std::fabs(y)) <= 0.33f && std::max(std::fabs(x), std::fabs(y)) <= 0.94f;
    };
  if (name == "ring") return [](float x, float y) { float r = std::hypot(x, y); return r <= 0.95f && r >= 0.5f; };
  if (name == "drop") return [](float x, float y) {
      if (y <= -0.28f) return x * x + (y + 0.28f) * (y + 0.28f) <= 0.64f * 0.64f;
      return y <= 0.96f && std::fabs(x) <= 0.64f * (0.96f - y) / 1.24f;
    };
  if (name == "sparkle") return Star(4, 0.3f);
  if (name == "clover") return [=](float x, float y) {
      return circleAt(0, 0.44f, 0.46f)(x, y) || circleAt(-0.42f, -0.26f, 0.46f)(x, y) ||
             circleAt(0.42f, -0.26f, 0.46f)(x, y) || circleAt(0, 0, 0.3f)(x, y);
    };
  if (name == "acorn") return [](float x, float y) {
      // A cap with its stalk over the nut, with a gap between them at the sides.
      const bool cap = y > 0.14f && std::hypot(x / 0.8f, (y - 0.22f) / 0.42f) < 1.0f;
      const bool stalk = std::fabs(x - 0.04f) < 0.08f && y > 0.5f && y < 0.9f;
      const bool nut = y < 0.1f && std::hypot(x / 0.6f, (y + 0.12f) / 0.8f) < 1.0f;
      return cap || stalk || nut;
    };
  if (name == "shell") return [](float x, float y) {
      // A scallop: a fan with a wavy rim over the two ears of its hinge.
      const float a = std::atan2(x, y + 0.62f), r = std::hypot(x, y + 0.62f);
      const bool fan = std::fabs(a) < 0.75f && r < 1.42f + 0.06f * std::cos(a * 12.0f);
      const bool ears = std::fabs(x) < 0.36f && y > -0.8f && y < -0.52f;
      return fan || ears;
    };
  if (name == "lantern") return [](float x, float y) {
      // A ring to carry it by, a cap, the round-cornered glass and a base.
      const float ring = std::hypot(x, y - 0.8f);
      const bool handle = ring > 0.08f && ring < 0.17f;
      const bool cap = y > 0.5f && y < 0.66f && std::fabs(x) < 0.22f + 0.26f * (0.66f - y) / 0.16f;
      const bool glass = RoundedBox(0.52f, 0.52f, 0.16f)(x, y + 0.02f);
      const bool base = std::fabs(x) < 0.42f && y > -0.74f && y <= -0.54f;
      return handle || cap || glass || base;
    };
  if (name == "tophat") return [](float x, float y) {
      // A golden hat: a crown a little wider at its top, on a brim curved up at its ends.
      const bool crown = y > -0.4f && y < 0.66f && std::fabs(x) < 0.48f + 0.08f * (y + 0.4f) / 1.06f;
      const bool brim = std::hypot(x / 0.96f, (y + 0.5f - 0.3f * x * x) / 0.2f) < 1.0f;
      return crown || brim;
    };
  return ShapeNamed(name);
}

// A lighter mark inside an item's outline, where the outline alone would not say what it is.
Shape ItemMark(const std::string& name) {
  if (name == "acorn") return [](float x, float y) {
      return y > 0.2f && std::hypot(x / 0.8f, (y - 0.22f) / 0.42f) < 0.8f && std::fmod(std::fabs(x + y) + 0.3f, 0.24f) < 0.07f;
    };
  if (name == "shell") return [](float x, float y) {
      const float a = std::atan2(x, y + 0.62f), r = std::hypot(x, y + 0.62f);
      return r > 0.3f && r < 1.25f && std::fabs(a) < 0.62f && std::fabs(std::remainder(a, 0.26f)) < 0.04f;
    };
  if (name == "lantern") return [](float x, float y) { return RoundedBox(0.3f, 0.36f, 0.12f)(x, y + 0.02f); };
  if (name == "tophat") return [](float x, float y) { return y > -0.3f && y < -0.1f && std::fabs(x) < 0.44f; };
  return nullptr;
}

class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h) {}
  // Paints `paint(x, y)` over the cell (x0, y0, w, h) in top-down pixels, x and y on [-1, 1] with y up, with
  // n x n samples per pixel; the painter gives a colour or a transparent one.
  void Fill(int x0, int y0, int w, int h, const std::function<Rgba(float, float)>& paint, int n = 4) {
    for (int py = 0; py < h; ++py)
      for (int px = 0; px < w; ++px) {
        Rgba sum;
        for (int sy = 0; sy < n; ++sy)
          for (int sx = 0; sx < n; ++sx) {
            float x = ((px + (sx + 0.5f) / n) / w) * 2.0f - 1.0f;
            float y = 1.0f - ((py + (sy + 0.5f) / n) / h) * 2.0f;
            Rgba c = paint(x, y);
            sum.r += c.r * c.a;
            sum.g += c.g * c.a;
            sum.b += c.b * c.a;
            sum.a += c.a;
          }
        Rgba& out = px_[static_cast<size_t>(y0 + py) * w_ + (x0 + px)];
        out = sum.a > 0 ? Rgba{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / static_cast<float>(n * n)} : Rgba{};
      }
  }
  bool Save(const std::string& path) const {
    std::vector<uint8_t> bytes(px_.size() * 4);
    for (size_t i = 0; i < px_.size(); ++i) {
      const Rgba& c = px_[i];
      bytes[i * 4 + 0] = static_cast<uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
      bytes[i * 4 + 1] = static_cast<uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
      bytes[i * 4 + 2] = static_cast<uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
      bytes[i * 4 + 3] = static_cast<uint8_t>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255));
    }
    return stbi_write_png(path.c_str(), w_, h_, 4, bytes.data(), w_ * 4) != 0;
  }

 private:
  int w_, h_;
  std::vector<Rgba> px_;
};

// A shaded token: darker rim, the colour inside, a soft light towards the top-left; `mark` (optional) is a
// second shape drawn lighter on top, so tokens of one outline still differ.
std::function<Rgba(float, float)> Token(Shape shape, Rgba base, Shape mark = nullptr) {
  return [=](float x, float y) -> Rgba {
    if (!shape(x, y)) return {};
    if (!shape(x / 0.84f, y / 0.84f)) return Shade(base, 0.62f);
    if (mark && mark(x, y)) return Shade(base, 1.55f);
    float light = std::max(0.0f, 1.0f - std::hypot(x + 0.4f, y - 0.42f) / 0.3f);  // clear of the centre
    return Shade(base, 1.0f + 0.35f * light);
  };
}

const Rgba kFrame = Hex("#D9CBB0");     // the board's frame: one warm sand
const Rgba kCell = Hex("#3B4A66");      // cell background: calm slate
const Rgba kCellEdge = Hex("#33405A");

std::function<Rgba(float, float)> Recipe(const std::string& art, Rgba colour, int w, int h) {
  auto split = art.find(':');
  std::string kind = art.substr(0, split), arg = split == std::string::npos ? "" : art.substr(split + 1);
  if (kind == "room" || kind == "roompic" || kind == "furniture" || kind == "icon")
    return artgen::RoomRecipe(kind, arg, colour, w, h);
  if (kind == "sign") return artgen::SignRecipe(arg, colour);
  if (kind == "piece") return Token(ShapeNamed(arg), colour);
  if (kind == "item") return Token(ItemShape(arg), colour, ItemMark(arg));
  if (kind == "badge") {
    // The outline named, with a mark of its own kind inside.
    auto bar = arg.find('+');
    Shape outline = ShapeNamed(arg.substr(0, bar));
    std::string markName = bar == std::string::npos ? "" : arg.substr(bar + 1);
    Shape mark;
    if (markName == "ring") mark = [](float x, float y) { float r = std::hypot(x, y); return r > 0.28f && r < 0.44f; };
    else if (markName == "cross") mark = [](float x, float y) { return std::min(std::fabs(x), std::fabs(y)) < 0.12f && std::max(std::fabs(x), std::fabs(y)) < 0.5f; };
    else if (markName == "bars") mark = [](float x, float y) { return std::fabs(y) < 0.5f && std::fmod(std::fabs(x) + 0.09f, 0.36f) < 0.18f && std::fabs(x) < 0.5f; };
    else if (markName == "dot") mark = [](float x, float y) { return std::hypot(x, y) < 0.25f; };
    else if (markName == "stripe") mark = [](float x, float y) { return std::fabs(x - y) < 0.16f && std::hypot(x, y) < 0.6f; };
    return Token(outline, colour, mark);
  }
  if (kind == "frame") {
    // Bands along the cells' edges and small joins at their corners, in one colour.
    const float half = 0.36f;
    if (arg == "h") return [=](float, float y) { return std::fabs(y) < half ? kFrame : Rgba{}; };
    if (arg == "v") return [=](float x, float) { return std::fabs(x) < half ? kFrame : Rgba{}; };
    return [=](float x, float y) { return std::fabs(x) < half && std::fabs(y) < half ? kFrame : Rgba{}; };
  }
  if (kind == "cell") return [](float x, float y) {
      Shape s = RoundedBox(0.97f, 0.97f, 0.18f);
      if (!s(x, y)) return Rgba{};
      return s(x / 0.92f, y / 0.92f) ? kCell : kCellEdge;
    };
  if (kind == "star") return Token(Star(5, 0.45f), colour);
  if (kind == "ticket") return [=](float x, float y) -> Rgba {
      // A ticket: a wide card with a round notch on each side and a dashed tear line.
      Shape card = RoundedBox(0.96f, 0.62f, 0.14f);
      auto notch = [](float x, float y) { return std::hypot(std::fabs(x) - 0.96f, y) < 0.2f; };
      if (!card(x, y) || notch(x, y)) return Rgba{};
      if (!card(x / 0.9f, y / 0.84f)) return Shade(colour, 0.62f);
      if (std::fabs(x - 0.42f) < 0.035f && std::fmod(y + 1.0f, 0.2f) < 0.11f) return Shade(colour, 0.75f);
      return Shade(colour, 1.0f + 0.25f * std::max(0.0f, y));
    };
  if (kind == "close") return [=](float x, float y) -> Rgba {
      // A close button: a disc in the colour with a white cross over it.
      const float r = std::hypot(x, y);
      if (r > 0.96f) return Rgba{};
      if (std::fabs(std::fabs(x) - std::fabs(y)) < 0.19f && std::max(std::fabs(x), std::fabs(y)) < 0.42f) return Hex("#FFFFFF");
      return r > 0.84f ? Shade(colour, 0.62f) : Shade(colour, 1.0f + 0.2f * std::max(0.0f, y));
    };
  if (kind == "tick") return [=](float x, float y) -> Rgba {
      // A done mark: a disc in the colour with a white check over it.
      const float r = std::hypot(x, y);
      if (r > 0.96f) return Rgba{};
      auto near = [&](float ax, float ay, float bx, float by) {
        const float dx = bx - ax, dy = by - ay;
        const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        return std::hypot(x - ax - t * dx, y - ay - t * dy) < 0.13f;
      };
      if (near(-0.48f, 0.02f, -0.14f, -0.34f) || near(-0.14f, -0.34f, 0.5f, 0.38f)) return Hex("#FFFFFF");
      return r > 0.84f ? Shade(colour, 0.7f) : Shade(colour, 1.0f + 0.2f * std::max(0.0f, y));
    };
  if (kind == "face") return [=](float x, float y) -> Rgba {
      // The player's hero: a round face in the colour under a cap of hair, two eyes and a smile.
      const float r = std::hypot(x, y + 0.08f);
      const bool hair = std::hypot(x, y - 0.1f) < 0.86f && y > 0.28f - 0.25f * x * x;
      if (r > 0.8f && !hair) return Rgba{};
      if (hair) return Hex("#6D4C41");
      if (std::hypot(std::fabs(x) - 0.3f, y - 0.02f) < 0.1f) return Hex("#3E2723");
      const float smile = std::hypot(x, y + 0.12f);
      if (y < -0.2f && smile > 0.36f && smile < 0.46f && std::fabs(x) < 0.34f) return Hex("#8D3B2F");
      return Shade(colour, 1.0f + 0.15f * std::max(0.0f, y));
    };
  if (kind == "portrait") {
    // A story speaker from the chest up: a shirt in the colour, a face under hair ("short" or "long", then the
    // hair colour), eyes, rosy cheeks and a smile. Drawn in square units, so the head stays round in a tall cell.
    const auto colon = arg.find(':');
    const bool longHair = arg.substr(0, colon) == "long";
    const Rgba hairColour = Hex(colon == std::string::npos ? "#6D4C41" : arg.substr(colon + 1));
    const float aspect = w > 0 ? static_cast<float>(h) / static_cast<float>(w) : 1.0f;
    return [=](float x, float yIn) -> Rgba {
      const float u = x, v = yIn * aspect;
      const Rgba skin = Hex("#F5C6A0"), line = Hex("#5D4037");
      auto ellipse = [&](float cu, float cv, float ru, float rv) {
        return ((u - cu) / ru) * ((u - cu) / ru) + ((v - cv) / rv) * ((v - cv) / rv);
      };
      const float headV = aspect - 1.05f;  // the head's centre, a little below the top
      const float head = ellipse(0.0f, headV, 0.42f, 0.5f);
      // Front to back: the face's features, the fringe, the head, the neck, the shirt, long hair behind.
      if (head < 1.0f) {
        if (ellipse(-0.16f, headV + 0.02f, 0.06f, 0.075f) < 1.0f || ellipse(0.16f, headV + 0.02f, 0.06f, 0.075f) < 1.0f)
          return ellipse(-0.14f, headV + 0.05f, 0.02f, 0.025f) < 1.0f || ellipse(0.18f, headV + 0.05f, 0.02f, 0.025f) < 1.0f
                     ? Hex("#FFFFFF")
                     : Hex("#3E2723");
        const float smile = std::hypot(u, v - (headV - 0.02f));
        if (v < headV - 0.14f && smile > 0.19f && smile < 0.235f && std::fabs(u) < 0.16f) return Hex("#8D3B2F");
        if (ellipse(-0.25f, headV - 0.12f, 0.075f, 0.05f) < 1.0f || ellipse(0.25f, headV - 0.12f, 0.075f, 0.05f) < 1.0f)
          return Mix(skin, Hex("#F48FB1"), 0.55f);
      }
      const bool cap = ellipse(0.0f, headV + 0.1f, 0.47f, 0.52f) < 1.0f && v > headV + 0.2f - 0.3f * u * u &&
                       !(longHair && v < headV + 0.26f && std::fabs(u) < 0.3f && v < headV + 0.44f - 0.8f * u * u);
      if (cap) return ellipse(0.0f, headV + 0.1f, 0.44f, 0.49f) < 1.0f ? Shade(hairColour, 1.0f + 0.2f * std::max(0.0f, u))
                                                                      : Shade(hairColour, 0.7f);
      if (head < 1.0f) return Shade(skin, 1.0f + 0.1f * std::max(0.0f, v - headV));
      if (head < 1.12f) return line;
      if (ellipse(-0.43f, headV, 0.08f, 0.11f) < 1.0f || ellipse(0.43f, headV, 0.08f, 0.11f) < 1.0f) return Shade(skin, 0.92f);
      if (std::fabs(u) < 0.15f && v < headV - 0.4f && v > headV - 0.85f) return Shade(skin, 0.85f);
      const Shape torso = RoundedBox(0.9f, 1.0f, 0.4f);
      const float tv = v - (headV - 1.78f);
      if (torso(u, tv)) {
        if (tv > 0.6f && std::fabs(u) < 0.22f * (tv - 0.6f) / 0.4f + 0.02f) return Shade(skin, 0.85f);  // the collar
        return torso(u / 0.95f, (tv - 0.02f) / 0.95f) ? Shade(colour, 1.0f + 0.18f * std::max(0.0f, tv)) : Shade(colour, 0.65f);
      }
      if (longHair && ellipse(0.0f, headV - 0.25f, 0.58f, 0.85f) < 1.0f && v > headV - 0.95f) return Shade(hairColour, 0.85f);
      return Rgba{};
    };
  }
  if (kind == "chest") return [=](float x, float y) -> Rgba {
      // A wooden chest's body (or with "lid" its lid): planks in the colour, gold bands at the ends and a lock.
      const bool lid = arg == "lid";
      Shape body = RoundedBox(0.96f, 0.94f, lid ? 0.5f : 0.12f);
      if (!body(x, y) || (lid && y < -0.2f && !RoundedBox(0.96f, 0.94f, 0.12f)(x, y))) return Rgba{};
      const Rgba gold = Hex("#F2C14E");
      if (std::fabs(x) > 0.74f && std::fabs(x) < 0.86f) return gold;
      if (!lid && std::fabs(x) < 0.14f && y > 0.3f && y < 0.86f) return std::hypot(x, y - 0.56f) < 0.06f ? Hex("#3E2723") : gold;
      if (!body(x / 0.93f, y / 0.9f)) return Shade(colour, 0.6f);
      const bool seam = std::fmod(y + 1.0f, lid ? 2.0f : 0.4f) < 0.04f;
      return seam ? Shade(colour, 0.75f) : Shade(colour, 1.0f + 0.15f * std::max(0.0f, y));
    };
  if (kind == "hand") return [=](float x, float y) -> Rgba {
      // A pointing hand: the index finger up to the upper left, the fist below it, outlined in a darker shade.
      auto capsule = [&](float grow) {
        const float ax = -0.56f, ay = 0.72f, bx = -0.1f, by = 0.0f, dx = bx - ax, dy = by - ay;
        const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        return std::hypot(x - ax - t * dx, y - ay - t * dy) < 0.24f + grow;
      };
      auto fist = [&](float grow) { return RoundedBox(0.58f + grow, 0.48f + grow, 0.26f)(x - 0.3f, y + 0.46f); };
      if (!capsule(0.0f) && !fist(0.0f)) return Rgba{};
      if (!capsule(-0.07f) && !fist(-0.07f)) return Shade(colour, 0.55f);
      return Shade(colour, 1.0f + 0.12f * std::max(0.0f, y));
    };
  if (kind == "coin") return [=](float x, float y) {
      float r = std::hypot(x, y);
      if (r > 0.96f) return Rgba{};
      if (r > 0.82f) return Shade(colour, 0.7f);
      bool sign = std::fabs(x) < 0.16f && std::fabs(y) < 0.5f;
      return sign ? Shade(colour, 0.78f) : Shade(colour, 1.0f + 0.3f * std::max(0.0f, 0.5f - y * 0.5f - x * 0.3f));
    };
  if (kind == "coins") {
    // A heap of `arg` coins (1 to 6), the larger packs fuller: back rows first, each coin over the ones behind.
    const int n = std::clamp(std::atoi(arg.c_str()), 1, 6);
    static const float kAt[6][2] = {{0.0f, -0.1f}, {-0.36f, -0.28f}, {0.36f, -0.28f}, {0.0f, 0.3f}, {-0.42f, 0.22f}, {0.42f, 0.22f}};
    const float radius = n == 1 ? 0.9f : 0.5f;
    return [=](float x, float y) -> Rgba {
      for (int i = 0; i < n; ++i) {  // front coins are the first ones
        const float cx = n == 1 ? 0.0f : kAt[i][0], cy = n == 1 ? 0.0f : kAt[i][1];
        const float r = std::hypot(x - cx, y - cy) / radius;
        if (r > 1.0f) continue;
        if (r > 0.84f) return Shade(colour, 0.68f);
        const bool sign = std::fabs(x - cx) < 0.16f * radius && std::fabs(y - cy) < 0.5f * radius;
        return sign ? Shade(colour, 0.78f) : Shade(colour, 1.0f + 0.3f * std::max(0.0f, (y - cy) / radius));
      }
      return Rgba{};
    };
  }
  if (kind == "pack") return [=](float x, float y) -> Rgba {
      // A gift box: its lid, its body and a light ribbon crossing both, with a bow on top.
      const Shape lid = RoundedBox(0.92f, 0.16f, 0.06f), body = RoundedBox(0.8f, 0.5f, 0.06f);
      const float lidY = y - 0.3f, bodyY = y + 0.32f;
      const auto bow = [](float x, float y) {
        return std::hypot((x + 0.22f) / 0.24f, (y - 0.6f) / 0.16f) < 1.0f || std::hypot((x - 0.22f) / 0.24f, (y - 0.6f) / 0.16f) < 1.0f;
      };
      const Rgba ribbon = Hex("#FFF3C4");
      if (bow(x, y)) return Shade(ribbon, 0.92f);
      const bool inLid = lid(x, lidY), inBody = body(x, bodyY);
      if (!inLid && !inBody) return Rgba{};
      if (std::fabs(x) < 0.13f) return ribbon;
      if (inLid) return Shade(colour, lid(x / 0.94f, lidY / 0.7f) ? 1.15f : 0.7f);
      if (std::fabs(bodyY) < 0.1f) return ribbon;
      return Shade(colour, body(x / 0.94f, bodyY / 0.9f) ? 1.0f : 0.65f);
    };
  if (kind == "noads") return [=](float x, float y) -> Rgba {
      // A play-screen card struck through by a red sign: no ads.
      const float r = std::hypot(x, y);
      if (r > 0.96f) return Rgba{};
      if (r > 0.76f || std::fabs(x + y) < 0.17f) return Hex("#E53935");
      const Shape screen = RoundedBox(0.5f, 0.36f, 0.08f);
      if (screen(x, y)) {
        const bool play = x > -0.14f && x < 0.2f && std::fabs(y) < 0.2f * (0.2f - x) / 0.34f;
        return play ? Hex("#FFFFFF") : colour;
      }
      return Hex("#FAFAFA");
    };
  if (kind == "background") return [=](float x, float y) {
      // A sky that deepens upwards, rolling hills and a few soft clouds.
      Rgba top = Shade(colour, 0.8f), low = Shade(colour, 1.4f);
      float t = (y + 1.0f) * 0.5f;
      Rgba c{low.r + (top.r - low.r) * t, low.g + (top.g - low.g) * t, low.b + (top.b - low.b) * t, 1.0f};
      float hill = -0.45f + 0.12f * std::sin(x * 3.1f + 0.6f);
      if (y < hill) c = Hex("#7DB36B");
      if (y < -0.62f + 0.08f * std::sin(x * 5.0f)) c = Hex("#5E9A57");
      auto cloud = [&](float cx, float cy, float s) {
        return std::hypot((x - cx) / s, (y - cy) / (s * 0.45f)) < 1.0f || std::hypot((x - cx - s * 0.4f) / (s * 0.6f), (y - cy - s * 0.2f) / (s * 0.4f)) < 1.0f;
      };
      if (cloud(-0.5f, 0.6f, 0.28f) || cloud(0.45f, 0.35f, 0.22f)) c = Shade(c, 1.6f);
      return c;
    };
  if (kind == "burst") return [=](float x, float y) -> Rgba {
      // Effect sprites, near white so that the effect's own colour tints them: a spark of eight rays, a ring,
      // a soft glow, a broken chip (the bits a cleared piece or obstacle throws), or an arrow pointing out from a
      // combination.
      const float r = std::hypot(x, y);
      auto soft = [](float d, float edge) { return std::clamp(0.5f - d / edge, 0.0f, 1.0f); };
      Rgba c = colour;
      if (arg == "ring") {
        c.a = soft(std::fabs(r - 0.7f) - 0.14f, 0.12f) * (0.55f + 0.45f * std::max(0.0f, y));
      } else if (arg == "glow") {
        c.a = std::pow(std::clamp(1.0f - r, 0.0f, 1.0f), 1.6f);
      } else if (arg == "chip") {
        // An uneven shard with a lit facet and a shaded one, so a spinning bit catches the light.
        const std::vector<std::pair<float, float>> shard = {{-0.78f, 0.2f}, {-0.2f, 0.86f}, {0.58f, 0.5f}, {0.84f, -0.3f},
                                                            {0.1f, -0.84f}, {-0.6f, -0.5f}};
        bool in = false;
        for (size_t i = 0, j = shard.size() - 1; i < shard.size(); j = i++)
          if ((shard[i].second > y) != (shard[j].second > y) &&
              x < (shard[j].first - shard[i].first) * (y - shard[i].second) / (shard[j].second - shard[i].second) + shard[i].first)
            in = !in;
        if (!in) return Rgba{};
        c = Shade(colour, x + y > 0.2f ? 1.0f : 0.72f);
      } else if (arg.rfind("arrow-", 0) == 0) {
        const std::string dir = arg.substr(6);
        float u = x, v = y;  // u along the arrow
        if (dir == "left") u = -x;
        if (dir == "up") { u = y; v = x; }
        if (dir == "down") { u = -y; v = x; }
        const float chevron = std::fabs(v) * 0.9f + (u - 0.55f);
        const float shaft = std::max(std::fabs(v) - 0.16f, std::fabs(u + 0.1f) - 0.55f);
        const float d = std::min(std::max(chevron, -0.3f - chevron), shaft);
        c.a = soft(d, 0.08f);
      } else {  // star
        const float a = std::atan2(y, x);
        const float ray = 0.35f + 0.6f * std::pow(std::fabs(std::cos(a * 4.0f)), 6.0f);
        c.a = std::clamp((ray - r) / 0.25f, 0.0f, 1.0f);
        if (r < 0.3f) c = Mix(c, Rgba{1, 1, 1, c.a}, 1.0f - r / 0.3f);
      }
      return c.a > 0.0f ? c : Rgba{};
    };
  if (kind == "strike") return [=](float x, float y) -> Rgba {
      // The "off" mark laid over a switch's sign: a bar from corner to corner in the colour, with a light rim so
      // it stands off a sign of any colour.
      const float across = std::fabs(x + y) * 0.7071f, along = std::fabs(x - y) * 0.7071f;
      if (along > 0.86f || across > 0.2f) return Rgba{};
      if (across > 0.13f || along > 0.8f) return Hex("#FFFDF5");
      return Shade(colour, 1.0f + 0.2f * (x - y) * 0.5f);
    };
  if (kind == "panel") {
    // A flat card behind a picture's parts: the colour, a little lighter towards the top, with a thin darker
    // rim and corners rounded by a share of the shorter side, so a wide card keeps round corners.
    const float fw = static_cast<float>(w), fh = static_cast<float>(h), radius = 0.08f * std::min(fw, fh);
    return [=](float x, float y) -> Rgba {
      // Pixels inside the rounded outline.
      const float qx = std::fabs(x) * fw * 0.5f - (fw * 0.5f - radius), qy = std::fabs(y) * fh * 0.5f - (fh * 0.5f - radius);
      const float inside = radius - std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) - std::min(std::max(qx, qy), 0.0f);
      if (inside < 0.0f) return Rgba{};
      if (inside < 3.0f) return Shade(colour, 0.82f);
      return Shade(colour, 1.0f + 0.12f * std::max(0.0f, y));
    };
  }
  if (kind == "logo") return [=](float x, float y) {
      // A ribbon banner with a star at its middle.
      Shape banner = RoundedBox(0.96f, 0.62f, 0.3f);
      Shape star = Star(5, 0.45f);
      float sx = x / 0.42f, sy = (y - 0.05f) / 0.9f;
      if (std::fabs(sx) <= 1.0f && std::fabs(sy) <= 1.0f && star(sx, sy)) return Hex("#FFD54A");
      if (!banner(x, y)) return Rgba{};
      if (!banner(x / 0.94f, y / 0.86f)) return Shade(colour, 0.6f);
      return Shade(colour, 1.0f + 0.25f * (y + 0.6f));
    };
  return Token(ShapeNamed("roundedRectangle"), colour);
}

// A picture made of other recipes: the entry's "layers", back to front, each {"art", "color", "at": [x, y, w,
// h]} in the cell's pixels from its top-left, repeated over a grid of that many columns and rows of its
// rectangle with "grid": [columns, rows]. Answers nothing for a bad layer.
std::function<Rgba(float, float)> Scene(const json& entry, int w, int h, const std::string& where) {
  struct Layer {
    std::function<Rgba(float, float)> paint;
    float x, y, w, h;
    int columns = 1, rows = 1;
  };
  std::vector<Layer> layers;
  const auto list = entry.find("layers");
  if (list == entry.end() || !list->is_array() || list->empty()) {
    std::fprintf(stderr, "artgen: %s: the scene %s has no layers\n", where.c_str(), entry.value("name", "?").c_str());
    return nullptr;
  }
  for (const json& l : *list) {
    const auto at = l.find("at");
    const std::string art = l.is_object() ? l.value("art", "") : "";
    if (art.empty() || art == "scene" || at == l.end() || !at->is_array() || at->size() != 4 ||
        !std::all_of(at->begin(), at->end(), [](const json& v) { return v.is_number(); })) {
      std::fprintf(stderr, "artgen: %s: a layer of %s needs \"art\" and \"at\": [x, y, w, h]\n", where.c_str(),
                   entry.value("name", "?").c_str());
      return nullptr;
    }
    Layer layer{nullptr, (*at)[0].get<float>(), (*at)[1].get<float>(), (*at)[2].get<float>(), (*at)[3].get<float>()};
    if (const auto grid = l.find("grid"); grid != l.end() && grid->is_array() && grid->size() == 2) {
      layer.columns = std::clamp((*grid)[0].is_number_integer() ? (*grid)[0].get<int>() : 1, 1, 64);
      layer.rows = std::clamp((*grid)[1].is_number_integer() ? (*grid)[1].get<int>() : 1, 1, 64);
    }
    if (layer.w < 1.0f || layer.h < 1.0f) continue;
    const int cw = std::max(1, static_cast<int>(layer.w / layer.columns)), ch = std::max(1, static_cast<int>(layer.h / layer.rows));
    layer.paint = Recipe(art, Hex(l.value("color", "#FFFFFF")), cw, ch);
    if (!layer.paint) {
      std::fprintf(stderr, "artgen: %s: no recipe \"%s\" for a layer of %s\n", where.c_str(), art.c_str(),
                   entry.value("name", "?").c_str());
      return nullptr;
    }
    layers.push_back(std::move(layer));
  }
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  return [=](float x, float y) -> Rgba {
    const float px = (x + 1.0f) * 0.5f * fw, py = (1.0f - y) * 0.5f * fh;  // cell pixels, top-down
    Rgba out;
    for (const Layer& l : layers) {
      const float u = (px - l.x) / l.w * l.columns, v = (py - l.y) / l.h * l.rows;
      if (u < 0.0f || v < 0.0f || u >= l.columns || v >= l.rows) continue;
      const Rgba c = l.paint((u - std::floor(u)) * 2.0f - 1.0f, 1.0f - (v - std::floor(v)) * 2.0f);
      if (c.a <= 0.0f) continue;
      // The layer over what lies below it.
      const float a = c.a + out.a * (1.0f - c.a);
      const float k = out.a * (1.0f - c.a);
      out = {(c.r * c.a + out.r * k) / a, (c.g * c.a + out.g * k) / a, (c.b * c.a + out.b * k) / a, a};
    }
    return out;
  };
}

// The entry's own rectangle size, or 64 x 64.
std::pair<int, int> CellSize(const json& entry) {
  if (auto it = entry.find("rect"); it != entry.end() && it->is_array() && it->size() == 4)
    return {std::clamp(static_cast<int>((*it)[2].get<float>()), 8, 2048),
            std::clamp(static_cast<int>((*it)[3].get<float>()), 8, 2048)};
  return {64, 64};
}

bool Generate(const fs::path& outDir, const fs::path& atlasFile) {
  std::ifstream in(atlasFile);
  json atlas = json::parse(in, nullptr, false);
  if (atlas.is_discarded() || !atlas.contains("sprites")) {
    std::fprintf(stderr, "artgen: %s is not an atlas\n", atlasFile.string().c_str());
    return false;
  }
  std::string name = atlas.value("name", atlasFile.stem().stem().string());
  // Shelf packing of the drawn entries, the largest first, into a texture 512 wide (or as wide as the widest).
  struct Job {
    size_t index;
    std::pair<int, int> size;
    int x = 0, y = 0;
  };
  std::vector<Job> jobs;
  auto& sprites = atlas["sprites"];
  for (size_t i = 0; i < sprites.size(); ++i)
    if (sprites[i].is_object() && sprites[i].contains("art")) jobs.push_back({i, CellSize(sprites[i])});
  std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.size.second > b.size.second; });
  // An atlas of wide pictures may ask for a wider texture ("width"), so that two fit side by side.
  int width = std::clamp(atlas.value("width", 512), 64, 4096);
  for (const Job& j : jobs) width = std::max(width, j.size.first);
  int penX = 0, penY = 0, row = 0;
  for (Job& j : jobs) {
    if (penX + j.size.first > width) {
      penX = 0;
      penY += row;
      row = 0;
    }
    j.x = penX;
    j.y = penY;
    penX += j.size.first;
    row = std::max(row, j.size.second);
  }
  const int height = std::max(1, penY + row);
  Canvas canvas(width, height);
  for (const Job& j : jobs) {
    json& e = sprites[j.index];
    const auto [w, h] = j.size;
    const std::string art = e["art"].get<std::string>();
    auto paint = art == "scene" ? Scene(e, w, h, atlasFile.string()) : Recipe(art, Hex(e.value("color", "#FFFFFF")), w, h);
    if (!paint) {
      std::fprintf(stderr, "artgen: %s: no recipe \"%s\" for %s\n", atlasFile.string().c_str(), art.c_str(),
                   e.value("name", "?").c_str());
      return false;
    }
    // The room recipes smooth their own edges; one sample a pixel is enough for them.
    const bool smooth = art.rfind("room", 0) == 0 || art.rfind("furniture:", 0) == 0 || art.rfind("icon:", 0) == 0;
    canvas.Fill(j.x, j.y, w, h, paint, smooth ? 1 : 4);
    // Rects count from the bottom-left of the texture.
    e["rect"] = {j.x, height - j.y - h, w, h};
    if (!e.contains("pixelsPerUnit")) e["pixelsPerUnit"] = w;
  }
  for (auto& e : sprites)
    if (e.is_object() && !e.contains("art")) e["placeholder"] = true;
  fs::create_directories(outDir / "SpriteAtlas");
  const std::string png = (outDir / "SpriteAtlas" / (name + ".png")).string();
  if (!canvas.Save(png)) {
    std::fprintf(stderr, "artgen: cannot write %s\n", png.c_str());
    return false;
  }
  atlas["texture"] = "SpriteAtlas/" + name;
  // The atlas stands where its source stands under "assets" (its resource path); the picture under SpriteAtlas.
  fs::path where = atlasFile.filename();
  fs::path up = atlasFile.parent_path();
  for (; !up.empty() && up.filename() != "assets" && up != up.parent_path(); up = up.parent_path())
    where = up.filename() / where;
  if (up.empty() || up.filename() != "assets") where = fs::path("SpriteAtlas") / atlasFile.filename();
  fs::create_directories((outDir / where).parent_path());
  std::ofstream out(outDir / where);
  out << atlas.dump(1);
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: artgen <out folder> <atlas.json>...\n");
    return 2;
  }
  for (int i = 2; i < argc; ++i)
    if (!Generate(argv[1], argv[i])) return 1;
  return 0;
}
