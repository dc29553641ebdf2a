// The draw list: cameras by depth, their sprites and canvases by sorting, then the overlay canvases,
// as clipped triangles; placeholder shapes for sprites without art; glyphs packed on demand.
#include "engine/backends/DrawList.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/assets/RenderTexture.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/media/SpriteMask.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

// Turns cameras, sprites, particles and canvases into a flat list of draw commands over one shared
// vertex array. Compose drives a pass: it clears the list, walks the scene or one camera, and
// draws again if the glyph atlas filled up on the way. The drawing methods map local points to
// target pixels with y down through Projection::ToPixels, call Begin to open or extend a command,
// then append vertices to it. List order is paint order, so sorting comes before emitting.
// polygon_, clipScratch_, stack_ and sorted_ are scratch buffers shared between calls, so what one
// method puts there must be used before another refills it.
constexpr float kPi = 3.14159265358979f;
constexpr int32_t kLabelSize = 11;
// GlyphAtlas::Find clamps to this size. Text shown larger still gets a full-size quad, because
// DrawText takes the corners from the text's mesh; the 256-pixel bitmap is just stretched over it.
constexpr int32_t kMaxGlyphSize = 256;

Vector3 V3(Vector2 v) { return Vector3(v.x, v.y, 0.0f); }

// The texture rectangle of a sprite in uv with a top-left origin.
Rect SpriteUv(const Sprite& s) {
  float w = static_cast<float>(std::max(1, s.texture->width)), h = static_cast<float>(std::max(1, s.texture->height));
  // Sprite rectangles count y from the bottom while uv counts from the top, so the sprite's top
  // edge gives the uv's y. In a texture 256 high, a sprite at y 0 with height 64 gets y = 1 -
  // 64/256 = 0.75 and height 0.25. The texture must be set; the max(1, ...) above only guards the
  // division.
  return Rect(s.rect.x / w, 1.0f - s.rect.yMax() / h, s.rect.width / w, s.rect.height / h);
}

// Maps a point of the local rectangle to the matching point of uv, turning y over on the way. With
// local (0, 0, 100, 100) and the full uv, the point (25, 75) gives (0.25, 0.25). A side of zero
// length maps to the left or bottom edge instead of dividing by zero.
Vector2 UvAt(Rect local, Rect uv, Vector2 point) {
  float tx = local.width != 0.0f ? (point.x - local.x) / local.width : 0.0f;
  float ty = local.height != 0.0f ? (point.y - local.y) / local.height : 0.0f;
  return Vector2(uv.x + tx * uv.width, uv.yMax() - ty * uv.height);
}

// Where a ray from `c` at `angle` leaves `r` (c inside or on the border).
Vector2 RayExit(Rect r, Vector2 c, float angle) {
  float dx = std::cos(angle), dy = std::sin(angle);
  // Each axis offers the distance to the side the ray heads for, and the nearest one wins.
  // Directions within 1e-6 of parallel to an axis are left out, since dividing by them would give
  // huge or infinite distances.
  float t = 1e30f;
  if (dx > 1e-6f) t = std::min(t, (r.xMax() - c.x) / dx);
  if (dx < -1e-6f) t = std::min(t, (r.xMin() - c.x) / dx);
  if (dy > 1e-6f) t = std::min(t, (r.yMax() - c.y) / dy);
  if (dy < -1e-6f) t = std::min(t, (r.yMin() - c.y) / dy);
  if (t > 1e29f) t = 0.0f;
  return Vector2(c.x + dx * t, c.y + dy * t);
}

// A sector of `r` seen from `c`, from `start` through `sweep` radians (negative: clockwise), as a fan
// around polygon[0].
void Sector(Rect r, Vector2 c, float start, float sweep, std::vector<Vector2>& polygon) {
  polygon.clear();
  polygon.push_back(c);
  polygon.push_back(RayExit(r, c, start));
  // Angles are measured from `start` in the direction of the sweep, so one comparison against
  // `span` serves both clockwise and counter-clockwise sectors.
  float dir = sweep < 0.0f ? -1.0f : 1.0f, span = std::fabs(sweep);
  Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
  std::pair<float, Vector2> inside[4];
  int n = 0;
  for (Vector2 k : corners) {
    Vector2 d(k.x - c.x, k.y - c.y);
    // When the sector opens from a corner, as in a Radial90 fill, that corner is `c` itself and
    // has no angle, so it is left out.
    if (std::fabs(d.x) < 1e-5f && std::fabs(d.y) < 1e-5f) continue;
    // fmod keeps the sign of its input, so a negative remainder is moved up by a full turn to land
    // in 0 to 2 pi. Example: start at 90 degrees sweeping clockwise, a corner at 45 degrees gives
    // (45 - 90) * -1 = 45 degrees into the sweep.
    float rel = std::fmod((std::atan2(d.y, d.x) - start) * dir, 2.0f * kPi);
    if (rel < 0.0f) rel += 2.0f * kPi;
    // Corners lying on either end ray are dropped, because RayExit already adds those points. The
    // ones kept must be sorted by angle, or the fan's rim would cross itself.
    if (rel > 1e-5f && rel < span - 1e-5f) inside[n++] = {rel, k};
  }
  for (int i = 1; i < n; ++i)  // at most four: a plain insertion sort
    for (int j = i; j > 0 && inside[j].first < inside[j - 1].first; --j) std::swap(inside[j], inside[j - 1]);
  for (int i = 0; i < n; ++i) polygon.push_back(inside[i].second);
  polygon.push_back(RayExit(r, c, start + sweep));
}

void ShapeOutline(SpriteShape shape, Rect r, std::vector<Vector2>& polygon) { SpriteShapeOutline(shape, r, polygon); }

// Fits a w:h box into r, centred (Image.preserveAspect).
Rect Fit(Rect r, float w, float h) {
  // A box or rectangle without area has no usable aspect, so the rectangle comes back unchanged.
  if (w <= 0.0f || h <= 0.0f || r.width == 0.0f || r.height == 0.0f) return r;
  float aspect = w / h;
  // Example: a 1:1 sprite in a 200 by 100 rectangle has 2 > 1, so the width becomes 100 and x
  // moves in by 50. In a 100 by 200 rectangle the height is reduced instead.
  if (r.width / r.height > aspect) {
    float nw = r.height * aspect;
    return Rect(r.x + (r.width - nw) * 0.5f, r.y, nw, r.height);
  }
  float nh = r.width / aspect;
  return Rect(r.x, r.y + (r.height - nh) * 0.5f, r.width, nh);
}

// Combines two pixel clips. A disabled clip means no limit, so the other one is taken whole; two
// enabled ones give their overlap. The cut rectangle is carried separately, as a hole can exist
// without an enabled clip.
DrawClip Intersect(const DrawClip& a, const DrawClip& b) {
  // One hole at a time: the inner one (b) wins.
  auto withCut = [](DrawClip out, const DrawClip& from) {
    out.cut = from.cut;
    out.cutX = from.cutX, out.cutY = from.cutY, out.cutWidth = from.cutWidth, out.cutHeight = from.cutHeight;
    return out;
  };
  const DrawClip& cutFrom = b.cut ? b : a;
  if (!a.enabled) return withCut(b, cutFrom);
  if (!b.enabled) return withCut(a, cutFrom);
  DrawClip out = withCut(DrawClip(), cutFrom);
  out.enabled = true;
  out.x = std::max(a.x, b.x);
  out.y = std::max(a.y, b.y);
  int32_t x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // Clips that don't overlap end with size 0 rather than a negative one. DrawSprite and DrawCanvas
  // test for exactly 0 to leave out what can't be seen.
  out.width = std::max(0, x1 - out.x);
  out.height = std::max(0, y1 - out.y);
  return out;
}

// Decides whether Begin may extend the last command. The rectangles are compared only when their
// flags are on, so leftover numbers in a disabled clip or cut don't split a batch.
bool SameClip(const DrawClip& a, const DrawClip& b) {
  if (a.enabled != b.enabled || a.cut != b.cut) return false;
  if (a.cut && (a.cutX != b.cutX || a.cutY != b.cutY || a.cutWidth != b.cutWidth || a.cutHeight != b.cutHeight))
    return false;
  return !a.enabled || (a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height);
}

