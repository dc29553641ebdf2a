// A new player's intro video at the real start-up: it plays over the loading screen before the first level,
// the back key skips it without asking to quit, and a restart goes straight on without it.
#include <gtest/gtest.h>

#include <string>

#include "app/GameStates.h"
#include "app/SceneFsm.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/media/VideoPlayer.h"
#include "engine/ui/Screen.h"
#include "framework/core/UINameConst.h"
#include "home/story/CGVideoManager.h"
#include "sdk/asset/VersionManager.h"
#include "services/PrivacyModel.h"
#include "support/EngineTest.h"
#include "support/InputTesting.h"
#include "support/SdkLogCapture.h"
#include "ui/UIManager.h"

namespace {

// Starts the game from its Boot scene twice on one data folder, first as a new player and then as
// a returning one, and follows both runs frame by frame. RunUntil steps the game until a static
// query about the video or the scene holds, and the log lines in sdk confirm which path was taken.
// Prepare has to run before each start, because Restart resets the application.
class IntroVideoBootTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Prepare();
  }
  void Prepare() {
    engine::Camera::SetScreenSize(360, 640);
    engine::Screen::SetResolution(360, 640);
    QuenlowSDK::Asset::VersionManager::OfflineMode = false;
    PrivacyModel::SetPrivacyAgreed(true);
    engine::testing::CaptureSdkLog(sdk);
  }
  // Quits as the player would and starts a fresh process on the same data folder.
  void Restart() {
    // The old run is shut down before the reset, and the paths are set again before Prepare. The
    // persistent path is the same folder as before, which is how the second start knows that the
    // intro has been shown.
    engine::Application::Shutdown();
    engine::Application::ResetForTests();
    engine::Application::SetPersistentDataPath(dataDir + "/persistent");
    engine::Application::SetTemporaryCachePath(dataDir + "/cache");
    engine::Application::SetStreamingAssetsPath(HALVORY_ASSETS_DIR);
    engine::Application::SetDataPath(HALVORY_ASSETS_DIR);
    // Emptied so that a line found later can only come from the new start.
    sdk.clear();
    Prepare();
  }
  // Runs a frame before each check, so a condition that already holds still costs one. A limit of
  // 60 * 20 is twenty seconds at 60 frames a second.
  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      RunFrames(1);
      if (done()) return true;
    }
    return false;
  }
  static SceneType Scene() { return SceneFsm::mInstance ? SceneFsm::mInstance->GetCurrSceneType() : SceneType::Non; }
  static bool Settled() {
    // A scene of either type implies that mInstance exists, since Scene gives Non without it, so
    // the pointer is read only after that test.
    return (Scene() == SceneType::MatchGame || Scene() == SceneType::Home) && SceneFsm::mInstance->PendingChanges() == 0;
  }
  // HasInstance comes first so that asking does not reach for the manager before start-up has made
  // it.
  static bool Playing() { return CGVideoManager::HasInstance() && CGVideoManager::Instance()->IsVideoPlaying(); }
  // Compares whole lines, not parts of them.
  bool SdkSaid(const std::string& line) const {
    for (const auto& l : sdk)
      if (l == line) return true;
    return false;
  }
  std::vector<std::string> sdk;
};

TEST_F(IntroVideoBootTest, TheIntroPlaysOnceBeforeTheFirstLevelAndTheBackKeySkipsIt) {
  ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
  ASSERT_TRUE(RunUntil(&Playing, 60 * 20)) << "the intro never started";
  EXPECT_NE(Scene(), SceneType::MatchGame) << "the level waits for the intro";
  // A second later the video must still be running and the level still waiting, so the first sight
  // of it was not a passing state.
  RunSeconds(1.0f);
  ASSERT_TRUE(Playing());
  EXPECT_NE(Scene(), SceneType::MatchGame);
  auto* player = CGVideoManager::Instance()->VideoObject()->GetComponent<engine::VideoPlayer>().get();
  // Kept across the skip to check that the sound stops too. It belongs to this run and must not be
  // used after Restart.
  engine::AudioSource* track = player->audioTrack();
  ASSERT_NE(track, nullptr);
  EXPECT_TRUE(track->isPlaying()) << "the intro is not silent";

  engine::testing::PressKey(engine::KeyCode::Escape);
  RunFrames(3);
  EXPECT_FALSE(Playing()) << "the back key skips the intro";
  EXPECT_FALSE(track->isPlaying()) << "and its sound";
  EXPECT_TRUE(SdkSaid("user click skip button"));
  EXPECT_EQ(UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIMsgBox), nullptr)
      << "no quit question for that press";
  ASSERT_TRUE(RunUntil(&Settled, 60 * 10)) << "scene " << static_cast<int>(Scene()) << " pending "
                                           << (SceneFsm::mInstance ? SceneFsm::mInstance->PendingChanges() : -1);
  EXPECT_EQ(Scene(), SceneType::MatchGame);
  EXPECT_FALSE(CGVideoManager::Instance()->VideoObject()->activeSelf());
  EXPECT_TRUE(StateInHome::CGVideoPlay);

  Restart();
  ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
  // Stops at whichever comes first, so an intro that wrongly returned would fail the next check at
  // once instead of running out the time.
  ASSERT_TRUE(RunUntil([] { return Playing() || Settled(); }, 60 * 20));
  EXPECT_FALSE(Playing()) << "a restart does not show the intro again";
  EXPECT_TRUE(SdkSaid("未播放CG"));
  EXPECT_EQ(Scene(), SceneType::MatchGame);
}

}  // namespace
