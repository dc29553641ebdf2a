// The decoration asset store against the game test server's resource folder: the path file fetched again only
// when its md5 changes, the cache that keeps the three most recently used unreferenced assets, failed loads that
// answer or end as they should, bundle keys read through the container, and hostile path-file names that write nothing outside the download folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Application.h"
#include "framework/core/CoroutineManager.h"
#include "home/assets/NewDecoAssetManager.h"
#include "sdk/asset/AssetUtils.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/asset/ResourcesManager.h"
#include "support/NetTest.h"
#include "tests/support/ResServer.h"

namespace fs = std::filesystem;
using QuenlowSDK::Asset::AssetUtils;
using QuenlowSDK::Asset::FilePathTools;

namespace {

std::string Jpeg(int size) {
  engine::Texture2D tex(size, size);
  auto bytes = tex.EncodeToJPG();
  return std::string(bytes.begin(), bytes.end());
}

class NewDecoAssetManagerTest : public engine::testing::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    HALVORY_REQUIRE_GAME_SERVER(res.game);
    res.Install();
    GlobalData::PathFile = nullptr;
    Framework::CoroutineManager::Instance()->Init();
    Store()->Init();
  }
  void TearDown() override {
    FilePathTools::SetResServerUrl("");
    GlobalData::PathFile = nullptr;
    NetTest::TearDown();
  }
  std::string Md5(const std::string& bytes) {
    const std::string file = engine::Application::temporaryCachePath() + "/md5probe";
    fs::create_directories(engine::Application::temporaryCachePath());
    std::ofstream(file, std::ios::binary) << bytes;
    return AssetUtils::BuildFileMd5(file).value();
  }
  // Serves a file and its md5 side file under the dynamic area.
  void Serve(const std::string& path, const std::string& bytes) {
    res.Put("DynRes/" + path, bytes);
    const auto dot = path.rfind('.');
    res.Put("DynRes/" + path.substr(0, dot) + ".txt", Md5(bytes) + "\n");
  }
  size_t Hits(const std::string& path) {
    size_t n = 0;
    for (const auto& r : res.Seen("GET")) n += r["path"] == "/res/android/DynRes/" + path;
    return n;
  }
  bool PathFile(const std::string& text) {
    Serve("pathfile.json", text);
    int answer = -1;
    Store()->DownPathFile([&](bool ok) { answer = ok; });
    EXPECT_TRUE(FramesUntil([&] { return answer >= 0; }));
    return answer == 1;
  }
  static NewDecoAssetManager* Store() { return NewDecoAssetManager::Instance(); }

  engine::testing::ResServer res;
};

TEST_F(NewDecoAssetManagerTest, ThePathFileIsFetchedAgainOnlyWhenItsMd5Changes) {
  const std::string first = R"({"a": {"BatchName": "b", "path": "ui/remotedyn/a.jpg"}, "gone": null})";
  ASSERT_TRUE(PathFile(first));
  EXPECT_EQ(Hits("pathfile.json"), 1u);
  ASSERT_TRUE(PathFile(first));
  EXPECT_EQ(Hits("pathfile.json"), 1u) << "same md5: loaded from disk";
  EXPECT_EQ(Hits("pathfile.txt"), 2u);
  ASSERT_TRUE(PathFile(R"({"B": {"path": "ui/remotedyn/b.jpg"}})"));
  EXPECT_EQ(Hits("pathfile.json"), 2u);
  const auto& dic = GlobalData::PathFile->DicPathFile;
  EXPECT_EQ(dic.at("a").path, "ui/remotedyn/a.jpg") << "merged, not replaced";
  EXPECT_EQ(dic.at("b").path, "ui/remotedyn/b.jpg") << "keys are lower-cased";
  EXPECT_EQ(dic.count("gone"), 0u);
}

