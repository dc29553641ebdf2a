// The video player: preparing, starting, frame events, the end of the video, looping and unreadable sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/media/VideoPlayer.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Plays a one-second test video in simulated frames and compares the recorded events with the
// player's frame, time and state. SetUp attaches the listeners before a test calls Play, so heard
// holds the order of events from preparation on and frames holds the reported frame numbers. Play
// only asks for playback: preparation and start follow in the next frame, which is why the tests
// run one frame before they measure time. VideoTrackTest adds videos with sound and checks that
// the audio track follows the picture.
class VideoTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto go = GameObject::Create("Video");
    player = go->AddComponent<VideoPlayer>();
    player->playOnAwake = false;
    player->clip = Resources::Load<VideoClip>("Tests/Media/Intro");  // 1 s at 10 frames a second
    ASSERT_TRUE(player->clip);
    player->prepareCompleted.Add([this](VideoPlayer*) { heard.push_back("prepared"); });
    player->started.Add([this](VideoPlayer*) { heard.push_back("started"); });
    player->loopPointReached.Add([this](VideoPlayer*) { heard.push_back("end"); });
    player->errorReceived.Add([this](VideoPlayer*, const std::string& m) { heard.push_back("error " + m); });
    player->frameReady.Add([this](VideoPlayer*, int64_t f) { frames.push_back(f); });
  }
  Ref<VideoPlayer> player;
  std::vector<std::string> heard;
  std::vector<int64_t> frames;
};

TEST_F(VideoTest, PlaysToItsEndRaisingEachFrameOnceThenTheEndOnce) {
  EXPECT_EQ(player->frameCount(), 10u);
  EXPECT_FLOAT_EQ(player->frameRate(), 10.0f);
  EXPECT_EQ(player->width(), 1080u);
  // Switched on before Play so that frame 0 is reported too.
  player->sendFrameReadyEvents = true;
  player->Play();
  EXPECT_TRUE(player->isPlaying());
  // Between Play and the next frame the player already counts as playing, but has no picture yet,
  // which frame -1 expresses.
  EXPECT_FALSE(player->isPrepared());
  EXPECT_EQ(player->frame(), -1);
  RunFrames(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"prepared", "started"}));
  EXPECT_EQ(player->frame(), 0);
  // 59 frames of 1/60 s after the start make about 0.983 s, still inside the last frame, which
  // covers 0.9 s to 1 s.
  RunFrames(59);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(player->frame(), 9);
  RunFrames(1);  // 1 s after the start
  EXPECT_EQ(heard.back(), "end");
  EXPECT_FALSE(player->isPlaying());
  EXPECT_DOUBLE_EQ(player->time(), 1.0);
  RunSeconds(1.0f);
  // The three entries are prepared, started and end; another second adds nothing.
  EXPECT_EQ(heard.size(), 3u);
  // A video frame spans six engine frames (60 / 10), yet its number is reported once.
  EXPECT_EQ(frames, (std::vector<int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(VideoTest, LoopingWrapsAndPauseStopAndPrepareKeepTheirState) {
  engine::MediaRequestLog::SetRecording(true);
  player->isLooping = true;
  player->Prepare();
  RunFrames(1);
  EXPECT_TRUE(player->isPrepared());
  EXPECT_FALSE(player->isPlaying());
  player->Play();
  RunFrames(1);
  // 2.5 s of a 1 s video pass the end at 1 s and 2 s, which gives two end events and leaves the
  // time at 0.5 s.
  RunSeconds(2.5f);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "end"), 2);
  EXPECT_NEAR(player->time(), 0.5, 1e-3);

  player->Pause();
  EXPECT_TRUE(player->isPaused());
  RunSeconds(1.0f);
  EXPECT_NEAR(player->time(), 0.5, 1e-3);
  // Stop also drops the preparation, unlike Pause, so frame and time go back to their values
  // before Prepare.
  player->Stop();
  EXPECT_FALSE(player->isPrepared());
  EXPECT_EQ(player->frame(), -1);
  EXPECT_DOUBLE_EQ(player->time(), 0.0);
  EXPECT_EQ(player->CountRequests("Play"), 1u);
}

TEST_F(VideoTest, UrlsReadTheDescriptionBesideTheFileAndUnreadableSourcesReportAnError) {
  // Only the description is written; its name is the video's full name, extension included, plus
  // ".video.json". The length follows from it as 45 / 30 = 1.5 s.
  std::ofstream(dataDir + "/movie.mp4.video.json") << R"({"frameCount": 45, "frameRate": 30})";
  player->source = VideoSource::Url;
  player->url = dataDir + "/movie.mp4";
  player->Play();
  RunFrames(1);
  EXPECT_DOUBLE_EQ(player->length(), 1.5);
  EXPECT_TRUE(player->isPlaying());

  player->Stop();
  // Drops the events of the first video, so that the single entry expected below is the error,
  // with no prepared or started beside it.
  heard.clear();
  player->url = dataDir + "/missing.mp4";
  player->Play();
  RunFrames(1);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], "error Cannot read file " + dataDir + "/missing.mp4");
  EXPECT_FALSE(player->isPlaying());
}

