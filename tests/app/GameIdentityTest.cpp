// The game's identity as the engine sees it after start-up (and after every test reset), and its registered components.
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/ui/Screen.h"
#include "support/EngineTest.h"
#include "support/RegistryChecks.h"
#include "support/ScopedEnv.h"

namespace {

// Checks the values the game gives the engine by reading them back through the engine's static
// getters, with no game scene loaded in the test bodies; the class adds no state of its own to the
// fixture.
class GameIdentityTest : public engine::testing::EngineTest {};

TEST_F(GameIdentityTest, TheGameIsTheAndroidBuildOnAPortraitPhone) {
  EXPECT_EQ(engine::Application::identifier(), "com.halvory.game");
  EXPECT_EQ(engine::Application::platform(), engine::RuntimePlatform::Android);
  EXPECT_TRUE(engine::Application::isMobilePlatform());
  EXPECT_TRUE(engine::Input::touchSupported());
  EXPECT_EQ(engine::Screen::width(), 750);
  EXPECT_EQ(engine::Screen::height(), 1334);
  EXPECT_FLOAT_EQ(engine::Screen::dpi(), 326.0f);
  // The camera has its own size getters, so they are held to the same 750 by 1334 as the screen's;
  // a change to one pair alone fails here.
  EXPECT_EQ(engine::Camera::screenWidth(), 750);
  EXPECT_EQ(engine::Camera::screenHeight(), 1334);
}

TEST_F(GameIdentityTest, TheSaveStaysInTheHalvoryDataFolder) {
  // Set before the path is read, since the expected path is built from it: a dataDir of /tmp/a
  // gives /tmp/a/share/halvory.
  engine::testing::ScopedEnv data("XDG_DATA_HOME", dataDir + "/share");
  engine::Application::SetPersistentDataPath("");
  std::string path = engine::Application::persistentDataPath();
  EXPECT_EQ(path, dataDir + "/share/halvory");
}

TEST_F(GameIdentityTest, EveryGameComponentReadsTheFieldsOfItsWholeChain) {
  engine::testing::ExpectEveryRegisteredClassReadsItsBasesFields();
}

}  // namespace
