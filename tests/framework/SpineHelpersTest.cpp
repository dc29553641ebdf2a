// Story characters: loading under active and inactive parents, by story row, missing assets, restarting the animation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "framework/utils/CommonUtilsSpine.h"
#include "home/CommonUtilsStory.h"
#include "home/resources/StoryDataConfigManager.h"
#include "sdk/util/DebugUtil.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

namespace {

// Writes a skeleton with two animations and a prefab that loops "idle", then loads the character
// through the story helpers and reads the animation tracks. Each test parents its characters to
// root and passes this empty behaviour on it as the host. Under an active parent, track 0 keeps
// the prefab's animation and the requested action joins on track 1 a frame later. Under an
// inactive parent, the action replaces the starting animation instead.
class Host : public engine::Behaviour {};

class SpineHelpersTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(sdkLog);
    Write("Spine/Granny.skeleton.json",
          R"({"animations": {"idle": {"duration": 2.0}, "talk": {"duration": 1.0}}})");
    // The prefab names its skeleton by the path below the data folder without the .skeleton.json
    // ending, so the two paths must be changed together.
    Write("Prefabs/StorySpine/Granny.prefab.json", R"({"name": "Granny", "components": [{"type": "SkeletonGraphic",
        "skeletonDataAsset": "Spine/Granny", "startingAnimation": "idle", "startingLoop": true}]})");
    engine::Resources::SetRoot(dataDir);
    root = engine::GameObject::Create("Root");
    host = root->AddComponent<Host>();
  }
  void Write(const std::string& relative, const std::string& text) {
    auto path = std::filesystem::path(dataDir) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  // A track with nothing on it gives an empty name, so the tests can compare names without
  // checking for a null entry first.
  static std::string Track(engine::skeleton::SkeletonGraphic* g, int track) {
    auto entry = g->animationState()->GetCurrent(track);
    return entry ? entry->animation()->name : "";
  }
  engine::Ref<engine::GameObject> root;
  engine::Ref<Host> host;
  std::vector<std::string> sdkLog;
};

TEST_F(SpineHelpersTest, UnderAnActiveParentTheActionStartsOnTrackOneAFrameLater) {
  auto* g = CommonUtils::LoadSpineData("Granny", "talk", root->transform(), true, host.get());
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->gameObject()->name, "Granny");
  EXPECT_EQ(g->transform()->parent(), root->transform());
  // Passing true turns the character half round about the y axis. The load by path below passes
  // false and keeps zero angles.
  EXPECT_NEAR(g->transform()->localEulerAngles().y, 180.0f, 1e-3f);
  EXPECT_EQ(Track(g, 0), "idle");
  // Straight after the load only the prefab's own animation is running, so code that needs the
  // action's track must wait a frame.
  EXPECT_EQ(Track(g, 1), "");
  RunFrames(1);
  EXPECT_EQ(Track(g, 1), "talk");
  EXPECT_TRUE(g->animationState()->GetCurrent(1)->loop);

  auto* byPath = CommonUtils::LoadSpineAtPath("Prefabs/StorySpine/Granny", "talk", root->transform(), false, host.get());
  ASSERT_NE(byPath, nullptr);
  // Loading by path leaves the clone suffix on the name, whereas loading by character name gives
  // the plain "Granny".
  EXPECT_EQ(byPath->gameObject()->name, "Granny (Clone)");
  EXPECT_EQ(byPath->transform()->localEulerAngles(), engine::Vector3::zero());
}

TEST_F(SpineHelpersTest, UnderAnInactiveParentTheActionBecomesTheStartingAnimation) {
  // The parent has to be inactive before the load, because that is the state which selects this
  // way of starting.
  root->SetActive(false);
  auto* g = CommonUtils::LoadSpineData("Granny", "talk", root->transform(), false, host.get());
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->startingAnimation, "talk");
  root->SetActive(true);
  RunFrames(2);
  EXPECT_EQ(Track(g, 0), "talk");
  EXPECT_EQ(Track(g, 1), "");
}

TEST_F(SpineHelpersTest, CharactersByStoryRowAndMissingOnes) {
  // The first number is the id that the helper looks up and the third value is the character's
  // name. Row 3 leads to the prefab written in SetUp, row 4 names one that does not exist, and id
  // 9 has no row.
  StoryDataConfigManager::Instance()->SetNpcRows({{3, 1, "Granny", "npc_granny"}, {4, 0, "Nobody", "npc_nobody"}});
  auto* g = CommonUtils::CreateSpineNpcAt(root->transform(), 3, "talk", false, host.get());
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->gameObject()->name, "Granny");

  EXPECT_EQ(CommonUtils::CreateSpineNpcAt(root->transform(), 9, "talk", false, host.get()), nullptr);
  EXPECT_EQ(sdkLog.back(), "Can't get story npc 9");
  EXPECT_EQ(CommonUtils::CreateSpineNpcAt(root->transform(), 4, "talk", false, host.get()), nullptr);
  EXPECT_TRUE(LogContains("Load Spine Nobody Error"));
  // Both failures return null and leave nothing half built under the root, so the one child is the
  // character from row 3.
  EXPECT_EQ(root->transform()->childCount(), 1);
}

TEST_F(SpineHelpersTest, ResetSpineAnimRestartsTheStartingAnimationOnceAtTheTime) {
  auto* g = CommonUtils::LoadSpineData("Granny", "talk", root->transform(), false, host.get());
  RunFrames(1);
  ASSERT_EQ(Track(g, 1), "talk");
  // The reset empties the action's track and starts "idle" at 0.5 s of its 2 s, this time without
  // the loop that the prefab asks for.
  CommonUtils::ResetSpineAnim(g->transform(), 0.5f);
  EXPECT_EQ(Track(g, 1), "");
  auto entry = g->animationState()->GetCurrent(0);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->animation()->name, "idle");
  EXPECT_FALSE(entry->loop);
  EXPECT_FLOAT_EQ(entry->trackTime, 0.5f);
  CommonUtils::ResetSpineAnim(root->transform(), 0.5f);  // no skeleton there: nothing
}

}  // namespace