// Decodes one UTF-8 code point of a label (bad bytes read as themselves).
uint32_t NextCodepoint(const std::string& s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i++]);
  // ASCII is returned at once, and so is a last byte with nothing after it. The index has already
  // moved on, so callers looping on `i` always make progress.
  if (c < 0x80 || i >= s.size()) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  // The mask strips the length bits of the lead byte, and each following byte adds six bits. The
  // bytes C3 A9 give 3, then (3 << 6) | 0x29 = 0xE9. The loop also stops at the end of the string,
  // so a cut-off sequence can't read past it.
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra && i < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  return cp;
}

struct MainState {
  DrawList list;
  bool enabled = false;
  EventToken hook = 0;
};
// Made on first use only: a headless run never pays for the list or its glyph texture.
MainState*& mainInstance() {
  // The pointer is a function-local static, so it is ready even when another static initialiser
  // asks first. Reading it doesn't create the state, which lets enabled() and the reset hook look
  // without allocating anything.
  static MainState* instance = nullptr;
  return instance;
}
MainState& mainState() {
  MainState*& s = mainInstance();
  if (!s) s = new MainState();  // never freed: textures in it may be read at exit
  return *s;
}
// The lambda runs during static initialisation purely to register the hook. On a reset, the render
// hook is removed before the flag is cleared, so a later Enable(true) registers again instead of
// returning early. Drawers added through AddOverlay are not touched here.
const bool resetRegistered = [] {
  Application::AddResetHook([] {
    MainState* s = mainInstance();
    if (!s) return;
    if (s->enabled) Application::RemoveLoopHook(LoopPhase::Render, s->hook);
    s->enabled = false;
    ParticleSystem::SetLooksSimulated(false);
    s->list.Clear();
    s->list.showLabels = false;
  });
  return true;
}();

}  // namespace

// ---- GlyphAtlas

GlyphAtlas::GlyphAtlas()
    : texture_(std::make_shared<Texture2D>(kSize, kSize, TextureFormat::RGBA32, false)),
      pixels_(static_cast<size_t>(kSize) * kSize, Color32(255, 255, 255, 0)) {
  texture_->name = "Glyphs";
  texture_->SetPixels32(pixels_);
}

// Returns the packed glyph for a code point, size and style, rasterising it on the first request.
// Null means the atlas has no room left, so callers skip the glyph and Compose redraws the frame
// after a Rebuild. Glyphs packed earlier are still found while the atlas is full.
const GlyphAtlas::Entry* GlyphAtlas::Find(uint32_t codepoint, int32_t size, int32_t style) {
  size = std::clamp(size, 1, kMaxGlyphSize);
  // The code point fills the low 32 bits, the size starts at bit 32 and the two style bits sit at
  // bit 50. A size of at most 256 needs nine bits, so the fields can't overlap.
  uint64_t key = (static_cast<uint64_t>(style & 3) << 50) | (static_cast<uint64_t>(size) << 32) | codepoint;
  if (auto it = entries_.find(key); it != entries_.end()) return &it->second;
  if (full_) return nullptr;
  Entry e;
  if (!textmetrics::RasterizeGlyph(codepoint, size, static_cast<FontStyle>(style), bitmap_)) {
    return &entries_.emplace(key, e).first->second;  // nothing to draw, asked once
  }
  e.width = bitmap_.width;
  e.height = bitmap_.height;
  e.left = bitmap_.left;
  e.top = bitmap_.top;
  e.advance = bitmap_.advance;
  if (e.width > 0 && e.height > 0) {
    // Glyphs are packed in rows from left to right, with one empty pixel between neighbours so
    // that filtering doesn't pick up the next glyph. When the row has no room, the pen goes back
    // to the left edge and drops by the tallest glyph of that row plus one.
    if (penX_ + e.width + 1 > kSize) {
      penX_ = 1;
      penY_ += rowHeight_ + 1;
      rowHeight_ = 0;
    }
    // Nothing is stored in entries_ here, so the same glyph is tried afresh once Rebuild has
    // emptied the atlas.
    if (penY_ + e.height + 1 > kSize || e.width + 2 > kSize) {
      full_ = true;
      return nullptr;
    }
    for (int32_t y = 0; y < e.height; ++y) {
      // The pen counts rows from the top, but Texture2D keeps row 0 at the bottom, hence the flip.
      // Only alpha is written: the colour stays white, so the vertex colour alone decides the ink.
      size_t row = static_cast<size_t>(kSize - 1 - (penY_ + y)) * kSize;
      for (int32_t x = 0; x < e.width; ++x)
        pixels_[row + static_cast<size_t>(penX_ + x)].a = bitmap_.coverage[static_cast<size_t>(y * e.width + x)];
    }
    e.uv = Rect(static_cast<float>(penX_) / kSize, static_cast<float>(penY_) / kSize,
                static_cast<float>(e.width) / kSize, static_cast<float>(e.height) / kSize);
    penX_ += e.width + 1;
    rowHeight_ = std::max(rowHeight_, e.height);
    dirty_ = true;
  }
  return &entries_.emplace(key, e).first->second;
}

// Empties the atlas and starts packing at (1, 1) again. Uv rectangles handed out earlier then
// point at pixels that will hold other glyphs, so vertices built from them must be drawn again.
void GlyphAtlas::Rebuild() {
  entries_.clear();
  std::fill(pixels_.begin(), pixels_.end(), Color32(255, 255, 255, 0));
  penX_ = penY_ = 1;
  rowHeight_ = 0;
  full_ = false;
  dirty_ = true;
  ++rebuilds_;
  Font::textureRebuilt().Invoke("DejaVuSans");
}

// Copies the pixels into the texture only when something changed. Compose calls it once after its
// passes, so the glyphs packed in a frame cost one upload together.
void GlyphAtlas::Flush() {
  if (!dirty_) return;
  dirty_ = false;
  texture_->SetPixels32(pixels_);
  texture_->Apply(false);
}

// ---- DrawList

DrawList& DrawList::Main() { return mainState().list; }

void DrawList::Enable(bool on) {
  MainState& s = mainState();
  // Enabling twice would register a second loop hook and lose the token of the first, so a call
  // that changes nothing returns here.
  if (on == s.enabled) return;
  s.enabled = on;
  // Particle looks are simulated only while the list is enabled. DrawCamera and DrawCanvas both
  // pass over systems whose looks are empty.
  ParticleSystem::SetLooksSimulated(on);
  if (on)
    s.hook = Application::AddLoopHook(LoopPhase::Render, [] { mainState().list.Build(); });
  else
    Application::RemoveLoopHook(LoopPhase::Render, s.hook);
}

bool DrawList::enabled() { return mainInstance() && mainInstance()->enabled; }

// Drops the commands, vertices and target references of the last pass. The glyph atlas and the
// text states stay, since they are meant to carry over from frame to frame.
void DrawList::Clear() {
  commands_.clear();
  vertices_.clear();
  targets_.clear();
  target_ = nullptr;
}

Vector2 DrawList::Projection::ToPixels(const Matrix4x4& mvp, Vector3 local) const {
  // Without a camera the matrix is just the model matrix and its result already counts in pixels,
  // so only y is turned to run downwards.
  if (!camera) {
    Vector3 w = mvp.MultiplyPoint3x4(local);
    return Vector2(w.x, targetHeight - w.y);
  }
  Vector4 clip = mvp * Vector4(local.x, local.y, local.z, 1.0f);
  // The perspective divide. A w close to zero gives a factor of 0, which puts the point at the
  // centre of the camera's rectangle instead of at infinity.
  float iw = std::fabs(clip.w) > 1e-12f ? 1.0f / clip.w : 0.0f;
  float x = pixelRect.x + (clip.x * iw * 0.5f + 0.5f) * pixelRect.width;
  // Clip coordinates run from -1 to 1. With a 600-pixel rectangle at y 0 on a 600-pixel target, a
  // clip y of 0.5 gives 0.75 * 600 = 450 from the bottom, returned as 150 from the top.
  float y = pixelRect.y + (clip.y * iw * 0.5f + 0.5f) * pixelRect.height;
  return Vector2(x, targetHeight - y);
}

