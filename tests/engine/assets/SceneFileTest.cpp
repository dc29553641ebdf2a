// Scene files: the Boot scene, trees across roots with references between them, malformed files.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "support/EngineTest.h"
#include "TestComponents.h"

using namespace engine;
using namespace assets_test;

namespace {

// Loads scenes by name from Scenes/<name>.scene.json under the resource root and inspects the
// objects that result. Each test sets the root and writes its files before calling
// SceneManager::LoadScene, since the fixture does neither in advance. A good file becomes the
// active scene with its references bound; a bad one makes the load return false, logs where the
// fault is and leaves no objects.
class SceneFileTest : public engine::testing::EngineTest {
 protected:
  void Write(const std::string& relative, const std::string& text) {
    auto path = std::filesystem::path(dataDir) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
};

TEST_F(SceneFileTest, SceneComesFromItsFile) {
  Resources::SetRoot(dataDir);
  Write("Scenes/Start.scene.json", R"({"name": "Start", "roots": [{"name": "Root"}]})");
  ASSERT_TRUE(SceneManager::LoadScene("Start"));
  Scene scene = SceneManager::GetActiveScene();
  EXPECT_EQ(scene.name(), "Start");
  ASSERT_EQ(scene.rootCount(), 1);
  EXPECT_EQ(scene.GetRootGameObjects()[0]->name, "Root");
  EXPECT_EQ(CountLog(LogType::Error), 0u);
}

TEST_F(SceneFileTest, RootsAreBuiltWithReferencesAcrossThem) {
  Resources::SetRoot(dataDir);
  // The button reference reads as an object path from a root, a colon and a component type. Board
  // stands before Hud, so it points forward to a root later in the file, which binding during a
  // single pass could not resolve.
  Write("Scenes/Level.scene.json", R"({"name": "Level", "roots": [
      {"name": "Board", "components": [{"type": "AssetsTestPanel", "count": 4, "button": "Hud/Tap:AssetsTestButton"}]},
      {"name": "Hud", "children": [{"name": "Tap", "components": [{"type": "AssetsTestButton", "label": "go"}]}]}]})");
  // The name is in lower case while the file is Level.scene.json, so scene names match without
  // regard to case too.
  ASSERT_TRUE(SceneManager::LoadScene("level"));
  auto roots = SceneManager::GetActiveScene().GetRootGameObjects();
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0]->name, "Board");
  auto panel = roots[0]->GetComponent<AssetsTestPanel>();
  auto tap = roots[1]->transform()->Find("Tap")->gameObject()->GetComponent<AssetsTestButton>();
  EXPECT_EQ(panel->button.get(), tap.get());
  EXPECT_TRUE(panel->buttonAtAwake);  // bound before any Awake of the scene
  // The value from the file is already set when Awake runs, so Awake may rely on the component's
  // fields.
  EXPECT_EQ(panel->countAtAwake, 4);
}

TEST_F(SceneFileTest, MalformedSceneFailsToLoadWithFileAndPointer) {
  Resources::SetRoot(dataDir);
  // Each pair holds a scene and the text its error must contain. Indexes in the pointer count from
  // zero: the unknown type sits in the second root, hence /roots/1.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"roots": [{"name": "A"}, {"components": [{"type": "Nope"}]}]})", "at /roots/1/components/0/type"},
      {R"({"name": "NoRoots"})", "a scene needs \"roots\""},
      {R"({"roots": [{"components": [{"type": "AssetsTestPanel", "button": "A/B"}]}]})",
       "at /roots/0/components/0/button"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].first);
    // A file of its own for each case keeps the outcome of one from answering for the next.
    std::string name = "Broken" + std::to_string(i);
    Write("Scenes/" + name + ".scene.json", cases[i].first);
    log.clear();
    EXPECT_FALSE(SceneManager::LoadScene(name));
    EXPECT_TRUE(LogContains("Scene 'Scenes/" + name + ".scene.json' is malformed"));
    EXPECT_TRUE(LogContains(cases[i].second)) << log.front().text;
    // In the first case root A is valid and comes before the bad one, so this also shows that no
    // part of a failed scene is left behind.
    EXPECT_TRUE(AllGameObjects(true).empty());
  }
  // A name that climbs out of the scene folder is turned down with a message of its own, not
  // reported as a malformed file.
  EXPECT_FALSE(SceneManager::LoadScene("../Boot"));
  EXPECT_TRUE(LogContains("Scene name refused"));
}

}  // namespace
