// The intro video: once per player across a restart, skipping by the button and by the back key, the subtitles
// at their times with full cross-fades, its window's layout and texts, and a video that cannot play.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rect.h"
#include "engine/media/AudioMixer.h"
#include "engine/media/AudioSourceMixer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "home/story/CGVideoManager.h"
#include "services/AudioManager.h"
#include "services/LocaleConfigManager.h"
#include "support/AudioProbe.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageMain.h"
#include "support/InputTesting.h"
#include "support/SdkLogCapture.h"
#include "ui/UIRoot.h"

using namespace storage_testing;
using engine::GameObject;
using QuenlowSDK::Storage::StorageMain;

namespace {

// Portrait screen in pixels. SetUp gives both numbers to the camera and the screen, and the layout
// test turns its fractions into pixels with them, for example kHeight * 0.2f is 128.
constexpr int kWidth = 360, kHeight = 640;

// Screen rectangle of a UI element (the window canvas is an overlay).
engine::Rect ScreenRect(engine::GameObject* go) {
  // Works for objects laid out by a RectTransform. Corners 0 and 2 are taken as lower left and
  // upper right, so their difference is the width and height.
  auto* rt = dynamic_cast<engine::RectTransform*>(go->transform());
  engine::Vector3 c[4];
  rt->GetWorldCorners(c);
  return engine::Rect(c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y);
}

// Nothing plays until a test calls TryStart, so a test can first change the save, the overlay or
// the sound setting. A restart is played by ReopenAsNewRun followed by Start.
class CGVideoManagerTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    // The size is set before Start, so that whatever is laid out later already sees 360 x 640.
    engine::Camera::SetScreenSize(kWidth, kHeight);
    engine::Screen::SetResolution(kWidth, kHeight);
    Start();
  }
  // Run again after each ReopenAsNewRun: the new run needs its manager, texts and log capture set
  // up, and the counters return to zero so that they count the callbacks of one run.
  void Start() {
    InitManager();
    LocaleConfigManager::Instance()->InitConfigs();
    engine::testing::CaptureSdkLog(sdk);
    starts = ends = 0;
  }
  static CGVideoManager* Video() { return CGVideoManager::Instance(); }
  void TryStart() {
    Video()->TryStartCG([this] { ++starts; }, [this] { ++ends; });
  }
  // Needs a window: call it after a TryStart that made one, since VideoObject() is null otherwise.
  engine::Text* Field(const char* name) const {
    return Video()->VideoObject()->transform()->Find(name)->gameObject()->GetComponent<engine::Text>().get();
  }
  // Compares whole lines and stops at the first match, so it tells neither how often nor in what
  // order a line was logged.
  bool SdkSaid(const std::string& line) const {
    for (const auto& l : sdk) if (l == line) return true;
    return false;
  }
  // Taps the centre of the button's screen rectangle instead of calling its handler, so the layout
  // and the input path are tested too. The frames afterwards let the tap take effect.
  void TapSkip() {
    const engine::Rect r = ScreenRect(Video()->SkipButton()->gameObject());
    engine::testing::Tap(engine::Vector2(r.x + r.width / 2, r.y + r.height / 2));
    RunFrames(3);
  }
  // The mask hangs under the world root, not in the video window, so putting the window away does
  // not hide it; the tests check the two separately.
  GameObject* BlackMask() const {
    return UIRoot::Instance()->worldRoot->transform()->Find("BlackMask")->gameObject();
  }

  std::vector<std::string> sdk;
  int starts = 0, ends = 0;
};