void DrawList::Build() { Compose(nullptr); }

// The event is a function-local static shared by all draw lists, so a registered drawer also runs
// for lists other than Main. Compose can invoke it twice in a frame when the glyph atlas fills up,
// so a drawer must be able to repeat its work.
Event<DrawList&>& DrawList::overlays() {
  static Event<DrawList&> drawers;
  return drawers;
}

EventToken DrawList::AddOverlay(std::function<void(DrawList&)> drawer) { return overlays().Add(std::move(drawer)); }

void DrawList::RemoveOverlay(EventToken token) { overlays().Remove(token); }

void DrawList::AppendTriangles(std::shared_ptr<const Texture> texture, const DrawClip& clip,
                               const DrawVertex* vertices, size_t count) {
  // Trailing vertices that don't make a whole triangle are dropped: 8 vertices add 6. Fewer than 3
  // add nothing and don't open a command.
  if (count < 3) return;
  Begin(std::move(texture), clip);
  vertices_.insert(vertices_.end(), vertices, vertices + count / 3 * 3);
  commands_.back().vertexCount += static_cast<uint32_t>(count / 3 * 3);
}

void DrawList::BuildCamera(const Camera& camera) { Compose(&camera); }

void DrawList::Compose(const Camera* only) {
  // Layout is brought up to date before any rectangle is read, and once is enough for both passes.
  ui_detail::FlushLayout();
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Both passes start from an empty list, so what the first one drew before the atlas filled is
    // thrown away with its uv rectangles.
    Clear();
    textsDrawn_ = 0;
    screenWidth_ = Camera::screenWidth();
    screenHeight_ = Camera::screenHeight();
    // With a single camera, neither the overlay canvases nor the overlay drawers are added.
    if (only) {
      DrawCamera(*only);
    } else {
      DrawScene();
      target_ = nullptr;
      overlays().Invoke(*this);
    }
    if (!glyphs_.full()) break;
    glyphs_.Rebuild();  // filled up in this frame: draw it again on an empty atlas
  }
  glyphs_.Flush();
  // Forget texts that are gone (their ids are never reused, so this only bounds the table).
  if (textStates_.size() > 64 && textStates_.size() > 4 * static_cast<size_t>(textsDrawn_)) textStates_.clear();
}

void DrawList::DrawScene() {
  Camera::GetAllCameras(cameras_);
  // Cameras drawing into textures first, so what they draw is ready where the screen shows it; then
  // by depth, keeping the enable order of equals (an insertion sort: few cameras, and no buffer).
  auto before = [](const Camera* a, const Camera* b) {
    // A camera with a target texture goes before any without one, whatever their depths. Between
    // two of the same kind only a strictly smaller depth moves ahead, which is what keeps equal
    // ones in place.
    bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
    return ta != tb ? ta : a->depth < b->depth;
  };
  for (size_t i = 1; i < cameras_.size(); ++i)
    for (size_t j = i; j > 0 && before(cameras_[j], cameras_[j - 1]); --j) std::swap(cameras_[j], cameras_[j - 1]);
  for (Camera* cam : cameras_) DrawCamera(*cam);

  target_ = nullptr;
  overlays_.clear();
  for (auto* entry : ui_detail::Registered<Canvas>::All()) {
    Canvas* c = entry->self();
    if (!c->isActiveAndEnabled()) continue;
    // A camera-space canvas without a camera is treated as an overlay. DrawCamera leaves such a
    // canvas out, so it is drawn here and nowhere else.
    bool overlay = c->renderMode() == RenderMode::ScreenSpaceOverlay ||
                   (c->renderMode() == RenderMode::ScreenSpaceCamera && !c->worldCamera());
    // Nested canvases are drawn as part of their root, unless they override sorting. Those get
    // their own place in the order, and DrawCanvas skips them when it meets them inside the
    // parent.
    if (overlay && (c->isRootCanvas() || c->overrideSorting())) overlays_.push_back(c);
  }
  // The instance id settles equal orders. std::sort isn't stable, so without it such canvases
  // could swap places between frames.
  std::sort(overlays_.begin(), overlays_.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
    return a->GetInstanceID() < b->GetInstanceID();
  });
  Projection overlay;
  overlay.targetHeight = static_cast<float>(screenHeight_);
  for (const Canvas* c : overlays_) DrawCanvas(*c, overlay);
}

// Gives the position of a layer name in sortingLayers. An unknown name sorts with "Default", and
// as 0 when that isn't listed either.
int32_t DrawList::SortingLayerIndex(const std::string& name) const {
  for (size_t i = 0; i < sortingLayers.size(); ++i)
    if (sortingLayers[i] == name) return static_cast<int32_t>(i);
  for (size_t i = 0; i < sortingLayers.size(); ++i)
    if (sortingLayers[i] == "Default") return static_cast<int32_t>(i);
  return 0;
}

void DrawList::DrawCamera(const Camera& cam) {
  target_ = cam.targetTexture.get();
  float targetHeight = static_cast<float>(screenHeight_);
  if (cam.targetTexture) {
    targetHeight = static_cast<float>(cam.targetTexture->height);
    bool known = false;
    // A texture is listed once however many cameras draw into it. Commands carry only the plain
    // pointer, and the reference kept in targets_ holds the texture for as long as the list does.
    for (auto& t : targets_) known = known || t.get() == target_;
    if (!known) targets_.push_back(cam.targetTexture);
  }
  Projection p;
  p.camera = &cam;
  p.viewProjection = cam.projectionMatrix() * cam.worldToCameraMatrix();
  p.pixelRect = cam.pixelRect();
  p.targetHeight = targetHeight;

  if (cam.clearFlags == CameraClearFlags::SolidColor || cam.clearFlags == CameraClearFlags::Skybox) {
    DrawCommand clear;
    clear.kind = DrawCommand::Kind::Clear;
    clear.target = target_;
    clear.clearColor = cam.backgroundColor;
    // The background's own alpha is ignored, so a cleared area is always opaque.
    clear.clearColor.a = 1.0f;
    Rect r = p.pixelRect;
    clear.clip.enabled = true;
    clear.clip.x = static_cast<int32_t>(std::floor(r.x));
    // The camera rectangle counts from the bottom and clips count from the top, so its upper edge
    // becomes the clip's y. On a target 600 high, a rectangle from y 0 to 300 clears from row 300
    // down.
    clear.clip.y = static_cast<int32_t>(std::floor(targetHeight - r.yMax()));
    clear.clip.width = static_cast<int32_t>(std::ceil(r.width));
    clear.clip.height = static_cast<int32_t>(std::ceil(r.height));
    commands_.push_back(clear);
  }

  Vector3 eye = cam.transform()->position(), forward = cam.transform()->forward();
  sorted_.clear();
  for (auto* entry : ui_detail::Registered<SpriteRenderer>::All()) {
    SpriteRenderer* r = entry->self();
    if (!r->isVisible() || !cam.CullsLayer(r->gameObject()->layer)) continue;
    // Distance is measured along the camera's view direction, not as a straight line, so objects
    // in a plane facing the camera tie and fall through to their ids.
    float distance = Vector3::Dot(r->transform()->position() - eye, forward);
    sorted_.push_back({SortingLayerIndex(r->sortingLayerName), r->sortingOrder, distance, r->GetInstanceID(), r,
                       Sorted::Kind::Sprite});
  }
  for (auto* entry : ui_detail::Registered<ParticleSystem>::All()) {
    ParticleSystem* ps = entry->self();
    if (ps->looks().empty() || !ps->isActiveAndEnabled() || !cam.CullsLayer(ps->gameObject()->layer)) continue;
    auto renderer = ps->GetComponent<ParticleSystemRenderer>();
    if (renderer && !renderer->enabled) continue;
    // Under a canvas the canvas draws it, in its place among the widgets.
    bool underCanvas = false;
    // The walk starts at the system's own object, so a canvas on that object counts as well.
    for (const Transform* t = ps->transform(); t && !underCanvas; t = t->parent())
      underCanvas = t->gameObject()->GetComponent<Canvas>() != nullptr;
    if (underCanvas) continue;
    float distance = Vector3::Dot(ps->transform()->position() - eye, forward);
    sorted_.push_back({SortingLayerIndex(renderer ? renderer->sortingLayerName : "Default"),
                       renderer ? renderer->sortingOrder : 0, distance, ps->GetInstanceID(), ps,
                       Sorted::Kind::Particles});
  }
  for (auto* entry : ui_detail::Registered<Canvas>::All()) {
    Canvas* c = entry->self();
    if (c->renderMode() == RenderMode::ScreenSpaceOverlay) continue;
    // A camera canvas belongs to its camera; a world-space one without a camera is seen by every camera.
    bool seen = c->worldCamera() == &cam || (c->renderMode() == RenderMode::WorldSpace && !c->worldCamera());
    if (!seen) continue;
    if (!c->isActiveAndEnabled() || !cam.CullsLayer(c->gameObject()->layer)) continue;
    // The same rule as for overlay canvases: nested ones get an entry of their own only when they
    // override sorting.
    if (!c->isRootCanvas() && !c->overrideSorting()) continue;
    float distance = c->renderMode() == RenderMode::ScreenSpaceCamera
                         ? c->planeDistance()
                         : Vector3::Dot(c->transform()->position() - eye, forward);
    sorted_.push_back({SortingLayerIndex(c->sortingLayerName), c->sortingOrder(), distance, c->GetInstanceID(), c,
                       Sorted::Kind::Canvas});
  }
  // Compares layer, then order, then distance, and at last the unique id, so the result doesn't
  // depend on the order in which objects were registered. Distance only decides between items of
  // equal layer and order.
  std::sort(sorted_.begin(), sorted_.end(), [](const Sorted& a, const Sorted& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.distance != b.distance) return a.distance > b.distance;  // farther first
    return a.id < b.id;
  });
  for (const Sorted& s : sorted_) {
    switch (s.kind) {
      // `kind` is the only record of what `item` points to and static_cast doesn't check it, so
      // each push above must pair the two correctly.
      case Sorted::Kind::Canvas: DrawCanvas(*static_cast<const Canvas*>(s.item), p); break;
      case Sorted::Kind::Sprite: DrawSprite(*static_cast<const SpriteRenderer*>(s.item), p); break;
      case Sorted::Kind::Particles:
        DrawParticles(*static_cast<const ParticleSystem*>(s.item), p, 1.0f, DrawClip());
        break;
    }
  }
}

