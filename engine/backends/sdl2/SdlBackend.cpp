// The window loop: events to input, a tick, the draw list to pixels, present, pace; quit through the app.
#include "engine/backends/sdl2/SdlBackend.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/backends/DrawList.h"
#include "engine/backends/sdl2/SdlAudio.h"
#include "engine/backends/sdl2/SdlInput.h"
#include "engine/backends/sdl2/SdlRenderer.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/LowMemory.h"
#include "engine/core/Log.h"
#include "engine/core/QualitySettings.h"
#include "engine/ui/Screen.h"

namespace engine {

namespace {
using Clock = std::chrono::steady_clock;

// Runs the game in an SDL window. Open fills an Impl with the window, renderer, drawer and audio
// and turns the draw list on; Run needs that and returns 0 without a renderer. Each pass of the
// loop handles events, checks the limits, ticks the app, updates audio, draws, presents and
// sleeps. Replacing the Impl with a new one is how both a failed Open and a finished Run release
// what they held.
bool Named(const char* variable) {
  const char* v = std::getenv(variable);
  return v && *v;
}

// An empty size is ignored, so the engine keeps its last usable screen.
void SetScreen(int32_t w, int32_t h) {
  if (w <= 0 || h <= 0) return;
  Camera::SetScreenSize(w, h);
  Screen::SetResolution(w, h);  // the safe area is the whole window
}
}  // namespace

struct SdlBackend::Impl {
  SdlOptions options;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlRenderer> drawer;
  SdlInput input;
  SdlAudio audio;
  int32_t width = 0, height = 0;
  int32_t vSyncApplied = 1;  // the renderer is made with vertical sync

  // The order matters: the drawer uses the renderer, and the renderer belongs to the window.
  // Members are destroyed only after this body, so drawer and audio are closed by hand before
  // SDL_Quit.
  ~Impl() {
    drawer.reset();
    audio.Close();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (window || renderer) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      // The last part of SDL closed: its own state goes too.
      if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
  }

  // Read every frame, so a new target applies at once. The result is always positive, as Run
  // divides by it.
  float FrameRate() const {
    if (options.run.fps > 0) return options.run.fps;
    int32_t target = Application::targetFrameRate();
    return target > 0 ? static_cast<float>(target) : 60.0f;
  }

  void Handle(const SDL_Event& e) {
    // By default SDL also turns SIGINT and SIGTERM into this event.
    if (e.type == SDL_QUIT) {
      Application::Quit(0);
      return;
    }
    if (e.type == SDL_APP_LOWMEMORY) {
      LowMemory::Notify();
      return;
    }
    if (e.type == SDL_WINDOWEVENT) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // The stored size also serves input, which flips y and scales finger positions with it.
          SDL_GetRendererOutputSize(renderer, &width, &height);
          SetScreen(width, height);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Application::NotifyFocus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Application::NotifyFocus(false); break;
        case SDL_WINDOWEVENT_CLOSE: Application::Quit(0); break;
        default: break;
      }
      return;
    }
    input.Handle(e, width, height);
  }
};

SdlBackend::SdlBackend() : impl_(std::make_unique<Impl>()) {}
SdlBackend::~SdlBackend() = default;

// A variable set to an empty string counts as unset.
bool SdlBackend::DisplayPresent() { return Named("DISPLAY") || Named("WAYLAND_DISPLAY"); }

bool SdlBackend::Open(const SdlOptions& options) {
  Impl& m = *impl_;
  m.options = options;
  // A touch is read as a finger; SDL's mouse copies of it would tap twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Debug::LogWarning(std::string("SDL video could not start: ") + SDL_GetError());
    return false;
  }
  m.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                              options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
  if (m.window) {
    m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                                      SDL_RENDERER_TARGETTEXTURE);
    // Without acceleration the window still opens, drawn in software.
    if (!m.renderer) m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  if (!m.window || !m.renderer) {
    Debug::LogWarning(std::string("SDL window could not open: ") + SDL_GetError());
    // Destroys the Impl that m refers to, so m must not be used afterwards. The error is logged
    // first, before SDL calls in the clean-up can change it.
    impl_ = std::make_unique<Impl>();
    return false;
  }
  SDL_GetRendererOutputSize(m.renderer, &m.width, &m.height);
  SetScreen(m.width, m.height);
  InputInjector::SetTouchSupported(SDL_GetNumTouchDevices() > 0);
  m.drawer = std::make_unique<SdlRenderer>(m.renderer);
  // The result is ignored: without a device the game runs silently.
  m.audio.Open();
  DrawList::Enable(true);
  DrawList::Main().showLabels = options.labels;
  return true;
}

int64_t SdlBackend::Run() {
  Impl& m = *impl_;
  if (!m.renderer) return 0;
  const HeadlessOptions& limits = m.options.run;
  int64_t frames = 0;
  double elapsed = 0;
  auto last = Clock::now(), next = last, titleAt = last;
  int32_t titleFrames = 0;
  SDL_Event e;
  while (true) {
    while (SDL_PollEvent(&e)) m.Handle(e);
    if (Application::IsQuitRequested()) break;
    if (limits.frames >= 0 && frames >= limits.frames) break;
    // The slack absorbs tiny rounding errors in the sum. At 4 fps a limit of 1 second ends after
    // four steps of 0.25.
    if (limits.seconds >= 0 && elapsed >= limits.seconds - 1e-9) break;
    float step = 1.0f / m.FrameRate();
    auto now = Clock::now();
    // The first frame and runs with limits step evenly; a free run follows the wall clock.
    float dt = frames == 0 || limits.frames >= 0 || limits.seconds >= 0
                   ? step : std::chrono::duration<float>(now - last).count();
    last = now;
    Application::Tick(dt);
    m.audio.Update();
    if (int32_t vsync = QualitySettings::vSyncCount(); vsync != m.vSyncApplied) {
      if (SDL_RenderSetVSync(m.renderer, vsync > 0 ? 1 : 0) != 0)
        Debug::LogWarning(std::string("SDL: vertical sync could not change: ") + SDL_GetError());
      // Stored even after a failure, so the warning comes once per change and not every frame.
      m.vSyncApplied = vsync;
    }
    m.drawer->Render(DrawList::Main());
    SDL_RenderPresent(m.renderer);
    if (frames == 0) Debug::Log("SDL: first frame drawn (" + std::to_string(m.width) + "x" + std::to_string(m.height) + ")");
    ++frames;
    ++titleFrames;
    elapsed += dt;
    now = Clock::now();
    if (now - titleAt >= std::chrono::milliseconds(500)) {
      // 30 frames in 0.5 seconds show as 60; adding 0.5 below rounds to the nearest whole number.
      double fps = titleFrames / std::chrono::duration<double>(now - titleAt).count();
      SDL_SetWindowTitle(m.window, (m.options.title + " - " + std::to_string(static_cast<int>(fps + 0.5)) + " fps").c_str());
      titleAt = now;
      titleFrames = 0;
    }
    // Steps from the previous deadline, not from now, so a sleep that runs slightly long shortens
    // the next one and the average rate holds.
    next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(step));
    if (next > now)
      std::this_thread::sleep_until(next);
    else
      next = now;  // behind: do not try to catch up
  }
  // The app shuts down while the window and audio are still open.
  Application::Shutdown();
  DrawList::Enable(false);
  // Closes the window and ends the life of m and limits; another Run needs a new Open.
  impl_ = std::make_unique<Impl>();
  return frames;
}

}  // namespace engine
