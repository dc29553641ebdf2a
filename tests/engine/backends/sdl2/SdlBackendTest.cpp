// The window loop on the dummy video driver: the window is the screen, a resize reaches the screen and
// its safe area, and a close request ends the loop through the app's quit path.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/backends/DrawList.h"
#include "engine/backends/sdl2/SdlBackend.h"
#include "engine/core/Application.h"
#include "engine/core/LowMemory.h"
#include "engine/core/Camera.h"
#include "engine/ui/Screen.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

class SdlBackendTest : public testing::EngineTest {};

TEST_F(SdlBackendTest, TheWindowIsTheScreenAndClosingItQuitsThroughTheApp) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlBackend backend;
  SdlOptions options;
  options.width = 300;
  options.height = 500;
  options.run.frames = 200;  // a bound in case the close is lost
  options.run.fps = 1000;
  if (!backend.Open(options)) GTEST_SKIP() << "SDL cannot open a window on the dummy driver: " << SDL_GetError();
  EXPECT_EQ(Screen::width(), 300);
  EXPECT_EQ(Screen::height(), 500);
  EXPECT_EQ(Camera::screenWidth(), 300);
  EXPECT_TRUE(DrawList::enabled());

  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 16 && !window; ++id) window = SDL_GetWindowFromID(id);
  ASSERT_NE(window, nullptr);
  int frames = 0, quits = 0, lowMemory = 0;
  Rect safeAfterResize;
  Application::quitting().Add([&] { ++quits; });
  LowMemory::received().Add([&] { ++lowMemory; });
  EventToken hook = Application::AddLoopHook(LoopPhase::Input, [&] {
    ++frames;
    if (frames == 2) Screen::SetSafeArea(Rect(0, 20, 300, 460));  // as a notch would
    if (frames == 3) SDL_SetWindowSize(window, 400, 240);
    if (frames == 4) {
      SDL_Event low{};
      low.type = SDL_APP_LOWMEMORY;  // what the system sends when it runs short
      SDL_PushEvent(&low);
    }
    if (frames == 5) {
      safeAfterResize = Screen::safeArea();
      SDL_Event quit{};
      quit.type = SDL_QUIT;  // what closing the window sends
      SDL_PushEvent(&quit);
    }
  });
  int64_t ran = backend.Run();
  Application::RemoveLoopHook(LoopPhase::Input, hook);  // loop hooks outlive a test reset
  EXPECT_EQ(ran, 5);
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(lowMemory, 1) << "the low-memory notice reaches the engine's handlers";
  EXPECT_EQ(Screen::width(), 400);
  EXPECT_EQ(Screen::height(), 240);
  EXPECT_EQ(Camera::screenHeight(), 240);
  EXPECT_EQ(safeAfterResize, Rect(0, 0, 400, 240));
  EXPECT_FALSE(DrawList::enabled());
  EXPECT_TRUE(LogContains("SDL: first frame drawn (300x500)"));
}

}  // namespace
}  // namespace engine