TEST_F(NewDecoAssetManagerTest, TheCacheKeepsTheThreeMostRecentlyUsedUnreferencedAssets) {
  std::string rows = "{";
  for (int i = 0; i < 5; ++i) {
    const std::string key = "k" + std::to_string(i);
    rows += (i ? "," : "") + std::string("\"") + key + "\": {\"path\": \"ui/remotedyn/" + key + ".jpg\"}";
    Serve("ui/remotedyn/" + key + ".jpg", Jpeg(4 + i));
  }
  ASSERT_TRUE(PathFile(rows + "}"));
  std::vector<std::shared_ptr<Framework::ResObject>> handles;
  int ready = 0;
  for (int i = 0; i < 5; ++i)
    handles.push_back(Store()->LoadJpeg("k" + std::to_string(i), [&](const std::shared_ptr<engine::Asset>& a) {
      EXPECT_NE(std::dynamic_pointer_cast<engine::Sprite>(a), nullptr);
      ++ready;
    }));
  ASSERT_TRUE(FramesUntil([&] { return ready == 5; }));
  // k0 is released first, then k2, k1, k3; k4 stays referenced.
  for (int i : {0, 2, 1, 3}) {
    RunFrames(2);
    handles[static_cast<size_t>(i)]->Dispose();
  }
  // Four unreferenced: the one released longest ago goes; three unreferenced are kept.
  Store()->CleanUnusedAsset(NewDecoAssetManager::savedAssetOnClean);
  Store()->CleanUnusedAsset(NewDecoAssetManager::savedAssetOnClean);
  std::vector<std::string> kept;
  for (const auto& [key, entry] : Store()->AllRes()) kept.push_back(key);
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"k1", "k2", "k3", "k4"}));

  // A cached key answers at once, without a download, and counts its handle.
  const size_t seen = res.Seen().size();
  bool atOnce = false;
  auto again = Store()->LoadJpeg("k2", [&](const std::shared_ptr<engine::Asset>&) { atOnce = true; });
  EXPECT_TRUE(atOnce);
  EXPECT_EQ(res.Seen().size(), seen);
  EXPECT_EQ(Store()->AllRes().at("k2")->refCount, 1);

  // The timed pass keeps three of the unreferenced ones.
  handles[4]->Dispose();
  again->Dispose();
  RunFrames(200);  // more than 3 s
  EXPECT_EQ(Store()->AllRes().size(), 3u);
}

// An unknown key and a file that arrives but does not read answer null; a failed download ends the request
// without an answer, as a handle that stays unattached.
TEST_F(NewDecoAssetManagerTest, AnUnknownKeyOrAnUnreadableFileAnswersNullAndAFailedDownloadNothing) {
  ASSERT_TRUE(PathFile(R"({"lost": {"path": "ui/remotedyn/lost.jpg"}, "bad": {"path": "ui/remotedyn/bad.jpg"}})"));
  Serve("ui/remotedyn/bad.jpg", "not a picture");
  for (const char* key : {"unknown", "lost", "bad"}) {
    int calls = 0;
    std::shared_ptr<engine::Asset> got = std::make_shared<engine::Texture2D>(1, 1);
    auto handle = Store()->LoadJpeg(key, [&](const std::shared_ptr<engine::Asset>& a) {
      ++calls;
      got = a;
    });
    if (std::string(key) == "lost") {
      // The side file's refusal ends the request; no answer follows it.
      ASSERT_TRUE(FramesUntil([&] { return Hits("ui/remotedyn/lost.txt") > 0 && Store()->PendingRequests() == 0; }));
      RunFrames(10);
      EXPECT_EQ(calls, 0);
      EXPECT_EQ(Store()->PendingRequests(), 0u);
      continue;
    }
    ASSERT_TRUE(FramesUntil([&] { return calls > 0; })) << key;
    EXPECT_EQ(got, nullptr) << key;
    EXPECT_EQ(calls, 1) << key;
  }
  // The unreadable picture is kept as an entry without an asset: asked again, it answers at once.
  ASSERT_EQ(Store()->AllRes().count("bad"), 1u);
  EXPECT_EQ(Store()->AllRes().at("bad")->asset, nullptr);
  const size_t seen = res.Seen().size();
  int again = 0;
  auto second = Store()->LoadJpeg("bad", [&](const std::shared_ptr<engine::Asset>& a) { again += a == nullptr; });
  EXPECT_EQ(again, 1);
  EXPECT_EQ(res.Seen().size(), seen);
  bool downloaded = true;
  log.clear();
  Store()->Download("unknown", [&](bool ok) { downloaded = ok; });
  EXPECT_FALSE(downloaded);
  EXPECT_TRUE(LogContains("缺少资源: unknown")) << "a key missing from the path file is a warning";
}