TEST_F(CGVideoManagerTest, ANewPlayerSeesTheIntroOnceAndARestartDuringItDoesNotShowItAgain) {
  TryStart();
  EXPECT_TRUE(SdkSaid("播放CG"));
  // No frame has run since TryStart, so the record cannot depend on playback. If it were written
  // at the end, a player who quit halfway would see the intro again.
  EXPECT_TRUE(Get<StorageMain>()->CommonData().PlayCG()) << "recorded before anything plays";
  ASSERT_NE(Video()->VideoObject(), nullptr);
  EXPECT_TRUE(Video()->VideoObject()->activeInHierarchy());
  EXPECT_TRUE(BlackMask()->activeSelf());
  EXPECT_TRUE(Video()->IsVideoPlaying());
  RunFrames(2);
  EXPECT_EQ(starts, 1) << "the start callback runs once playback has begun";
  EXPECT_EQ(ends, 0);
  RunSeconds(1.0f);
  // The record must have reached the store before the run is dropped, or the next run could read a
  // save without it.
  Manager()->WaitForSaves();

  // The player leaves in the middle of the video: the next run goes straight on.
  ReopenAsNewRun();
  Start();
  // Start has zeroed the counters, so the single end below belongs to this second run.
  TryStart();
  EXPECT_EQ(ends, 1) << "the end callback runs at once";
  EXPECT_EQ(starts, 0);
  EXPECT_TRUE(SdkSaid("未播放CG"));
  EXPECT_EQ(Video()->VideoObject(), nullptr) << "no video window is made";
  EXPECT_FALSE(CGVideoManager::OnBackKey()) << "with no video the back key goes on to the windows";
}

TEST_F(CGVideoManagerTest, TheWholeVideoEndsTheFlowOnceAndPutsTheHomeMusicOn) {
  TryStart();
  const double length = Video()->VideoObject()->GetComponent<engine::VideoPlayer>()->clip->length;
  // The extra half second leaves room for the frames that starting and finishing take on top of
  // the clip's own length.
  RunSeconds(static_cast<float>(length) + 0.5f);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(SdkSaid("VideoLoopPointReached"));
  EXPECT_FALSE(Video()->IsVideoPlaying());
  EXPECT_FALSE(Video()->VideoObject()->activeSelf()) << "the window is put away, not destroyed";
  EXPECT_FALSE(BlackMask()->activeSelf());
  EXPECT_EQ(audio_testing::CurrentMusicName(), "home1_bg");
  EXPECT_TRUE(audio_testing::CurrentMusic()->loop);
  // A video that looped or reported its end twice would raise the count during this second.
  RunSeconds(1.0f);
  EXPECT_EQ(ends, 1);
}