// Returns a command that new vertices may be added to. It extends the last one when target,
// texture, blend and clip all agree, and otherwise opens a new one. Only the last is considered,
// because joining an earlier one would change the paint order. The reference points into commands_
// and is valid until the next push.
DrawCommand& DrawList::Begin(std::shared_ptr<const Texture> texture, const DrawClip& clip, DrawCommand::Blend blend) {
  if (!commands_.empty()) {
    DrawCommand& last = commands_.back();
    if (last.kind == DrawCommand::Kind::Triangles && last.target == target_ && last.texture == texture &&
        last.blend == blend && SameClip(last.clip, clip))
      return last;
  }
  DrawCommand c;
  c.blend = blend;
  c.target = target_;
  c.texture = std::move(texture);
  c.clip = clip;
  // A command's vertices are one unbroken run from here. This holds because vertices are only ever
  // appended, and always to the last command.
  c.firstVertex = static_cast<uint32_t>(vertices_.size());
  commands_.push_back(std::move(c));
  return commands_.back();
}

// Begin must have been called first: the count goes to the last command, and with an empty list
// back() would be undefined.
void DrawList::Triangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) {
  vertices_.push_back(a);
  vertices_.push_back(b);
  vertices_.push_back(c);
  commands_.back().vertexCount += 3;
}

// Emits a local rectangle as two triangles sharing the diagonal from bottom left to top right. The
// local bottom takes uv.yMax(), since uv runs downwards. All four corners are projected, so
// rotated and perspective quads come out right.
void DrawList::Quad(const Projection& p, const Matrix4x4& mvp, Rect local, Rect uv, Color32 color) {
  DrawVertex bl{p.ToPixels(mvp, Vector3(local.xMin(), local.yMin(), 0.0f)), Vector2(uv.xMin(), uv.yMax()), color};
  DrawVertex tl{p.ToPixels(mvp, Vector3(local.xMin(), local.yMax(), 0.0f)), Vector2(uv.xMin(), uv.yMin()), color};
  DrawVertex tr{p.ToPixels(mvp, Vector3(local.xMax(), local.yMax(), 0.0f)), Vector2(uv.xMax(), uv.yMin()), color};
  DrawVertex br{p.ToPixels(mvp, Vector3(local.xMax(), local.yMin(), 0.0f)), Vector2(uv.xMax(), uv.yMax()), color};
  Triangle(bl, tl, tr);
  Triangle(bl, tr, br);
}

void DrawList::Fan(const Projection& p, const Matrix4x4& mvp, Rect local, Rect uv, Color32 color) {
  // polygon_[0] is the hub and the rest is the rim, so n points give n - 2 triangles. The last rim
  // point isn't joined to the first; an outline that should close has to do so by its own points.
  if (polygon_.size() < 3) return;
  auto vertex = [&](Vector2 q) { return DrawVertex{p.ToPixels(mvp, V3(q)), UvAt(local, uv, q), color}; };
  DrawVertex centre = vertex(polygon_[0]);
  DrawVertex prev = vertex(polygon_[1]);
  for (size_t i = 2; i < polygon_.size(); ++i) {
    DrawVertex next = vertex(polygon_[i]);
    // Rim first: SDL's software renderer reads two triangles (A, B, C), (A, C, D) as one rectangle and can
    // fill the wrong box (a diamond's quarter).
    Triangle(prev, next, centre);
    prev = next;
  }
}

