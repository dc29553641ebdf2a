// Resources: refused paths, case-insensitive lookup and the cache, failed loads said once, unloading, loads on a later frame, settings assets.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/RenderTexture.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/assets/SpriteAtlas.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Runs Resources against small files that the tests write under dataDir, which SetUp makes the
// root. A lookup goes from a path without its suffix to a file, then to a cached object or a
// remembered failure, and both live in static state until an unload or a refresh. Tests tell a
// cached object from a newly read one by comparing pointers, and count log lines to see how often
// an error is said.
class ResourcesTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Resources::SetRoot(dataDir);
    Write("Configs/Home/GlobalData.json", "{\"version\": 3}");
    Write("Configs/Home/Other.txt", "other");
  }
  // Replaces the text of an existing file. The temporary stream closes at the end of the
  // statement, so the whole text is on disk before the next load.
  void Write(const std::string& relative, const std::string& text) {
    auto path = std::filesystem::path(dataDir) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
};

TEST_F(ResourcesTest, UnsafePathsAreRefusedWithAnErrorLine) {
  // A file outside the root that a refused path would otherwise reach.
  Write("Configs/secret.txt", "secret");
  // The last entry gives its length, 16, because a plain C string would end at the NUL and become
  // "Configs/secret", a path that loads.
  const std::vector<std::string> refused = {
      "", "/etc/passwd", "Configs/Home/../secret", "..", "Configs\\secret", "Configs//secret",
      "Configs/", "./Configs/secret", "C:/Configs/secret", std::string("Configs/secret\0x", 16)};
  for (const auto& path : refused) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(Resources::IsSafePath(path));
    log.clear();
    EXPECT_FALSE(Resources::Load<TextAsset>(path));
    EXPECT_EQ(CountLog(LogType::Error), 1u);
    EXPECT_TRUE(LogContains("refused"));

    log.clear();
    // A refused path still yields a request, so callers can wait on it as usual. The error is
    // logged during the call, and the request finishes a frame later with no asset.
    auto request = Resources::LoadAsync<TextAsset>(path);
    ASSERT_TRUE(request);
    EXPECT_EQ(CountLog(LogType::Error), 1u);
    RunFrames(1);
    EXPECT_TRUE(request->isDone());
    EXPECT_FALSE(request->asset);
  }
  // The file loads by its plain path, which shows that the refusals came from how the paths were
  // spelled and not from a missing file.
  EXPECT_TRUE(Resources::Load<TextAsset>("Configs/secret"));
}

TEST_F(ResourcesTest, PathsMatchWithoutRegardToCaseAndAreCached) {
  auto a = Resources::Load<TextAsset>("configs/home/globaldata");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->text, "{\"version\": 3}");
  EXPECT_EQ(a->name, "globaldata");
  // Equal pointers mean one shared object: the cache does not keep a second copy for another
  // spelling. It keeps the name from the first load, in lower case although the file is
  // GlobalData.json.
  EXPECT_EQ(Resources::Load<TextAsset>("Configs/Home/GLOBALDATA"), a);
  // Missing is not an error: the caller reports it.
  EXPECT_FALSE(Resources::Load<TextAsset>("Configs/Home/Nothing"));
  EXPECT_EQ(CountLog(LogType::Error), 0u);
}

TEST_F(ResourcesTest, AFailedLoadIsSaidOnceAndTriedAgainOnlyWhenTheAssetsChange) {
  // The second text is balanced, valid JSON, so only its depth of 100000 can fail it; unbounded
  // recursion on such input could exhaust the stack. The third parses well but has an array at the
  // top.
  const std::vector<std::pair<const char*, std::string>> broken = {
      {"not JSON", "{\"sprites\": ["},
      {"nested too deep", std::string(100000, '[') + std::string(100000, ']')},
      {"not an object", "[1, 2, 3]"},
  };
  for (const auto& [why, text] : broken) {
    SCOPED_TRACE(why);
    // Clears the failure remembered from the round before; otherwise the new text would not be
    // read and no error would be logged.
    Resources::Refresh();
    Write("Atlases/Board.atlas.json", text);
    log.clear();
    // The first lookup reads the file and logs; the other 299 are answered from the remembered
    // failure without another line.
    for (int lookup = 0; lookup < 300; ++lookup) EXPECT_FALSE(Resources::Load<SpriteAtlas>("Atlases/Board"));
    EXPECT_EQ(CountLog(LogType::Error), 1u);
  }
  // Mended on disk: the next refresh reads it again.
  Write("Atlases/Board.atlas.json", "{\"name\": \"Board\", \"sprites\": []}");
  // Still null although the file is now valid, because a lookup alone does not clear a remembered
  // failure.
  EXPECT_FALSE(Resources::Load<SpriteAtlas>("Atlases/Board"));
  Resources::Refresh();
  EXPECT_TRUE(Resources::Load<SpriteAtlas>("Atlases/Board"));
}

