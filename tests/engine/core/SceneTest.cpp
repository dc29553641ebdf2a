// Scene loads: kept roots, background loads held at 0.9, notifications.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Drives scene loading through the static SceneManager and watches the result through object
// handles, the active scene and the log. The fixture registers two small scenes as builder
// functions, which create their root objects when the scene is loaded. Immediate loads are checked
// straight after the call, while background loads advance only as the test runs frames, so the
// frame counts are part of each check. A second fixture registers its own scene to check that a
// failed load changes nothing.
class SceneTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SceneManager::RegisterScene("First", [] {
      GameObject::Create("Kept");
      GameObject::Create("Dropped");
    });
    SceneManager::RegisterScene("Second", [] { GameObject::Create("SecondRoot"); });
  }
};

TEST_F(SceneTest, KeptRootSurvivesLoadOthersAreDestroyed) {
  std::vector<std::string> loaded;
  SceneManager::sceneLoaded().Add([&](Scene s, LoadSceneMode) { loaded.push_back(s.name()); });
  ASSERT_TRUE(SceneManager::LoadScene("First"));
  auto kept = GameObject::Find("Kept");
  auto dropped = GameObject::Find("Dropped");
  ASSERT_TRUE(kept && dropped);
  EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 2);
  // Takes the object out of the active scene's roots, so the count drops from 2 to 1 before the
  // next load.
  DontDestroyOnLoad(kept);
  EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 1);

  ASSERT_TRUE(SceneManager::LoadScene("Second"));
  // The handles are still held here, but one tests false once its object is destroyed.
  EXPECT_TRUE(kept);
  EXPECT_FALSE(dropped);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
  EXPECT_TRUE(GameObject::Find("SecondRoot"));
  EXPECT_EQ(loaded, (std::vector<std::string>{"First", "Second"}));
  // An unregistered name is reported by the return value and a log line that names the scene, not
  // by an exception.
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
  EXPECT_TRUE(LogContains("Nowhere"));
}

TEST_F(SceneTest, AsyncLoadHeldAtNinetyPercent) {
  SceneManager::LoadScene("First");
  auto op = SceneManager::LoadSceneAsync("Second");
  ASSERT_TRUE(op);
  // Must be cleared before any frame runs, or the load could activate within the frames below.
  op->allowSceneActivation = false;
  bool completed = false;
  op->completed.Add([&](AsyncOperation*) { completed = true; });
  RunFrames(10);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
  op->allowSceneActivation = true;
  // One frame is enough once activation is allowed, because the load was already waiting at 0.9.
  RunFrames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(completed);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
}

// A load held by an owner that let it go (a stopped routine, a destroyed screen) can never be activated: it is
// dropped with a warning, and the load asked after it goes on.
TEST_F(SceneTest, AHeldLoadGivenUpNoLongerBlocksTheLoadsBehindIt) {
  SceneManager::LoadScene("First");
  auto held = SceneManager::LoadSceneAsync("Second");
  ASSERT_TRUE(held);
  held->allowSceneActivation = false;
  RunFrames(2);
  auto next = SceneManager::LoadSceneAsync("Second");
  RunFrames(4);
  EXPECT_FALSE(next->isDone()) << "a load still held by its owner blocks the ones behind it";
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
  // Drops the test's handle while activation is still forbidden, so nobody is left who could allow
  // it. The frames that follow must discard this load and finish the next one.
  held.reset();
  RunFrames(3);
  EXPECT_TRUE(next->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
  EXPECT_TRUE(LogContains("Scene 'Second': its load was held and then given up"));
}

TEST_F(SceneTest, AdditiveLoadKeepsActiveScene) {
  SceneManager::LoadScene("First");
  SceneManager::LoadScene("Second", LoadSceneMode::Additive);
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  // Both scenes are loaded, yet the active one changes only with a non-additive load.
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
  EXPECT_TRUE(GameObject::Find("Dropped"));
  EXPECT_TRUE(GameObject::Find("SecondRoot"));
}

}  // namespace

namespace {

class SceneSourceTest : public engine::testing::EngineTest {};

TEST_F(SceneSourceTest, AFaultySceneLeavesTheCurrentOneAlone) {
  SceneManager::RegisterScene("Here", [] { GameObject::Create("Stay"); });
  ASSERT_TRUE(SceneManager::LoadScene("Here"));
  EXPECT_FALSE(SceneManager::LoadScene("NoSuchScene"));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Here");
  EXPECT_TRUE(GameObject::Find("Stay"));
}

}  // namespace