void DrawList::WithCutout(const Image& image, const Projection& p, const Matrix4x4& mvp, Rect local, Rect uv,
                          Color32 color) {
  // A centre outside the rectangle is pulled to the nearest edge first, and the hole is then
  // measured from there.
  const Vector2 c(std::clamp(image.cutoutCenter.x, local.xMin(), local.xMax()),
                  std::clamp(image.cutoutCenter.y, local.yMin(), local.yMax()));
  if (image.cutout == Image::Cutout::Rectangle) {
    const float x0 = std::clamp(c.x - image.cutoutExtents.x, local.xMin(), local.xMax());
    const float x1 = std::clamp(c.x + image.cutoutExtents.x, local.xMin(), local.xMax());
    const float y0 = std::clamp(c.y - image.cutoutExtents.y, local.yMin(), local.yMax());
    const float y1 = std::clamp(c.y + image.cutoutExtents.y, local.yMin(), local.yMax());
    // Bottom and top strips run the full width, and left and right pieces fill the band between
    // them. In a 100 by 100 rectangle with centre (50, 50) and extents (10, 20), the strips are
    // 100 by 30 and the side pieces 40 by 40, leaving a hole of 20 by 40. Pieces without area are
    // left out.
    const Rect parts[4] = {Rect(local.xMin(), local.yMin(), local.width, y0 - local.yMin()),
                           Rect(local.xMin(), y1, local.width, local.yMax() - y1),
                           Rect(local.xMin(), y0, x0 - local.xMin(), y1 - y0), Rect(x1, y0, local.xMax() - x1, y1 - y0)};
    for (const Rect& r : parts)
      if (r.width > 0.0f && r.height > 0.0f)
        Quad(p, mvp, r, Rect(UvAt(local, uv, Vector2(r.xMin(), r.yMax())).x, UvAt(local, uv, Vector2(r.xMin(), r.yMax())).y,
                            uv.width * r.width / local.width, uv.height * r.height / local.height),
             color);
    return;
  }
  // An ellipse: each slice of the ring from the ellipse out to the rectangle's edge, plus the corner it passes.
  constexpr int kSlices = 48;
  const float rx = std::max(0.0f, image.cutoutExtents.x), ry = std::max(0.0f, image.cutoutExtents.y);
  auto vertex = [&](Vector2 q) { return DrawVertex{p.ToPixels(mvp, V3(q)), UvAt(local, uv, q), color}; };
  auto clampIn = [&](Vector2 q) {
    return Vector2(std::clamp(q.x, local.xMin(), local.xMax()), std::clamp(q.y, local.yMin(), local.yMax()));
  };
  // Where the ray from the centre at that angle leaves the rectangle, and which side (0 left, 1 bottom, 2 right, 3 top).
  auto edge = [&](float angle, int& side) {
    const Vector2 d(std::cos(angle), std::sin(angle));
    float t = std::numeric_limits<float>::max();
    side = 0;
    auto consider = [&](float tt, int s) {
      // Only a strictly nearer side replaces the current one, so when a ray hits a corner exactly,
      // the side considered first keeps it.
      if (tt >= 0.0f && tt < t) t = tt, side = s;
    };
    if (d.x < 0.0f) consider((local.xMin() - c.x) / d.x, 0);
    if (d.y < 0.0f) consider((local.yMin() - c.y) / d.y, 1);
    if (d.x > 0.0f) consider((local.xMax() - c.x) / d.x, 2);
    if (d.y > 0.0f) consider((local.yMax() - c.y) / d.y, 3);
    return Vector2(c.x + d.x * t, c.y + d.y * t);
  };
  const Vector2 corners[4] = {{local.xMin(), local.yMin()}, {local.xMax(), local.yMin()},
                              {local.xMax(), local.yMax()}, {local.xMin(), local.yMax()}};
  int sideA = 0;
  Vector2 outA = edge(0.0f, sideA);
  Vector2 inA = clampIn(Vector2(c.x + rx, c.y));
  // Each step keeps the last inner and outer points and advances by 7.5 degrees. Slice 48 comes
  // back to the starting angle, which closes the ring.
  for (int i = 1; i <= kSlices; ++i) {
    const float angle = 2.0f * kPi * static_cast<float>(i) / kSlices;
    int sideB = 0;
    const Vector2 outB = edge(angle, sideB);
    const Vector2 inB = clampIn(Vector2(c.x + rx * std::cos(angle), c.y + ry * std::sin(angle)));
    Triangle(vertex(inA), vertex(outA), vertex(outB));
    Triangle(vertex(inA), vertex(outB), vertex(inB));
    // Counter-clockwise, side s ends at corners[s] (right at the top-right, top at the top-left, ...).
    if (sideA != sideB) {
      // The straight line from outA to outB would cut off the corner between them. In a 200 by 100
      // rectangle with the hole centred, the top-right corner lies at about 26.6 degrees, so the
      // slice from 22.5 to 30 goes from side 2 to side 3 and adds corners[2].
      Triangle(vertex(outA), vertex(corners[sideA]), vertex(outB));
    }
    sideA = sideB, outA = outB, inA = inB;
  }
}

namespace {
// Whole or cut tiles of `step` along `length`; a sliver of rounding is no tile of its own.
int Repeats(float length, float step) {
  // A length of 100 with step 30 gives 4, the last one cut. A length of 90 whose quotient comes
  // out a hair above 3 still gives 3, thanks to the small subtraction. The cap keeps the
  // conversion to int in range.
  float n = std::ceil(length / step - 1e-3f);
  return n >= 1.0f ? static_cast<int>(std::min(n, 65536.0f)) : 1;
}
}  // namespace

void DrawList::Sliced(const Projection& p, const Matrix4x4& mvp, Rect local, Vector4 border, Rect uv,
                      Vector4 uvBorder, Color32 color, bool fillCenter) {
  // A zero tile size turns tiling off, so every part is stretched once.
  NineParts(p, mvp, local, border, uv, uvBorder, color, fillCenter, Vector2(0.0f, 0.0f));
}

void DrawList::NineParts(const Projection& p, const Matrix4x4& mvp, Rect local, Vector4 border, Rect uv,
                         Vector4 uvBorder, Color32 color, bool fillCenter, Vector2 tile) {
  // Borders wider than the rectangle shrink together, as the engine does.
  float sx = border.x + border.z > std::fabs(local.width) && border.x + border.z > 0.0f
                 ? std::fabs(local.width) / (border.x + border.z) : 1.0f;
  float sy = border.y + border.w > std::fabs(local.height) && border.y + border.w > 0.0f
                 ? std::fabs(local.height) / (border.y + border.w) : 1.0f;
  float xs[4] = {local.xMin(), local.xMin() + border.x * sx, local.xMax() - border.z * sx, local.xMax()};
  float ys[4] = {local.yMin(), local.yMin() + border.y * sy, local.yMax() - border.w * sy, local.yMax()};
  float us[4] = {uv.xMin(), uv.xMin() + uvBorder.x, uv.xMax() - uvBorder.z, uv.xMax()};
  // Here vs runs from larger to smaller values, matching ys from bottom to top; the same index
  // must mean the same edge in both.
  float vs[4] = {uv.yMax(), uv.yMax() - uvBorder.y, uv.yMin() + uvBorder.w, uv.yMin()};  // bottom up
  // Tiling needs both directions: if either size is zero, negative or not a number, both are
  // dropped and the middle parts stretch.
  if (!(tile.x > 0.0f) || !(tile.y > 0.0f)) tile = Vector2(0.0f, 0.0f);
  if (tile.x > 0.0f) {
    // A tiny tile in a large rectangle grows until the tiles stay countable, as the engine does.
    constexpr float kMaxTiles = 4096.0f;
    float across = std::ceil((xs[2] - xs[1]) / tile.x), up = std::ceil((ys[2] - ys[1]) / tile.y);
    // Counts the centre tiles plus those along the four edges. 128 by 128 tiles count as 16384 +
    // 512 = 16896, so the tile grows by about 2.03 and 64 a side remain. Taking the square root
    // shares the growth between both directions, and the limit is therefore approximate.
    float tiles = across * up + 2.0f * (across + up);
    if (tiles > kMaxTiles) tile = tile * std::sqrt(tiles / kMaxTiles);
  }
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter) continue;
      if (xs[i + 1] == xs[i] || ys[j + 1] == ys[j]) continue;
      // Only the middle column repeats across and only the middle row repeats upwards. Corners
      // take the whole part as one step and so are drawn once.
      float stepX = i == 1 && tile.x > 0.0f ? tile.x : xs[i + 1] - xs[i];
      float stepY = j == 1 && tile.y > 0.0f ? tile.y : ys[j + 1] - ys[j];
      int across = Repeats(xs[i + 1] - xs[i], stepX), up = Repeats(ys[j + 1] - ys[j], stepY);
      for (int b = 0; b < up; ++b) {
        // The last tile ends exactly at the part's edge rather than at a summed position, so
        // rounding leaves no gap to the next part.
        float y0 = ys[j] + stepY * static_cast<float>(b), y1 = b + 1 == up ? ys[j + 1] : y0 + stepY;
        // A cut tile shows the matching share of its texture. With a length of 100 and tiles of
        // 40, the third one is 20 long and uses half of the range, counted from the bottom.
        float vTop = vs[j] + (vs[j + 1] - vs[j]) * (y1 - y0) / stepY;
        for (int a = 0; a < across; ++a) {
          float x0 = xs[i] + stepX * static_cast<float>(a), x1 = a + 1 == across ? xs[i + 1] : x0 + stepX;
          float uRight = us[i] + (us[i + 1] - us[i]) * (x1 - x0) / stepX;
          Quad(p, mvp, Rect(x0, y0, x1 - x0, y1 - y0), Rect(us[i], vTop, uRight - us[i], vs[j] - vTop), color);
        }
      }
    }
}

