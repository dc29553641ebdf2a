// Off-screen drawing for tests: the SDL software renderer on a surface (dummy video driver, no display), and the
// screen a fixture lays its UI out on while it records the draw list.
#pragma once
#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/backends/DrawList.h"
#include "engine/backends/sdl2/SdlRenderer.h"
#include "engine/core/Camera.h"
#include "engine/math/Color.h"
#include "engine/math/MathPrint.h"
#include "engine/ui/Screen.h"

namespace engine::testing {

class SdlOffscreen {
 public:
  SdlOffscreen(int width, int height) : width_(width), height_(height) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_) drawer_ = std::make_unique<SdlRenderer>(renderer_);
  }
  ~SdlOffscreen() {
    drawer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  bool ok() const { return drawer_ != nullptr; }
  // In a fixture's SetUp (after its base's): the UI is laid out on this size and the draw list recorded.
  void Start() const { Start(width_, height_); }
  static void Start(int width, int height) {
    Camera::SetScreenSize(width, height);
    Screen::SetResolution(width, height);
    DrawList::Enable(true);
  }
  // In its TearDown (before its base's): the recording ends.
  static void Stop() { DrawList::Enable(false); }
  std::string error() const { return SDL_GetError(); }

  void Draw(const DrawList& list) {
    drawer_->Render(list);
    SDL_RenderPresent(renderer_);
  }
  // The pixel at (x, y) from the top-left.
  Color32 At(int x, int y) const {
    const uint8_t* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return Color32(p[0], p[1], p[2], p[3]);
  }
  // Pixels in the box whose colour is within `tolerance` of `colour` on every channel.
  int Count(int x0, int y0, int x1, int y1, Color32 colour, int tolerance = 8) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += Near(At(x, y), colour, tolerance) ? 1 : 0;
    return n;
  }
  static bool Near(Color32 a, Color32 b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }
  SDL_Surface* surface() const { return surface_; }
  SdlRenderer& drawer() const { return *drawer_; }

 private:
  int width_ = 0, height_ = 0;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderer> drawer_;
};

}  // namespace engine::testing
