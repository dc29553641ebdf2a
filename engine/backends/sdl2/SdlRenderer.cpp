// Draw-list commands as SDL geometry: textures uploaded when their pixels were applied, render
// textures as SDL target textures, clip rectangles as the renderer's clip.
#include "engine/backends/sdl2/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/assets/RenderTexture.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Turns draw lists into SDL calls. Render clears the list's target textures and the screen, then
// DrawCommands gives each command a RunState, which Apply sets on the renderer only where it
// differs from the last one. DrawRun sends a run as one geometry call, except that textured runs
// on the software renderer are split into rectangle copies and triangles. Engine textures map to
// SDL textures in textures_, where a weak owner shows when an entry is stale. Code that moves the
// target or clip outside Apply must clear appliedValid_ before the next Apply, which otherwise
// compares against state that no longer holds.
SDL_Rect ToSdl(const DrawClip& c) { return SDL_Rect{c.x, c.y, c.width, c.height}; }

bool SameVertex(const DrawVertex& a, const DrawVertex& b) {
  return a.position == b.position && a.uv == b.uv && a.color == b.color;
}

// Six vertices as the draw list writes an upright rectangle (bottom-left, top-left, top-right twice over
// with bottom-right), of one colour and with an upright texture rectangle: a copy or a fill can draw it,
// which the software renderer does many times faster than two triangles.
bool IsUprightQuad(const DrawVertex* v) {
  // The corners sit at indices 0, 1, 2 and 5, while 3 and 4 must repeat 0 and 2.
  const DrawVertex &bl = v[0], &tl = v[1], &tr = v[2], &br = v[5];
  if (!SameVertex(v[3], bl) || !SameVertex(v[4], tr)) return false;
  if (!(bl.color == tl.color && tl.color == tr.color && tr.color == br.color)) return false;
  // Positions grow downwards here, so the top has the smaller y: bottom-left (10,50), top-left
  // (10,20), top-right (40,20), bottom-right (40,50) passes. The strict comparisons turn away
  // mirrored and zero-sized rectangles, which then go the triangle way.
  bool upright = bl.position.x == tl.position.x && tl.position.y == tr.position.y && tr.position.x == br.position.x &&
                 br.position.y == bl.position.y && tl.position.x < tr.position.x && tl.position.y < bl.position.y;
  // Only alignment is asked of the texture rectangle, not direction: a reversed one still passes,
  // and CopyRect turns it into a flip.
  bool uvUpright = bl.uv.x == tl.uv.x && tl.uv.y == tr.uv.y && tr.uv.x == br.uv.x && br.uv.y == bl.uv.y;
  return upright && uvUpright;
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info;
  // info is filled only when the query returns 0, so the flags are read after that test. A failed
  // query counts as a hardware renderer.
  software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  RenderDevice::Install(this);
}

// Must run while the SDL renderer still exists: SDL frees a renderer's textures along with it, and
// destroying them here afterwards would touch freed memory.
SdlRenderer::~SdlRenderer() {
  RenderDevice::Remove(this);
  for (auto& [key, c] : textures_)
    if (c.texture) SDL_DestroyTexture(c.texture);
  for (auto& [key, s] : scaled_)
    if (s.texture) SDL_DestroyTexture(s.texture);
}

// Finds or makes the SDL texture behind a render texture; null when a side is not positive or SDL
// cannot make it. The owner decides the entry's life: with one it goes once the owner expires,
// without one (a Blit destination not seen before) it is marked untracked, because an empty owner
// would read as expired at once.
SDL_Texture* SdlRenderer::TargetFor(const RenderTexture* target, const std::shared_ptr<const Texture>& owner) {
  Cached& c = textures_[target];
  if (owner) {
    c.untracked = false;
    c.owner = owner;
  } else if (!c.texture || c.owner.expired()) {
    c.untracked = true;
  }
  // A new size, or an owner that has gone, means a new texture; the old pixels are not carried
  // over.
  if (c.texture && (Gone(c) || c.width != target->width || c.height != target->height)) {
    SDL_DestroyTexture(c.texture);
    c.texture = nullptr;
  }
  if (!c.texture && target->width > 0 && target->height > 0) {
    c.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, target->width, target->height);
    // The texture stays null after a failure, so the next call tries again.
    if (!c.texture) Debug::LogError(std::string("SDL: cannot make a render texture: ") + SDL_GetError());
    if (c.texture) {
      SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
      // A new target reads as transparent until something draws into it.
      SDL_SetRenderTarget(renderer_, c.texture);
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
      SDL_RenderClear(renderer_);
      SDL_SetRenderTarget(renderer_, nullptr);
      // The target was just moved to the screen outside Apply. Left valid, the next Apply could
      // find its target unchanged, skip the switch and draw to the screen.
      appliedValid_ = false;
    }
    c.owner = owner;
    c.width = target->width;
    c.height = target->height;
    c.target = true;
  }
  return c.texture;
}

