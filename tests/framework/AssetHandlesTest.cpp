// Counted asset handles and their own copies, and the shipped atlas table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Material.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/scene/AtlasConfig.h"
#include "framework/scene/ResObject.h"
#include "sdk/util/DebugUtil.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

using namespace Framework;

namespace {

// Drives ResObject handles over shared AssetData records, then looks names up in the atlas table.
// A handle loads a record, raises its count, exposes an asset or a scene object, and gives the
// count back on Dispose. The cases compare what the handle exposes with the shared asset and
// follow the count and time stamp across two handles. SDK log lines gather in one vector, so a
// test can demand an exact message or none.
class AssetHandlesTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(sdk);
  }
  // The sink is cleared first, since the capture refers to a vector that dies with the fixture.
  void TearDown() override {
    QuenlowSDK::DebugUtil::SetSink(nullptr);
    EngineTest::TearDown();
  }
  // Each call makes a new record with its own count, so a test that wants two handles to share a
  // count must pass the same record to both.
  static std::shared_ptr<AssetData> Data(std::shared_ptr<engine::Asset> asset) {
    auto data = std::make_shared<AssetData>();
    data->asset = std::move(asset);
    return data;
  }
  std::vector<std::string> sdk;
};

TEST_F(AssetHandlesTest, EachHandleCopiesItsAssetExceptASprite) {
  auto text = std::make_shared<engine::TextAsset>();
  text->text = "shared";
  auto material = std::make_shared<engine::Material>(engine::Shader::Find("UI/Default"));
  auto sprite = std::make_shared<engine::Sprite>();
  auto prefab = engine::Prefab::Parse(R"({"name":"Deco","components":[]})", "Deco.prefab.json");
  ASSERT_TRUE(prefab);

  struct Case {
    const char* kind;
    std::shared_ptr<engine::Asset> asset;
    bool ownAsset, sceneObject;
  };
  for (const auto& c : std::vector<Case>{{"text", text, true, false},
                                         {"material", material, true, false},
                                         {"sprite", sprite, false, false},
                                         {"prefab", prefab, false, true}}) {
    engine::GameObject* readyObject = nullptr;
    std::shared_ptr<engine::Asset> readyAsset;
    // The callback's two arguments are kept so they can be compared with the getters: a prefab
    // delivers an object, the other kinds none.
    ResObject handle([&](engine::GameObject* go, const std::shared_ptr<engine::Asset>& a) {
      readyObject = go;
      readyAsset = a;
    });
    handle.Load(Data(c.asset));
    EXPECT_EQ(readyObject != nullptr, c.sceneObject) << c.kind;
    EXPECT_EQ(readyObject, handle.GetInstance()) << c.kind;
    EXPECT_EQ(readyAsset, handle.GetAsset()) << c.kind;
    if (c.ownAsset) {
      ASSERT_TRUE(handle.GetAsset()) << c.kind;
      EXPECT_NE(handle.GetAsset(), c.asset) << c.kind;
      // typeid on a reference to a polymorphic type gives the dynamic type, so a copy made as a
      // plain Asset would fail here.
      const engine::Asset& own = *handle.GetAsset();
      const engine::Asset& shared = *c.asset;
      EXPECT_EQ(typeid(own), typeid(shared)) << c.kind;
    } else if (!c.sceneObject) {
      EXPECT_EQ(handle.GetAsset(), c.asset) << c.kind;  // shared, never copied
    }
    handle.Dispose();
    EXPECT_FALSE(handle.GetAsset()) << c.kind;
  }

  // A copy is the handle's own: changing it leaves the shared asset alone.
  ResObject handle;
  handle.Load(Data(text));
  std::static_pointer_cast<engine::TextAsset>(handle.GetAsset())->text = "mine";
  EXPECT_EQ(text->text, "shared");
}