TEST_F(ResourcesTest, UnloadUnusedAssetsDropsOnlyUnheldAssets) {
  auto held = Resources::Load<TextAsset>("Configs/Home/GlobalData");
  // Only a weak pointer is kept, so the cache is the sole owner and the unload below can destroy
  // the asset.
  std::weak_ptr<TextAsset> dropped = Resources::Load<TextAsset>("Configs/Home/Other");
  ASSERT_FALSE(dropped.expired());  // the cache keeps it
  Resources::UnloadUnusedAssets();
  EXPECT_TRUE(dropped.expired());
  // The same pointer as before: an asset somebody holds stays cached and is not read a second
  // time.
  EXPECT_EQ(Resources::Load<TextAsset>("Configs/Home/GlobalData"), held);
  EXPECT_TRUE(Resources::Load<TextAsset>("Configs/Home/Other"));

  // Unloading one path drops it from the cache even while held; the next load reads the file again.
  EXPECT_TRUE(Resources::Unload("configs/home/globaldata"));
  // False because the first call already removed the entry, even though `held` keeps the object
  // alive.
  EXPECT_FALSE(Resources::Unload("configs/home/globaldata"));
  // From here two objects exist for one file, so holders of the old one do not see what the new
  // load read.
  EXPECT_NE(Resources::Load<TextAsset>("Configs/Home/GlobalData"), held);
}

TEST_F(ResourcesTest, LoadAsyncCompletesOnALaterFrame) {
  auto request = Resources::LoadAsync<TextAsset>("configs/home/globaldata");
  int completions = 0;
  // Added before any frame runs, so the callback cannot miss the completion; the count of 1 also
  // shows it fires once.
  request->completed.Add([&](AsyncOperation*) { ++completions; });
  EXPECT_FALSE(request->isDone());
  EXPECT_FLOAT_EQ(request->progress(), 0.0f);
  RunFrames(1);
  EXPECT_TRUE(request->isDone());
  EXPECT_FLOAT_EQ(request->progress(), 1.0f);
  EXPECT_EQ(completions, 1);
  ASSERT_TRUE(request->Get<TextAsset>());
  // The asynchronous load shares the cache with Load, so both give the same object.
  EXPECT_EQ(request->Get<TextAsset>(), Resources::Load<TextAsset>("Configs/Home/GlobalData"));

  // A missing asset completes too, with nothing.
  auto missing = Resources::LoadAsync<TextAsset>("Configs/Nothing");
  RunFrames(2);
  EXPECT_TRUE(missing->isDone());
  EXPECT_FALSE(missing->asset);
}

TEST_F(ResourcesTest, SettingsAssetsKeepTheirDocument) {
  Write("Settings/AtlasConfigController.asset.json",
        R"({"AtlasPathNodeList": [{"AtlasName": "UICommonAtlas", "HdPath": "Atlas/Hd/UICommonAtlas"}]})");
  Write("Settings/Broken.asset.json", "{\"AtlasPathNodeList\": [");
  auto settings = Resources::Load<SettingsAsset>("Settings/AtlasConfigController");
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->data["AtlasPathNodeList"][0]["AtlasName"], "UICommonAtlas");
  // This is the file other tests load as a TextAsset: the type asked for decides how the content
  // is read, and a plain .json suffix serves as well as .asset.json.
  EXPECT_EQ(Resources::Load<SettingsAsset>("configs/home/globaldata")->data["version"], 3);
  EXPECT_FALSE(Resources::Load<SettingsAsset>("Settings/Broken"));
  EXPECT_TRUE(LogContains("Settings asset 'Settings/Broken.asset.json' is not valid JSON"));
}

TEST_F(ResourcesTest, AssetsCopyIntoAssetsOfTheirOwn) {
  auto text = Resources::Load<TextAsset>("Configs/Home/Other");
  ASSERT_TRUE(text);
  auto textCopy = std::dynamic_pointer_cast<TextAsset>(text->Clone());
  ASSERT_TRUE(textCopy);
  EXPECT_EQ(textCopy->text, "other");
  EXPECT_EQ(textCopy->name, text->name);
  // The original is still held and cached, so the load below returns that very object and would
  // show the change if the two shared their text.
  textCopy->text = "changed";
  EXPECT_EQ(Resources::Load<TextAsset>("Configs/Home/Other")->text, "other");

  auto material = std::make_shared<Material>(Shader::Find("UI/Default"));
  material->SetFloat("_Cutoff", 0.5f);
  auto materialCopy = std::dynamic_pointer_cast<Material>(material->Clone());
  ASSERT_TRUE(materialCopy);
  EXPECT_EQ(materialCopy->GetFloat("_Cutoff"), 0.5f);
  // Changing the copy after the value was seen to carry over shows that the materials do not share
  // their property values.
  materialCopy->SetFloat("_Cutoff", 1.0f);
  EXPECT_EQ(material->GetFloat("_Cutoff"), 0.5f);

  // The texture, like the render texture below, lives on the stack, so Clone has to work for an
  // object that no shared pointer owns.
  Texture2D texture(2, 1);
  texture.SetPixel(1, 0, Color::red());
  auto textureCopy = std::dynamic_pointer_cast<Texture2D>(texture.Clone());
  ASSERT_TRUE(textureCopy);
  EXPECT_EQ(textureCopy->GetPixel(1, 0), Color::red());

  // A render texture copies its description, not its pixels: the copy starts uncreated.
  RenderTexture target(8, 4, 16);
  target.filterMode = FilterMode::Point;
  // The source must be created first; otherwise an uncreated copy would prove nothing about what
  // Clone leaves behind.
  ASSERT_TRUE(target.Create());
  auto targetCopy = std::dynamic_pointer_cast<RenderTexture>(target.Clone());
  ASSERT_TRUE(targetCopy);
  EXPECT_EQ(targetCopy->descriptor(), target.descriptor());
  EXPECT_EQ(targetCopy->filterMode, FilterMode::Point);
  EXPECT_FALSE(targetCopy->IsCreated());
}

}  // namespace