// Finds, makes or refreshes the SDL texture of a run and leaves its upload serial in runUploads_,
// which CopyRect reads. It therefore has to be called for a run's texture just before that run is
// drawn. Null comes back for no texture, an unhandled kind, a side that is not positive, or a
// failed creation.
SDL_Texture* SdlRenderer::TextureFor(const std::shared_ptr<const Texture>& texture) {
  if (!texture) return nullptr;
  runUploads_ = 0;
  if (auto* rt = dynamic_cast<const RenderTexture*>(texture.get())) return TargetFor(rt, texture);
  auto* t2d = dynamic_cast<const Texture2D*>(texture.get());
  if (!t2d || t2d->width <= 0 || t2d->height <= 0) return nullptr;
  Cached& c = textures_[t2d];
  // The map is keyed by address, and a new texture can be allocated where a freed one was.
  // Comparing the owner as well as the size keeps it from showing the old one's pixels.
  if (c.texture && (c.owner.expired() || c.owner.lock() != texture || c.width != t2d->width || c.height != t2d->height)) {
    SDL_DestroyTexture(c.texture);
    c.texture = nullptr;
  }
  if (!c.texture) {
    c.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t2d->width, t2d->height);
    if (!c.texture) {
      Debug::LogError(std::string("SDL: cannot make a texture: ") + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(c.texture, t2d->filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    c.owner = texture;
    c.width = t2d->width;
    c.height = t2d->height;
    // Differs from a count of 0 or more, so a new texture gets its pixels just below.
    c.applyCount = -1;
  }
  // Pixels go up only when the apply count has moved; edits to the pixels alone are not noticed.
  if (c.applyCount != t2d->applyCount()) {
    c.applyCount = t2d->applyCount();
    // The engine keeps the bottom row first; SDL wants the top one.
    const auto& px = t2d->pixels();
    size_t w = static_cast<size_t>(t2d->width), h = static_cast<size_t>(t2d->height);
    upload_.resize(w * h);
    // With h = 3, row 0 of the upload takes engine row 2, row 1 takes row 1 and row 2 takes row 0.
    for (size_t y = 0; y < h; ++y) std::memcpy(&upload_[y * w], &px[(h - 1 - y) * w], w * sizeof(uint32_t));
    SDL_UpdateTexture(c.texture, nullptr, upload_.data(), static_cast<int>(w * sizeof(uint32_t)));
    // Kept for the textures that change from frame to frame (the glyph sheet, screen copies); one as large as a
    // room's art is uploaded once, and keeping its copy would hold the picture a second time for the run.
    if (upload_.size() > kKeptUploadPixels) std::vector<uint32_t>().swap(upload_);
    // One counter serves all textures and its first value is 1. So 0 stays free to mean "no
    // serial", and a texture made at a reused address cannot match scaled copies of the one before
    // it.
    c.upload = ++uploadSerial_;
  }
  runUploads_ = c.upload;
  return c.texture;
}

// Frees the SDL textures whose engine texture has expired. Untracked targets stay, since Gone is
// false for them.
void SdlRenderer::Prune() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (Gone(it->second)) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// Mixes the fields in order, so the same numbers in other places hash differently. A collision
// costs only time, because ScaledKey's equality compares every field.
size_t SdlRenderer::ScaledHash::operator()(const ScaledKey& k) const {
  uint64_t h = reinterpret_cast<uintptr_t>(k.source) * 0x9E3779B97F4A7C15ull;
  for (int64_t v : {k.uploads, int64_t{k.sx}, int64_t{k.sy}, int64_t{k.sw}, int64_t{k.sh}, int64_t{k.dw}, int64_t{k.dh},
                    int64_t{k.flip}, int64_t{k.color}})
    h = (h ^ static_cast<uint64_t>(v)) * 0x100000001B3ull;
  // Folds the high bits into the low ones, which would otherwise be lost where size_t is narrower
  // than 64 bits.
  return static_cast<size_t>(h ^ (h >> 29));
}

void SdlRenderer::Apply(const RunState& state) {
  const bool all = !appliedValid_;
  // The texture is not compared, because it goes with each draw call and is not renderer state.
  if (all || state.target != applied_.target) SDL_SetRenderTarget(renderer_, state.target);
  // A change of target resets the clip.
  if (all || state.target != applied_.target || !RunState::SameClip(state.clip, applied_.clip)) {
    if (state.clip.enabled) {
      SDL_Rect r = ToSdl(state.clip);
      SDL_RenderSetClipRect(renderer_, &r);
    } else {
      SDL_RenderSetClipRect(renderer_, nullptr);
    }
  }
  // This mode governs fills and untextured triangles. A texture carries its own blend mode, which
  // the callers set on it.
  if (all || state.blend != applied_.blend) SDL_SetRenderDrawBlendMode(renderer_, static_cast<SDL_BlendMode>(state.blend));
  applied_ = state;
  appliedValid_ = true;
}

void SdlRenderer::FlushTriangles(SDL_Texture* tex) {
  // Besides saving a call, this keeps split_[0] below from being read on an empty vector.
  if (split_.empty()) return;
  constexpr int stride = static_cast<int>(sizeof(DrawVertex));
  // Positions, colours and texture coordinates are read in place from the DrawVertex array, one
  // stride apart, so a Color32 must have the size and byte order of an SDL_Color.
  SDL_RenderGeometryRaw(renderer_, tex, &split_[0].position.x, stride, reinterpret_cast<const SDL_Color*>(&split_[0].color),
                        stride, &split_[0].uv.x, stride, static_cast<int>(split_.size()), nullptr, 0, 0);
  split_.clear();
}

// Gives a ready scaled, tinted and flipped copy, or null when the caller should draw from the
// source. A rectangle first seen on frame 10 gets null, on frame 11 the copy is made, and from
// then on it is reused. Had it skipped frame 11, frame 12 would count as a first sight again.
SDL_Texture* SdlRenderer::ScaledFor(const RunState& state, const ScaledKey& key, const SDL_Rect& src) {
  auto [it, added] = scaled_.try_emplace(key);
  Scaled& s = it->second;
  const bool lastFrame = !added && s.lastFrame == frames_ - 1;
  // A repeat within one frame gets what the first request got, null included, and does not count
  // as a second frame.
  if (!added && s.lastFrame == frames_) return s.texture;
  s.lastFrame = frames_;
  // Seen on one frame only (a fading or growing rectangle): drawn as it is.
  if (s.texture || !lastFrame) return s.texture;
  s.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, key.dw, key.dh);
  if (!s.texture) return nullptr;
  SDL_Texture* tex = state.texture;
  SDL_SetRenderTarget(renderer_, s.texture);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  const Color32 c = std::bit_cast<Color32>(key.color);
  // Without blending, the copy stores the tinted pixels with their alpha as they are. Blending
  // here would apply the alpha once now and again when the copy is drawn.
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex, c.a);
  SDL_Rect dst{0, 0, key.dw, key.dh};
  SDL_RenderCopyEx(renderer_, tex, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(key.flip));
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
  // The target was moved to the copy, so the run's own target and clip are set again in full
  // before the caller draws.
  appliedValid_ = false;
  Apply(state);
  return s.texture;
}

