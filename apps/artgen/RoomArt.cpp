// The room art recipes: a room's background (walls, floor, a window, a door) and its furniture, each a few
// shapes in layers with a darker outline, drawn in the piece's own pixels (origin at its centre, y up).
//   room:<theme>             a background; theme living, parlour, kitchen or garden; the colour is the wall's
//   furniture:<kind>/<style> a piece (the living rooms', the kitchen's or the garden's); style old, 1, 2 or 3;
//                            the colour is its main material (or a part: shadow, throw, potmat, lantern, cushion)
//   icon:<kind>/<style>      the same piece fitted on a light tile, for the lists
//   roompic:<theme>          a room's picture for the room lists
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "Paint.h"
#include "RoomFixtures.h"

namespace artgen {
namespace {

constexpr float kPi = 3.14159265358979f;
using Sdf = std::function<float(float, float)>;

// --- shapes as signed distances in pixels (negative inside) ----------------------------------------------

Sdf Box(float cx, float cy, float hw, float hh, float r = 0.0f) {
  // A radius larger than a half size would turn the box inside out, so it is capped: callers can
  // ask for 40 on a low box and get fully round ends instead.
  r = std::min({r, hw, hh});
  return [=](float x, float y) {
    float qx = std::fabs(x - cx) - (hw - r), qy = std::fabs(y - cy) - (hh - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
  };
}
Sdf Circle(float cx, float cy, float r) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}
// An ellipse with half axes rx and ry, turned anticlockwise by `degrees`. The point is first
// turned back into the ellipse's own axes, so the rest can treat it as upright.
Sdf Ellipse(float cx, float cy, float rx, float ry, float degrees = 0.0f) {
  const float c = std::cos(degrees * kPi / 180.0f), s = std::sin(degrees * kPi / 180.0f);
  return [=](float x, float y) {
    float px = (x - cx) * c + (y - cy) * s, py = -(x - cx) * s + (y - cy) * c;
    float k0 = std::hypot(px / rx, py / ry), k1 = std::hypot(px / (rx * rx), py / (ry * ry));
    // An estimate of the distance, with the right sign at every point. At twice rx along the x
    // axis k0 is 2 and k1 is 2 / rx, which gives rx. At the very centre k1 is 0, so the smaller
    // half axis stands in to avoid a division by zero.
    return k1 > 1e-6f ? k0 * (k0 - 1.0f) / k1 : -std::min(rx, ry);
  };
}
// A line with round ends; `width` is its full thickness, so half of it is taken off the distance
// to the nearest point on the line.
Sdf Seg(float x0, float y0, float x1, float y1, float width) {
  return [=](float x, float y) {
    float dx = x1 - x0, dy = y1 - y0, l2 = dx * dx + dy * dy;
    // t is how far along the line the nearest point lies, held between the two ends. Ends that
    // coincide make l2 zero; t then stays 0 and the shape is a dot of the same width.
    float t = l2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / l2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(x - x0 - t * dx, y - y0 - t * dy) - width * 0.5f;
  };
}
// A closed polygon from x, y pairs; the last point joins the first and the points may run in
// either direction. Neighbouring points must differ, since an edge of no length would divide zero
// by zero. An empty list leaves the distance at 1e9, so nothing is painted.
Sdf Poly(std::vector<float> pts) {
  return [pts](float x, float y) {
    const size_t n = pts.size() / 2;
    float d = 1e9f, sign = 1.0f;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      float ax = pts[2 * i], ay = pts[2 * i + 1], bx = pts[2 * j], by = pts[2 * j + 1];
      float ex = bx - ax, ey = by - ay, wx = x - ax, wy = y - ay;
      float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
      d = std::min(d, std::hypot(wx - ex * t, wy - ey * t));
      bool c1 = y >= ay, c2 = y < by, c3 = ex * wy > ey * wx;
      // Even-odd rule: each edge that a level ray from the point crosses flips the sign, so an odd
      // number of crossings means inside. One end of the edge is tested with >= and the other with
      // <, so a corner at exactly this height is not counted twice.
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * d;
  };
}
// The larger distance is negative where both shapes are, so this cuts one shape by another. It is
// how patterns and scenery are kept inside a piece.
Sdf And(Sdf a, Sdf b) { return [=](float x, float y) { return std::max(a(x, y), b(x, y)); }; }
// The smaller distance wins, so the shapes merge into one. Art then rims the merged outline once,
// with no lines where the parts overlap, and a translucent fill is laid down once.
Sdf Or(Sdf a, Sdf b) { return [=](float x, float y) { return std::min(a(x, y), b(x, y)); }; }
// A band centred on the shape's edge, half of `width` inside it and half outside. Leave that half
// free when the ring must stay within something else.
Sdf Ring(Sdf shape, float width) { return [=](float x, float y) { return std::fabs(shape(x, y)) - width * 0.5f; }; }
// Bands of `width` every `period` along x (vertical) or y (horizontal), starting at `at`.
Sdf Bands(bool vertical, float period, float width, float at = 0.0f) {
  // Each band sits in the middle of its period, not at its start. With period 56 and width 22 the
  // bands cover 17 to 39, 73 to 95 and so on from `at`, which itself falls in the middle of a gap.
  // Taking the floor keeps the rhythm unbroken for negative coordinates.
  return [=](float x, float y) {
    float v = (vertical ? x : y) - at;
    float m = v - period * std::floor(v / period);
    return std::fabs(m - period * 0.5f) - width * 0.5f;
  };
}
// Deep inside at every point, so the layer has full cover and no edge anywhere. Background uses it
// to fill the whole cell.
Sdf Everywhere() { return [](float, float) { return -1e6f; }; }
Sdf Below(float y0) { return [=](float, float y) { return y - y0; }; }
Sdf Above(float y0) { return [=](float, float y) { return y0 - y; }; }

// --- a piece: layers painted in order, the last on top -------------------------------------------------

struct Layer {
  // Answers the signed distance in the art's own pixels; the cover and the rim are both worked out
  // from it.
  Sdf sdf;
  Rgba fill;
  // Width of the rim in art pixels, measured inwards from the edge, so a rim never makes the shape
  // larger.
  float outline;
};

// Holds a picture as a list of layers and works out its colour at a point on demand. The draw
// functions below fill one through Add and Flat, and the painters made by RoomRecipe then call At
// for each sample. Call order is depth: what is added later covers what was added before.
// Coordinates have their origin at the centre, and nothing is cut at the cell's edges here.
class Art {
 public:
  // The height serves the light in At and nothing else; it must not be zero, because At divides by
  // it.
  explicit Art(float height) : height_(height) {}
  // A layer of `fill`, rimmed by a darker line `outline` pixels wide (0 for none).
  void Add(Sdf sdf, Rgba fill, float outline = 2.5f) { layers_.push_back({std::move(sdf), fill, outline}); }
  void Flat(Sdf sdf, Rgba fill) { Add(std::move(sdf), fill, 0.0f); }
  // Composes the layers at (x, y). `aa` is the size of one output pixel in art pixels: 1 when
  // drawn at its own size, more when the art is shrunk, so edges blend over one output pixel. It
  // must be above zero.
  Rgba At(float x, float y, float aa) const {
    Rgba out;
    // A soft light from above over the whole piece.
    const float light = 1.0f + 0.10f * std::clamp(y / (height_ * 0.5f), -1.0f, 1.0f);
    for (const Layer& l : layers_) {
      const float d = l.sdf(x, y);
      // Cover has already fallen to zero at half of `aa` outside the edge, so skipping here
      // changes no colour and saves the mixing.
      if (d > aa) continue;
      // Cover is a half on the edge itself, full from half an output pixel inside and none from
      // half an output pixel outside.
      const float cover = std::clamp(0.5f - d / aa, 0.0f, 1.0f);
      Rgba c = Shade(l.fill, light);
      // Blends from the fill to the rim across the line `outline` pixels inside the edge. With aa
      // 1 and outline 2.5, d = -3 is pure fill and d = -1 is pure rim. The rim is shaded from the
      // unlit fill, so it is equally dark at any height.
      if (l.outline > 0.0f) c = Mix(c, Shade(l.fill, 0.55f), std::clamp((d + l.outline) / aa + 0.5f, 0.0f, 1.0f));
      const float a = cover * l.fill.a;
      // What remains of the layers below after this one covers them. Colours are kept
      // unmultiplied, so the sum is divided by the new alpha; that is why a total of zero has to
      // be skipped first.
      const float keep = out.a * (1.0f - a);
      const float total = a + keep;
      if (total <= 0.0f) continue;
      out = {(c.r * a + out.r * keep) / total, (c.g * a + out.g * keep) / total, (c.b * a + out.b * keep) / total, total};
    }
    return out;
  }