void DrawList::DrawSprite(const SpriteRenderer& r, const Projection& p) {
  const Sprite& s = *r.sprite;
  Matrix4x4 model = r.transform()->localToWorldMatrix();
  Matrix4x4 mvp = p.camera ? p.viewProjection * model : model;
  Vector2 size = r.size();
  // The pivot is a fraction of the size and lies at the local origin. A size of 2 by 1 with pivot
  // (0.5, 0) gives x from -1 to 1 and y from 0 to 1.
  Rect local(-s.pivot.x * size.x, -s.pivot.y * size.y, size.x, size.y);
  DrawClip clip;
  if (const SpriteMask* mask = SpriteMask::Above(r.transform())) {
    clip = ClipOf(mask->transform()->localToWorldMatrix(), mask->localRect(), p, DrawClip());
    // Nothing of the sprite can show inside an empty mask, so no command is opened for it.
    if (clip.width == 0 || clip.height == 0) return;
  }
  if (!s.texture) {
    DrawPlaceholder(s, p, mvp, local, r.color, clip);
    return;
  }
  Rect uv = SpriteUv(s);
  // Starting at the right edge with a negative width makes Quad read the texture from right to
  // left. A range from 0.5 to 0.75 becomes x 0.75 with width -0.25.
  if (r.flipX) uv = Rect(uv.xMax(), uv.y, -uv.width, uv.height);
  if (r.flipY) uv = Rect(uv.x, uv.yMax(), uv.width, -uv.height);
  Begin(s.texture, clip);
  if (r.drawMode == SpriteDrawMode::Sliced && (s.border.x + s.border.y + s.border.z + s.border.w) > 0.0f) {
    float tw = static_cast<float>(std::max(1, s.texture->width)), th = static_cast<float>(std::max(1, s.texture->height));
    // The border is stored in texture pixels and needed in two units. With 100 pixels per unit and
    // a texture 64 wide, a border of 16 is 0.16 in local units and 0.25 in uv.
    Sliced(p, mvp, local, s.border * (1.0f / s.pixelsPerUnit), uv,
           Vector4(s.border.x / tw, s.border.y / th, s.border.z / tw, s.border.w / th), r.color, true);
  } else {
    Quad(p, mvp, local, uv, r.color);
  }
}

void DrawList::DrawPlaceholder(const Sprite& s, const Projection& p, const Matrix4x4& mvp, Rect local, Color tint,
                               const DrawClip& clip) {
  // A null texture marks plain coloured triangles; the uv passed to Fan is only there to fill the
  // vertices.
  Begin(nullptr, clip);
  ShapeOutline(s.placeholderShape, local, polygon_);
  Fan(p, mvp, local, Rect(0, 0, 1, 1), s.placeholderColor * tint);
  if (showLabels) DrawLabel(s.name, p.ToPixels(mvp, V3(local.center())), clip);
}

void DrawList::DrawLabel(const std::string& label, Vector2 centre, const DrawClip& clip) {
  float width = 0.0f;
  // The first pass only adds up advances, as the width must be known before the label can be
  // centred. Both passes step through the string with NextCodepoint in the same way, so they see
  // the same glyphs.
  for (size_t i = 0; i < label.size();)
    if (const auto* e = glyphs_.Find(NextCodepoint(label, i), kLabelSize, 0)) width += e->advance;
  Begin(glyphs_.texture(), clip);
  // Pen and baseline are rounded to whole pixels, so the glyph bitmaps land on the pixel grid.
  // With width 40 around x 100, the pen starts at 80.
  float pen = std::round(centre.x - width * 0.5f);
  float baseline = std::round(centre.y + kLabelSize * 0.35f);
  Color32 ink(20, 20, 20, 255);
  Matrix4x4 identity = Matrix4x4::identity();
  Projection screen;  // pixels as they are, y already down: flip twice
  for (size_t i = 0; i < label.size();) {
    const auto* e = glyphs_.Find(NextCodepoint(label, i), kLabelSize, 0);
    if (!e) continue;
    // Glyphs without a bitmap, such as a space, draw nothing but still move the pen.
    if (e->width > 0) {
      float x0 = pen + static_cast<float>(e->left), y0 = baseline - static_cast<float>(e->top);
      // Local rect with y down; flip uv to match.
      Rect local(x0, -(y0 + static_cast<float>(e->height)), static_cast<float>(e->width), static_cast<float>(e->height));
      Quad(screen, identity, local, e->uv, ink);
    }
    pen += e->advance;
  }
}

DrawClip DrawList::ClipOf(const Transform& t, const Projection& p, const DrawClip& parent) const {
  auto* rt = dynamic_cast<const RectTransform*>(&t);
  // A plain Transform has no rectangle to clip with, so the parent's clip is passed on unchanged.
  // For a hole, DrawCanvas passes a default clip and tells this case by `enabled` being off.
  if (!rt) return parent;
  return ClipOf(rt->localToWorldMatrix(), rt->rect(), p, parent);
}

DrawClip DrawList::ClipOf(const Matrix4x4& model, Rect r, const Projection& p, const DrawClip& parent) const {
  Matrix4x4 mvp = p.camera ? p.viewProjection * model : model;
  Vector2 a = p.ToPixels(mvp, Vector3(r.xMin(), r.yMin(), 0.0f)), b = p.ToPixels(mvp, Vector3(r.xMax(), r.yMax(), 0.0f));
  Vector2 c = p.ToPixels(mvp, Vector3(r.xMin(), r.yMax(), 0.0f)), d = p.ToPixels(mvp, Vector3(r.xMax(), r.yMin(), 0.0f));
  // The clip is the box around all four projected corners, so a rotated element clips to its
  // bounds and not to its tilted edges: a 100 by 100 square turned by 45 degrees clips to about
  // 141 by 141.
  float x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
  float y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
  DrawClip clip;
  clip.enabled = true;
  clip.x = static_cast<int32_t>(std::lround(x0));
  clip.y = static_cast<int32_t>(std::lround(y0));
  // Both edges are rounded and then subtracted, instead of rounding the width. Elements sharing an
  // edge so get the same pixel for it, without a gap or an overlap.
  clip.width = std::max(0, static_cast<int32_t>(std::lround(x1)) - clip.x);
  clip.height = std::max(0, static_cast<int32_t>(std::lround(y1)) - clip.y);
  return Intersect(parent, clip);
}

void DrawList::DrawCanvas(const Canvas& canvas, const Projection& p) {
  // Walks the hierarchy with an explicit stack, each visit carrying the alpha and clip inherited
  // from its parent. The stack is a member reused between canvases, so nothing called from the
  // loop may draw another canvas.
  stack_.clear();
  stack_.push_back({canvas.transform(), 1.0f, DrawClip()});
  while (!stack_.empty()) {
    // Copied out before the pop, because pushing children below may reallocate the stack.
    Visit v = stack_.back();
    stack_.pop_back();
    const GameObject* go = v.transform->gameObject();
    if (!go->activeSelf()) continue;
    Graphic* graphic = nullptr;
    ParticleSystem* particles = nullptr;
    bool masks = false, hole = false, hideGraphic = false, skip = false;
    float alpha = v.alpha;
    for (auto& comp : go->components()) {
      Component* c = comp.get();
      if (c->IsDestroyed()) continue;
      if (auto* nested = dynamic_cast<Canvas*>(c)) {
        // A nested canvas that overrides sorting is left out with its whole subtree. DrawCamera or
        // DrawScene gives it its own entry, and drawing it here too would show it twice.
        if (v.transform != canvas.transform() && nested->enabled() && nested->overrideSorting()) skip = true;
      } else if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
        // Groups multiply down the tree: 0.5 above and 0.4 here give 0.2. With ignoreParentGroups
        // the result is 0.4.
        if (group->enabled()) alpha = group->ignoreParentGroups ? group->alpha() : alpha * group->alpha();
      } else if (auto* g = dynamic_cast<Graphic*>(c)) {
        if (g->enabled()) {
          graphic = g;
          g->materialForRendering();  // built again only after a change
        }
      } else if (auto* m = dynamic_cast<Mask*>(c)) {
        if (m->enabled()) {
          masks = true;
          hideGraphic = !m->showMaskGraphic;
        }
      } else if (auto* h = dynamic_cast<HoleMask*>(c)) {
        if (h->HoleEnabled()) {
          hole = true;
          hideGraphic = hideGraphic || !h->ShowsGraphic();
        }
      } else if (auto* m2 = dynamic_cast<RectMask2D*>(c)) {
        masks = masks || m2->enabled();
      } else if (auto* ps = dynamic_cast<ParticleSystem*>(c)) {
        if (!ps->looks().empty()) particles = ps;
      }
    }
    // A fully transparent element ends the branch, so its children aren't visited.
    if (skip || alpha <= 0.0f) continue;
    if (graphic && !hideGraphic) {
      // The element's own graphic uses the clip it inherited; a mask on the same object limits
      // only the children.
      DrawGraphic(*graphic, p, alpha, v.clip);
      if (auto* image = dynamic_cast<const Image*>(graphic); image && image->shine.on) DrawShine(*image, p, alpha, v.clip);
    }
    if (particles && particles->enabled()) DrawParticles(*particles, p, alpha, v.clip);
    DrawClip childClip = masks ? ClipOf(*v.transform, p, v.clip) : v.clip;
    if (hole) {
      // Children draw around the element's rectangle, never inside it.
      const DrawClip r = ClipOf(*v.transform, p, DrawClip());
      if (r.enabled) {
        // This replaces a cut inherited from further up, as a clip holds a single hole.
        childClip.cut = true;
        childClip.cutX = r.x, childClip.cutY = r.y, childClip.cutWidth = r.width, childClip.cutHeight = r.height;
      }
    }
    if (childClip.enabled && (childClip.width == 0 || childClip.height == 0)) continue;
    const auto& children = v.transform->children();
    // Children are pushed last to first, so the first child is popped and drawn first and later
    // siblings paint over it. Each child's subtree is finished before its next sibling starts.
    for (size_t i = children.size(); i-- > 0;)
      if (children[i]) stack_.push_back({children[i], alpha, childClip});
  }
}

