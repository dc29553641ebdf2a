// Draw-list commands as SDL geometry: textures uploaded when their pixels were applied, render
// textures as SDL target textures, clip rectangles as the renderer's clip.
#include "engine/backends/sdl2/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/assets/RenderTexture.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
SDL_Rect ToSdl(const DrawClip& c) { return SDL_Rect{c.x, c.y, c.width, c.height}; }

bool SameVertex(const DrawVertex& a, const DrawVertex& b) {
  return a.position == b.position && a.uv == b.uv && a.color == b.color;
}

// Six vertices as the draw list writes an upright rectangle (bottom-left, top-left, top-right twice over
// with bottom-right), of one colour and with an upright texture rectangle: a copy or a fill can draw it,
// which the software renderer does many times faster than two triangles.
bool IsUprightQuad(const DrawVertex* v) {
  const DrawVertex &bl = v[0], &tl = v[1], &tr = v[2], &br = v[5];
  if (!SameVertex(v[3], bl) || !SameVertex(v[4], tr)) return false;
  if (!(bl.color == tl.color && tl.color == tr.color && tr.color == br.color)) return false;
  bool upright = bl.position.x == tl.position.x && tl.position.y == tr.position.y && tr.position.x == br.position.x &&
                 br.position.y == bl.position.y && tl.position.x < tr.position.x && tl.position.y < bl.position.y;
  bool uvUpright = bl.uv.x == tl.uv.x && tl.uv.y == tr.uv.y && tr.uv.x == br.uv.x && br.uv.y == bl.uv.y;
  return upright && uvUpright;
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  RenderDevice::Install(this);
}

SdlRenderer::~SdlRenderer() {
  RenderDevice::Remove(this);
  for (auto& [key, c] : textures_)
    if (c.texture) SDL_DestroyTexture(c.texture);
}

SDL_Texture* SdlRenderer::TargetFor(const RenderTexture* target, const std::shared_ptr<const Texture>& owner) {
  Cached& c = textures_[target];
  if (c.texture && (c.owner.expired() || c.width != target->width || c.height != target->height)) {
    SDL_DestroyTexture(c.texture);
    c.texture = nullptr;
  }
  if (!c.texture && target->width > 0 && target->height > 0) {
    c.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, target->width, target->height);
    if (!c.texture) Debug::LogError(std::string("SDL: cannot make a render texture: ") + SDL_GetError());
    if (c.texture) {
      SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
      // A new target reads as transparent until something draws into it.
      SDL_SetRenderTarget(renderer_, c.texture);
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
      SDL_RenderClear(renderer_);
      SDL_SetRenderTarget(renderer_, nullptr);
    }
    c.owner = owner;
    c.width = target->width;
    c.height = target->height;
    c.target = true;
  }
  return c.texture;
}

SDL_Texture* SdlRenderer::TextureFor(const std::shared_ptr<const Texture>& texture) {
  if (!texture) return nullptr;
  if (auto* rt = dynamic_cast<const RenderTexture*>(texture.get())) return TargetFor(rt, texture);
  auto* t2d = dynamic_cast<const Texture2D*>(texture.get());
  if (!t2d || t2d->width <= 0 || t2d->height <= 0) return nullptr;
  Cached& c = textures_[t2d];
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
    c.applyCount = -1;
  }
  if (c.applyCount != t2d->applyCount()) {
    c.applyCount = t2d->applyCount();
    // The engine keeps the bottom row first; SDL wants the top one.
    const auto& px = t2d->pixels();
    size_t w = static_cast<size_t>(t2d->width), h = static_cast<size_t>(t2d->height);
    upload_.resize(w * h);
    for (size_t y = 0; y < h; ++y) std::memcpy(&upload_[y * w], &px[(h - 1 - y) * w], w * sizeof(uint32_t));
    SDL_UpdateTexture(c.texture, nullptr, upload_.data(), static_cast<int>(w * sizeof(uint32_t)));
  }
  return c.texture;
}