// What the player hears of the intro: every audio source mixed by the engine's mixer from the built clips.
TEST_F(CGVideoManagerTest, TheIntroSoundsItsTrackUntilItEndsOrIsSkippedAndIsSilentWithSoundOff) {
  // SoundSwitchedOff also runs to the end of the video; it differs from PlayedToItsEnd in what the
  // mixer is expected to give out.
  enum class Way { PlayedToItsEnd, Skipped, SoundSwitchedOff };
  for (Way way : {Way::PlayedToItsEnd, Way::Skipped, Way::SoundSwitchedOff}) {
    SCOPED_TRACE(static_cast<int>(way));
    ReopenAsNewRun();
    engine::Resources::SetOverlay(HALVORY_ART_DIR);  // the built sounds, as a fresh run finds them
    engine::Resources::AddOverlay(HALVORY_AUDIO_DIR);
    Start();
    // The store outlives the reopening, so the record made by the previous pass is still there.
    // Without clearing it TryStart would go straight to the end callback and there would be no
    // window to examine.
    Get<StorageMain>()->CommonData().SetPlayCG(false);
    Quenlow::AudioManager::SetSoundClose(way == Way::SoundSwitchedOff);
    engine::AudioMixer mixer;
    engine::AudioSourceMixer sources(mixer);
    size_t loud = 0;
    std::vector<int16_t> block(2 * 735);  // a 60th of a second
    // Mixes one block per frame in place of a sound device. The lambda holds the pass's locals by
    // reference, so it has to be removed before they go out of scope.
    auto hook = engine::Application::AddLoopHook(engine::LoopPhase::EndOfFrame, [&] {
      sources.Update();
      // The mixer is given sample frames, not samples: the 1470 values are 735 stereo pairs.
      mixer.Mix(block.data(), block.size() / 2);
      // Values up to 1000 of 32767 count as quiet. The int16_t is widened to int before std::abs,
      // so even -32768 gives a proper 32768.
      loud += static_cast<size_t>(std::count_if(block.begin(), block.end(), [](int16_t v) { return std::abs(v) > 1000; }));
    });
    TryStart();
    RunSeconds(2.0f);
    auto* player = Video()->VideoObject()->GetComponent<engine::VideoPlayer>().get();
    engine::AudioSource* track = player->audioTrack();
    ASSERT_NE(track, nullptr) << "the intro has a sound track";
    ASSERT_TRUE(track->clip);
    EXPECT_NEAR(track->clip->length, player->length(), 0.05) << "as long as the picture";
    // The voice is looked up by this id again after the end, when the track should no longer have
    // one.
    const int32_t id = track->GetInstanceID();
    if (way == Way::SoundSwitchedOff) {
      EXPECT_EQ(loud, 0u) << "sound is switched off";
    } else {
      // The bound is 1470 * 30 = 44100 loud samples, a quarter of the 176400 that two seconds hold
      // at 60 blocks a second.
      EXPECT_GT(loud, block.size() * 30) << "heard from its start";
      EXPECT_GE(sources.VoiceOf(id), 0);
    }
    if (way == Way::Skipped) {
      EXPECT_TRUE(CGVideoManager::OnBackKey());
      RunFrames(2);
    } else {
      // Two seconds have already played, so a further full length surely passes the end.
      RunSeconds(static_cast<float>(player->length()));
    }
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(track->isPlaying());
    EXPECT_EQ(sources.VoiceOf(id), -1) << "nothing of the track sounds on";
    engine::Application::RemoveLoopHook(engine::LoopPhase::EndOfFrame, hook);
  }
  // The last pass leaves the sound closed, and the setting is static, so it is opened again for
  // the tests that follow.
  Quenlow::AudioManager::SetSoundClose(false);
}

// Skipping: by the button, which shows after three seconds, and by the back key at any time.
TEST_F(CGVideoManagerTest, TheSkipButtonAndTheBackKeyEachEndTheVideoOnce) {
  for (bool byButton : {true, false}) {
    SCOPED_TRACE(byButton ? "skip button" : "back key");
    ReopenAsNewRun();
    Start();
    Get<StorageMain>()->CommonData().SetPlayCG(false);  // a new player each time
    TryStart();
    RunFrames(2);
    ASSERT_TRUE(Video()->IsVideoPlaying());
    engine::Button* skip = Video()->SkipButton();
    ASSERT_NE(skip, nullptr);
    EXPECT_FALSE(skip->gameObject()->activeSelf()) << "hidden at first, against an early tap";
    RunSeconds(CGVideoManager::SkipButtonDelay + 0.1f);
    ASSERT_TRUE(skip->gameObject()->activeInHierarchy());
    EXPECT_EQ(ends, 0);
    if (byButton) {
      TapSkip();
      EXPECT_TRUE(SdkSaid("user click skip button"));
    } else {
      EXPECT_TRUE(CGVideoManager::OnBackKey()) << "the key is taken";
      RunFrames(1);
    }
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(Video()->IsVideoPlaying());
    EXPECT_FALSE(Video()->VideoObject()->activeSelf());
    EXPECT_FALSE(CGVideoManager::OnBackKey()) << "once over, the key goes on";
    // A long wait gives a leftover end-of-clip report or timer of the stopped video time to show
    // up as a second end.
    RunSeconds(10.0f);
    EXPECT_EQ(ends, 1) << "no second end";
  }
}