void SdlRenderer::PruneScaled() {
  for (auto it = scaled_.begin(); it != scaled_.end();) {
    // Checked every 60 frames, so a copy goes 61 to 120 frames after its last use. This also
    // clears out copies of older uploads, whose keys are no longer asked for.
    if (it->second.lastFrame < frames_ - 60) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = scaled_.erase(it);
    } else {
      ++it;
    }
  }
}

// Draws one rectangle that IsUprightQuad accepted, preferably from a copy that ScaledFor keeps,
// else straight from the texture with SDL scaling and tinting it.
void SdlRenderer::CopyRect(const RunState& state, const DrawVertex* v, int texW, int texH) {
  SDL_Texture* tex = state.texture;
  const DrawVertex &bl = v[0], &tr = v[2];
  SDL_FRect dst{bl.position.x, tr.position.y, tr.position.x - bl.position.x, bl.position.y - tr.position.y};
  Color32 c = bl.color;
  float u0 = bl.uv.x, u1 = tr.uv.x, v0 = tr.uv.y, v1 = bl.uv.y;  // v0: the top
  // Texture coordinates running from 1 to 0 across become a horizontal flip over 0 to 1, since a
  // source rectangle cannot have a negative width.
  int flip = (u1 < u0 ? SDL_FLIP_HORIZONTAL : 0) | (v1 < v0 ? SDL_FLIP_VERTICAL : 0);
  if (u1 < u0) std::swap(u0, u1);
  if (v1 < v0) std::swap(v0, v1);
  // Texture fractions become whole texels: 0.25 to 0.75 across a 64-texel texture gives x = 16 and
  // w = 32.
  SDL_Rect src{static_cast<int>(std::lround(u0 * texW)), static_cast<int>(std::lround(v0 * texH)),
               static_cast<int>(std::lround((u1 - u0) * texW)), static_cast<int>(std::lround((v1 - v0) * texH))};
  if (src.w <= 0 || src.h <= 0) return;
  // The whole pixels SDL's software copy covers.
  SDL_Rect whole{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)};
  const bool plain = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255 && flip == 0;
  constexpr int kLargest = 4096;  // a rectangle reaching far off the screen is not worth a copy of its own
  // Render textures have serial 0 and are left out, because nothing would tell that a kept copy
  // had gone stale. An untinted, unflipped rectangle at its own size is left out too: the source
  // is already what a copy would hold.
  if (runUploads_ != 0 && whole.w > 0 && whole.h > 0 && whole.w <= kLargest && whole.h <= kLargest && !(plain && whole.w == src.w && whole.h == src.h)) {
    const ScaledKey key{tex, runUploads_, src.x, src.y, src.w, src.h, whole.w, whole.h, flip, std::bit_cast<uint32_t>(c)};
    if (SDL_Texture* scaled = ScaledFor(state, key, src)) {
      // The tint is already in the copy, but the blend mode is not part of the key: the same copy
      // can serve a normal run and an additive one, so the mode is set on each use.
      SDL_SetTextureBlendMode(scaled, static_cast<SDL_BlendMode>(state.blend));
      SDL_RenderCopy(renderer_, scaled, nullptr, &whole);
      return;
    }
  }
  // Tint belongs to the texture, not to the call, so it is set before the copy and returned to
  // white and opaque after it.
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex, c.a);
  SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
}