// A bundle file of the dynamic area: its main asset (the entry named as the file) comes out of the container.
TEST_F(NewDecoAssetManagerTest, ABundleKeyGivesTheBundlesMainAsset) {
  ASSERT_TRUE(PathFile(R"({"chair": {"path": "scene/remotedyn/chair.ab"}})"));
  Serve("scene/remotedyn/chair.ab", engine::AssetBundle::Pack("scene/remotedyn/chair.ab", {},
                                                               {{"chair.prefab.json", R"({"name": "chair"})"}}, false));
  std::shared_ptr<engine::Asset> got;
  auto handle = Store()->Load<engine::Prefab>("chair", [&](const std::shared_ptr<engine::Asset>& a) { got = a; });
  ASSERT_TRUE(FramesUntil([&] { return got != nullptr; }));
  EXPECT_TRUE(std::dynamic_pointer_cast<engine::Prefab>(got));
  // Read by the resource manager's loader, the bundle sits in its memory cache until it is closed two frames
  // later; the asset stays.
  auto* cache = QuenlowSDK::Asset::ResourcesManager::Instance()->AssetBundleCache();
  EXPECT_TRUE(cache->CheckAssetBundleExists("scene/remotedyn/chair.ab"));
  RunFrames(3);
  EXPECT_FALSE(cache->CheckAssetBundleExists("scene/remotedyn/chair.ab"));
  EXPECT_TRUE(std::dynamic_pointer_cast<engine::Prefab>(got));
}

TEST_F(NewDecoAssetManagerTest, HostilePathFileNamesWriteNothingOutsideTheDownloadFolder) {
  for (const std::string& path : {std::string("../x"), std::string("/etc/x"), std::string("a\0b", 3),
                                  std::string("ui/../../x"), std::string("a\\b"), std::string("")}) {
    nlohmann::json doc = nlohmann::json::object();
    doc["k"]["path"] = path;
    const std::string text = doc.dump();
    EXPECT_THROW(NewDecoAssetManager::ParsePathFile(text), std::runtime_error) << path;
  }
  EXPECT_THROW(NewDecoAssetManager::ParsePathFile("[]"), std::runtime_error);
  EXPECT_THROW(NewDecoAssetManager::ParsePathFile(R"({"k": 3})"), std::runtime_error);
  // A hostile path file from the server is refused whole and leaves the table as it was.
  ASSERT_TRUE(PathFile(R"({"ok": {"path": "ui/remotedyn/ok.jpg"}})"));
  EXPECT_FALSE(PathFile(R"({"ok": {"path": "ui/remotedyn/ok.jpg"}, "evil": {"path": "../x"}})"));
  EXPECT_EQ(GlobalData::PathFile->DicPathFile.count("evil"), 0u);
  // A row put in by other code is refused at download time too.
  GlobalData::PathFile->DicPathFile["evil"] = {"", "../../x.jpg"};
  const size_t seen = res.Seen().size();
  bool called = false;
  Store()->LoadJpeg("evil", [&](const std::shared_ptr<engine::Asset>&) { called = true; });
  RunFrames(3);
  EXPECT_FALSE(called) << "refused before any download: the request ends without an answer";
  EXPECT_EQ(res.Seen().size(), seen);
  EXPECT_FALSE(fs::exists(fs::path(FilePathTools::persistentDataPath_Platform()).parent_path() / "x.jpg"));
  EXPECT_FALSE(fs::exists(fs::path(engine::Application::persistentDataPath()) / "x.jpg"));
}

}  // namespace