 private:
  float height_;
  std::vector<Layer> layers_;
};

// Replaces the alpha and does not multiply it, so a translucent input colour loses its own.
Rgba Alpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }
const Rgba kWood = Hex("#7A5232");
const Rgba kMetal = Hex("#9AA1A8");
const Rgba kLeaf = Hex("#4E9A4A");
const Rgba kBulb = Hex("#FFE9A6");

// Turns the text after the slash into 0 for "old" or a number from 1 to 3. "7" gives 3; text that
// is no number, "0" and an empty string give 1. Style 0 can thus come from "old" alone, and a draw
// function without a case for it sends it to whichever branch takes the rest.
int StyleOf(const std::string& style) { return style == "old" ? 0 : std::clamp(std::atoi(style.c_str()), 1, 3); }

// Seats: a sofa or an armchair (by width), in one of three builds; the old one sags, patched and torn.
void Seating(Art& a, float W, float H, int style, Rgba c, int seats) {
  const float hw = W * 0.5f - 4, yb = -H * 0.5f + 2;
  const float inner = hw - (style == 2 ? 20 : 44);
  // Shares the width between the arms among the seats and leaves 3 pixels free on each side of a
  // cushion. A sofa 340 wide in style 1 has hw 166 and inner 122, so each of three cushions gets
  // 81.3 and is drawn 75.3 wide.
  auto cushions = [&](float y, float hh, Rgba col) {
    const float cw = 2 * inner / static_cast<float>(seats);
    for (int i = 0; i < seats; ++i)
      a.Add(Box(-inner + cw * (static_cast<float>(i) + 0.5f), y, cw * 0.5f - 3, hh, 8), col);
  };
  switch (style) {
    case 1:  // classic: rolled arms, three plump cushions, turned legs
      // The legs are added first so that the body hides their tops. The back, the seat and the
      // cushions follow, and the arms come last to cover the cushions' outer ends.
      for (float s : {-1.0f, 1.0f}) a.Add(Box(s * (hw - 26), yb + 8, 7, 9, 3), kWood);
      a.Add(Box(0, yb + H * 0.62f, hw - 24, H * 0.30f, 22), Shade(c, 0.86f));
      a.Add(Box(0, yb + H * 0.28f, hw - 8, H * 0.19f, 14), c);
      cushions(yb + H * 0.46f, H * 0.09f, Shade(c, 1.15f));
      for (float s : {-1.0f, 1.0f}) {
        a.Add(Box(s * (hw - 21), yb + H * 0.33f, 21, H * 0.25f, 12), Shade(c, 0.95f));
        a.Add(Circle(s * (hw - 21), yb + H * 0.58f, 23), Shade(c, 1.05f));
      }
      break;
    case 2:  // modern: low and square, thin metal legs, a bright throw pillow
      for (float s : {-1.0f, 1.0f}) a.Add(Seg(s * (hw - 28), yb + 2, s * (hw - 34), yb + 26, 6), Hex("#3A3A3A"), 0);
      a.Add(Box(0, yb + H * 0.60f, hw - 12, H * 0.20f, 6), Shade(c, 0.88f));
      a.Add(Box(0, yb + H * 0.30f, hw - 2, H * 0.14f, 5), c);
      cushions(yb + H * 0.46f, H * 0.06f, Shade(c, 1.12f));
      for (float s : {-1.0f, 1.0f}) a.Add(Box(s * (hw - 9), yb + H * 0.42f, 10, H * 0.24f, 4), Shade(c, 0.78f));
      a.Add(Box(-inner + 26, yb + H * 0.64f, 20, 18, 6), Hex("#F2C14E"));
      a.Add(Circle(-inner + 26, yb + H * 0.64f, 5), Hex("#E07A3F"), 1.5f);
      break;
    case 3:  // tufted: round back full of buttons, bun feet, one long cushion
      for (float s : {-1.0f, 1.0f}) a.Add(Circle(s * (hw - 28), yb + 7, 8), Hex("#4A3020"));
      a.Add(Box(0, yb + H * 0.58f, hw - 28, H * 0.28f, 40), Shade(c, 0.9f));
      // Two rows of buttons, the upper one shifted by 12 pixels. A sofa 340 wide has hw 166, so
      // the step is 35.3 and a row has seven buttons; an armchair 170 wide falls back to the step
      // of 24 and gets two. The extra 0.1 keeps rounding from dropping the last button.
      for (int row = 0; row < 2; ++row)
        for (float x = -(hw - 60); x <= hw - 60 + 0.1f; x += std::max(24.0f, (hw - 60) / 3.0f))
          a.Add(Circle(x + (row ? 12.0f : 0.0f), yb + H * (0.62f + 0.14f * static_cast<float>(row)), 3.5f),
                Shade(c, 0.6f), 0);
      a.Add(Box(0, yb + H * 0.26f, hw - 10, H * 0.20f, 20), c);
      a.Add(Box(0, yb + H * 0.43f, hw - 46, H * 0.08f, 10), Shade(c, 1.14f));
      for (float s : {-1.0f, 1.0f}) a.Add(Ellipse(s * (hw - 24), yb + H * 0.42f, 25, H * 0.28f), Shade(c, 1.04f));
      break;
    default: {  // old: sagging back, a patch, a tear, one leg missing
      // The one leg is on the left, and the rest leans to match: the seat's underside drops from
      // 0.12 H at the left to 0.06 H at the right, and the right arm sits 4 pixels lower. The
      // back's top edge dips to 0.80 H in the middle.
      a.Add(Box(-(hw - 26), yb + 8, 7, 9, 3), Shade(kWood, 0.8f));
      a.Add(Poly({-(hw - 24), yb + H * 0.32f, hw - 24, yb + H * 0.32f, hw - 30, yb + H * 0.86f, 0, yb + H * 0.80f,
                  -(hw - 22), yb + H * 0.9f}),
            Shade(c, 0.85f));
      a.Add(Poly({-(hw - 8), yb + H * 0.12f, hw - 8, yb + H * 0.06f, hw - 10, yb + H * 0.44f, -(hw - 10), yb + H * 0.47f}), c);
      for (float s : {-1.0f, 1.0f}) a.Add(Box(s * (hw - 20), yb + H * 0.30f + (s > 0 ? -4.0f : 0.0f), 20, H * 0.22f, 10), Shade(c, 0.92f));
      a.Add(Box(-hw * 0.35f, yb + H * 0.66f, 15, 11, 2), Hex("#B9A27A"), 2.0f);
      a.Add(Seg(hw * 0.15f, yb + H * 0.70f, hw * 0.32f, yb + H * 0.58f, 3), Hex("#3A3128"), 0);
      a.Add(Seg(hw * 0.45f, yb + H * 0.30f, hw * 0.55f, yb + H * 0.22f, 2.5f), Hex("#3A3128"), 0);
    }
  }
}

// Styles 1 and 2 have their own builds; 3 and the old one share the striped drum at the end.
void Pouf(Art& a, float W, float H, int style, Rgba c) {
  const float hw = W * 0.5f, hh = H * 0.5f;
  if (style == 1) {
    a.Add(Ellipse(0, -4, hw - 4, hh - 6), c);
    a.Add(Ellipse(0, hh - 20, hw - 10, 11), Shade(c, 1.18f));
    a.Add(Circle(0, hh - 20, 4), Shade(c, 0.6f), 0);
  } else if (style == 2) {
    for (float s : {-1.0f, 1.0f}) a.Add(Box(s * (hw - 16), -hh + 8, 5, 8, 2), kWood);
    a.Add(Box(0, -4, hw - 5, hh - 16, 8), c);
    a.Add(Box(0, hh - 18, hw - 8, 9, 6), Shade(c, 1.2f));
    for (float x : {-hw * 0.4f, 0.0f, hw * 0.4f}) a.Add(Circle(x, -6, 3), Shade(c, 0.6f), 0);
  } else {
    a.Add(Box(0, 0, hw - 8, hh - 4, 12), c);
    // The stripes are cut by a box 2 pixels smaller than the body, which keeps them off most of
    // the body's dark rim. Many patterned pieces below use the same small inset; change the body
    // and its inset box together.
    a.Flat(And(Box(0, 0, hw - 10, hh - 6, 11), Bands(false, 16, 6, 4)), Shade(c, 1.3f));
  }
}

void CoffeeTable(Art& a, float W, float H, int style, Rgba c) {
  const float hw = W * 0.5f, hh = H * 0.5f;
  if (style == 1) {
    for (float s : {-1.0f, 1.0f}) a.Add(Box(s * (hw - 26), -hh + 24, 6, 23, 2), Shade(c, 0.72f));
    a.Add(Box(0, -6, hw - 20, 6, 2), Shade(c, 0.85f));
    a.Add(Box(0, 6, hw - 6, 9, 3), c);
    // The books and the bowl stand exactly on the table top, whose upper edge is at 6 + 9 = 15:
    // the first book spans 15 to 25, the second 25 to 35, and the bowl's lowest point is 21 - 6 =
    // 15. Move them together with the top.
    a.Add(Box(-hw * 0.4f, 20, 26, 5, 1), Hex("#C0392B"), 2);
    a.Add(Box(-hw * 0.4f + 3, 30, 21, 5, 1), Hex("#2E6DA4"), 2);
    a.Add(Ellipse(hw * 0.45f, 21, 14, 6), Hex("#F4F1E8"), 2);
  } else if (style == 2) {
    a.Add(Ellipse(0, -hh + 9, 46, 8), kMetal);
    a.Add(Box(0, -10, 6, 26, 2), kMetal);
    // Slightly see-through, so the stem added before it still shows faintly through the top.
    a.Add(Ellipse(0, 18, hw - 6, 17), Alpha(Shade(c, 1.2f), 0.85f));
    a.Add(Seg(-hw * 0.5f, 22, -hw * 0.2f, 27, 3), Hex("#FFFFFF"), 0);
    a.Add(Circle(hw * 0.35f, 30, 9), Hex("#E8B04A"), 2);
  } else {
    for (float s : {-1.0f, 1.0f}) a.Add(Seg(s * (hw - 40), -hh + 4, s * (hw - 52), -8, 7), Shade(c, 0.7f), 0);
    a.Add(Ellipse(0, -4, hw - 8, 19), c);
    a.Add(Ellipse(0, 0, hw - 22, 11), Shade(c, 1.15f), 0);
    // Stem, flower, then vase: the stem starts at 26, below the vase's upper edge at 34, and the
    // vase added last hides its foot.
    a.Add(Seg(hw * 0.25f, 26, hw * 0.25f, 50, 3), kLeaf, 0);
    a.Add(Circle(hw * 0.25f, 52, 9), Hex("#E86A92"), 2);
    a.Add(Box(hw * 0.25f, 20, 10, 14, 7), Hex("#5DA9C9"), 2);
  }
}

void SideTable(Art& a, float W, float H, int style, Rgba c) {
  const float hw = W * 0.5f, hh = H * 0.5f;
  if (style == 0) {  // a worn crate
    a.Add(Box(0, -6, hw - 8, hh - 14, 3), c);
    a.Flat(And(Box(0, -6, hw - 10, hh - 16), Bands(false, 20, 3, -6)), Shade(c, 0.65f));
    a.Add(Seg(-hw * 0.3f, hh - 24, -hw * 0.05f, -hh * 0.2f, 2.5f), Hex("#3A3128"), 0);
    a.Add(Box(hw * 0.2f, hh - 10, 16, 4, 1), Shade(c, 0.9f), 1.5f);
  } else if (style == 1) {
    for (float s : {-1.0f, 1.0f}) a.Add(Seg(0, -hh * 0.3f, s * (hw - 14), -hh + 3, 5), Shade(c, 0.7f), 0);
    a.Add(Box(0, 0, 4, hh - 26, 2), Shade(c, 0.75f));
    a.Add(Ellipse(0, hh - 26, hw - 6, 9), c);
    a.Add(Box(8, hh - 12, 8, 9, 2), Hex("#F4F1E8"), 2);
  } else {
    // Shared by styles 2 and 3. The knobs at the end repeat the two drawer heights, so a drawer
    // that moves needs its knob moved too.
    for (float s : {-1.0f, 1.0f}) a.Add(Box(s * (hw - 16), -hh + 8, 4, 8, 1), Shade(c, 0.6f));
    a.Add(Box(0, -2, hw - 8, hh - 16, 4), c);
    a.Add(Box(0, hh - 34, hw - 16, 12, 3), Shade(c, 1.12f));
    a.Add(Box(0, -20, hw - 16, 12, 3), Shade(c, 1.12f));
    for (float y : {hh - 34, -20.0f}) a.Add(Circle(0, y, 3.5f), Hex("#D4A53A"), 1);
  }
}

// Widths are fixed pixels and do not follow W. The widest shape is the glow of radius 44, which is
// 88 across and fits the 90 given by NaturalSize; a narrower cell would cut it. The stand's length
// follows H.
void FloorLamp(Art& a, float W, float H, int style, Rgba c) {
  const float hh = H * 0.5f;
  (void)W;
  if (style == 1) {
    // The glow is added before the shade, so it shows below the shade and not on it: it reaches
    // from hh - 170 up to hh - 50, and the shade covers it from hh - 78 up.
    a.Flat(Ellipse(0, hh - 110, 34, 60), Alpha(kBulb, 0.35f));
    a.Add(Ellipse(0, -hh + 7, 28, 6), kMetal);
    a.Add(Box(0, -20, 3, hh - 40), kMetal, 1.5f);
    a.Add(Poly({-20, hh - 6, 20, hh - 6, 40, hh - 78, -40, hh - 78}), c);
  } else if (style == 2) {
    for (float s : {-1.0f, 1.0f}) a.Add(Seg(0, -hh + 100, s * 34, -hh + 3, 6), kWood, 0);
    a.Add(Seg(0, -hh + 92, 0, -hh + 3, 6), Shade(kWood, 0.8f), 0);
    a.Add(Box(0, 10, 3, hh - 60), kWood, 1.5f);
    a.Add(Box(0, hh - 46, 38, 36, 4), c);
    a.Flat(And(Box(0, hh - 46, 36, 34, 4), Bands(false, 14, 4, hh - 46)), Shade(c, 1.25f));
  } else {
    a.Add(Box(0, -hh + 8, 26, 6, 5), Hex("#3A3A3A"));
    a.Add(Seg(0, -hh + 10, 6, hh - 80, 5), Hex("#3A3A3A"), 0);
    a.Flat(Circle(0, hh - 42, 44), Alpha(kBulb, 0.35f));
    a.Add(Circle(0, hh - 42, 32), Alpha(Shade(c, 1.2f), 0.95f));
    a.Add(Circle(-10, hh - 32, 8), Hex("#FFFFFF"), 0);
  }
}

// Cords start at hh, the top edge of the cell, so the lamp looks hung if that edge is placed at
// the ceiling.
void Pendant(Art& a, float W, float H, int style, Rgba c) {
  const float hw = W * 0.5f, hh = H * 0.5f;
  if (style == 1) {
    a.Add(Seg(0, hh, 0, -hh + 80, 3), Hex("#333333"), 0);
    a.Flat(Circle(0, -hh + 40, 34), Alpha(kBulb, 0.4f));
    // The upper half of an ellipse. The cut is part of the combined distance, so the rim also runs
    // along the flat lower edge.
    a.Add(And(Ellipse(0, -hh + 56, hw - 10, 52), Above(-hh + 56)), c);
    a.Add(Circle(0, -hh + 50, 10), kBulb, 1.5f);
  } else if (style == 2) {
    // Cord lengths in pixels from the top. The longest one ends at 130 and its globe, 16 lower
    // with radius 18, reaches down 164, so the cell has to be at least that high; the natural
    // height is 200.
    const float xs[3] = {-hw + 24, 0, hw - 24}, drops[3] = {90, 130, 70};
    for (int i = 0; i < 3; ++i) {
      a.Add(Seg(xs[i], hh, xs[i], hh - drops[i], 2.5f), Hex("#333333"), 0);
      a.Add(Circle(xs[i], hh - drops[i] - 16, 18), Alpha(Shade(c, 1.0f + 0.12f * static_cast<float>(i)), 0.95f));
    }
  } else {
    a.Add(Seg(0, hh, 0, -hh + 110, 3), Hex("#333333"), 0);
    a.Add(Poly({-10, -hh + 112, 10, -hh + 112, hw - 14, -hh + 40, -(hw - 14), -hh + 40}), c);
    a.Add(And(Circle(0, -hh + 40, 14), Below(-hh + 40)), kBulb, 1.5f);
  }
}

void Rug(Art& a, float W, float H, int style, Rgba c) {
  const float hw = W * 0.5f, hh = H * 0.5f;
  if (style == 1) {
    a.Add(Box(0, 0, hw - 6, hh - 8, 6), c);
    a.Flat(Ring(Box(0, 0, hw - 22, hh - 22, 4), 5), Shade(c, 1.4f));
    a.Add(Poly({0, hh - 34, hw * 0.3f, 0, 0, -(hh - 34), -hw * 0.3f, 0}), Hex("#F2C14E"), 2);
  } else if (style == 2) {
    a.Add(Ellipse(0, 0, hw - 6, hh - 6), c);
    a.Flat(Ring(Ellipse(0, 0, hw - 30, hh - 22), 6), Shade(c, 1.35f));
    a.Flat(Ring(Ellipse(0, 0, hw - 70, hh - 40), 6), Shade(c, 0.75f));
    a.Add(Ellipse(0, 0, hw * 0.2f, hh * 0.25f), Shade(c, 1.3f), 2);
  } else {
    // The fringes reach from hw - 20 to hw and the body, added next, to hw - 18, so their inner
    // ends are tucked under it.
    for (float s : {-1.0f, 1.0f}) a.Flat(And(Box(s * (hw - 10), 0, 10, hh - 10), Bands(true, 8, 3)), Hex("#F4EBD9"));
    a.Add(Box(0, 0, hw - 18, hh - 8, 2), c);
    // Two sets of stripes with the same period of 44. The light ones are centred at 22 and 14
    // wide; the dark ones start at 22, are centred at 44 and are 4 wide, so each dark line falls
    // midway between two light bands.
    a.Flat(And(Box(0, 0, hw - 20, hh - 10), Bands(true, 44, 14)), Shade(c, 1.35f));
    a.Flat(And(Box(0, 0, hw - 20, hh - 10), Bands(true, 44, 4, 22)), Hex("#2F3E5C"));
  }
}

void Mat(Art& a, float W, float H, int style, Rgba c) {
  const float hw = W * 0.5f, hh = H * 0.5f;
  if (style == 1) {
    a.Add(Box(0, 0, hw - 4, hh - 4, 5), c);
    a.Flat(Ring(Box(0, 0, hw - 14, hh - 13, 3), 3), Shade(c, 1.4f));
  } else if (style == 2) {
    // A half-round mat: the ellipse is centred on the mat's lower edge and the part below is cut
    // off. For H 60 the centre is at -26 and the half height is 52, so the top comes to 26, the
    // same 4 pixel margin as below.
    a.Add(And(Ellipse(0, -hh + 4, hw - 4, 2 * hh - 8), Above(-hh + 4)), c);
    a.Flat(Ring(And(Ellipse(0, -hh + 4, hw - 22, 2 * hh - 24), Above(-hh + 4)), 3), Shade(c, 1.4f));
  } else {
    a.Add(Box(0, 0, hw - 4, hh - 4, 2), c);
    a.Flat(And(Box(0, 0, hw - 6, hh - 6), Bands(true, 20, 8)), Shade(c, 1.35f));
  }
}

void Plant(Art& a, float W, float H, int style, Rgba c) {
  const float hw = W * 0.5f, hh = H * 0.5f;
  // The pot is a fixed 62 pixels high whatever H is, and stems, leaves and flowers are measured
  // upwards from its rim.
  const float potTop = -hh + 62;
  if (style == 1) {
    // Each row is a leaf's x, its height above the pot's rim and its tilt in degrees. All stems
    // are added before all leaves, so no stem crosses a leaf. A stem stops at 70 percent of the
    // way, and higher leaves get a lighter green, from 0.91 at 4 up to 1.07 at 86.
    const float leaves[][3] = {{-40, 44, 55}, {38, 40, -50}, {-22, 80, 25}, {24, 86, -20}, {0, 64, 0}, {-44, 4, 70}, {44, 8, -72}};
    for (auto& l : leaves) a.Add(Seg(0, potTop, l[0] * 0.7f, potTop + l[1] * 0.7f, 3), Shade(kLeaf, 0.7f), 0);
    for (auto& l : leaves) a.Add(Ellipse(l[0], potTop + l[1], 14, 30, l[2]), Shade(kLeaf, 0.9f + 0.04f * l[1] / 20.0f));
    a.Add(Poly({-28, potTop, 28, potTop, 20, -hh + 3, -20, -hh + 3}), c);
    a.Add(Box(0, potTop - 2, 32, 7, 2), Shade(c, 1.1f));
  } else if (style == 2) {
    a.Add(Box(0, potTop + 62, 16, 66, 16), Hex("#5E9E58"));
    a.Add(Or(Box(-30, potTop + 58, 9, 24, 9), Box(-20, potTop + 38, 14, 7, 6)), Hex("#6AAB60"));
    a.Add(Or(Box(30, potTop + 80, 9, 22, 9), Box(20, potTop + 62, 14, 7, 6)), Hex("#6AAB60"));
    a.Flat(And(Box(0, potTop + 62, 14, 64, 14), Bands(true, 10, 2)), Hex("#4A8545"));
    a.Add(Circle(0, potTop + 130, 8), Hex("#E86A92"), 2);
    // Centre and half height of a pot standing on the cell's lower edge. For H 210, hh is 105 and
    // potTop -43: the centre is -74 and the half height 31, so it spans -105 to -43. The cactus is
    // added first and disappears behind the pot.
    a.Add(Box(0, (potTop - hh) * 0.5f, 26, (potTop + hh) * 0.5f, 5), c);
    a.Flat(Box(0, potTop - 14, 26, 3), Shade(c, 0.8f));
  } else {
    // Each row is a circle's x, its height above the pot's rim and its radius. They are separate
    // layers, not one union, so each keeps its own rim and a slightly lighter green and the bush
    // looks leafy. The loop's 6 has to match the number of rows.
    const float bush[][3] = {{-26, 40, 28}, {26, 42, 28}, {0, 70, 32}, {-10, 30, 26}, {18, 74, 22}, {-28, 72, 20}};
    for (int i = 0; i < 6; ++i) a.Add(Circle(bush[i][0], potTop + bush[i][1], bush[i][2]), Shade(kLeaf, 0.85f + 0.06f * static_cast<float>(i)));
    a.Add(Box(0, (potTop - hh) * 0.5f + 4, hw - 12, (potTop + hh) * 0.5f + 4, 10), c);
    a.Flat(And(Box(0, (potTop - hh) * 0.5f + 4, hw - 14, (potTop + hh) * 0.5f + 2, 9), Bands(true, 12, 3)), Shade(c, 0.7f));
    a.Flat(And(Box(0, (potTop - hh) * 0.5f + 4, hw - 14, (potTop + hh) * 0.5f + 2, 9), Bands(false, 12, 3)), Shade(c, 1.2f));
  }
}

// An old, dried-out plant in a cracked pot, dead leaves around it: something to clean away.
void Withered(Art& a, float W, float H, Rgba c) {
  // Widths are fixed pixels, so W is not used; the height matters for the ground line alone, since
  // the pot and the stalks have fixed lengths.
  const float hh = H * 0.5f, potTop = -hh + 56;
  (void)W;
  const Rgba dry = Hex("#8A6A3C");
  a.Add(Ellipse(-38, -hh + 6, 12, 4, 15), dry, 1.5f);
  a.Add(Ellipse(40, -hh + 8, 10, 4, -20), dry, 1.5f);
  a.Add(Seg(0, potTop, -30, potTop + 40, 3), dry, 0);
  a.Add(Seg(-30, potTop + 40, -42, potTop + 20, 3), dry, 0);
  a.Add(Seg(2, potTop, 14, potTop + 58, 3), dry, 0);
  a.Add(Seg(14, potTop + 58, 34, potTop + 36, 3), dry, 0);
  a.Add(Ellipse(-44, potTop + 16, 6, 12, 30), Hex("#A07C44"), 1.5f);
  a.Add(Ellipse(36, potTop + 32, 6, 12, -35), Hex("#A07C44"), 1.5f);
  a.Add(Poly({-30, potTop, 30, potTop, 22, -hh + 3, -22, -hh + 3}), c);
  // Two strokes that share the point (-2, potTop - 20) form the crack, so they must come after the
  // pot.
  a.Add(Seg(8, potTop - 2, -2, potTop - 20, 2.5f), Hex("#3A3128"), 0);
  a.Add(Seg(-2, potTop - 20, 6, potTop - 34, 2.5f), Hex("#3A3128"), 0);
}

// A framed picture: the frame in the colour, the scene by style (a landscape, shapes, flowers; a tall one a
// tree, a round mirror, a sailing boat). A small picture's third style has an oval frame, in the room and in
// the list alike.
void Picture(Art& a, float W, float H, int style, Rgba c, bool tall, bool small = false) {
  const float hw = W * 0.5f, hh = H * 0.5f;
  const float frame = style == 2 ? 6.0f : 12.0f;
  // The mirror has no canvas or scene, so it returns before either is made. It takes the shorter
  // side, which keeps it round in a cell of any shape.
  if (tall && style == 2) {  // a round mirror
    a.Add(Circle(0, 0, std::min(hw, hh) - 4), c, 3);
    a.Add(Circle(0, 0, std::min(hw, hh) - 18), Hex("#CFE3EE"), 2);
    a.Add(Seg(-24, 20, 8, 48, 8), Alpha(Hex("#FFFFFF"), 0.8f), 0);
    a.Add(Seg(-30, -4, -4, 22, 5), Alpha(Hex("#FFFFFF"), 0.6f), 0);
    return;
  }
  // The third style is an oval for small pictures alone. Both the frame and the canvas follow this
  // flag, because the canvas also cuts the scene to shape.
  const bool oval = small && style == 3;
  Sdf outer = oval ? Ellipse(0, 0, hw - 3, hh - 3) : Box(0, 0, hw - 3, hh - 3, style == 2 ? 2.0f : 4.0f);
  // The area inside the frame, used twice: painted as the background and then passed to And to
  // trim the hills, flowers and shapes that run past it. It lies 15 pixels in from the cell's
  // edge, or 9 with the thin frame of style 2.
  Sdf canvas = oval ? Ellipse(0, 0, hw - frame - 3, hh - frame - 3) : Box(0, 0, hw - frame - 3, hh - frame - 3, 1);
  a.Add(outer, c, 2.5f);
  if (style == 1) {
    a.Add(canvas, Hex("#BFE3F5"), 1.5f);
    a.Flat(And(canvas, Ellipse(-hw * 0.4f, -hh, hw * 0.9f, hh * 0.8f)), Hex("#6DB35E"));
    a.Flat(And(canvas, Ellipse(hw * 0.5f, -hh * 1.1f, hw * 0.9f, hh * 0.9f)), Hex("#4F9A4B"));
    if (tall) {
      a.Add(And(canvas, Box(hw * 0.1f, -hh * 0.25f, 5, hh * 0.3f)), Hex("#7A5232"), 0);
      a.Add(And(canvas, Circle(hw * 0.1f, hh * 0.15f, hw * 0.45f)), Hex("#3F8A45"), 2);
    } else {
      a.Add(And(canvas, Circle(hw * 0.4f, hh * 0.35f, hh * 0.2f)), Hex("#F7C948"), 0);
    }
  } else if (style == 2) {
    a.Add(canvas, Hex("#F5EEDC"), 1.5f);
    a.Flat(And(canvas, Circle(-hw * 0.25f, hh * 0.1f, hh * 0.42f)), Hex("#E07A5F"));
    a.Flat(And(canvas, Circle(hw * 0.3f, -hh * 0.25f, hh * 0.3f)), Hex("#3D85C6"));
    a.Flat(And(canvas, Poly({hw * 0.1f, hh * 0.6f, hw * 0.6f, hh * 0.6f, hw * 0.35f, hh * 0.05f})), Hex("#F2C14E"));
  } else if (tall) {  // a sailing boat
    a.Add(canvas, Hex("#FBE3C0"), 1.5f);
    a.Flat(And(canvas, Below(-hh * 0.2f)), Hex("#3D7EB5"));
    a.Flat(And(canvas, Bands(false, 16, 3, -hh * 0.3f)), Alpha(Hex("#FFFFFF"), 0.35f));
    a.Add(Poly({-hw * 0.4f, -hh * 0.18f, hw * 0.4f, -hh * 0.18f, hw * 0.28f, -hh * 0.34f, -hw * 0.28f, -hh * 0.34f}), Hex("#8E4B2A"), 2);
    a.Add(Poly({-hw * 0.02f, -hh * 0.12f, -hw * 0.02f, hh * 0.55f, -hw * 0.4f, -hh * 0.12f}), Hex("#FFFFFF"), 2);
    a.Add(Poly({hw * 0.04f, -hh * 0.12f, hw * 0.04f, hh * 0.42f, hw * 0.34f, -hh * 0.12f}), Hex("#F2F2F2"), 2);
  } else {  // flowers in a vase
    a.Add(canvas, Hex("#E8F0E1"), 1.5f);
    // The stems end at x -0.35, 0 and 0.35 of hw, and the blooms below compute the same three
    // places from i, so change both together. The vase is added last to cover the point where the
    // stems meet.
    for (float x : {-0.35f, 0.0f, 0.35f}) a.Add(And(canvas, Seg(0, -hh * 0.3f, hw * x, hh * 0.3f, 2.5f)), kLeaf, 0);
    const Rgba petals[3] = {Hex("#E86A92"), Hex("#F2C14E"), Hex("#9B6BD3")};
    for (int i = 0; i < 3; ++i)
      a.Add(And(canvas, Circle(hw * (-0.35f + 0.35f * static_cast<float>(i)), hh * 0.32f, std::min(hw, hh) * 0.16f)), petals[i], 1.5f);
    a.Add(And(canvas, Box(0, -hh * 0.42f, hw * 0.18f, hh * 0.18f, 4)), Hex("#5DA9C9"), 1.5f);
  }
}

// Small parts that the room's rules show or hide on a piece: a shadow under it, a throw over its back, a
// round mat under a pot, a lantern, a floor cushion.
void Part(Art& a, float W, float H, const std::string& kind, Rgba c) {
  const float hw = W * 0.5f, hh = H * 0.5f;
  if (kind == "shadow") {
    // Two soft ellipses make the shadow denser in the middle: where they overlap the alpha is 0.12
    // + 0.22 * 0.88, about 0.31, and it drops to 0.22 outside the inner one.
    a.Flat(Ellipse(0, 0, hw - 2, hh - 2), Alpha(Hex("#2B1E12"), 0.22f));
    a.Flat(Ellipse(0, 0, hw * 0.7f, hh * 0.6f), Alpha(Hex("#2B1E12"), 0.12f));
  } else if (kind == "throw") {
    a.Add(Poly({-hw + 4, hh - 4, hw - 4, hh - 8, hw - 14, -hh + 4, -hw + 20, -hh + 10}), c);
    // The same outline pulled in by 2 pixels, to keep the stripes off the rim. Its points have to
    // follow any change to the cloth's.
    a.Flat(And(Poly({-hw + 6, hh - 6, hw - 6, hh - 10, hw - 16, -hh + 6, -hw + 22, -hh + 12}), Bands(true, 18, 5)), Shade(c, 1.3f));
  } else if (kind == "potmat") {
    a.Add(Ellipse(0, 0, hw - 3, hh - 3), c);
    a.Flat(Ring(Ellipse(0, 0, hw - 12, hh - 8), 3), Shade(c, 1.35f));
  } else if (kind == "lantern") {
    a.Flat(Circle(0, -hh * 0.15f, hw - 1), Alpha(kBulb, 0.35f));
    a.Add(Seg(0, hh - 2, 0, hh - 10, 3), Hex("#333333"), 0);
    a.Add(Box(0, -hh * 0.15f, hw * 0.55f, hh * 0.5f, 4), Alpha(kBulb, 0.95f), 2);
    a.Add(Box(0, hh * 0.42f, hw * 0.7f, 4, 2), c, 1.5f);
    a.Add(Box(0, -hh * 0.78f, hw * 0.7f, 4, 2), c, 1.5f);
  } else {  // cushion
    a.Add(Box(0, 0, hw - 4, hh - 4, hh * 0.6f), c);
    a.Add(Circle(0, 0, 3.5f), Shade(c, 0.6f), 0);
  }
}

// --- the kitchen's pieces ------------------------------------------------------------------------------------

// A run of base cupboards under a worktop: drawers (1), a sink with its tap (2) or a hob over an oven (3).
void Counter(Art& a, float W, float H, int style, Rgba c) {
  const float hw = W * 0.5f - 4, hh = H * 0.5f - 2;
  a.Add(Box(0, -hh + 6, hw - 6, 6, 2), Hex("#3A3128"), 0);
  a.Add(Box(0, -8, hw - 4, hh - 18, 4), c);
  // Middle of the worktop, from which taps, hob and drawers are placed. For H 170, hh is 83 and
  // top is 65: the worktop covers 56 to 74 and the body below ends at 57, so no gap shows. The old
  // style takes none of the extras and is a plain pair of doors.
  const float top = hh - 18;
  for (float x : {-hw * 0.5f, hw * 0.5f}) {
    a.Add(Box(x, -14, hw * 0.5f - 10, hh - 34, 4), Shade(c, 1.1f), 2);
    a.Add(Box(x, style == 1 ? top - 40 : -6, 14, 3, 1.5f), kMetal, 1);
  }
  if (style == 1)
    for (float x : {-hw * 0.5f, hw * 0.5f}) a.Flat(Box(x, top - 54, hw * 0.5f - 12, 1.5f), Shade(c, 0.6f));
  a.Add(Box(0, top, hw, 9, 3), style == 3 ? Hex("#4A4A4A") : Hex("#E8E2D6"), 2);
  if (style == 2) {
    a.Add(Box(-hw * 0.35f, top + 4, 40, 4, 2), kMetal, 1.5f);
    a.Add(Seg(-hw * 0.35f, top + 8, -hw * 0.35f, top + 34, 5), kMetal, 1.5f);
    a.Add(Seg(-hw * 0.35f, top + 34, -hw * 0.35f + 18, top + 30, 5), kMetal, 1.5f);
  } else if (style == 3) {
    for (float x : {-40.0f, 40.0f}) a.Add(Ellipse(x, top + 9, 26, 5), Hex("#2B2B2B"), 1.5f);
    // The oven is laid over the right-hand door, which is centred on the same x, so it must come
    // after the doors.
    a.Add(Box(hw * 0.5f, -10, hw * 0.5f - 24, hh * 0.4f, 4), Alpha(Hex("#2B2B2B"), 0.85f), 2);
  }
}

// A wooden kitchen chair with a ladder back; the old one has lost a rung and split its seat.
void Chair(Art& a, float W, float H, int style, Rgba c) {
  const float hw = W * 0.5f, hh = H * 0.5f;
  const float seatY = -hh * 0.15f;
  for (float s : {-1.0f, 1.0f}) {
    a.Add(Seg(s * (hw - 30), -hh + 4, s * (hw - 34), seatY, 7), Shade(c, 0.8f), 1.5f);
    a.Add(Seg(s * (hw - 30), seatY, s * (hw - 28), hh - 6, 8), Shade(c, 0.9f), 1.5f);
  }
  // The first rung is 30 above the seat and the next ones follow every 22. The old chair keeps the
  // first; its short stroke at seatY + 52 marks the place where the second would be.
  const int rungs = style == 0 ? 1 : style == 3 ? 4 : 3;
  for (int i = 0; i < rungs; ++i)
    a.Add(Box(0, seatY + 30 + static_cast<float>(i) * 22, hw - 32, style == 2 ? 8 : 4, 2), Shade(c, 1.05f), 1.5f);
  a.Add(Box(0, seatY, hw - 20, 9, 4), c);
  if (style == 2) a.Add(Box(0, seatY + 10, hw - 30, 6, 5), Hex("#E76F51"), 1.5f);
  if (style == 0) {
    a.Add(Seg(-8, seatY + 8, 10, seatY - 8, 2.5f), Hex("#3A3128"), 0);
    a.Add(Seg(hw - 40, seatY + 52, hw - 30, seatY + 60, 2.5f), Hex("#3A3128"), 0);
  }
}

// A table for meals: four legs (1), under a checked cloth (2), or round on one foot (3).
void DiningTable(Art& a, float W, float H, int style, Rgba c) {
  const float hw = W * 0.5f, hh = H * 0.5f;
  if (style == 3) {
    a.Add(Box(0, -hh + 6, hw * 0.35f, 5, 3), Shade(c, 0.7f));
    a.Add(Box(0, -6, 9, hh - 12, 3), Shade(c, 0.8f));
    a.Add(Ellipse(0, hh - 20, hw - 8, 14), c);
    return;
  }
  // At the natural height of 100 the legs run from -48.5 to 23.5 and so end just inside the top,
  // whose underside is at 22. The legs scale with H while the top keeps a fixed distance from the
  // edge, so check this joint for other heights.
  for (float s : {-1.0f, 1.0f}) a.Add(Box(s * (hw - 22), -hh * 0.25f, 6, hh * 0.72f, 2), Shade(c, 0.75f));
  a.Add(Box(0, hh - 20, hw - 6, 8, 3), c);
  if (style == 2) {
    // The cloth hangs 44 pixels and is 6 pixels wider at each side at its hem. It is added after
    // the table, so it hides the top and the upper part of the legs.
    const Sdf cloth = Poly({-hw + 8, hh - 14, hw - 8, hh - 14, hw - 2, hh - 58, -hw + 2, hh - 58});
    a.Add(cloth, Hex("#F7F3E3"), 2);
    // The two directions are joined before they are painted, so crossings get the same 0.55 alpha
    // as the bands and do not turn darker.
    a.Flat(And(cloth, Or(Bands(true, 28, 9), Bands(false, 28, 9))), Alpha(Hex("#C8553D"), 0.55f));
  }
}

// A tall cupboard from floor to shelf height: two doors (1), glass above (2), or a broom cupboard with hooks (3).
void TallCupboard(Art& a, float W, float H, int style, Rgba c) {
  const float hw = W * 0.5f - 3, hh = H * 0.5f - 3;
  a.Add(Box(0, 0, hw, hh, 4), Shade(c, 0.9f));
  // The upper panel spans -0.05 to 0.95 of hh and the lower one -0.92 to -0.08, leaving a thin
  // strip of the darker body between them. The handles sit to either side of that strip.
  a.Add(Box(0, hh * 0.45f, hw - 7, hh * 0.5f, 3), style == 2 ? Hex("#CFE8F0") : c, 2);
  a.Add(Box(0, -hh * 0.5f, hw - 7, hh * 0.42f, 3), c, 2);
  if (style == 2)
    for (float y : {hh * 0.25f, hh * 0.6f}) a.Add(Box(0, y, hw - 9, 2.5f), Shade(c, 0.8f), 0);
  if (style == 3)
    for (float x : {-hw * 0.4f, hw * 0.4f}) a.Add(Circle(x, hh * 0.85f, 4), kMetal, 1.5f);
  for (float y : {hh * 0.1f, -hh * 0.2f}) a.Add(Box(hw - 14, y, 3, 12, 1.5f), kMetal, 1);
}

// A rail hung from the ceiling with pans and a ladle (1), copper pots (2) or baskets of fruit (3).
void PotRack(Art& a, float W, float H, int style, Rgba c) {
  const float hw = W * 0.5f, hh = H * 0.5f;
  for (float s : {-1.0f, 1.0f}) a.Add(Seg(s * (hw - 20), hh, s * (hw - 20), hh * 0.35f, 2.5f), Hex("#333333"), 0);
  a.Add(Box(0, hh * 0.35f, hw - 10, 5, 2), c, 1.5f);
  for (int i = 0; i < 3; ++i) {
    // The middle item hangs 16 pixels lower than its neighbours. For a cell of 140 by 200 the rail
    // is at 35, the items are at x -42, 0 and 42, and their heights are -5, -21 and -5.
    const float x = (static_cast<float>(i) - 1.0f) * hw * 0.6f, y = hh * 0.35f - 40 - (i == 1 ? 16.0f : 0.0f);
    a.Add(Seg(x, hh * 0.35f, x, y + 20, 2), Hex("#333333"), 0);
    if (style == 3) {
      a.Add(Ellipse(x, y, 22, 16), Hex("#C89F6D"), 2);
      a.Add(Circle(x - 6, y + 14, 8), Hex("#E76F51"), 1.5f);
      a.Add(Circle(x + 8, y + 12, 7), Hex("#F2C14E"), 1.5f);
    } else if (style == 2) {
      a.Add(Box(x, y, 18, 18, 8), Hex("#C87533"), 2);
    } else {
      a.Add(Circle(x, y, i == 1 ? 14.0f : 20.0f), Hex("#4A4A4A"), 2);
    }
  }
}

// A long kitchen runner: stripes (1), checks (2), or a border with fringes (3).
void Runner(Art& a, float W, float H, int style, Rgba c) {
  const float hw = W * 0.5f, hh = H * 0.5f;
  const Sdf body = Box(0, 0, hw - 16, hh - 14, 6);
  a.Add(body, c, 2);
  if (style == 1) a.Flat(And(body, Bands(true, 60, 16)), Shade(c, 1.35f));
  // Both directions cover half of each 40 pixel period, so together they darken three quarters of
  // the cloth and leave a quarter in the plain colour.
  if (style == 2) a.Flat(And(body, Or(Bands(true, 40, 20), Bands(false, 40, 20))), Alpha(Shade(c, 0.7f), 0.6f));
  if (style == 3) {
    a.Flat(Ring(Box(0, 0, hw - 30, hh - 26, 4), 6), Shade(c, 1.4f));
    // The fringes start at hw - 16, exactly where the body ends, so they neither overlap it nor
    // leave a gap.
    for (float s : {-1.0f, 1.0f}) a.Flat(And(Box(s * (hw - 8), 0, 8, hh - 16), Bands(false, 8, 3)), Hex("#F1EADB"));
  }
}

// Two bowls on the floor for the cat.
void Bowls(Art& a, float W, float H, int style, Rgba c) {
  const float hw = W * 0.5f, hh = H * 0.5f;
  for (float s : {-1.0f, 1.0f}) {
    // The bowls are 68 wide at the rim with centres 0.45 of hw from the middle. At the natural
    // width of 170 the centres are at 38.25 and the rims stay 8.5 apart; below a width of about
    // 151 they would touch.
    a.Add(Poly({s * hw * 0.45f - 34, hh - 10, s * hw * 0.45f + 34, hh - 10, s * hw * 0.45f + 24, -hh + 6, s * hw * 0.45f - 24, -hh + 6}),
          s < 0 ? c : Shade(c, style == 2 ? 1.3f : 0.85f));
    a.Add(Ellipse(s * hw * 0.45f, hh - 10, 32, 5), s < 0 ? Hex("#A9D8F0") : Hex("#8D6E63"), 1.5f);
  }
}

// A high stool at the counter: a round seat, splayed legs and a foot ring.
void Stool(Art& a, float W, float H, int style, Rgba c) {
  const float hw = W * 0.5f, hh = H * 0.5f;
  const float seat = hh - 26;
  for (float s : {-1.0f, 1.0f}) a.Add(Seg(s * 14, seat, s * (hw - 12), -hh + 4, 7), style == 2 ? Hex("#3A3A3A") : kWood, 1.5f);
  a.Add(Box(0, -hh * 0.35f, hw * 0.55f, 3.5f, 2), style == 2 ? Hex("#3A3A3A") : kWood, 1.5f);
  if (style == 3) a.Add(Box(0, seat + 36, hw * 0.55f, 16, 8), Shade(c, 0.9f));
  a.Add(Ellipse(0, seat, hw - 14, 14), c);
}

// Herbs in three little pots on the sill; the old ones have dried to brown stalks.
void Herbs(Art& a, float W, float H, int style, Rgba c) {
  const float hw = W * 0.5f, hh = H * 0.5f;
  const Rgba leaf = style == 0 ? Hex("#8B7355") : style == 2 ? Hex("#6BA368") : kLeaf;
  for (int i = 0; i < 3; ++i) {
    // Top of the plant above each pot; the middle one grows 26 pixels higher than the others.
    const float x = (static_cast<float>(i) - 1.0f) * hw * 0.62f, top = -hh + 62 + (i == 1 ? 26.0f : 0.0f);
    if (style == 0) {
      a.Add(Seg(x, -hh + 40, x - 8, top, 2.5f), leaf, 0);
      a.Add(Seg(x, -hh + 40, x + 10, top - 14, 2.5f), leaf, 0);
    } else {
      // Three leaves per pot: the middle one is upright and 8 pixels higher, the outer two are
      // tilted by 24 degrees either way.
      for (float d : {-8.0f, 0.0f, 8.0f}) a.Add(Ellipse(x + d, top - std::fabs(d), 7, 13, d * 3), leaf, 1.5f);
    }
    // The pot comes after its plant. Dried stalks start at -hh + 40, 4 pixels below the pot's rim,
    // and this hides their ends.
    a.Add(Poly({x - 17, -hh + 44, x + 17, -hh + 44, x + 13, -hh + 6, x - 13, -hh + 6}), style == 0 ? Shade(c, 0.8f) : c, 2);
  }
}

// A shelf on the wall with jars (1), plates standing in a rack (2), or cups on hooks (3).
void WallShelf(Art& a, float W, float H, int style, Rgba c) {
  const float hw = W * 0.5f, hh = H * 0.5f;
  a.Add(Box(0, -hh + 22, hw - 6, 5, 2), c);
  // Multiplying by s mirrors the bracket and so reverses the order of its points, which Poly
  // accepts.
  for (float s : {-1.0f, 1.0f}) a.Add(Poly({s * (hw - 26), -hh + 17, s * (hw - 14), -hh + 17, s * (hw - 26), -hh + 2}), Shade(c, 0.8f), 1.5f);
  if (style == 2) {
    // Plates are 52 across but 38 apart, so each overlaps the one before it, like plates leaning
    // in a rack.
    for (int i = 0; i < 3; ++i) a.Add(Circle((static_cast<float>(i) - 1.0f) * 38, -hh + 56, 26), Hex("#F7F3E3"), 2);
    return;
  }
  const Rgba lids[3] = {Hex("#C8553D"), Hex("#2A9D8F"), Hex("#E9B949")};
  for (int i = 0; i < 3; ++i) {
    const float x = (static_cast<float>(i) - 1.0f) * 42;
    if (style == 3) {
      a.Add(Seg(x, hh - 10, x, hh - 26, 2), Hex("#333333"), 0);
      a.Add(Box(x, hh - 40, 14, 12, 5), lids[i], 1.5f);
    }
    // Jars stand on the shelf: its upper edge is at -hh + 27 and so is a jar's lower edge, 48 -
    // 21. The cups of style 3 are added besides the jars, not in their place.
    a.Add(Box(x, -hh + 48, 15, 21, 5), Alpha(Hex("#CFE8F0"), 0.9f), 2);
    a.Add(Box(x, -hh + 72, 16, 4, 2), lids[i], 1.5f);
  }
}

// A round clock on the wall.
void Clock(Art& a, float W, float H, int style, Rgba c) {
  // The shorter side decides, so the clock stays round. The 6 pixels of margin also hold the small
  // piece below the clock in style 2, which ends exactly at -r - 6.
  const float r = std::min(W, H) * 0.5f - 6;
  if (style == 3) a.Add(Box(0, 0, r, r, 6), c);
  else a.Add(Circle(0, 0, r), c);
  a.Add(Circle(0, 0, r - 8), Hex("#FBF4E6"), 1.5f);
  for (int i = 0; i < 12; i += 3) {
    // Sine for x and cosine for y start at the top and run clockwise: i = 0 is at twelve, and i =
    // 3 gives 90 degrees and lies at the right. The step of 3 marks the quarters.
    const float t = static_cast<float>(i) * kPi / 6.0f;
    a.Flat(Circle(std::sin(t) * (r - 15), std::cos(t) * (r - 15), 2.5f), Hex("#3A3A3A"));
  }
  a.Add(Seg(0, 0, 0, r - 18, 3), Hex("#3A3A3A"), 0);
  a.Add(Seg(0, 0, r * 0.4f, -r * 0.2f, 3.5f), Hex("#3A3A3A"), 0);
  if (style == 2) a.Add(Seg(0, -r, 0, -r - 4, 4), c, 0);
}

// A pedal bin; the old one is dented and rusty, its lid askew.
void Bin(Art& a, float W, float H, int style, Rgba c) {
  const float hw = W * 0.5f, hh = H * 0.5f;
  const Rgba body = style == 0 ? Hex("#8B7D6B") : c;
  a.Add(Poly({-hw + 14, hh - 26, hw - 14, hh - 26, hw - 20, -hh + 6, -hw + 20, -hh + 6}), body);
  if (style == 0) {
    a.Flat(Circle(hw * 0.2f, -hh * 0.1f, 10), Alpha(Hex("#A0522D"), 0.6f));
    // Compared with the sound lid below, this one is moved 4 pixels to the side and 6 up, which
    // opens a gap of 4 pixels above the bin's edge at hh - 26. The old bin ignores the given
    // colour.
    a.Add(Box(4, hh - 16, hw - 12, 6, 3), Shade(body, 1.1f));
    a.Add(Seg(-hw * 0.3f, hh * 0.1f, -hw * 0.1f, -hh * 0.1f, 2.5f), Hex("#3A3128"), 0);
  } else {
    a.Add(Box(0, hh - 22, hw - 12, 6, 3), Shade(body, 1.15f));
    a.Add(Box(0, -hh + 8, 10, 4, 2), kMetal, 1);
    if (style == 2) a.Flat(And(Box(0, 0, hw - 22, hh - 34), Bands(false, 14, 3)), Shade(body, 0.85f));
  }
}

// A basket of fruit (1), bread (2) or eggs (3).
void Basket(Art& a, float W, float H, int style, Rgba c) {
  const float hw = W * 0.5f, hh = H * 0.5f;
  // The contents are added before the basket, whose upper edge is at 0, so the basket hides all
  // that reaches below that line inside it.
  if (style == 1) {
    a.Add(Circle(-18, 2, 15), Hex("#E63946"), 1.5f);
    a.Add(Circle(12, 6, 14), Hex("#F4A261"), 1.5f);
    a.Add(Ellipse(0, 12, 18, 8, 20), Hex("#F2C14E"), 1.5f);
  } else if (style == 2) {
    a.Add(Ellipse(-8, 4, 30, 12, 12), Hex("#D9A45B"), 2);
    a.Add(Ellipse(14, 8, 22, 10, -15), Hex("#C68642"), 2);
  } else {
    for (float x : {-20.0f, 0.0f, 20.0f}) a.Add(Ellipse(x, 4 + (x == 0.0f ? 4.0f : 0.0f), 10, 13), Hex("#F7F3E3"), 1.5f);
  }
  const Sdf body = Poly({-hw + 6, 0, hw - 6, 0, hw - 18, -hh + 4, -hw + 18, -hh + 4});
  a.Add(body, c);
  a.Flat(And(body, Or(Bands(true, 12, 2.5f), Bands(false, 10, 2.5f))), Shade(c, 0.7f));
}

// A chalkboard for the week's menu, in a wooden (1), painted (2) or gilded (3) frame.
void Chalkboard(Art& a, float W, float H, int style, Rgba c) {
  const float hw = W * 0.5f - 4, hh = H * 0.5f - 4;
  a.Add(Box(0, 0, hw, hh, style == 2 ? 10.0f : 3.0f), c);
  const Sdf board = Box(0, 0, hw - 12, hh - 12, 2);
  a.Add(board, Hex("#2F3E36"), 1.5f);
  for (int i = 0; i < 4; ++i) {
    // Lines of writing 30 pixels apart that alternate between three quarters and half of the
    // board's usable width. At the natural 160 by 200, hw is 76, so they are 39 and 26 long.
    const float y = hh - 40 - static_cast<float>(i) * 30, w = (i % 2 ? 0.5f : 0.75f) * (hw - 24);
    a.Flat(Seg(-hw + 26, y, -hw + 26 + w, y, 3), Alpha(Hex("#F1F1EE"), 0.8f));
  }
  a.Add(Circle(hw - 34, -hh + 36, 12), Alpha(Hex("#F1F1EE"), 0.8f), 0);
  if (style == 3) for (float s : {-1.0f, 1.0f}) a.Add(Circle(s * (hw - 2), hh - 2, 7), Shade(c, 1.2f), 1.5f);
}

// --- the garden's pieces ------------------------------------------------------------------------------------

// A garden bench: wooden slats on iron ends (1), painted all over (2), or with a long cushion (3).
void Bench(Art& a, float W, float H, int style, Rgba c) {
  const float hw = W * 0.5f - 6, hh = H * 0.5f - 2;
  const Rgba ends = style == 2 ? Shade(c, 0.8f) : Hex("#3A3A3A");
  // The leg and the back post meet at the same point, hw - 24 across and 0.05 hh up; the slats
  // that follow cover them.
  for (float s : {-1.0f, 1.0f}) {
    a.Add(Seg(s * (hw - 20), -hh + 4, s * (hw - 24), hh * 0.05f, 8), ends, 1.5f);
    a.Add(Seg(s * (hw - 24), hh * 0.05f, s * (hw - 18), hh - 8, 8), ends, 1.5f);
  }
  for (int i = 0; i < 3; ++i) a.Add(Box(0, hh * 0.25f + static_cast<float>(i) * 24, hw - 14, 7, 3), c, 2);
  for (int i = 0; i < 2; ++i) a.Add(Box(0, -hh * 0.05f - static_cast<float>(i) * 14, hw - 4, 6, 3), Shade(c, 1.08f), 2);
  if (style == 3) a.Add(Box(0, hh * 0.02f + 12, hw - 30, 10, 9), Hex("#E9B949"));
}

// A deck chair of striped canvas on a folding frame; the old canvas is torn and faded.
void DeckChair(Art& a, float W, float H, int style, Rgba c) {
  const float hw = W * 0.5f, hh = H * 0.5f;
  a.Add(Seg(-hw + 30, -hh + 4, hw - 40, hh - 8, 7), kWood, 1.5f);
  a.Add(Seg(hw - 30, -hh + 4, -hw + 50, hh * 0.1f, 7), kWood, 1.5f);
  const Sdf canvas = Poly({-hw + 40, -hh * 0.25f, -hw + 66, -hh * 0.32f, hw - 30, hh - 14, hw - 56, hh - 4});
  a.Add(canvas, style == 0 ? Hex("#BDB3A2") : Hex("#F7F3E3"), 2);
  a.Flat(And(canvas, Bands(true, 22, 10)), style == 0 ? Alpha(Hex("#8E8573"), 0.6f) : c);
  // The tear has fixed coordinates that fall inside the slanting canvas at the natural 170 by 160;
  // check it if the piece is drawn at another size.
  if (style == 0) a.Add(Poly({4, 10, 22, 30, 10, 34}), Hex("#3A3128"), 0);
}

// A slatted picnic table (1), a bistro table of iron (2), or a stone one (3).
void PicnicTable(Art& a, float W, float H, int style, Rgba c) {
  const float hw = W * 0.5f, hh = H * 0.5f;
  if (style == 2) {
    a.Add(Seg(0, hh - 20, 0, -hh + 8, 6), Hex("#3A3A3A"), 0);
    a.Add(Seg(-30, -hh + 4, 30, -hh + 4, 5), Hex("#3A3A3A"), 0);
    a.Add(Ellipse(0, hh - 18, hw * 0.55f, 10), c);
    return;
  }
  for (float s : {-1.0f, 1.0f}) a.Add(Seg(s * (hw - 40), hh - 22, s * (hw - 16), -hh + 4, 7), style == 3 ? Shade(c, 0.85f) : kWood, 1.5f);
  a.Add(Box(0, hh - 18, hw - 6, 9, style == 3 ? 6.0f : 2.0f), c);
  if (style == 1) a.Flat(And(Box(0, hh - 18, hw - 8, 7), Bands(true, 40, 2)), Shade(c, 0.7f));
}

// A lamp post: a lantern on a pole (1), a globe (2), or a solar lamp on a spike (3).
void LampPost(Art& a, float W, float H, int style, Rgba c) {
  const float hw = W * 0.5f, hh = H * 0.5f;
  // Upper end of the pole, to which the light is attached. For H 300 it is 100 for the tall lamps
  // and -15 for the solar one.
  const float top = style == 3 ? -hh * 0.1f : hh - 50;
  // Centre and half height are chosen so that the pole runs from -hh + 4 to top - 4 for either
  // value. With top 100 and hh 150 that is a centre of -25 and a half height of 121, so -146 to
  // 96.
  a.Add(Box(0, (top - hh) * 0.5f, 5, (top + hh) * 0.5f - 4, 2), c, 1.5f);
  a.Add(Box(0, -hh + 8, 16, 6, 3), c, 1.5f);
  a.Flat(Circle(0, top + 18, hw - 6), Alpha(kBulb, 0.35f));
  if (style == 2) {
    a.Add(Circle(0, top + 20, 24), Alpha(kBulb, 0.95f), 2);
  } else {
    a.Add(Box(0, top + 18, 18, 24, 3), Alpha(kBulb, 0.95f), 2);
    a.Add(Poly({-26, top + 42, 26, top + 42, 0, top + 62}), c, 2);
  }
}

// A basket of flowers hung on three chains.
void HangingBasket(Art& a, float /*W*/, float H, int style, Rgba c) {
  const float hh = H * 0.5f;
  for (float s : {-1.0f, 0.0f, 1.0f}) a.Add(Seg(0, hh, s * 46, -hh * 0.1f, 2), Hex("#555555"), 0);
  const Rgba petals[3] = {Hex("#E86A92"), Hex("#F2C14E"), Hex("#9B6BD3")};
  for (int i = 0; i < 5; ++i) {
    // Leaves and blooms are placed in fixed pixels around the middle. The blooms sit near the
    // basket's upper edge, 30 above its centre, and the basket added afterwards hides their lower
    // parts.
    const float x = (static_cast<float>(i) - 2.0f) * 20;
    a.Add(Ellipse(x, -hh * 0.35f - std::fabs(x) * 0.8f, 8, 26), kLeaf, 1.5f);
    // Adding the style turns the colour order, so the three styles differ in which bloom comes
    // first: style 1 starts with the second colour, style 2 with the third.
    a.Add(Circle(x, -hh * 0.12f + 30 + (i % 2 ? 8.0f : 0.0f) - std::fabs(x) * 0.2f, 11), petals[(i + style) % 3], 1.5f);
  }
  a.Add(Ellipse(0, -hh * 0.12f, 54, 30), c);
  a.Flat(And(Ellipse(0, -hh * 0.12f, 52, 28), Above(-hh * 0.12f + 8)), Hex("#5C4033"));
}

// A bed of soil along the path with flowers (1), tulips (2) or vegetables (3).
void FlowerBed(Art& a, float W, float H, int style, Rgba c) {
  const float hw = W * 0.5f, hh = H * 0.5f;
  a.Add(Box(0, -hh * 0.25f, hw - 8, hh * 0.6f, 12), c);
  a.Add(Box(0, -hh * 0.2f, hw - 20, hh * 0.45f, 10), Hex("#5C4033"), 1.5f);
  const Rgba bloom[3] = {Hex("#E86A92"), Hex("#E63946"), Hex("#F4A261")};
  for (int i = 0; i < 8; ++i) {
    // Eight plants spread evenly with 50 pixels free at both ends: for W 440 they go from -170 to
    // 170 in steps of 48.6. Every second one stands 14 pixels higher.
    const float x = -hw + 50 + static_cast<float>(i) * (W - 100) / 7.0f, y = -hh * 0.05f + (i % 2 ? 14.0f : 0.0f);
    a.Add(Seg(x, -hh * 0.2f, x, y, 3), kLeaf, 0);
    if (style == 3) a.Add(Ellipse(x, y, 14, 10), kLeaf, 1.5f);
    else if (style == 2) a.Add(Ellipse(x, y + 8, 9, 13), bloom[1 + i % 2], 1.5f);
    else a.Add(Circle(x, y + 6, 11), bloom[i % 3], 1.5f);
  }
}

// Flat stones through the lawn.
void Stones(Art& a, float W, float H, int style, Rgba c) {
  const float hw = W * 0.5f, hh = H * 0.5f;
  for (int i = 0; i < 3; ++i) {
    const float x = (static_cast<float>(i) - 1.0f) * hw * 0.62f;
    // Square slabs lie straight and level; the round stones are nudged 4 pixels up or down and
    // tilted by -10, 0 and 10 degrees.
    if (style == 3) a.Add(Box(x, 0, 24, hh - 10, 4), c, 2);
    else a.Add(Ellipse(x, (i % 2 ? 4.0f : -4.0f), 26, hh - 12, 10.0f * static_cast<float>(i - 1)), c, 2);
  }
}

// A bird bath: a bowl of water on a pedestal.
void BirdBath(Art& a, float W, float H, int style, Rgba c) {
  const float hw = W * 0.5f, hh = H * 0.5f;
  a.Add(Box(0, -hh + 10, hw * 0.5f, 8, 4), Shade(c, 0.85f));
  a.Add(Poly({-12, -hh + 16, 12, -hh + 16, 8, hh * 0.35f, -8, hh * 0.35f}), c);
  a.Add(Ellipse(0, hh * 0.4f, hw - 6, 18), c);
  // The water is smaller than the bowl and 6 pixels higher, so a rim of the bowl stays visible,
  // widest at the front.
  a.Add(Ellipse(0, hh * 0.4f + 6, hw - 16, 8), Hex("#A9D8F0"), 1.5f);
  if (style >= 2) {  // a little bird on the rim
    a.Add(Ellipse(hw * 0.45f, hh * 0.4f + 24, 12, 9), style == 2 ? Hex("#5C6BC0") : Hex("#E76F51"), 1.5f);
    a.Add(Circle(hw * 0.45f + 10, hh * 0.4f + 32, 6), style == 2 ? Hex("#5C6BC0") : Hex("#E76F51"), 1.5f);
  }
}

// A round bush (1), one trimmed to a cone (2), or in flower (3); the old one is bare twigs.
void Bush(Art& a, float W, float H, int style, Rgba c) {
  const float hw = W * 0.5f, hh = H * 0.5f;
  if (style == 0) {
    // Twigs fan out from one point, and the outer ones reach higher because the distance from the
    // middle is added to their height.
    for (float d : {-30.0f, -12.0f, 10.0f, 28.0f}) a.Add(Seg(0, -hh + 8, d, hh * 0.2f + std::fabs(d), 3), Hex("#7A6A55"), 0);
    a.Add(Ellipse(0, -hh + 8, hw - 20, 6), Hex("#6B5A45"), 1.5f);
    return;
  }
  if (style == 2) {
    a.Add(Poly({0, hh - 6, hw - 12, -hh + 22, -hw + 12, -hh + 22}), c);
  } else {
    // The three circles are joined into one shape so that the bush gets a single outline, with no
    // rims running through the foliage.
    a.Add(Or(Circle(-18, -hh * 0.2f, 34), Or(Circle(20, -hh * 0.15f, 32), Circle(0, hh * 0.15f, 34))), c);
    if (style == 3)
      for (float x : {-28.0f, -4.0f, 22.0f, 8.0f}) a.Add(Circle(x, -hh * 0.1f + std::fabs(x), 6), Hex("#F4A3C0"), 1);
  }
  a.Add(Box(0, -hh + 12, 8, 10, 2), kWood, 1.5f);
}

// A bird house on the fence: a little house with a round door and a perch.
void BirdHouse(Art& a, float W, float H, int style, Rgba c) {
  const float hw = W * 0.5f, hh = H * 0.5f;
  a.Add(Box(0, -hh * 0.2f, hw * 0.45f, hh * 0.5f, 3), c);
  a.Add(Poly({-hw * 0.6f, hh * 0.28f, hw * 0.6f, hh * 0.28f, 0, hh - 6}), style == 2 ? Hex("#4F6D7A") : Hex("#8E4B3A"), 2);
  a.Add(Circle(0, -hh * 0.1f, 11), Hex("#2B2B2B"), 1.5f);
  a.Add(Seg(-6, -hh * 0.45f, 6, -hh * 0.45f, 4), kWood, 0);
  if (style == 3) a.Add(Ellipse(hw * 0.3f, hh * 0.55f, 10, 7), Hex("#E9B949"), 1.5f);
}

// Wind chimes: tubes hung from a little bar.
void WindChime(Art& a, float /*W*/, float H, int style, Rgba c) {
  const float hh = H * 0.5f;
  a.Add(Seg(0, hh, 0, hh - 16, 2), Hex("#555555"), 0);
  a.Add(Box(0, hh - 18, 30, 4, 2), kWood, 1.5f);
  for (int i = 0; i < 4; ++i) {
    // Tube lengths look uneven but are fixed by the style, so each drawing is the same. Style 1
    // gives 35, 42, 49 and 36; the remainder keeps them between 30 and 49.
    const float x = -22 + static_cast<float>(i) * 15, len = 30 + static_cast<float>((i * 7 + style * 5) % 20);
    a.Add(Seg(x, hh - 20, x, hh - 28, 1.5f), Hex("#555555"), 0);
    a.Add(Box(x, hh - 28 - len * 0.5f, 4, len * 0.5f, 2), c, 1.5f);
  }
  a.Add(Circle(0, -hh + 14, 8), Shade(c, 1.2f), 1.5f);
}

// A watering can; the old one is dented and rusty.
void WateringCan(Art& a, float W, float H, int style, Rgba c) {
  const float hw = W * 0.5f, hh = H * 0.5f;
  const Rgba body = style == 0 ? Hex("#8B7D6B") : c;
  a.Add(Seg(hw * 0.2f, -hh * 0.1f, hw - 8, hh * 0.35f, 7), body, 1.5f);
  a.Add(Box(hw - 10, hh * 0.38f, 8, 5, 2), Shade(body, 0.8f), 1.5f);
  // The handle is a ring around a rounded box. The spout and the handle come before the can
  // itself, which then covers the ends that reach into it.
  a.Add(Ring(Box(-hw * 0.1f, hh * 0.3f, hw * 0.35f, hh * 0.32f, 18), 6), Shade(body, 0.9f), 1.5f);
  a.Add(Box(-hw * 0.15f, -hh * 0.25f, hw * 0.45f, hh * 0.5f, 10), body);
  if (style == 0) {
    a.Flat(Circle(-hw * 0.2f, -hh * 0.3f, 10), Alpha(Hex("#A0522D"), 0.6f));
    a.Add(Seg(-hw * 0.4f, -hh * 0.1f, -hw * 0.2f, -hh * 0.4f, 2.5f), Hex("#3A3128"), 0);
  }
}

// A tree stump to sit on, with its rings on top (and a mushroom on the third).
void Stump(Art& a, float W, float H, int style, Rgba c) {
  const float hw = W * 0.5f, hh = H * 0.5f;
  a.Add(Box(0, -6, hw - 14, hh - 12, 6), c);
  a.Flat(And(Box(0, -8, hw - 16, hh - 14, 5), Bands(true, 14, 2.5f)), Shade(c, 0.75f));
  a.Add(Ellipse(0, hh - 16, hw - 14, 10), Hex("#D9B382"), 2);
  a.Flat(Ring(Ellipse(0, hh - 16, hw * 0.4f, 5), 2), Shade(Hex("#D9B382"), 0.75f));
  if (style == 2) a.Add(Or(Ellipse(hw - 20, hh - 4, 8, 12, 20), Ellipse(hw - 30, hh + 2 - 8, 6, 10)), kLeaf, 1.5f);
  if (style == 3) {
    a.Add(Box(-hw + 22, -hh + 16, 3, 8), Hex("#F7F3E3"), 1);
    a.Add(Ellipse(-hw + 22, -hh + 26, 11, 6), Hex("#E63946"), 1.5f);
  }
}

// A trellis on the fence with a climbing rose (1), ivy (2) or clematis (3).
void Trellis(Art& a, float W, float H, int style, Rgba c) {
  const float hw = W * 0.5f - 6, hh = H * 0.5f - 6;
  const Sdf frame = Box(0, 0, hw, hh, 3);
  a.Add(Ring(frame, 6), c, 1.5f);
  // Diagonal laths: the formula of Bands applied to x + y and x - y, which Bands itself cannot
  // take. The sum grows faster than the true distance, by the square root of 2, so the 5 units of
  // width come out as about 3.5 pixels.
  a.Flat(And(frame, Or([](float x, float y) { float v = x + y; return std::fabs(v - 40 * std::floor(v / 40) - 20) - 2.5f; },
                       [](float x, float y) { float v = x - y; return std::fabs(v - 40 * std::floor(v / 40) - 20) - 2.5f; })),
         c);
  a.Add(Seg(-hw * 0.2f, -hh, hw * 0.1f, hh * 0.8f, 4), kLeaf, 0);
  // Ivy has no flowers: its blooms take the leaf colour and a smaller radius, so they read as more
  // leaves.
  const Rgba bloom = style == 1 ? Hex("#E63946") : style == 3 ? Hex("#9B6BD3") : kLeaf;
  for (int i = 0; i < 7; ++i) {
    const float y = -hh * 0.8f + static_cast<float>(i) * hh * 0.27f, x = (i % 2 ? 1.0f : -1.0f) * hw * 0.35f;
    a.Add(Ellipse(x, y, 12, 7, i % 2 ? 30.0f : -30.0f), kLeaf, 1.5f);
    a.Add(Circle(x * 0.6f, y + 8, style == 2 ? 7.0f : 10.0f), bloom, 1.5f);
  }
}

// Ties the name used in a recipe to the function that fills an Art for it. The arguments are the
// cell's width and height, the style from 0 to 3 and the colour.
struct Kind {
  const char* name;
  void (*draw)(Art&, float, float, int, Rgba);
};

// Piece searches this by name. The lambdas adapt functions that take other arguments, and they
// capture nothing, so they convert to plain function pointers. Pictures raise the style to at
// least 1, so an old one is drawn as the first. A new kind also needs a size in NaturalSize, or
// its icon is fitted as a square of 128.
const Kind kKinds[] = {
    {"sofa", [](Art& a, float w, float h, int s, Rgba c) { Seating(a, w, h, s, c, 3); }},
    {"armchair", [](Art& a, float w, float h, int s, Rgba c) { Seating(a, w, h, s, c, 1); }},
    {"pouf", Pouf},
    {"coffeetable", CoffeeTable},
    {"sidetable", SideTable},
    {"floorlamp", FloorLamp},
    {"pendant", Pendant},
    {"rug", Rug},
    {"mat", Mat},
    {"plant", [](Art& a, float w, float h, int s, Rgba c) {
       if (s == 0) Withered(a, w, h, c);
       else Plant(a, w, h, s, c);
     }},
    {"picture", [](Art& a, float w, float h, int s, Rgba c) { Picture(a, w, h, std::max(s, 1), c, false); }},
    {"smallpicture", [](Art& a, float w, float h, int s, Rgba c) { Picture(a, w, h, std::max(s, 1), c, false, true); }},
    {"painting", [](Art& a, float w, float h, int s, Rgba c) { Picture(a, w, h, std::max(s, 1), c, true); }},
    {"counter", Counter},
    {"chair", Chair},
    {"diningtable", DiningTable},
    {"tallcupboard", TallCupboard},
    {"potrack", PotRack},
    {"runner", Runner},
    {"bowls", Bowls},
    {"stool", Stool},
    {"herbs", Herbs},
    {"wallshelf", WallShelf},
    {"clock", Clock},
    {"bin", Bin},
    {"basket", Basket},
    {"chalkboard", Chalkboard},
    {"bench", Bench},
    {"deckchair", DeckChair},
    {"picnictable", PicnicTable},
    {"lamppost", LampPost},
    {"hangingbasket", HangingBasket},
    {"flowerbed", FlowerBed},
    {"stones", Stones},
    {"birdbath", BirdBath},
    {"bush", Bush},
    {"birdhouse", BirdHouse},
    {"windchime", WindChime},
    {"wateringcan", WateringCan},
    {"stump", Stump},
    {"trellis", Trellis},
};

// A piece's own size in design pixels, for drawing it inside an icon of another shape.
struct Size {
  float w, h;
};
// Many draw functions mix fixed pixels with fractions of the cell, so these sizes are the ones at
// which the parts fit together. Changing one means checking the piece drawn at it.
Size NaturalSize(const std::string& kind) {
  static const std::pair<const char*, Size> kSizes[] = {
      {"sofa", {340, 170}},       {"armchair", {170, 160}}, {"pouf", {110, 80}},     {"coffeetable", {240, 100}},
      {"sidetable", {100, 120}},  {"floorlamp", {90, 300}}, {"pendant", {140, 200}}, {"rug", {440, 130}},
      {"mat", {170, 60}},         {"plant", {120, 210}},    {"picture", {150, 120}}, {"painting", {160, 200}},
      {"smallpicture", {90, 110}},
      {"counter", {340, 170}},    {"chair", {170, 160}},     {"diningtable", {240, 100}}, {"tallcupboard", {90, 300}},
      {"potrack", {140, 200}},    {"runner", {440, 130}},    {"bowls", {170, 60}},        {"stool", {120, 210}},
      {"herbs", {120, 160}},      {"wallshelf", {150, 120}}, {"clock", {90, 110}},        {"bin", {100, 120}},
      {"basket", {110, 80}},      {"chalkboard", {160, 200}}, {"bench", {340, 170}},      {"deckchair", {170, 160}},
      {"picnictable", {240, 100}}, {"lamppost", {90, 300}},  {"hangingbasket", {140, 200}}, {"flowerbed", {440, 130}},
      {"stones", {170, 60}},      {"birdbath", {120, 210}},  {"bush", {120, 160}},        {"birdhouse", {150, 120}},
      {"windchime", {90, 110}},   {"wateringcan", {100, 120}}, {"stump", {110, 80}},      {"trellis", {160, 200}}};
  for (auto& [name, size] : kSizes)
    if (kind == name) return size;
  // The small parts, such as the shadow or the lantern, have no entry and take this square too.
  return {128, 128};
}

// Builds the art for "<kind>/<style>" at w by h. Without a slash the whole text is the kind and
// the style is "1". An unknown kind is reported on stderr and gives null, which callers must test
// for.
std::shared_ptr<Art> Piece(const std::string& arg, Rgba colour, float w, float h) {
  const auto slash = arg.find('/');
  const std::string kind = arg.substr(0, slash), style = slash == std::string::npos ? "1" : arg.substr(slash + 1);
  // Parts are looked up before the pieces and do not use the style, so whatever follows the slash
  // is ignored for them.
  for (const char* part : {"shadow", "throw", "potmat", "lantern", "cushion"})
    if (kind == part) {
      auto art = std::make_shared<Art>(h);
      Part(*art, w, h, kind, colour);
      return art;
    }
  for (const Kind& k : kKinds)
    if (kind == k.name) {
      auto art = std::make_shared<Art>(h);
      k.draw(*art, w, h, StyleOf(style), colour);
      return art;
    }
  std::fprintf(stderr, "artgen: no furniture kind \"%s\"\n", kind.c_str());
  return nullptr;
}

// --- room backgrounds --------------------------------------------------------------------------------------

struct Theme {
  const char* name;
  // Background compares this text: "fence" makes an outdoor scene, and a name it does not know
  // leaves the wall plain.
  const char* wallPattern;  // stripes, lattice, tiles, fence
  // Unlike the wall, an unknown name here is not left plain: everything but planks and checker
  // becomes grass with the path.
  const char* floorPattern;  // planks, checker, grass
  Rgba floor;
  Rgba accent;  // curtains, door
};

// Each name must also be known to RoomFixturesOf, because RoomRecipe looks up both with the same
// text and dereferences the fixtures directly.
const Theme kThemes[] = {
    {"living", "stripes", "planks", Hex("#B7885A"), Hex("#C65D4B")},
    {"parlour", "lattice", "planks", Hex("#9C6B45"), Hex("#4E7FA8")},
    {"kitchen", "tiles", "checker", Hex("#E9DCC3"), Hex("#7FA66B")},
    {"garden", "fence", "grass", Hex("#7DB35B"), Hex("#A0673F")},
};

constexpr float kFloorY = kRoomFloorY;

// Paints from back to front: wall, floor, skirting, then shed, window, curtains and door. The
// order lets the skirting cover the seam of wall and floor, and lets the door cover the skirting.
// Many positions are absolute design pixels and do not follow h.
std::shared_ptr<Art> Background(const Theme& t, const RoomFixtures& fix, Rgba wall, float w, float h) {
  // With four times the height, the light at the top and bottom edges is a quarter of its usual
  // strength, so 2.5 percent lighter and darker.
  auto art = std::make_shared<Art>(h * 4.0f);  // nearly flat light over so tall a picture
  Art& a = *art;
  const float hw = w * 0.5f, hh = h * 0.5f;
  const std::string wp = t.wallPattern, fp = t.floorPattern;
  // Walls.
  if (wp == "fence") {
    // Fills the cell without gaps, so the finished background is opaque wherever it is sampled.
    a.Flat(Everywhere(), wall);  // sky
    a.Flat(Above(hh * 0.45f), Shade(wall, 0.9f));
    a.Flat(Or(Ellipse(-200, 520, 110, 34), Ellipse(-130, 545, 70, 30)), Hex("#FFFFFF"));
    a.Flat(Or(Ellipse(220, 380, 90, 26), Ellipse(270, 400, 60, 24)), Hex("#FFFFFF"));
    a.Add(Or(Circle(-330, kFloorY + 150, 120), Circle(-160, kFloorY + 130, 110)), Hex("#5E9A57"), 3);
    a.Add(Or(Circle(20, kFloorY + 140, 120), Circle(200, kFloorY + 120, 100)), Hex("#6AA85F"), 3);
    // Pickets are 40 wide and 52 apart, which leaves gaps of 12 through which the bushes show. The
    // rails follow them and so run across the front.
    for (float x = -hw + 20; x < hw; x += 52)
      a.Add(Poly({x - 20, kFloorY, x + 20, kFloorY, x + 20, kFloorY + 190, x, kFloorY + 214, x - 20, kFloorY + 190}), Hex("#F3E9D6"), 2.5f);
    for (float y : {kFloorY + 50, kFloorY + 150}) a.Add(Box(0, y, hw + 10, 9), Hex("#E3D6BE"), 2);
  } else {
    a.Flat(Everywhere(), wall);
    if (wp == "stripes") a.Flat(Bands(true, 56, 22), Shade(wall, 0.93f));
    // Thin diagonal lines in both directions, 80 apart as measured in x + y and x - y. They are
    // joined into one shape and painted in one layer.
    if (wp == "lattice")
      a.Flat(Or([](float x, float y) { float v = x + y; return std::fabs(v - 80 * std::floor(v / 80) - 40) - 2.0f; },
                [](float x, float y) { float v = x - y; return std::fabs(v - 80 * std::floor(v / 80) - 40) - 2.0f; }),
             Shade(wall, 0.9f));
    if (wp == "tiles") {
      a.Flat(And(Box(0, kFloorY + 160, hw + 10, 160), Everywhere()), Hex("#F4F6F2"));
      // The level joints are counted from the floor line, so they stay in step with the tiles'
      // lower edge. The tiles end 320 above the floor, and the trim added next spans 317 to 327
      // and covers that edge.
      a.Flat(And(Box(0, kFloorY + 160, hw + 10, 160), Or(Bands(true, 48, 3), Bands(false, 48, 3, kFloorY))), Hex("#C9D3CF"));
      a.Flat(Box(0, kFloorY + 322, hw + 10, 5), Shade(t.accent, 0.9f));
    }
    a.Flat(Above(640), Shade(wall, 1.12f));  // ceiling cornice
    // Strips across the room are 10 pixels longer than the wall at each side, so their ends fall
    // outside the picture.
    a.Flat(Box(0, 640, hw + 10, 6), Shade(wall, 0.8f));
    a.Flat(Box(0, 650, hw + 10, 3), Shade(wall, 1.3f));
    a.Flat(Box(0, kFloorY + 30, hw + 10, 26), Alpha(Shade(wall, 0.6f), 0.18f));  // shade above the floor
  }
  // Floor.
  const Sdf floor = Below(kFloorY);
  if (fp == "planks") {
    a.Flat(floor, t.floor);
    a.Flat(And(floor, Bands(false, 44, 3, kFloorY)), Shade(t.floor, 0.72f));
    a.Flat(And(floor, [](float x, float y) {
             // Each 44 pixel row moves the cross joints by 131, about half of the 260 between
             // them, so joints in neighbouring rows never line up. The first row below the wall
             // has them near x = 1 and the next near x = 132.
             float row = std::floor((y - kFloorY) / 44.0f);
             float v = x + row * 131.0f;
             return std::fabs(v - 260 * std::floor(v / 260) - 130) - 1.5f;
           }),
           Shade(t.floor, 0.8f));
    a.Flat(And(floor, Bands(false, 44, 10, kFloorY + 14)), Alpha(Shade(t.floor, 1.12f), 0.5f));
  } else if (fp == "checker") {
    a.Flat(floor, t.floor);
    a.Flat(And(floor, [](float x, float y) {
             float cx = std::floor(x / 72.0f), cy = std::floor((y - kFloorY) / 72.0f);
             // Answers -1 or 1 instead of a real distance: at aa 1 that is full or no cover, so
             // the squares have hard edges. The sum of column and row decides; taking its absolute
             // value keeps the pattern regular at negative positions, so -3 counts as odd.
             return std::fmod(std::fabs(cx + cy), 2.0f) < 0.5f ? -1.0f : 1.0f;
           }),
           Hex("#B65C46"));
  } else {  // grass with a stone path
    a.Flat(floor, t.floor);
    a.Flat(And(floor, Bands(true, 90, 40)), Shade(t.floor, 1.08f));
    for (int i = 0; i < 7; ++i) {
      // The sine of the index gives the path a gentle, repeatable bend of up to 30 pixels around x
      // = 260, and the tilt runs through -8, 0 and 8 degrees.
      float y = kFloorY - 70 - static_cast<float>(i) * 110, x = 260 + 30 * std::sin(static_cast<float>(i));
      a.Add(Ellipse(x, y, 52, 26, 8.0f * static_cast<float>(i % 3) - 8), Hex("#B9B4A8"), 3);
    }
  }
  // Skirting board or the fence's foot.
  if (wp != "fence") {
    // Spans from 6 below the floor line to 22 above it, which hides the hard edge between wall and
    // floor.
    a.Add(Box(0, kFloorY + 8, hw + 10, 14), Hex("#F1EADB"), 2.5f);
  } else {
    a.Flat(Box(0, kFloorY + 4, hw + 10, 6), Alpha(Hex("#2F5A2A"), 0.35f));
  }
  // A window on the back wall (in the garden, a shed's window) with curtains inside.
  const float wx = fix.windowX, wy = fix.windowY;
  // Has to come before the window and the door, which are painted onto the shed's front.
  if (fix.shed) {  // the garden shed, its door beside the window
    const float sx = fix.shedX;
    a.Add(Box(sx, kFloorY + 200, kShedHalfW, 200, 2), Hex("#C98E5A"), 3);
    a.Flat(And(Box(sx, kFloorY + 200, kShedHalfW - 2, 198), Bands(true, 24, 2.5f)), Hex("#A8703F"));
    a.Add(Poly({sx - kShedRoofHalfW, kFloorY + 400, sx + kShedRoofHalfW, kFloorY + 400, sx, kShedTop}), Hex("#8E4B3A"), 3);
  }
  a.Add(Box(wx, wy, 104, 134, 6), Hex("#FFFFFF"), 3);
  a.Add(Box(wx, wy, 90, 120, 2), Hex("#A9D8F0"), 2);
  // The clouds and the hill are larger than the opening or lie partly outside it, so each is cut
  // by the same box as the pane. The glazing bars are added after the view so that they lie across
  // it.
  a.Flat(And(Box(wx, wy, 90, 120, 2), Or(Ellipse(wx - 30, wy + 60, 44, 14), Ellipse(wx + 10, wy + 70, 30, 12))), Hex("#FFFFFF"));
  a.Flat(And(Box(wx, wy, 90, 120, 2), Ellipse(wx + 40, wy - 150, 140, 90)), Hex("#8CC07A"));
  a.Add(Box(wx, wy, 5, 120), Hex("#FFFFFF"), 1.5f);
  a.Add(Box(wx, wy, 90, 5), Hex("#FFFFFF"), 1.5f);
  a.Add(Box(wx, wy - 142, 116, 10, 3), Hex("#F1EADB"), 2.5f);
  if (fix.curtains) {
    for (float s : {-1.0f, 1.0f})
      a.Add(Poly({wx + s * 96, wy + 150, wx + s * 136, wy + 150, wx + s * 130, wy - 120, wx + s * 86, wy - 120, wx + s * 102, wy + 10}),
            t.accent, 2.5f);
    a.Add(Box(wx, wy + 152, 150, 5, 2), Hex("#6B4A2E"), 1.5f);
  }
  if (fix.door) {  // a panelled door
    const float dx = fix.doorX, dy = kDoorY;
    a.Add(Box(dx, dy, kDoorHalfW, kDoorHalfH, 4), Shade(t.accent, 0.8f), 3);
    // The inner board, the panels and the knob have fixed sizes, so kDoorHalfW and kDoorHalfH have
    // to stay above 64 and 172 for the frame to show around them.
    a.Add(Box(dx, dy - 4, 64, 172, 3), t.accent, 2);
    for (float py : {dy + 80, dy - 70}) a.Add(Box(dx, py, 46, 58, 3), Shade(t.accent, 1.12f), 2);
    a.Add(Circle(dx + 46, dy - 6, 6), Hex("#D4A53A"), 1.5f);
  }
  return art;
}

// Points into the constant table, so the result stays valid for the whole run; null when no theme
// has that name.
const Theme* ThemeNamed(const std::string& name) {
  for (const Theme& t : kThemes)
    if (name == t.name) return &t;
  return nullptr;
}

}  // namespace