void SdlRenderer::Prune() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner.expired()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlRenderer::DrawRun(SDL_Texture* tex, const DrawVertex* v, uint32_t count) {
  constexpr int stride = static_cast<int>(sizeof(DrawVertex));
  int texW = 0, texH = 0;
  if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH);
  uint32_t pending = 0;  // triangles not yet drawn, from v
  auto flush = [&](uint32_t upTo) {
    if (upTo > pending)
      SDL_RenderGeometryRaw(renderer_, tex, &v[pending].position.x, stride,
                            reinterpret_cast<const SDL_Color*>(&v[pending].color), stride, &v[pending].uv.x, stride,
                            static_cast<int>(upTo - pending), nullptr, 0, 0);
  };
  for (uint32_t i = 0; i + 6 <= count;) {
    if (!IsUprightQuad(v + i)) {
      if (software_ && SameVertex(v[i + 3], v[i]) && SameVertex(v[i + 4], v[i + 2])) {
        // SDL's software renderer takes two triangles making a turned rectangle for a turned copy and
        // maps the texture across it wrongly; four triangles round the centre are drawn as triangles.
        flush(i);
        const DrawVertex* q[4] = {&v[i], &v[i + 1], &v[i + 2], &v[i + 5]};
        DrawVertex centre = *q[0];
        centre.position = (q[0]->position + q[2]->position) * 0.5f;
        centre.uv = (q[0]->uv + q[2]->uv) * 0.5f;
        split_.clear();
        for (int k = 0; k < 4; ++k) {
          split_.push_back(centre);
          split_.push_back(*q[k]);
          split_.push_back(*q[(k + 1) % 4]);
        }
        SDL_RenderGeometryRaw(renderer_, tex, &split_[0].position.x, stride,
                              reinterpret_cast<const SDL_Color*>(&split_[0].color), stride, &split_[0].uv.x, stride,
                              static_cast<int>(split_.size()), nullptr, 0, 0);
        i += 6;
        pending = i;
        continue;
      }
      i += 3;
      continue;
    }
    flush(i);
    const DrawVertex &bl = v[i], &tr = v[i + 2];
    SDL_FRect dst{bl.position.x, tr.position.y, tr.position.x - bl.position.x, bl.position.y - tr.position.y};
    Color32 c = bl.color;
    if (!tex) {
      SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
      SDL_RenderFillRectF(renderer_, &dst);
    } else {
      float u0 = bl.uv.x, u1 = tr.uv.x, v0 = tr.uv.y, v1 = bl.uv.y;  // v0: the top
      int flip = (u1 < u0 ? SDL_FLIP_HORIZONTAL : 0) | (v1 < v0 ? SDL_FLIP_VERTICAL : 0);
      if (u1 < u0) std::swap(u0, u1);
      if (v1 < v0) std::swap(v0, v1);
      SDL_Rect src{static_cast<int>(std::lround(u0 * texW)), static_cast<int>(std::lround(v0 * texH)),
                   static_cast<int>(std::lround((u1 - u0) * texW)), static_cast<int>(std::lround((v1 - v0) * texH))};
      if (src.w <= 0 || src.h <= 0) {
        i += 6;
        pending = i;
        continue;
      }
      SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(tex, c.a);
      SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
      SDL_SetTextureColorMod(tex, 255, 255, 255);
      SDL_SetTextureAlphaMod(tex, 255);
    }
    i += 6;
    pending = i;
  }
  flush(count);
}