void SdlRenderer::DrawRun(const RunState& state, const DrawVertex* v, uint32_t count) {
  Apply(state);
  SDL_Texture* tex = state.texture;
  constexpr int stride = static_cast<int>(sizeof(DrawVertex));
  // Hardware renderers, and plain colours anywhere (SDL's software renderer fills upright rectangles
  // itself and draws turned ones right): the run is one call.
  if (!software_ || !tex) {
    SDL_RenderGeometryRaw(renderer_, tex, &v[0].position.x, stride, reinterpret_cast<const SDL_Color*>(&v[0].color),
                          stride, &v[0].uv.x, stride, static_cast<int>(count), nullptr, 0, 0);
    return;
  }
  // The size is needed to turn texture fractions into texels in CopyRect.
  int texW = 0, texH = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH);
  split_.clear();
  uint32_t i = 0;
  for (; i + 6 <= count;) {
    if (IsUprightQuad(v + i)) {
      // Triangles that came earlier in the run are drawn before this rectangle, or it would end up
      // beneath them.
      FlushTriangles(tex);
      CopyRect(state, v + i, texW, texH);
      i += 6;
      continue;
    }
    // The same six-vertex pattern, but turned, mirrored, empty or of several colours.
    if (SameVertex(v[i + 3], v[i]) && SameVertex(v[i + 4], v[i + 2])) {
      // SDL's software renderer takes two triangles making a turned rectangle for a turned copy and
      // maps the texture across it wrongly; four triangles round the centre are drawn as triangles.
      const DrawVertex* q[4] = {&v[i], &v[i + 1], &v[i + 2], &v[i + 5]};
      DrawVertex centre = *q[0];
      centre.position = (q[0]->position + q[2]->position) * 0.5f;
      centre.uv = (q[0]->uv + q[2]->uv) * 0.5f;
      // Each edge makes a triangle with the centre; at k = 3 the modulo pairs the last corner with
      // the first and closes the ring. Six vertices become twelve.
      for (int k = 0; k < 4; ++k) {
        split_.push_back(centre);
        split_.push_back(*q[k]);
        split_.push_back(*q[(k + 1) % 4]);
      }
      i += 6;
      continue;
    }
    // Moves on by one triangle, not two, so a rectangle that starts right after a loose triangle
    // is still recognised.
    split_.insert(split_.end(), v + i, v + i + 3);
    i += 3;
  }
  // Fewer than six vertices are left: a run of nine that starts with a rectangle leaves three for
  // here.
  split_.insert(split_.end(), v + i, v + count);
  FlushTriangles(tex);
}