TEST_F(CGVideoManagerTest, AClipThatCannotBeReadEndsTheFlowWithOneLineAndLeavesNothingOnScreen) {
  TryStart();
  // The template's clip is gone before the player prepares it.
  Video()->VideoObject()->GetComponent<engine::VideoPlayer>()->clip = nullptr;
  // Lines logged while the window was being made are dropped, so the counts below cover the
  // failure alone. The second capture keeps the level beside the text, and both must match for the
  // error to count.
  log.clear();
  std::vector<std::pair<QuenlowSDK::DebugLogLevel, std::string>> said;
  engine::testing::CaptureSdkLog(said);
  RunFrames(2);
  EXPECT_EQ(ends, 1);
  // The end callback comes without a start callback here, so callers cannot rely on the two being
  // paired.
  EXPECT_EQ(starts, 0);
  const std::pair<QuenlowSDK::DebugLogLevel, std::string> error{QuenlowSDK::DebugLogLevel::Error,
                                                                 "VideoErrorReceived:VideoPlayer has no clip to play"};
  EXPECT_EQ(std::count(said.begin(), said.end(), error), 1) << "one error line";
  EXPECT_EQ(CountLog(engine::LogType::Warning), 0u);
  EXPECT_FALSE(Video()->VideoObject()->activeSelf()) << "the black window does not stay over the game";
  EXPECT_FALSE(BlackMask()->activeSelf());
  EXPECT_FALSE(CGVideoManager::OnBackKey());
}

TEST_F(CGVideoManagerTest, AVideoWindowThatCannotBeLoadedGoesStraightOnWithOneLine) {
  // The UI root is brought up under the usual overlay, before the broken one is put in place for
  // the video window.
  UIRoot::Instance();
  const std::string keep = engine::Resources::overlay();
  std::filesystem::create_directories(dataDir + "/overlay/Video");
  // The file exists but is not valid JSON, so this covers a failed parse and not a missing file.
  // The temporary stream closes at the end of the statement, which puts the text on disk before
  // the load.
  std::ofstream(dataDir + "/overlay/Video/UICGVideo.prefab.json") << "{ not a window";
  engine::Resources::SetOverlay(dataDir + "/overlay");
  log.clear();
  TryStart();
  engine::Resources::SetOverlay(keep);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(CountLog(engine::LogType::Warning), 1u);
  EXPECT_TRUE(LogContains("CGVideoManager: the video window \"Video/UICGVideo\" cannot be loaded"));
  EXPECT_EQ(Video()->VideoObject(), nullptr);
  EXPECT_FALSE(BlackMask()->activeSelf());
  EXPECT_EQ(audio_testing::CurrentMusicName(), "home1_bg");
  // A failed load still counts as having had the intro, so the next launch does not try it again.
  EXPECT_TRUE(Get<StorageMain>()->CommonData().PlayCG());
}

TEST_F(CGVideoManagerTest, TheWindowShowsReadableSubtitlesNearTheBottomAndTheSkipButtonUnderTheThumb) {
  TryStart();
  RunSeconds(CGVideoManager::SkipButtonDelay + 0.1f);
  GameObject* skip = Video()->SkipButton()->gameObject();
  // y grows upwards from the bottom edge: the button's centre must lie below 128 and right of 180,
  // and its height be at least 32.
  const engine::Rect button = ScreenRect(skip);
  EXPECT_GT(button.x + button.width / 2, kWidth * 0.5f) << "on the right";
  EXPECT_LT(button.y + button.height / 2, kHeight * 0.2f) << "at the bottom";
  EXPECT_GE(button.x, 0.0f);
  EXPECT_LE(button.x + button.width, static_cast<float>(kWidth));
  EXPECT_GE(button.y, 0.0f);
  EXPECT_GE(button.height, kHeight * 0.05f) << "large enough for a thumb";
  auto* label = skip->transform()->Find("Text")->gameObject()->GetComponent<engine::Text>().get();
  EXPECT_EQ(label->text(), "Skip") << "the button's text comes from the English table";

  // Lines alternate between the two fields, so both need the same room: top edge below 256 and
  // more than 270 wide.
  for (const char* name : {"Text1", "Text2"}) {
    SCOPED_TRACE(name);
    const engine::Rect text = ScreenRect(Field(name)->gameObject());
    EXPECT_GE(text.y, button.y + button.height) << "above the skip button";
    EXPECT_LT(text.y + text.height, kHeight * 0.4f) << "near the bottom";
    EXPECT_GT(text.width, kWidth * 0.75f) << "room for a line";
    EXPECT_GE(text.x, 0.0f);
    EXPECT_LE(text.x + text.width, static_cast<float>(kWidth));
  }
  // The shipped file's second subtitle, in English, fully shown.
  RunSeconds(0.3f);
  const std::string second = "Years of dust have settled over every room.";
  // Which field holds the line depends on the alternation. If neither does, Text2 is taken and the
  // next check prints what it holds.
  engine::Text* shown = Field("Text1")->text() == second ? Field("Text1") : Field("Text2");
  EXPECT_EQ(shown->text(), second);
  EXPECT_FLOAT_EQ(shown->color().a, 1.0f);
}