// Builds the art once and returns a painter that samples it. The painter gets x and y from -1 to
// 1, and half the cell's size turns them into pixels. The closures hold the art by shared pointer,
// so it lives as long as any copy of the painter. Returning nullptr makes the empty painter that
// callers test for.
Painter RoomRecipe(const std::string& kind, const std::string& arg, Rgba colour, int w, int h) {
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  if (kind == "room") {
    const Theme* theme = ThemeNamed(arg);
    if (!theme) {
      std::fprintf(stderr, "artgen: no room theme \"%s\"\n", arg.c_str());
      return nullptr;
    }
    auto art = Background(*theme, *RoomFixturesOf(arg), colour, fw, fh);
    return [=](float x, float y) { return art->At(x * fw * 0.5f, y * fh * 0.5f, 1.0f); };
  }
  if (kind == "roompic") {
    // The room's picture for the room lists: the middle of its background, where wall meets floor, in a
    // rounded frame.
    const Theme* theme = ThemeNamed(arg);
    if (!theme) {
      std::fprintf(stderr, "artgen: no room theme \"%s\"\n", arg.c_str());
      return nullptr;
    }
    auto art = Background(*theme, *RoomFixturesOf(arg), colour, 864.0f, 1720.0f);
    // The room is 864 wide in its own pixels, so its full width always fits the cell: for a cell
    // 216 wide, one cell pixel covers 4 room pixels.
    const float scale = 864.0f / fw;  // design pixels a cell pixel
    auto frame = std::make_shared<Art>(fh);
    frame->Add(Box(0, 0, fw * 0.5f - 2, fh * 0.5f - 2, fw * 0.08f), Hex("#FFFFFF"), 3.0f);
    return [=](float x, float y) {
      const float px = x * fw * 0.5f, py = y * fh * 0.5f;
      Rgba back = frame->At(px, py, 1.0f);
      if (back.a <= 0.0f) return Rgba{};
      // Within this smaller box the room shows; between it and the frame's edge, 5 pixels, the
      // white border stays. Outside the frame the sample has already been answered as transparent,
      // which makes the corners round.
      if (Box(0, 0, fw * 0.5f - 7, fh * 0.5f - 7, fw * 0.06f)(px, py) > 0.0f) return back;
      // The 60 moves the view up from the middle of the room. Passing the scale as the pixel size
      // widens the edge blending to match the shrinking.
      Rgba c = art->At(px * scale, py * scale + 60.0f, scale);
      c.a = back.a;
      return c;
    };
  }
  if (kind == "furniture") {
    auto art = Piece(arg, colour, fw, fh);
    if (!art) return nullptr;
    return [=](float x, float y) { return art->At(x * fw * 0.5f, y * fh * 0.5f, 1.0f); };
  }
  if (kind == "icon") {
    // The piece at its own size, scaled to fit the tile with a margin, over a soft round tile.
    const Size size = NaturalSize(arg.substr(0, arg.find('/')));
    auto art = Piece(arg, colour, size.w, size.h);
    if (!art) return nullptr;
    // The tighter of the two fits wins, so the piece keeps its proportions. A sofa of 340 by 170
    // on a tile of 128 allows 0.316 by width and 0.632 by height; it takes 0.316 and is drawn
    // about 107 by 54.
    const float scale = std::min(fw * 0.84f / size.w, fh * 0.84f / size.h);
    Art tile(fh);
    tile.Add(Box(0, 0, fw * 0.5f - 3, fh * 0.5f - 3, fw * 0.16f), Hex("#FBF4E6"), 3.0f);
    return [=](float x, float y) {
      Rgba back = tile.At(x * fw * 0.5f, y * fh * 0.5f, 1.0f);
      // Dividing by the scale goes from tile pixels back to the piece's own. One tile pixel spans
      // 1 / scale of those, about 3.2 for that sofa, so that is the width for blending edges.
      Rgba front = art->At(x * fw * 0.5f / scale, y * fh * 0.5f / scale, 1.0f / scale);
      // Lays the piece over the tile in the same way as Art::At joins its layers. Where neither
      // covers the point, beyond the tile's round corners, the total is zero and the answer is
      // transparent.
      const float keep = back.a * (1.0f - front.a), total = front.a + keep;
      if (total <= 0.0f) return Rgba{};
      return Rgba{(front.r * front.a + back.r * keep) / total, (front.g * front.a + back.g * keep) / total,
                  (front.b * front.a + back.b * keep) / total, total};
    };
  }
  // A recipe kind that is none of the four gives an empty painter without a message; the messages
  // above are for unknown themes and pieces.
  return nullptr;
}

}  // namespace artgen