void SdlRenderer::Render(const DrawList& list) {
  static_assert(sizeof(Color32) == sizeof(SDL_Color));
  // Only Render moves the frame count on. Cameras drawn through RenderCamera in between count as
  // part of the current frame for ScaledFor.
  if (++frames_ % 300 == 0) Prune();
  if (frames_ % 60 == 0) PruneScaled();
  // Targets first get made (an empty target reads as transparent where it is shown).
  for (auto& t : list.targets()) {
    if (SDL_Texture* tex = TargetFor(t.get(), t)) {
      // Done on every frame and not just when the target is made, so nothing of the last frame
      // shows through.
      SDL_SetRenderTarget(renderer_, tex);
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
      SDL_RenderClear(renderer_);
    }
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  DrawCommands(list);
}

void SdlRenderer::DrawCommands(const DrawList& list) {
  // The renderer's state was changed directly since the last run, so the first Apply has to set
  // everything.
  appliedValid_ = false;
  RunState state;
  state.blend = SDL_BLENDMODE_BLEND;
  const RenderTexture* current = nullptr;
  bool targetMade = true;
  const auto& vertices = list.vertices();
  for (const DrawCommand& cmd : list.commands()) {
    if (cmd.target != current) {
      current = cmd.target;
      state.target = nullptr;
      targetMade = true;
      if (current) {
        // Only a lookup: the callers have made the list's targets with TargetFor beforehand.
        auto it = textures_.find(current);
        state.target = it == textures_.end() ? nullptr : it->second.texture;
        targetMade = state.target != nullptr;  // a target that could not be made draws nothing
      }
    }
    if (!targetMade) continue;
    if (cmd.clip.enabled && (cmd.clip.width <= 0 || cmd.clip.height <= 0)) continue;
    state.clip = cmd.clip;
    if (cmd.kind == DrawCommand::Kind::Clear) {
      Color32 c = cmd.clearColor;
      // A changed copy, so that the clear's blend mode and missing texture do not leak into the
      // runs after it.
      RunState clear = state;
      clear.texture = nullptr;
      // The fill has to replace pixels, alpha included; blended, a clear to transparent would
      // change nothing.
      clear.blend = SDL_BLENDMODE_NONE;
      Apply(clear);
      SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
      if (cmd.clip.enabled) {
        SDL_Rect r = ToSdl(cmd.clip);
        SDL_RenderFillRect(renderer_, &r);
      } else {
        SDL_RenderFillRect(renderer_, nullptr);
      }
      continue;
    }
    if (cmd.vertexCount == 0) continue;
    state.texture = TextureFor(cmd.texture);
    // Without this, a texture that could not be made would have its rectangles drawn as plain
    // colour.
    if (cmd.texture && !state.texture) continue;
    const bool additive = cmd.blend == DrawCommand::Blend::Additive;
    state.blend = additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    // Textures are made in blend mode and expected in it between runs, so only an additive run
    // switches its texture and puts it back after.
    if (additive && state.texture) SDL_SetTextureBlendMode(state.texture, SDL_BLENDMODE_ADD);
    if (cmd.clip.cut)
      DrawAroundCut(state, vertices.data() + cmd.firstVertex, cmd.vertexCount);
    else
      DrawRun(state, vertices.data() + cmd.firstVertex, cmd.vertexCount);
    if (additive && state.texture) SDL_SetTextureBlendMode(state.texture, SDL_BLENDMODE_BLEND);
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  appliedValid_ = false;
}

// The run drawn four times, each clipped to one band around the hole (above, below, left, right of it).
void SdlRenderer::DrawAroundCut(RunState state, const DrawVertex* vertices, uint32_t count) {
  const DrawClip clip = state.clip;
  // With no clip the bands reach 32768 pixels each way, standing in for no limit.
  constexpr int32_t kFar = 1 << 15;
  const int32_t x0 = clip.enabled ? clip.x : -kFar, y0 = clip.enabled ? clip.y : -kFar;
  const int32_t x1 = clip.enabled ? clip.x + clip.width : kFar, y1 = clip.enabled ? clip.y + clip.height : kFar;
  const int32_t hx0 = clip.cutX, hy0 = clip.cutY, hx1 = clip.cutX + clip.cutWidth, hy1 = clip.cutY + clip.cutHeight;
  // For a clip of 100x80 at (0,0) and a hole of 30x40 at (20,10): above is 100x10 at (0,0), below
  // 100x30 at (0,50), left 20x40 at (0,10), right 50x40 at (50,10). The bands do not overlap, so
  // translucent pixels are blended once.
  const SDL_Rect bands[4] = {
      {x0, y0, x1 - x0, std::min(hy0, y1) - y0},                                           // above
      {x0, std::max(hy1, y0), x1 - x0, y1 - std::max(hy1, y0)},                            // below
      {x0, std::max(hy0, y0), std::min(hx0, x1) - x0, std::min(hy1, y1) - std::max(hy0, y0)},  // left
      {std::max(hx1, x0), std::max(hy0, y0), x1 - std::max(hx1, x0), std::min(hy1, y1) - std::max(hy0, y0)},
  };
  for (const SDL_Rect& band : bands) {
    // A hole that touches or crosses an edge of the clip leaves bands with no area.
    if (band.w <= 0 || band.h <= 0) continue;
    state.clip = DrawClip{};
    state.clip.enabled = true;
    state.clip.x = band.x;
    state.clip.y = band.y;
    state.clip.width = band.w;
    state.clip.height = band.h;
    DrawRun(state, vertices, count);
  }
}

void SdlRenderer::RenderCamera(const Camera& camera) {
  // A list of its own, so the main list's commands are not disturbed; the label and layer settings
  // are copied so that both draw by the same rules.
  if (!capture_) capture_ = std::make_unique<DrawList>();
  capture_->showLabels = DrawList::Main().showLabels;
  capture_->sortingLayers = DrawList::Main().sortingLayers;
  capture_->BuildCamera(camera);
  // Unlike a frame, the target keeps what it holds: the camera's own clear decides.
  for (auto& t : capture_->targets()) TargetFor(t.get(), t);
  DrawCommands(*capture_);
}

bool SdlRenderer::ReadPixels(const RenderTexture* source, int32_t x, int32_t y, int32_t width, int32_t height,
                             std::vector<Color32>& out) {
  SDL_Texture* tex = nullptr;
  int sourceWidth = 0, sourceHeight = 0;
  if (source) {
    // Never drawn into, or what is kept belongs to a texture that is gone or had another size.
    tex = DrawnTarget(source);
    if (!tex) return false;
    sourceWidth = source->width;
    sourceHeight = source->height;
  } else if (SDL_GetRendererOutputSize(renderer_, &sourceWidth, &sourceHeight) != 0) {
    return false;
  }
  // A block reaching outside the source is refused whole, not trimmed.
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > sourceWidth || y + height > sourceHeight) return false;
  size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
  upload_.resize(w * h);
  SDL_SetRenderTarget(renderer_, tex);
  // In a source 100 rows high, y = 10 with height 20 starts at SDL row 70.
  SDL_Rect block{x, sourceHeight - y - height, width, height};  // SDL counts rows from the top
  int failed = SDL_RenderReadPixels(renderer_, &block, SDL_PIXELFORMAT_RGBA32, upload_.data(),
                                    static_cast<int>(w * sizeof(uint32_t)));
  SDL_SetRenderTarget(renderer_, nullptr);
  if (failed != 0) {
    Debug::LogError(std::string("SDL: cannot read pixels back: ") + SDL_GetError());
    return false;
  }
  // out is touched only once the read has succeeded; the rows are turned back to bottom-first on
  // the way.
  out.resize(w * h);
  for (size_t row = 0; row < h; ++row)
    std::memcpy(static_cast<void*>(out.data() + row * w), &upload_[(h - 1 - row) * w], w * sizeof(uint32_t));
  return true;
}

// Uses find, so asking about an unknown target adds no entry.
SDL_Texture* SdlRenderer::DrawnTarget(const RenderTexture* target) const {
  auto it = textures_.find(target);
  if (it == textures_.end() || !it->second.texture || !it->second.target || Gone(it->second) ||
      it->second.width != target->width || it->second.height != target->height)
    return nullptr;
  return it->second.texture;
}

bool SdlRenderer::Blit(const RenderTexture* source, RenderTexture* destination) {
  if (source == destination) return true;
  SDL_Texture* from = nullptr;
  SDL_Texture* staged = nullptr;  // the screen's pixels, read back
  if (source) {
    from = DrawnTarget(source);
    if (!from) return false;
  } else {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    // The screen is not a texture SDL can copy from, so its pixels take a detour through memory
    // into a temporary one.
    upload_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    SDL_SetRenderTarget(renderer_, nullptr);
    // The texture is made only after the read succeeded, so this failure path has nothing to free.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, upload_.data(), w * 4) != 0 ||
        !(staged = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h))) {
      Debug::LogError(std::string("SDL: cannot read the screen for a copy: ") + SDL_GetError());
      return false;
    }
    // The pixels were read top row first and go back the same way, so no rows are flipped.
    SDL_UpdateTexture(staged, nullptr, upload_.data(), w * 4);
    from = staged;
  }
  SDL_Texture* to = nullptr;
  if (destination) {
    auto it = textures_.find(destination);
    // An owner already known is passed on, so the entry stays tied to it; with none, TargetFor
    // keeps the target until Forget.
    std::shared_ptr<const Texture> owner = it != textures_.end() ? it->second.owner.lock() : nullptr;
    to = TargetFor(destination, owner);
    if (!to) {
      if (staged) SDL_DestroyTexture(staged);
      return false;
    }
  }
  // A copy, not a blend: the destination takes the source's pixels, alpha too.
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  // The source may be a cached target that later runs draw from, so its blend mode is saved and
  // put back.
  SDL_GetTextureBlendMode(from, &blend);
  SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(from, 255, 255, 255);
  SDL_SetTextureAlphaMod(from, 255);
  SDL_SetRenderTarget(renderer_, to);
  SDL_RenderSetClipRect(renderer_, nullptr);
  const int failed = SDL_RenderCopy(renderer_, from, nullptr, nullptr);
  SDL_SetTextureBlendMode(from, blend);
  SDL_SetRenderTarget(renderer_, nullptr);
  appliedValid_ = false;
  if (staged) SDL_DestroyTexture(staged);
  if (failed != 0) {
    Debug::LogError(std::string("SDL: cannot copy a render texture: ") + SDL_GetError());
    return false;
  }
  return true;
}

// Frees the target at once and does nothing for an unknown one. There are no scaled copies to
// drop, because render textures never get any.
void SdlRenderer::Forget(const RenderTexture* texture) {
  auto it = textures_.find(texture);
  if (it == textures_.end()) return;
  if (it->second.texture) SDL_DestroyTexture(it->second.texture);
  textures_.erase(it);
}

}  // namespace engine
