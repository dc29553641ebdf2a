// The notice a game refused its data folder shows in its window, drawn off-screen in English and German on a
// phone and a tablet: its texts in the device's language inside their shapes, nothing in the data folder read
// or written, and its OK ending the game with the refused start's exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "app/BoardPixels.h"
#include "app/FolderInUseNotice.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"
#include "support/InputTesting.h"
#include "support/ScopedEnv.h"

namespace {

namespace fs = std::filesystem;

struct Case {
  const char* language;  // LC_ALL
  const char* words;     // in the notice's text
  int width, height;
  const char* name;
};

class SdlFolderInUseNoticeTest : public engine::testing::EngineTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    screen.Start();
  }
  void TearDown() override {
    halvory::testing::ShotScreen::Stop();
    EngineTest::TearDown();
  }
  halvory::testing::ShotScreen screen{GetParam().width, GetParam().height};
};

TEST_P(SdlFolderInUseNoticeTest, ShowsTheNoticeInTheDevicesLanguageAndItsOkEndsTheGame) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  const Case& c = GetParam();
  engine::testing::ScopedEnv language("LC_ALL", c.language);
  ASSERT_TRUE(FolderInUseNotice::Show());
  RunFrames(2);
  engine::Ref<engine::GameObject> notice = engine::GameObject::Find("FolderInUse");
  ASSERT_TRUE(notice);
  // The message wraps inside its box; the title and the button's label each fit on their shape's one line.
  for (const char* path : {"Root/Text", "Root/Title/Text", "Root/Button/Text"}) {
    engine::Transform* at = notice->transform()->Find(path);
    ASSERT_NE(at, nullptr) << path;
    auto text = at->gameObject()->GetComponent<engine::Text>();
    const auto box = static_cast<engine::RectTransform*>(at)->rect();
    EXPECT_FALSE(halvory::testing::LooksLikeRawKey(text->text())) << path << ": " << text->text();
    EXPECT_LE(text->preferredHeight(), box.height + 1.0f) << path << ": " << text->text();
    if (std::string(path) != "Root/Text")
      EXPECT_LE(text->preferredWidth(), box.width + 1.0f) << path << ": " << text->text();
    else
      EXPECT_NE(text->text().find(c.words), std::string::npos) << text->text();
  }
  engine::Transform* ok = notice->transform()->Find(FolderInUseNotice::kButtonPath);
  ASSERT_NE(ok, nullptr);
  screen.Shoot(std::string("folder_in_use_") + c.name, ok);

  const auto r = halvory::testing::ScreenRect(ok);
  engine::testing::Tap(engine::Vector2((r[0] + r[2]) / 2, (r[1] + r[3]) / 2));
  RunFrames(3);
  EXPECT_TRUE(engine::Application::IsQuitRequested());
  EXPECT_EQ(engine::Application::exitCode(), FolderInUseNotice::kExitCode);
  // The folder in use is the other game's: nothing was made in it.
  EXPECT_TRUE(!fs::exists(dataDir) || fs::is_empty(dataDir));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SdlFolderInUseNoticeTest,
    ::testing::Values(Case{"en_GB.UTF-8", "Another game running", 720, 1280, "en_phone"},
                      Case{"de_DE.UTF-8", "Ein anderes Spiel", 720, 1280, "de_phone"},
                      Case{"de_DE.UTF-8", "Ein anderes Spiel", 1536, 2048, "de_tablet"},
                      Case{"en_GB.UTF-8", "Another game running", 1536, 2048, "en_tablet"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