void DrawList::DrawParticles(const ParticleSystem& ps, const Projection& p, float alpha, const DrawClip& clip) {
  auto renderer = ps.GetComponent<ParticleSystemRenderer>();
  if (renderer && !renderer->enabled) return;
  const Sprite* sprite = renderer && renderer->sprite ? renderer->sprite.get() : nullptr;
  // World-space looks already hold world positions, so they take the identity matrix. In the other
  // spaces the looks follow the system's own transform.
  const bool local = ps.main.simulationSpace != ParticleSystemSimulationSpace::World;
  const Matrix4x4 model = local ? ps.transform()->localToWorldMatrix() : Matrix4x4::identity();
  const Matrix4x4 mvp = p.camera ? p.viewProjection * model : model;
  Begin(sprite && sprite->texture ? std::shared_ptr<const Texture>(sprite->texture) : nullptr, clip);
  const Rect uv = sprite && sprite->texture ? SpriteUv(*sprite) : Rect(0, 0, 1, 1);
  for (const ParticleLook& look : ps.looks()) {
    Color color = ps.LookColor(look);
    color.a *= alpha;
    if (color.a <= 0.0f) continue;
    const float half = ps.LookSize(look) * 0.5f;
    // Written as a negation so that a size that isn't a number is skipped along with zero and
    // negative ones.
    if (!(half > 0.0f)) continue;
    // A square turned by the particle's rotation, in the system's space.
    Matrix4x4 at = mvp * Matrix4x4::TRS(look.position, Quaternion(0.0f, 0.0f, std::sin(look.rotation * 0.5f),
                                                                   std::cos(look.rotation * 0.5f)),
                                        Vector3(1.0f, 1.0f, 1.0f));
    Rect box(-half, -half, 2.0f * half, 2.0f * half);
    // A sprite without a texture lends only its outline. The colour is the particle's alone, and
    // placeholderColor isn't mixed in.
    if (sprite && !sprite->texture) {
      ShapeOutline(sprite->placeholderShape, box, polygon_);
      Fan(p, at, box, Rect(0, 0, 1, 1), color);
    } else {
      Quad(p, at, box, uv, color);
    }
  }
}

void DrawList::DrawShine(const Image& image, const Projection& p, float alpha, const DrawClip& clip) {
  const RectTransform* rt = image.rectTransform();
  if (!rt) return;
  Color color = image.shine.color;
  // The shine fades with the canvas groups and with the image's own alpha, so it disappears
  // together with the image.
  color.a *= alpha * image.color().a;
  if (color.a <= 0.0f || image.shine.width <= 0.0f) return;
  const Rect local = rt->rect();
  const Matrix4x4 model = rt->localToWorldMatrix();
  const Matrix4x4 mvp = p.camera ? p.viewProjection * model : model;
  // The rectangle cut to the band between two parallel lines (each cut keeps one side of a line).
  const float turn = image.shine.rotation * kPi / 180.0f;
  const Vector2 n(std::cos(turn), std::sin(turn));
  const Vector2 c(local.xMin() + image.shine.location * local.width, local.center().y);
  const float half = 0.5f * image.shine.width * std::fabs(local.width);
  polygon_.assign({{local.xMin(), local.yMin()}, {local.xMax(), local.yMin()}, {local.xMax(), local.yMax()},
                   {local.xMin(), local.yMax()}});
  // Each round keeps the points whose projection on `m` is at most `d`. With no rotation, a width
  // of 200, location 0.5 and shine width 0.2, the centre is x 100 and half is 20. The first round
  // keeps x up to 120, the second x from 80 on.
  for (float side : {1.0f, -1.0f}) {
    const Vector2 m = n * side;
    const float d = m.x * c.x + m.y * c.y + half;
    clipScratch_.clear();
    for (size_t i = 0; i < polygon_.size(); ++i) {
      const Vector2 a = polygon_[i], b = polygon_[(i + 1) % polygon_.size()];
      const float da = m.x * a.x + m.y * a.y - d, db = m.x * b.x + m.y * b.y - d;
      if (da <= 0.0f) clipScratch_.push_back(a);
      // When an edge crosses the line, the crossing point is added at the share da / (da - db) of
      // the way. A corner exactly on the line can be added twice, which only gives a triangle
      // without area.
      if ((da < 0.0f) != (db < 0.0f) && da != db) clipScratch_.push_back(a + (b - a) * (da / (da - db)));
    }
    polygon_.swap(clipScratch_);
  }
  // Fewer than three points remain when the band lies outside the rectangle, as it can at the
  // start or end of a sweep.
  if (polygon_.size() < 3) return;
  auto sprite = image.activeSprite();
  const bool art = sprite && sprite->texture;
  // The art's own texture is used, so transparent parts of the picture stay without shine. The
  // additive blend also keeps this from joining the image's command.
  Begin(art ? std::shared_ptr<const Texture>(sprite->texture) : nullptr, clip, DrawCommand::Blend::Additive);
  Fan(p, mvp, local, art ? SpriteUv(*sprite) : Rect(0, 0, 1, 1), Color32(color));
}