// A video whose description names a sound track ("Tests/Media/Click" lasts 0.5 s).
class VideoTrackTest : public VideoTest {
 protected:
  void Use(double length, const std::string& audio) {
    // The counter gives each call a new file name (scored1.mp4, scored2.mp4), so a description
    // written earlier is never overwritten or mistaken for the new one.
    const std::string file = dataDir + "/scored" + std::to_string(++made) + ".mp4";
    std::ofstream(file + ".video.json") << R"({"length": )" << length << R"(, "frameRate": 10, "audio": ")" << audio
                                        << R"("})";
    player->source = VideoSource::Url;
    player->url = file;
  }
  AudioSource* Track() const { return player->audioTrack(); }
  // Also false while there is no track, so it can be asked at any time; Track() itself must be
  // checked before it is used.
  bool Sounding() const { return Track() && Track()->isPlaying(); }
  int made = 0;
};

TEST_F(VideoTrackTest, TheTrackStartsHoldsMovesAndEndsWithThePicture) {
  Use(0.4, "Tests/Media/Click");  // the track outlasts the picture
  player->Play();
  RunFrames(1);
  ASSERT_TRUE(Track());
  EXPECT_EQ(Track()->clip->name, "Click");
  EXPECT_TRUE(Sounding()) << "starts with the picture";
  RunSeconds(0.2f);
  // Picture and track may be one engine frame apart, depending on which is updated first; the
  // extra 1e-3 covers rounding.
  EXPECT_NEAR(Track()->time(), player->time(), 1.0 / 60 + 1e-3);

  player->Pause();
  EXPECT_TRUE(Track()->isPaused());
  const float held = Track()->time();
  RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(Track()->time(), held);
  player->Play();
  EXPECT_TRUE(Sounding()) << "resumes with the picture";

  const int32_t seeks = Track()->seekCount();
  // At 10 frames a second, frame 1 begins at 0.1 s.
  player->SetFrame(1);
  EXPECT_FLOAT_EQ(Track()->time(), 0.1f) << "follows the picture's time";
  EXPECT_GT(Track()->seekCount(), seeks) << "and tells the mixer";

  // From 0.1 s this reaches 0.45 s: past the picture's end at 0.4 s but short of the track's at
  // 0.5 s, so the track can only have been ended by the picture.
  RunSeconds(0.35f);
  EXPECT_EQ(heard.back(), "end");
  EXPECT_FALSE(Sounding()) << "the picture's end ends the track, though it has more";

  player->isLooping = true;
  player->Play();
  RunFrames(1);
  RunSeconds(0.5f);  // wrapped at 0.4 s
  EXPECT_TRUE(Sounding());
  EXPECT_NEAR(Track()->time(), player->time(), 1.0 / 60 + 1e-3) << "a loop starts the track over";
  player->Stop();
  EXPECT_FALSE(Sounding());
  EXPECT_FALSE(Track()->isPaused());
}

TEST_F(VideoTrackTest, AShorterTrackEndsOnItsOwnASeekBringsItBackAndAMissingOneLeavesThePictureSilent) {
  Use(1.0, "Tests/Media/Click");
  player->Play();
  RunFrames(1);
  RunSeconds(0.6f);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_FALSE(Sounding()) << "the track has ended";
  // 0.25 s lies within the 0.5 s track again, so it must start sounding without another Play.
  player->SetTime(0.25);
  EXPECT_TRUE(Sounding());
  EXPECT_FLOAT_EQ(Track()->time(), 0.25f);
  player->playbackSpeed = 2.0f;
  player->audioVolume = 0.5f;
  player->audioMute = true;
  // Speed, volume and mute are plain fields on the player, so the track is checked only after a
  // frame has had the chance to pass them on.
  RunFrames(1);
  EXPECT_FLOAT_EQ(Track()->pitch, 2.0f) << "the track keeps the picture's speed";
  EXPECT_FLOAT_EQ(Track()->volume, 0.5f);
  EXPECT_TRUE(Track()->mute);

  player->Stop();
  Use(1.0, "Tests/Media/NoSuchSound");
  player->Play();
  RunFrames(2);
  EXPECT_TRUE(player->isPlaying()) << "the picture plays without its sound";
  // The track object exists even though its sound could not be loaded; it merely has no clip.
  EXPECT_FALSE(Track()->clip);
  EXPECT_FALSE(Sounding());
}

TEST_F(VideoTest, ATemplateNamesItsClipByPathAndItsPlaybackSettings) {
  auto prefab = Prefab::Parse(R"({"name": "Video", "components": [{"type": "VideoPlayer", "clip": "Tests/Media/Intro",
      "playOnAwake": false, "isLooping": true, "playbackSpeed": 2.0}]})", "video.prefab.json");
  ASSERT_TRUE(prefab);
  auto go = Instantiate(prefab);
  Ref<VideoPlayer> copy = go->GetComponent<VideoPlayer>();
  ASSERT_TRUE(copy);
  ASSERT_TRUE(copy->clip);
  EXPECT_DOUBLE_EQ(copy->clip->length, 1.0);
  EXPECT_FALSE(copy->playOnAwake);
  EXPECT_TRUE(copy->isLooping);
  EXPECT_FLOAT_EQ(copy->playbackSpeed, 2.0f);
  // Gives a player that starts by itself the frame it would need to do so.
  RunFrames(1);
  EXPECT_FALSE(copy->isPlaying()) << "not started by itself";
}

}  // namespace