TEST_F(AssetHandlesTest, LoadCountsOnceAndTheLastDisposeStampsTheTime) {
  auto data = Data(std::make_shared<engine::TextAsset>());
  ResObject first, second;
  first.Load(data);
  // The handle already holds a record, so this load is refused with a log line and the first
  // record stays in place.
  first.Load(Data(std::make_shared<engine::TextAsset>()));
  EXPECT_EQ(sdk, (std::vector<std::string>{"A ResObject load asset twice."}));
  second.Load(data);
  EXPECT_EQ(data->refCount, 2);
  // Moves the clock away from zero, so that a stamped time can be told from the initial 0.
  RunSeconds(2.0f);
  first.Dispose();
  EXPECT_EQ(data->refCount, 1);
  // One handle still holds the record, so no time is stamped yet.
  EXPECT_EQ(data->lastUsingTime, 0.0f);
  second.Dispose();
  // Disposing again changes nothing: the count stays at 0 and does not go to -1.
  second.Dispose();
  EXPECT_EQ(data->refCount, 0);
  EXPECT_FLOAT_EQ(data->lastUsingTime, engine::Time::time());
  second.Load(data);  // a disposed handle loads nothing
  EXPECT_EQ(data->refCount, 0);
}

TEST_F(AssetHandlesTest, TheShippedAtlasTableNamesTheGamesAtlases) {
  auto* table = AtlasConfigController::Instance();
  ASSERT_TRUE(table);
  ASSERT_TRUE(table->AtlasPathNodeList);
  for (const char* name : {"UICommonAtlas", "UIDecorationMainAtlas", "UIRoomIconAtlas", "UIStoryAtlas", "UITileAtlas",
                           "NormalAtlas", "InGameMatchAtlas", "TMatchShopAtlas", "TMatchBoost", "TMatchCommon"}) {
    auto* node = table->GetAtlasPath(name);
    ASSERT_TRUE(node) << name;
    EXPECT_EQ(node->HdPath, std::string("SpriteAtlas/") + name);
    // For example, UITileAtlas has the paths SpriteAtlas/UITileAtlas and
    // SpriteAtlas/UITileAtlas.SD.
    EXPECT_EQ(node->SdPath, node->HdPath + ".SD");
  }
  // A path finds the same node as its last part, while the match is case-sensitive.
  EXPECT_EQ(table->GetAtlasPath("UI/Atlas/TMatchCommon"), table->GetAtlasPath("TMatchCommon"));
  EXPECT_FALSE(table->GetAtlasPath("tmatchcommon"));
  EXPECT_TRUE(sdk.empty());
}

TEST_F(AssetHandlesTest, AMalformedAtlasNodeIsSkippedWithOneLine) {
  std::string root = dataDir + "/res";
  std::filesystem::create_directories(root + "/Settings");
  // Node A lacks a path and B lacks both, yet they are kept. The bare 7 and the numeric name are
  // skipped, which leaves two nodes and two log lines.
  std::ofstream(root + "/Settings/AtlasConfigController.json")
      << R"({"AtlasPathNodeList":[{"AtlasName":"A","HdPath":"x/A"},7,{"AtlasName":3},{"AtlasName":"B"}]})";
  // The root is changed before the table is first asked for in this test, so the table is read
  // from the file just written.
  engine::Resources::SetRoot(root);
  auto* table = AtlasConfigController::Instance();
  ASSERT_TRUE(table);
  ASSERT_EQ(table->AtlasPathNodeList->size(), 2u);
  EXPECT_EQ(table->GetAtlasPath("A")->HdPath, "x/A");
  EXPECT_TRUE(table->GetAtlasPath("B"));
  ASSERT_EQ(sdk.size(), 2u);
  // The index counts places in the JSON array, not the nodes kept: the 7 stands at position 1.
  EXPECT_EQ(sdk[0], "Settings/AtlasConfigController: AtlasPathNodeList[1] is not a node of three texts; skipped");
}

}  // namespace