void DrawList::DrawGraphic(Graphic& g, const Projection& p, float alpha, const DrawClip& clip) {
  RectTransform* rt = g.rectTransform();
  if (!rt) return;
  Rect local = rt->rect();
  Matrix4x4 model = rt->localToWorldMatrix();
  Matrix4x4 mvp = p.camera ? p.viewProjection * model : model;
  Color color = g.color();
  color.a *= alpha;
  if (color.a <= 0.0f) return;
  if (auto* text = dynamic_cast<Text*>(&g)) {
    // Text gets the alpha and not the colour worked out above, because its glyphs can each have a
    // colour of their own.
    DrawText(*text, p, mvp, alpha, clip);
    return;
  }
  if (auto* raw = dynamic_cast<RawImage*>(&g)) {
    // uvRect counts from the bottom: (0, 0, 1, 0.25), the lowest quarter, becomes y = 0.75 with
    // height 0.25.
    Rect uv(raw->uvRect.x, 1.0f - raw->uvRect.yMax(), raw->uvRect.width, raw->uvRect.height);
    Begin(raw->texture, clip);
    Quad(p, mvp, local, uv, color);
    return;
  }
  auto* image = dynamic_cast<Image*>(&g);
  if (!image) return;
  auto sprite = image->activeSprite();
  if (sprite && image->preserveAspect && image->type != Image::Type::Sliced)
    local = Fit(local, sprite->rect.width, sprite->rect.height);
  // Without a texture the image is drawn as its placeholder shape, whatever its cutout, type or
  // fill may be.
  if (sprite && !sprite->texture) {
    DrawPlaceholder(*sprite, p, mvp, local, color, clip);
    return;
  }
  Rect uv = sprite ? SpriteUv(*sprite) : Rect(0, 0, 1, 1);
  Begin(sprite ? sprite->texture : nullptr, clip);
  // The cutout is handled before the type, so an image with one is stretched as a whole, even if
  // it is set to Sliced, Tiled or Filled.
  if (image->cutout != Image::Cutout::None) {
    WithCutout(*image, p, mvp, local, uv, color);
    return;
  }
  switch (image->type) {
    case Image::Type::Sliced:
    case Image::Type::Tiled: {
      if (!sprite) break;
      float ppu = image->pixelsPerUnit();
      if (ppu <= 0.0f) ppu = 1.0f;
      float tw = static_cast<float>(std::max(1, sprite->texture->width));
      float th = static_cast<float>(std::max(1, sprite->texture->height));
      const Vector4& b = sprite->border;
      // Tiled: the edges and the centre repeat the sprite's inner part at its own size from the bottom-left,
      // the last tile of a row or column cut off where the rectangle ends; without an inner part it stretches.
      Vector2 tile(0.0f, 0.0f);
      if (image->type == Image::Type::Tiled)
        tile = Vector2(sprite->rect.width - b.x - b.z, sprite->rect.height - b.y - b.w) * (1.0f / ppu);
      NineParts(p, mvp, local, b * (1.0f / ppu), uv, Vector4(b.x / tw, b.y / th, b.z / tw, b.w / th), color,
                image->fillCenter, tile);
      return;
    }
    case Image::Type::Filled: {
      float fill = image->fillAmount();
      if (fill <= 0.0f) return;
      // A full image leaves the switch and is drawn as an ordinary quad. A radial sector of a
      // whole turn would cover the same area with more triangles.
      if (fill >= 1.0f) break;
      bool cw = image->fillClockwise;
      // Radial origins index tables of four entries, so the value is cut to 0 to 3. The straight
      // fills below use only its lowest bit.
      int origin = image->fillOrigin & 3;
      switch (image->fillMethod) {
        case Image::FillMethod::Horizontal: {
          bool right = (image->fillOrigin & 1) == 1;
          float w = local.width * fill;
          // With a width of 100 and fill 0.3 from the right, the part runs from 70 to 100 and its
          // uv starts at 0.7. The picture is uncovered in place rather than squeezed.
          Rect part(right ? local.xMax() - w : local.xMin(), local.y, w, local.height);
          Quad(p, mvp, part, Rect(UvAt(local, uv, Vector2(part.xMin(), part.yMax())).x, uv.y,
                                  uv.width * fill, uv.height), color);
          return;
        }
        case Image::FillMethod::Vertical: {
          bool top = (image->fillOrigin & 1) == 1;
          float h = local.height * fill;
          Rect part(local.x, top ? local.yMax() - h : local.yMin(), local.width, h);
          float vTop = UvAt(local, uv, Vector2(part.xMin(), part.yMax())).y;
          Quad(p, mvp, part, Rect(uv.x, vTop, uv.width, uv.height * fill), color);
          return;
        }
        case Image::FillMethod::Radial90: {
          Vector2 corners[4] = {{local.xMin(), local.yMin()}, {local.xMin(), local.yMax()},
                                {local.xMax(), local.yMax()}, {local.xMax(), local.yMin()}};
          // Each origin is the next corner clockwise from the bottom left, and the quarter turn it
          // can see moves back by 90 degrees each time. At the top left the clockwise start is 90
          // - 90 = 0 and the sweep runs to -90.
          float start = (cw ? 90.0f : 0.0f) - 90.0f * static_cast<float>(origin);
          Sector(local, corners[origin], start * kPi / 180.0f, (cw ? -0.5f : 0.5f) * kPi * fill, polygon_);
          break;
        }
        case Image::FillMethod::Radial180: {
          Vector2 c = local.center();
          // The origins are the middles of the bottom, left, top and right sides. From the bottom
          // a clockwise fill starts at 180 degrees and passes over the top to 0; each later origin
          // turns this by -90 degrees.
          Vector2 edges[4] = {{c.x, local.yMin()}, {local.xMin(), c.y}, {c.x, local.yMax()}, {local.xMax(), c.y}};
          float start = (cw ? 180.0f : 0.0f) - 90.0f * static_cast<float>(origin);
          Sector(local, edges[origin], start * kPi / 180.0f, (cw ? -1.0f : 1.0f) * kPi * fill, polygon_);
          break;
        }
        case Image::FillMethod::Radial360: {
          // The origins run bottom, right, top, left, so the start moves by +90 degrees each,
          // while the sector always opens from the centre.
          float start = -90.0f + 90.0f * static_cast<float>(origin);
          Sector(local, local.center(), start * kPi / 180.0f, (cw ? -2.0f : 2.0f) * kPi * fill, polygon_);
          break;
        }
      }
      Fan(p, mvp, local, uv, color);
      return;
    }
    default:
      break;
  }
  Quad(p, mvp, local, uv, color);
}

void DrawList::DrawText(Text& text, const Projection& p, const Matrix4x4& mvp, float alpha, const DrawClip& clip) {
  ++textsDrawn_;
  RectTransform* rt = text.rectTransform();
  // The mesh is laid out again only when what its layout depends on changed; a new entry keeps a mesh
  // the text already has (text effects may have moved its vertices).
  auto [entry, added] = textStates_.try_emplace(text.GetInstanceID());
  TextState& state = entry->second;
  Rect rect = rt->rect();
  // A new entry has no earlier rectangle or alignment to compare with, so it doesn't count as
  // moved.
  bool moved = !added && (state.rect != rect || state.alignment != static_cast<int32_t>(text.alignment));
  bool relayout = text.havePropertiesChanged() || moved;
  if (relayout || (added && text.mesh().empty())) text.ForceMeshUpdate();
  // Remembers which colour the mesh was laid out in. The glyph loop compares against it to tell
  // plain glyphs from those with a colour of their own.
  if (relayout || added) state.builtColor = text.color();
  state.rect = rect;
  state.alignment = static_cast<int32_t>(text.alignment);
  // Glyphs are rasterised at the size they show on the target, so they stay sharp under scaling.
  Vector2 o = p.ToPixels(mvp, Vector3(0, 0, 0)), x = p.ToPixels(mvp, Vector3(1, 0, 0));
  // The on-screen length of one local unit along x. At font size 14 and scale 2, glyphs are asked
  // for at 28 pixels. A scale of zero, or one that isn't a number, draws nothing.
  float scale = std::sqrt((x.x - o.x) * (x.x - o.x) + (x.y - o.y) * (x.y - o.y));
  if (!(scale > 0.0f)) return;
  Begin(glyphs_.texture(), clip);
  for (const TextGlyph& g : text.mesh()) {
    if (!g.visible) continue;
    int32_t size = static_cast<int32_t>(std::lround(static_cast<float>(g.fontSize) * scale));
    const GlyphAtlas::Entry* e = glyphs_.Find(g.codepoint, size, static_cast<int32_t>(g.style));
    // Null means the atlas is full, and Compose then draws the frame again. Width 0 is a glyph
    // with nothing to show, such as a space; no pen has to move here, as positions come from the
    // mesh.
    if (!e || e->width == 0) continue;
    // Glyphs in the element's colour follow it (a fade needs no new layout); <color> tags keep theirs.
    Color c = g.color == state.builtColor ? text.color() : g.color;
    c.a *= alpha;
    Color32 c32 = c;
    DrawVertex bl{p.ToPixels(mvp, V3(g.bottomLeft)), Vector2(e->uv.xMin(), e->uv.yMax()), c32};
    DrawVertex tl{p.ToPixels(mvp, V3(g.topLeft)), Vector2(e->uv.xMin(), e->uv.yMin()), c32};
    DrawVertex tr{p.ToPixels(mvp, V3(g.topRight)), Vector2(e->uv.xMax(), e->uv.yMin()), c32};
    DrawVertex br{p.ToPixels(mvp, V3(g.bottomRight)), Vector2(e->uv.xMax(), e->uv.yMax()), c32};
    Triangle(bl, tl, tr);
    Triangle(bl, tr, br);
  }
}

}  // namespace engine
