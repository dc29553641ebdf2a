// The sign recipes ("sign:<name>"): a light pictograph on a shaded disc of the entry's colour, one per tool or
// prize (magnet, broom, windmill, snowflake, bolt, clock, hourglass, chest, flame, play, key, hammer, bomb, rocket,
// sparkle, arrows, points, boost, heart, help, hat, mail, lock, infinity, robot, gear, plane, shuffle,
// plus, music, sound, vibrate, quit), so that icons of one colour still read apart.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "Paint.h"

namespace artgen {

namespace {

using Inside = std::function<bool(float, float)>;

constexpr float kPi = 3.14159265358979f;

// The distance from (x, y) to the segment a-b.
float ToSegment(float x, float y, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

bool InPolygon(float x, float y, const std::vector<std::pair<float, float>>& p) {
  bool in = false;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
    if ((p[i].second > y) != (p[j].second > y) &&
        x < (p[j].first - p[i].first) * (y - p[i].second) / (p[j].second - p[i].second) + p[i].first)
      in = !in;
  return in;
}

Inside Glyph(const std::string& name) {
  if (name == "magnet") return [](float x, float y) {
      // A horseshoe: the lower half of a ring and two legs.
      const float r = std::hypot(x, y + 0.05f);
      const bool bend = y < -0.05f && r > 0.24f && r < 0.56f;
      const bool legs = y >= -0.05f && y < 0.55f && std::fabs(x) > 0.24f && std::fabs(x) < 0.56f;
      return bend || legs;
    };
  if (name == "broom") return [](float x, float y) {
      // A slanted handle and a fan of bristles at its foot.
      if (ToSegment(x, y, -0.5f, 0.62f, 0.08f, 0.0f) < 0.08f) return true;
      const float u = (x - 0.08f) * 0.707f - y * 0.707f, v = (x - 0.08f) * 0.707f + y * 0.707f;
      return u > 0.0f && u < 0.6f && std::fabs(v) < 0.14f + u * 0.45f && std::fmod(std::fabs(v) + 0.6f, 0.16f) < 0.12f;
    };
  if (name == "windmill") return [](float x, float y) {
      // Four blades turning round a hub.
      const float r = std::hypot(x, y);
      if (r < 0.12f) return true;
      const float a = std::fmod(std::atan2(y, x) + 2.0f * kPi, kPi * 0.5f);
      return r < 0.64f && a < 0.62f * (1.0f - r * 0.6f);
    };
  if (name == "snowflake") return [](float x, float y) {
      // Six spokes, each with a pair of twigs.
      const float r = std::hypot(x, y);
      if (r > 0.64f) return false;
      for (int i = 0; i < 6; ++i) {
        const float a = kPi / 3.0f * static_cast<float>(i);
        const float ex = std::cos(a) * 0.62f, ey = std::sin(a) * 0.62f;
        if (ToSegment(x, y, 0, 0, ex, ey) < 0.06f) return true;
        const float mx = std::cos(a) * 0.38f, my = std::sin(a) * 0.38f;
        for (float side : {-1.0f, 1.0f}) {
          const float b = a + side * 0.75f;
          if (ToSegment(x, y, mx, my, mx + std::cos(b) * 0.2f, my + std::sin(b) * 0.2f) < 0.05f) return true;
        }
      }
      return false;
    };
  if (name == "bolt") return [](float x, float y) {
      return InPolygon(x, y, {{0.12f, 0.7f}, {-0.38f, -0.05f}, {-0.02f, -0.05f}, {-0.14f, -0.7f}, {0.38f, 0.08f}, {0.02f, 0.08f}});
    };
  if (name == "clock") return [](float x, float y) {
      // A face with its rim and two hands.
      const float r = std::hypot(x, y);
      if (r > 0.5f && r < 0.62f) return true;
      return ToSegment(x, y, 0, 0, 0, 0.38f) < 0.06f || ToSegment(x, y, 0, 0, 0.28f, -0.1f) < 0.06f;
    };
  if (name == "hourglass") return [](float x, float y) {
      const bool caps = std::fabs(x) < 0.42f && std::fabs(std::fabs(y) - 0.58f) < 0.06f;
      const bool glass = std::fabs(y) < 0.52f && std::fabs(x) < 0.06f + 0.3f * std::fabs(y) / 0.52f;
      return caps || glass;
    };
  if (name == "chest") return [](float x, float y) {
      // A lid over a box, with a band and a lock; the lines between are left open.
      const bool lid = std::fabs(x) < 0.6f && y > 0.06f && y < 0.44f && !(std::fabs(x) < 0.56f && y > 0.4f && y < 0.44f);
      const bool box = std::fabs(x) < 0.6f && y > -0.5f && y < 0.0f;
      const bool lock = std::fabs(x) < 0.1f && y > -0.16f && y < 0.14f;
      return (lid || box) && !lock;
    };
  if (name == "flame") return [](float x, float y) {
      // A flame: a drop pointing up, with a tongue cut out of its heart.
      const bool outer = (y < -0.1f && std::hypot(x, y + 0.1f) < 0.48f) ||
                         (y >= -0.1f && y < 0.7f && std::fabs(x) < 0.48f * (0.7f - y) / 0.8f);
      const bool inner = (y < -0.2f && std::hypot(x, y + 0.2f) < 0.2f) ||
                         (y >= -0.2f && y < 0.2f && std::fabs(x) < 0.2f * (0.2f - y) / 0.4f);
      return outer && !inner;
    };
  if (name == "play") return [](float x, float y) {
      // A video's play button: a triangle pointing right.
      return x > -0.3f && x < 0.45f && std::fabs(y) < 0.43f * (0.45f - x) / 0.75f;
    };
  if (name == "hammer") return [](float x, float y) {
      // A builder's hammer: a head across the top of a handle.
      const bool head = std::fabs(x) < 0.46f && y > 0.16f && y < 0.48f;
      const bool handle = std::fabs(x) < 0.09f && y > -0.62f && y <= 0.16f;
      return head || handle;
    };
  if (name == "bomb") return [](float x, float y) {
      // A round bomb with its fuse and a spark.
      return std::hypot(x + 0.06f, y + 0.1f) < 0.4f || ToSegment(x, y, 0.18f, 0.2f, 0.36f, 0.46f) < 0.06f ||
             std::hypot(x - 0.44f, y - 0.56f) < 0.1f;
    };
  if (name == "rocket") return [](float x, float y) {
      // A rocket pointing up: body, nose, fins, and a window cut out.
      const bool body = std::fabs(x) < 0.18f && y > -0.36f && y < 0.3f;
      const bool nose = y >= 0.3f && y < 0.62f && std::fabs(x) < 0.18f * (0.62f - y) / 0.32f;
      const bool fins = y > -0.56f && y < -0.12f && std::fabs(x) < 0.18f + 0.22f * (-0.12f - y) / 0.44f;
      return (body || nose || fins) && std::hypot(x, y - 0.08f) > 0.08f;
    };
  if (name == "sparkle") return [](float x, float y) {
      // A four-pointed sparkle: the light ball's flash.
      return std::sqrt(std::fabs(x)) + std::sqrt(std::fabs(y)) < 0.8f;
    };
  if (name == "arrows_h" || name == "arrows_v") return [vertical = name == "arrows_v"](float x, float y) {
      // A double-headed arrow along its row or column.
      const float along = std::fabs(vertical ? y : x), across = std::fabs(vertical ? x : y);
      return (along < 0.4f && across < 0.07f) || (along >= 0.3f && along < 0.62f && across < 0.3f * (0.62f - along) / 0.32f);
    };
  if (name == "key") return [](float x, float y) {
      // A key lying on its side: a ring for the bow, a shaft and two teeth below it.
      const float r = std::hypot(x + 0.3f, y);
      const bool bow = r > 0.12f && r < 0.3f;
      const bool shaft = x > -0.04f && x < 0.62f && std::fabs(y) < 0.07f;
      const bool teeth = y < 0.0f && ((x > 0.36f && x < 0.46f && y > -0.26f) || (x > 0.52f && x < 0.62f && y > -0.2f));
      return bow || shaft || teeth;
    };
  if (name == "points") return [](float x, float y) {
      // A five-pointed star: the pass's points.
      const float a = std::atan2(y, x) - kPi * 0.5f, sector = 2.0f * kPi / 5.0f;
      const float t = std::fabs(std::fmod(std::fmod(a, sector) + sector, sector) / sector * 2.0f - 1.0f);
      return std::hypot(x, y) <= 0.28f + 0.38f * t * t;
    };
  if (name == "boost") return [](float x, float y) {
      // Two chevrons pointing up: more of the week's items.
      for (float at : {0.3f, -0.16f}) {
        const float d = y - at + std::fabs(x) * 0.9f;
        if (std::fabs(x) < 0.5f && d < 0.0f && d > -0.2f) return true;
      }
      return false;
    };
  if (name == "heart") return [](float x, float y) {
      // A heart: the lives.
      const float X = x * 1.7f, Y = y * 1.7f + 0.15f, q = X * X + Y * Y - 1.0f;
      return q * q * q - X * X * Y * Y * Y <= 0.0f;
    };
  if (name == "help") return [](float x, float y) {
      // A question mark: the upper hook of a ring, its stem and the dot.
      const float r = std::hypot(x, y - 0.24f);
      const bool hook = r > 0.14f && r < 0.3f && (y > 0.24f || x > 0.0f);
      const bool stem = std::fabs(x) < 0.08f && y > -0.22f && y < 0.0f;
      return hook || stem || std::hypot(x, y + 0.42f) < 0.1f;
    };
  if (name == "hat") return [](float x, float y) {
      // A top hat: a crown a little wider at its top, on a brim curved up at its ends.
      const bool crown = y > -0.28f && y < 0.52f && std::fabs(x) < 0.27f + 0.06f * (y + 0.28f) / 0.8f;
      const bool brim = std::hypot(x / 0.66f, (y + 0.32f - 0.22f * x * x) / 0.13f) < 1.0f;
      return crown || brim;
    };
  if (name == "mail") return [](float x, float y) {
      // An envelope: a card with the two edges of its flap left open.
      const bool card = std::fabs(x) < 0.56f && std::fabs(y) < 0.38f;
      const bool flap = ToSegment(x, y, -0.56f, 0.38f, 0.0f, -0.04f) < 0.05f || ToSegment(x, y, 0.56f, 0.38f, 0.0f, -0.04f) < 0.05f;
      return card && !flap;
    };
  if (name == "lock") return [](float x, float y) {
      // A padlock: a shackle over a body with a keyhole.
      const float r = std::hypot(x, y - 0.12f);
      const bool shackle = y > 0.12f && r > 0.2f && r < 0.32f;
      const bool legs = y > -0.05f && y <= 0.12f && std::fabs(x) > 0.2f && std::fabs(x) < 0.32f;
      const bool body = std::fabs(x) < 0.44f && y > -0.58f && y < -0.05f;
      const bool keyhole = std::hypot(x, y + 0.24f) < 0.08f || (std::fabs(x) < 0.035f && y > -0.44f && y < -0.24f);
      return shackle || legs || (body && !keyhole);
    };
  if (name == "infinity") return [](float x, float y) {
      // Two loops side by side: without end.
      return std::fabs(std::hypot(std::fabs(x) - 0.3f, y) - 0.2f) < 0.08f;
    };
  if (name == "robot") return [](float x, float y) {
      // A robot's head: a box with ears, an antenna, and its eyes and mouth cut out.
      const bool head = std::fabs(x) < 0.4f && y > -0.36f && y < 0.3f;
      const bool ears = std::fabs(x) >= 0.4f && std::fabs(x) < 0.5f && std::fabs(y + 0.03f) < 0.12f;
      const bool antenna = (std::fabs(x) < 0.04f && y >= 0.3f && y < 0.5f) || std::hypot(x, y - 0.56f) < 0.08f;
      const bool eyes = std::hypot(std::fabs(x) - 0.17f, y - 0.02f) < 0.09f;
      const bool mouth = std::fabs(x) < 0.2f && y > -0.24f && y < -0.16f;
      return (head && !eyes && !mouth) || ears || antenna;
    };
  if (name == "gear") return [](float x, float y) {
      // A cog: a wheel with eight teeth round its hole.
      const float r = std::hypot(x, y);
      const float rim = std::cos(8.0f * std::atan2(y, x)) > 0.2f ? 0.62f : 0.5f;
      return r > 0.2f && r < rim;
    };
  if (name == "plane") return [](float x, float y) {
      // A paper plane flying up to the right, its fold cut in.
      const std::vector<std::pair<float, float>> wing = {{-0.6f, -0.05f}, {0.58f, 0.45f}, {-0.05f, -0.55f}, {-0.12f, -0.18f}};
      return InPolygon(x, y, wing) && ToSegment(x, y, -0.12f, -0.18f, 0.58f, 0.45f) > 0.04f;
    };
  if (name == "shuffle") return [](float x, float y) {
      // Two arrows chasing each other round a circle.
      const float r = std::hypot(x, y);
      const float a = std::fmod(std::atan2(y, x) + 2.0f * kPi, kPi);
      const bool arcs = std::fabs(r - 0.4f) < 0.08f && a > 0.45f;
      auto head = [](float px, float py) { return InPolygon(px, py, {{0.2f, 0.2f}, {0.6f, 0.2f}, {0.4f, -0.06f}}); };
      return arcs || head(x, y) || head(-x, -y);
    };
  if (name == "plus") return [](float x, float y) {
      // An add button's plus: two round-ended bars crossing.
      return ToSegment(x, y, -0.46f, 0.0f, 0.46f, 0.0f) < 0.13f || ToSegment(x, y, 0.0f, -0.46f, 0.0f, 0.46f) < 0.13f;
    };
  if (name == "music") return [](float x, float y) {
      // Two notes joined by a beam: tilted heads, their stems and the beam across the stems' tops.
      auto head = [&](float cx, float cy) {
        const float u = (x - cx) * 0.9f + (y - cy) * 0.42f, v = -(x - cx) * 0.42f + (y - cy) * 0.9f;
        return u * u / 0.04f + v * v / 0.0196f <= 1.0f;
      };
      const bool stems = (x > -0.16f && x < -0.06f && y > -0.42f && y < 0.5f) || (x > 0.44f && x < 0.54f && y > -0.3f && y < 0.62f);
      const bool beam = x > -0.16f && x < 0.54f && ToSegment(x, y, -0.16f, 0.44f, 0.54f, 0.56f) < 0.09f;
      return head(-0.3f, -0.42f) || head(0.3f, -0.3f) || stems || beam;
    };
  if (name == "sound") return [](float x, float y) {
      // A loudspeaker and two waves going out from it.
      const bool box = x > -0.58f && x < -0.3f && std::fabs(y) < 0.18f;
      const bool cone = InPolygon(x, y, {{-0.32f, 0.18f}, {0.0f, 0.46f}, {0.0f, -0.46f}, {-0.32f, -0.18f}});
      const float r = std::hypot(x - 0.0f, y), a = std::fabs(std::atan2(y, x));
      const bool waves = x > 0.08f && a < 0.8f && (std::fabs(r - 0.28f) < 0.055f || std::fabs(r - 0.5f) < 0.055f);
      return box || cone || waves;
    };
  if (name == "vibrate") return [](float x, float y) {
      // A phone, its screen cut out, shaking between two pairs of lines.
      const bool body = std::fabs(x) < 0.24f && std::fabs(y) < 0.46f;
      const bool screen = std::fabs(x) < 0.15f && y > -0.3f && y < 0.36f;
      const float side = std::fabs(x);
      const bool lines = (std::fabs(side - 0.38f) < 0.045f && std::fabs(y) < 0.26f) ||
                         (std::fabs(side - 0.52f) < 0.045f && std::fabs(y) < 0.15f);
      return (body && !screen) || lines;
    };
  if (name == "quit") return [](float x, float y) {
      // A door's frame with an arrow leaving through it.
      const bool frame = std::fabs(x + 0.22f) < 0.3f && std::fabs(y) < 0.56f && !(std::fabs(x + 0.22f) < 0.19f && std::fabs(y) < 0.45f);
      const bool shaft = x > -0.26f && x < 0.36f && std::fabs(y) < 0.08f;
      const bool tip = x >= 0.3f && x < 0.66f && std::fabs(y) < 0.3f * (0.66f - x) / 0.36f;
      return frame || shaft || tip;
    };
  return nullptr;
}

}  // namespace

Painter SignRecipe(const std::string& arg, Rgba colour) {
  const Inside glyph = Glyph(arg);
  if (!glyph) return nullptr;
  const Rgba light = Hex("#FFFDF5");
  return [=](float x, float y) -> Rgba {
    const float r = std::hypot(x, y);
    if (r > 0.96f) return Rgba{};
    if (r > 0.84f) return Shade(colour, 0.6f);
    if (glyph(x, y)) return light;
    // The glyph's shadow, a step down and right, so it stands off the disc.
    if (glyph(x + 0.05f, y + 0.05f)) return Shade(colour, 0.55f);
    return Shade(colour, 1.0f + 0.22f * std::max(0.0f, y));
  };
}

}  // namespace artgen