// The subtitle loop on its own, over the file of the two blocks 1-2 s ("Hi") and 3-4 s ("Bye").
TEST_F(CGVideoManagerTest, SubtitlesShowAtTheirTimesAndCrossFadeToFullAlpha) {
  auto first = GameObject::Create("Text1"), second = GameObject::Create("Text2");
  Home::Story::CGSubtitleDisplayer displayer;
  displayer.Init(Video(), first->AddComponent<engine::Text>().get(), second->AddComponent<engine::Text>().get());
  ASSERT_TRUE(displayer.Subtitle) << "the shipped subtitles load";
  auto srt = std::make_shared<engine::TextAsset>();
  // The first block is followed by a blank line and the last one ends with the file, which is why
  // "Hi" is expected with a trailing line break and "Bye" without.
  srt->text = "1\n00:00:01,000 --> 00:00:02,000\nHi\n\n2\n00:00:03,000 --> 00:00:04,000\nBye";
  displayer.Subtitle = srt;
  Video()->StartCoroutine(displayer.Begin());
  RunSeconds(2 * displayer.FadeTime);  // the two opening fades; the subtitles' clock starts after them

  struct Seen {
    float at;
    std::string text;  // the field in front, empty for none
  };
  // Above half alpha counts as in front, so a field that has nearly faded out is not mistaken for
  // the one shown.
  auto front = [&]() -> engine::Text* {
    for (engine::Text* t : {displayer.Text.get(), displayer.Text2.get()})
      if (t->color().a > 0.5f) return t;
    return nullptr;
  };
  float now = 0.0f;
  // Each time is the middle of a gap or a block, half a second from the nearest change, so the
  // cross-fade is over when the alphas are read.
  for (const Seen& step : {Seen{0.5f, ""}, Seen{1.5f, "Hi\r\n"}, Seen{2.5f, ""}, Seen{3.5f, "Bye"}}) {
    SCOPED_TRACE(step.at);
    RunSeconds(step.at - now);
    now = step.at;
    engine::Text* shown = front();
    if (step.text.empty()) {
      // In a gap either no field is in front or the one in front is blank; both look the same to
      // the player.
      EXPECT_TRUE(shown == nullptr || shown->text().empty());
      continue;
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), step.text);
    EXPECT_FLOAT_EQ(shown->color().a, 1.0f) << "faded in fully";
    engine::Text* other = shown == displayer.Text.get() ? displayer.Text2.get() : displayer.Text.get();
    EXPECT_FLOAT_EQ(other->color().a, 0.0f) << "the other field faded out fully";
  }
  // From 3.5 s this runs the remaining half second to the last block's end, plus two fades for the
  // closing.
  RunSeconds(4.0f + 2 * displayer.FadeTime - now);
  EXPECT_FALSE(first->activeSelf()) << "over at 4 s: both fields put away";
  EXPECT_FALSE(second->activeSelf());
}

}  // namespace