void SdlRenderer::Render(const DrawList& list) {
  static_assert(sizeof(Color32) == sizeof(SDL_Color));
  if (++frames_ % 300 == 0) Prune();
  // Targets first get made (an empty target reads as transparent where it is shown).
  for (auto& t : list.targets()) {
    if (SDL_Texture* tex = TargetFor(t.get(), t)) {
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
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

  const RenderTexture* current = nullptr;
  const auto& vertices = list.vertices();
  for (const DrawCommand& cmd : list.commands()) {
    if (cmd.target != current) {
      current = cmd.target;
      SDL_Texture* tex = nullptr;
      if (current) {
        auto it = textures_.find(current);
        tex = it == textures_.end() ? nullptr : it->second.texture;
        if (!tex) continue;  // a target that could not be made draws nothing
      }
      SDL_SetRenderTarget(renderer_, tex);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    if (cmd.clip.enabled) {
      SDL_Rect r = ToSdl(cmd.clip);
      if (r.w <= 0 || r.h <= 0) continue;
      SDL_RenderSetClipRect(renderer_, &r);
    } else {
      SDL_RenderSetClipRect(renderer_, nullptr);
    }
    if (cmd.kind == DrawCommand::Kind::Clear) {
      Color32 c = cmd.clearColor;
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
      if (cmd.clip.enabled) {
        SDL_Rect r = ToSdl(cmd.clip);
        SDL_RenderFillRect(renderer_, &r);
      } else {
        SDL_RenderFillRect(renderer_, nullptr);
      }
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      continue;
    }
    if (cmd.vertexCount == 0) continue;
    SDL_Texture* tex = TextureFor(cmd.texture);
    if (cmd.texture && !tex) continue;
    const bool additive = cmd.blend == DrawCommand::Blend::Additive;
    if (additive) {
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_ADD);
      if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_ADD);
    }
    if (cmd.clip.cut)
      DrawAroundCut(cmd.clip, tex, vertices.data() + cmd.firstVertex, cmd.vertexCount);
    else
      DrawRun(tex, vertices.data() + cmd.firstVertex, cmd.vertexCount);
    if (additive) {
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

// The run drawn four times, each clipped to one band around the hole (above, below, left, right of it).
void SdlRenderer::DrawAroundCut(const DrawClip& clip, SDL_Texture* tex, const DrawVertex* vertices, uint32_t count) {
  constexpr int32_t kFar = 1 << 15;
  const int32_t x0 = clip.enabled ? clip.x : -kFar, y0 = clip.enabled ? clip.y : -kFar;
  const int32_t x1 = clip.enabled ? clip.x + clip.width : kFar, y1 = clip.enabled ? clip.y + clip.height : kFar;
  const int32_t hx0 = clip.cutX, hy0 = clip.cutY, hx1 = clip.cutX + clip.cutWidth, hy1 = clip.cutY + clip.cutHeight;
  const SDL_Rect bands[4] = {
      {x0, y0, x1 - x0, std::min(hy0, y1) - y0},                                           // above
      {x0, std::max(hy1, y0), x1 - x0, y1 - std::max(hy1, y0)},                            // below
      {x0, std::max(hy0, y0), std::min(hx0, x1) - x0, std::min(hy1, y1) - std::max(hy0, y0)},  // left
      {std::max(hx1, x0), std::max(hy0, y0), x1 - std::max(hx1, x0), std::min(hy1, y1) - std::max(hy0, y0)},
  };
  for (const SDL_Rect& band : bands) {
    if (band.w <= 0 || band.h <= 0) continue;
    SDL_RenderSetClipRect(renderer_, &band);
    DrawRun(tex, vertices, count);
  }
}

void SdlRenderer::RenderCamera(const Camera& camera) {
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
    auto it = textures_.find(source);
    if (it == textures_.end() || !it->second.texture || !it->second.target || it->second.owner.expired() ||
        it->second.width != source->width || it->second.height != source->height)
      return false;
    tex = it->second.texture;
    sourceWidth = it->second.width;
    sourceHeight = it->second.height;
  } else if (SDL_GetRendererOutputSize(renderer_, &sourceWidth, &sourceHeight) != 0) {
    return false;
  }
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > sourceWidth || y + height > sourceHeight) return false;
  size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
  upload_.resize(w * h);
  SDL_SetRenderTarget(renderer_, tex);
  SDL_Rect block{x, sourceHeight - y - height, width, height};  // SDL counts rows from the top
  int failed = SDL_RenderReadPixels(renderer_, &block, SDL_PIXELFORMAT_RGBA32, upload_.data(),
                                    static_cast<int>(w * sizeof(uint32_t)));
  SDL_SetRenderTarget(renderer_, nullptr);
  if (failed != 0) {
    Debug::LogError(std::string("SDL: cannot read pixels back: ") + SDL_GetError());
    return false;
  }
  out.resize(w * h);
  for (size_t row = 0; row < h; ++row)
    std::memcpy(static_cast<void*>(out.data() + row * w), &upload_[(h - 1 - row) * w], w * sizeof(uint32_t));
  return true;
}

}  // namespace engine
