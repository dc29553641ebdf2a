// Render targets as data: creation state, the clear colour they hold, the temporary pool and the active target.
#include "engine/assets/RenderTexture.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/backends/RenderDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// Keeps the state of render targets without any pixels: whether each is created and the colour it
// was last cleared to. Temporaries are shared through a pool that finds them by descriptor;
// GetTemporary marks an entry in use, and ReleaseTemporary marks it idle and notes the frame. Idle
// entries are swept out when GetTemporary or idleTemporaryCount is called, not by a timer. The
// pool and the active target live in one static state, which the application's reset hook empties.
struct PoolEntry {
  std::shared_ptr<RenderTexture> texture;
  RenderTextureDescriptor descriptor;  // as handed out; the pool key
  bool inUse = true;
  // Has a meaning only while inUse is false.
  int32_t releasedFrame = 0;
};

struct RenderTextureState {
  std::vector<PoolEntry> pool;
  std::shared_ptr<RenderTexture> active;
};

// Created on first use, so it is ready for callers that run during static initialisation.
RenderTextureState& state() {
  static RenderTextureState s;
  return s;
}

void DropStaleTemporaries() {
  auto& pool = state().pool;
  int32_t now = Time::frameCount();
  std::erase_if(pool, [now](PoolEntry& e) {
    // With a limit of 15, a texture released in frame 100 is kept through frame 115 and dropped by
    // a sweep in frame 116 or later.
    if (e.inUse || now - e.releasedFrame <= RenderTexture::kTemporaryIdleFrames) return false;
    // Someone may still hold the pointer after returning it; they then see a texture that is not
    // created.
    e.texture->Release();
    return true;
  });
}

const bool resetHooked = [] {
  Application::AddResetHook([] { RenderTexture::ResetStatics(); });
  return true;
}();

}  // namespace

RenderTexture::RenderTexture(int32_t w, int32_t h, int32_t depthBits, RenderTextureFormat fmt)
    : depth(depthBits), format(fmt) {
  // These are members of the base class, so they cannot go in the initialiser list.
  width = w;
  height = h;
}

RenderTexture::RenderTexture(const RenderTextureDescriptor& d)
    : depth(d.depthBufferBits), format(d.colorFormat), antiAliasing(d.antiAliasing), useMipMap(d.useMipMap) {
  width = d.width;
  height = d.height;
}

RenderTexture::~RenderTexture() {
  // The device is told by address, which a later texture may get again. There may be no device,
  // for instance at shutdown.
  if (RenderDevice* device = RenderDevice::Current()) device->Forget(this);
}

RenderTextureDescriptor RenderTexture::descriptor() const {
  return {width, height, depth, format, antiAliasing, useMipMap};
}

std::shared_ptr<Asset> RenderTexture::Clone() const {
  auto copy = std::make_shared<RenderTexture>(descriptor());
  copy->name = name;
  copy->path = path;
  copy->filterMode = filterMode;
  copy->wrapMode = wrapMode;
  copy->anisoLevel = anisoLevel;
  return copy;
}

bool RenderTexture::Create() {
  if (width <= 0 || height <= 0) {
    Debug::LogError("RenderTexture.Create failed: width & height must be larger than 0");
    return false;
  }
  created_ = true;
  return true;
}

void RenderTexture::Release() {
  created_ = false;
  // Reset here so that a texture created again does not show the colour from before.
  contents_ = Color::clear();
}

void RenderTexture::Clear(Color color) {
  if (!created_) Create();
  contents_ = color;
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int32_t w, int32_t h, int32_t depthBuffer,
                                                           RenderTextureFormat fmt, int32_t aa) {
  return GetTemporary(RenderTextureDescriptor{w, h, depthBuffer, fmt, aa, false});
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(const RenderTextureDescriptor& d) {
  if (d.width <= 0 || d.height <= 0)
    throw std::invalid_argument("RenderTexture.GetTemporary: width and height must be larger than 0");
  DropStaleTemporaries();
  auto& pool = state().pool;
  // The most recently returned texture of the descriptor is the one still warm.
  PoolEntry* best = nullptr;
  // Compares the descriptor the entry was handed out with, not the texture's fields, which a user
  // can change. On equal frames >= lets the later pool entry win.
  for (auto& e : pool)
    if (!e.inUse && e.descriptor == d && (!best || e.releasedFrame >= best->releasedFrame)) best = &e;
  if (best) {
    best->inUse = true;
    // A user may have called Release on it before giving it back.
    if (!best->texture->IsCreated()) best->texture->Create();
    return best->texture;
  }
  auto texture = std::make_shared<RenderTexture>(d);
  texture->name = "TempBuffer " + std::to_string(pool.size()) + " " + std::to_string(d.width) + "x" +
                  std::to_string(d.height);
  texture->Create();
  // The pool holds its own reference, so a caller that just drops the pointer leaves the entry in
  // use for good; only ReleaseTemporary makes it idle.
  pool.push_back({texture, d, true, 0});
  return texture;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
  if (!texture) return;
  for (auto& e : state().pool)
    if (e.texture == texture && e.inUse) {
      e.inUse = false;
      e.releasedFrame = Time::frameCount();
      return;
    }
}

int32_t RenderTexture::idleTemporaryCount() {
  // Sweeps first, so entries past the limit are not counted.
  DropStaleTemporaries();
  return static_cast<int32_t>(
      std::count_if(state().pool.begin(), state().pool.end(), [](const PoolEntry& e) { return !e.inUse; }));
}

std::shared_ptr<RenderTexture> RenderTexture::active() { return state().active; }

void RenderTexture::SetActive(std::shared_ptr<RenderTexture> texture) { state().active = std::move(texture); }

void RenderTexture::ResetStatics() {
  auto& s = state();
  // Temporaries still held elsewhere live on, but returning one later finds no entry and does
  // nothing.
  s.pool.clear();
  s.active.reset();
}

}  // namespace engine
