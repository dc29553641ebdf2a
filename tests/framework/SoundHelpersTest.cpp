// Sound effects by name, sounds raised by animation events and the guarded buttons' click sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/media/SendMessage.h"
#include "engine/ui/Selectable.h"
#include "framework/scene/ComponentUtils.h"
#include "framework/scene/SoundInAnimation.h"
#include "services/AudioManager.h"
#include "support/AudioProbe.h"
#include "support/EngineTest.h"

using Quenlow::AudioManager;

namespace {

// Puts two small clip files on disk, points the resource loader at them, and then raises sounds by
// three routes: a direct call, a message to an animated child, and a button press. The files are
// written before their folder becomes the resource root. The last two tests read the result as a
// list of names from Played(), while the first looks into the audio manager's live table of sounds
// to check volume, looping and removal.
class SoundHelpersTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    for (const char* name : {"Click_common_1", "Hit"}) {
      auto path = std::filesystem::path(dataDir) / "Audios/Sound" / (std::string(name) + ".clip.json");
      std::filesystem::create_directories(path.parent_path());
      // Half a second is the length the waits rely on: running 0.6 s is enough for a clip to end.
      std::ofstream(path) << R"({"length": 0.5})";
    }
    engine::Resources::SetRoot(dataDir);
  }
  // The effects played so far, by clip name (the asset loader lower-cases paths).
  std::vector<std::string> Played() {
    return audio_testing::SoundNames();
  }
};

TEST_F(SoundHelpersTest, PlaySoundPlaysAFoundClipOnceAndAMissingOneNotAtAll) {
  AudioManager::PlaySound("Hit", 0.25f);
  AudioManager::PlaySound("NoSuchSound", 1.0f);
  AudioManager::PlaySound("", 1.0f);
  const auto& sounds = QuenlowSDK::Audio::AudioManager::soundsAudio();
  // Only the name with a file leaves an entry. The log check at the end also requires the other
  // two calls to stay silent.
  ASSERT_EQ(sounds.size(), 1u);
  // This refers to an object owned by the table, so it is not read again once the clip has ended
  // and the entry is gone.
  const auto& hit = *sounds.begin()->second;
  EXPECT_EQ(hit.clip()->name, "hit");
  EXPECT_FLOAT_EQ(hit.initTargetVolume, 0.25f);
  EXPECT_FALSE(hit.loop);
  RunFrames(1);
  EXPECT_FLOAT_EQ(hit.audioSource->volume, 0.25f) << "at its volume from the first frame";
  RunSeconds(0.6f);
  EXPECT_TRUE(sounds.empty()) << "once, not looping: the entry goes when the clip ends";
  EXPECT_TRUE(log.empty());
}

TEST_F(SoundHelpersTest, SoundInAnimationPlaysOnItsEventOnly) {
  // The component sits on the chest but AniObj names its child, so the messages below go to the
  // lid and must still reach the component.
  auto prefab = engine::Prefab::Parse(R"({"name": "Chest", "components": [
      {"type": "SoundInAnimation", "SoundFileName": "Hit", "EventName": "open", "AniObj": "Lid"}],
      "children": [{"name": "Lid"}]})",
                                      "Chest.prefab.json");
  ASSERT_TRUE(prefab);
  auto chest = engine::Instantiate(prefab);
  auto* lid = chest->transform()->GetChild(0)->gameObject();
  engine::SendMessage(lid, "OnAnimationEvent", std::string("close"));
  EXPECT_TRUE(Played().empty());
  engine::SendMessage(lid, "OnAnimationEvent", std::string("open"));
  EXPECT_EQ(Played(), std::vector<std::string>{"hit"});

  // Once the component is gone its hook stays on the receiver but plays nothing.
  engine::DestroyImmediate(chest->GetComponent<Framework::SoundInAnimation>().get());
  engine::SendMessage(lid, "OnAnimationEvent", std::string("open"));
  EXPECT_EQ(Played().size(), 1u);
}

TEST_F(SoundHelpersTest, GuardedClickPlaysTheCommonClickUnlessAskedNotTo) {
  auto loud = engine::GameObject::Create("Loud");
  auto quiet = engine::GameObject::Create("Quiet");
  auto loudButton = loud->AddComponent<engine::Button>();
  auto quietButton = quiet->AddComponent<engine::Button>();
  Framework::ButtonUtils::Add(loud.get(), [] {});
  Framework::ButtonUtils::Add(quiet.get(), [] {}, false);
  quietButton->Press();
  // A press locks the guarded buttons for a short while, so the second press would be ignored
  // without this wait.
  RunSeconds(0.6f);
  loudButton->Press();
  // The quiet button was pressed first, so a click from it would show up here as an extra name.
  EXPECT_EQ(Played(), std::vector<std::string>{"click_common_1"});
}

}  // namespace
