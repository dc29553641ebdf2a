// The resource manager over bundles in the download folder: the object cache and its expiry, the key, the deep
// path, the dependency walk, releases and reference counts, the download hook, the asynchronous loaders with
// their slots, and the sprite atlases.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SpriteAtlas.h"
#include "config/tables/BattlePassConfigManager.h"
#include "config/tables/MainDataConfigManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "framework/scene/AtlasConfig.h"
#include "framework/scene/GameObjectPool.h"
#include "framework/utils/OpUtils.h"
#include "home/story/CGSubtitleParser.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/asset/VersionInfo.h"
#include "sdk/asset/VersionManager.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"
#include "ui/UIManager.h"
#include "ui/UIRoot.h"
#include "ui/guide/GuideOverlayView.h"
#include "ui/triplematch/TMatchRewardEntries.h"

using namespace QuenlowSDK::Asset;
namespace fs = std::filesystem;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

class ResourcesManagerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(log);
    rm = ResourcesManager::Instance();
  }
  // A bundle in the download folder, and its record in the local version file.
  void Put(const std::string& name, const Entries& entries, std::vector<std::string> deps = {}, bool record = true) {
    const std::string path = FilePathTools::GetBundleLoadPath(name);
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << engine::AssetBundle::Pack(name, deps, entries, false);
    if (!record) return;
    AssetBundleInfo info;
    info.AssetBundleName = name;
    info.DependenciesBundleNames = deps;
    records.emplace_back(name, info);
    WriteRecords();
  }
  void WriteRecords() {
    VersionInfo file;
    file.Version = "v1_0_0";
    auto group = std::make_shared<VersionItemInfo>();
    for (const auto& [name, info] : records) group->Add(name, info);
    file.Add("G", group);
    std::ofstream(FilePathTools::GetBundleLoadPath("Version.txt"), std::ios::binary | std::ios::trunc) << file.ToJson();
    VersionManager::LoadLocalVersionFile(nullptr);
  }
  static void Remove(const std::string& name) { fs::remove(FilePathTools::GetBundleLoadPath(name)); }
  std::shared_ptr<engine::TextAsset> Text(const std::string& path) { return rm->LoadResource<engine::TextAsset>(path); }

  ResourcesManager* rm = nullptr;
  std::vector<std::pair<std::string, AssetBundleInfo>> records;
};

TEST_F(ResourcesManagerTest, ACachedObjectAnswersFor120SecondsWhateverTheCaseOrSeparatorOfItsPath) {
  Put("configs/home.ab", {{"noad.txt", "no ads"}, {"other.txt", "other"}});
  auto first = Text("Configs/Home/noad");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->text, "no ads");
  Remove("configs/home.ab");  // a hit reads no bundle
  RunSeconds(100.0f, 0.25f);
  EXPECT_EQ(Text("CONFIGS\\HOME\\NOAD"), first);
  EXPECT_EQ(Text("configs/home/noad"), first);

  // Past 120 s a miss drops the old entry, and the next load reads the bundle again.
  Put("configs/home.ab", {{"noad.txt", "new text"}, {"other.txt", "other"}});
  RunSeconds(21.0f, 0.25f);
  EXPECT_TRUE(Text("Configs/Home/other"));
  auto again = Text("Configs/Home/noad");
  ASSERT_TRUE(again);
  EXPECT_NE(again, first);
  EXPECT_EQ(again->text, "new text");
}

TEST_F(ResourcesManagerTest, TheDeepPathNamesAnAssetInASubfolderOfTheBundlesFolder) {
  Put("roomres/animations.ab", {{"x/y.txt", "deep"}});
  auto asset = rm->LoadResource<engine::TextAsset>("RoomRes/Animations/x/y", false, true, "x/y");
  ASSERT_TRUE(asset);
  EXPECT_EQ(asset->text, "deep");
  EXPECT_TRUE(rm->AssetBundleCache()->CheckAssetBundleExists("roomres/animations.ab"));
  // A deep path the path does not hold is an error line and none.
  log.clear();
  EXPECT_FALSE(rm->LoadResource<engine::TextAsset>("RoomRes/Animations/z", false, true, "x/y"));
  EXPECT_EQ(CountLog(engine::LogType::Error), 1u);
}

TEST_F(ResourcesManagerTest, TheWalkReadsDependenciesSixLevelsDeepAndReleasesWhatItReadAfter20Seconds) {
  for (int i = 7; i >= 0; --i) {
    std::vector<std::string> deps;
    if (i < 7) deps.push_back("chain/l" + std::to_string(i + 1) + ".ab");
    Put("chain/l" + std::to_string(i) + ".ab", {{"a.txt", std::to_string(i)}}, deps);
  }
  ASSERT_TRUE(Text("chain/l0/a"));
  for (int i = 0; i <= 6; ++i) EXPECT_TRUE(rm->AssetBundleCache()->CheckAssetBundleExists("chain/l" + std::to_string(i) + ".ab")) << i;
  EXPECT_FALSE(rm->AssetBundleCache()->CheckAssetBundleExists("chain/l7.ab"));
  EXPECT_TRUE(LogContains("QuenlowSDK.Asset.ResourcesManager.LoadBundle, path = chain/l7.ab, dependency stack reach max count(6"));
  RunSeconds(20.5f, 0.25f);
  for (int i = 0; i <= 6; ++i) EXPECT_FALSE(rm->AssetBundleCache()->CheckAssetBundleExists("chain/l" + std::to_string(i) + ".ab")) << i;
}

TEST_F(ResourcesManagerTest, ReferenceCountsGoBackToZeroAndAForcedOrFinishedUnloadRemovesTheEntry) {
  Put("configs/home.ab", {{"noad.txt", "no ads"}});
  rm->SetAlwaysCache(true);  // no delayed release in between
  auto asset = Text("Configs/Home/noad");
  ASSERT_TRUE(asset);
  auto* cache = rm->AssetBundleCache();
  ASSERT_EQ(cache->Find("configs/home.ab")->RefCount(), 0);
  cache->GetAssetBundle("configs/home.ab");
  cache->GetAssetBundle("configs/home.ab");
  cache->Unload("configs/home.ab", false);
  EXPECT_EQ(cache->Find("configs/home.ab")->RefCount(), 1);
  cache->Unload("configs/home.ab", false);
  EXPECT_FALSE(cache->CheckAssetBundleExists("configs/home.ab"));
  EXPECT_EQ(asset->text, "no ads") << "loaded objects outlive their bundle";

  // Releasing a path that is not cached leaves the bundles alone; a cached one gives back its reference.
  Text("Configs/Home/noad");
  rm->RemoveCacheByPath("configs/home/noad");
  Text("Configs/Home/noad");
  cache->GetAssetBundle("configs/home.ab");
  rm->ReleaseRes("Configs/Home/elsewhere");
  EXPECT_TRUE(cache->CheckAssetBundleExists("configs/home.ab"));
  cache->Unload("configs/home.ab", true);
  EXPECT_FALSE(cache->CheckAssetBundleExists("configs/home.ab"));

  // A finished download of a held bundle unloads it whatever its count; the next load reads the new file.
  rm->Clear();
  Text("Configs/Home/noad");
  cache->GetAssetBundle("configs/home.ab");
  cache->GetAssetBundle("configs/home.ab");
  Put("configs/home.ab", {{"noad.txt", "downloaded"}}, {}, false);
  QuenlowSDK::SDKEvents::DownloadFileEvent event;
  event.Data("configs/home.ab", "finish", 10, "");
  rm->OnNotify(event);
  EXPECT_FALSE(cache->CheckAssetBundleExists("configs/home.ab"));
  rm->RemoveCacheByPath("Configs/Home/noad");
  EXPECT_EQ(Text("Configs/Home/noad")->text, "downloaded");
}

TEST_F(ResourcesManagerTest, TwoRequestsInAFrameShareOneLoaderAndAMissingFileCompletesEmpty) {
  Put("ui/a.ab", {{"x.txt", "x"}});
  Put("ui/gone.ab", {{"x.txt", "x"}});
  Remove("ui/gone.ab");
  std::vector<std::string> calls;
  auto one = rm->LoadAssetBundleAsync("UI\\A.ab", [&](AssetBundleAsyncLoader* l) { calls.push_back(l->AssetBundle() ? "first" : "none"); });
  auto two = rm->LoadAssetBundleAsync("ui/a.ab", [&](AssetBundleAsyncLoader*) { calls.push_back("second"); });
  EXPECT_EQ(one, two);
  AssetBundleAsyncLoader* gone = nullptr;
  rm->LoadAssetBundleAsync("ui/gone.ab", [&](AssetBundleAsyncLoader* l) { gone = l; });
  bool noRecord = false;
  EXPECT_FALSE(rm->LoadAssetBundleAsync("ui/unknown.ab", [&](AssetBundleAsyncLoader* l) { noRecord = !l; }));
  EXPECT_TRUE(noRecord);
  EXPECT_TRUE(LogContains("### abInfo Error: ###ui/unknown.ab"));
  RunFrames(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  ASSERT_TRUE(gone);
  EXPECT_TRUE(gone->IsComplete());
  EXPECT_FALSE(gone->AssetBundle());
  EXPECT_TRUE(rm->AssetBundleCache()->CheckAssetBundleExists("ui/a.ab"));
  EXPECT_FALSE(rm->AssetBundleCache()->CheckAssetBundleExists("ui/gone.ab"));
  EXPECT_EQ(rm->RequestRemain(), ResourcesManager::MAX_REQUEST);
}

TEST_F(ResourcesManagerTest, The51stReadWaitsForAFreeSlot) {
  for (int i = 0; i < 51; ++i) Put("many/b" + std::to_string(i) + ".ab", {{"x.txt", "x"}});
  int done = 0;
  for (int i = 0; i < 51; ++i) rm->LoadAssetBundleAsync("many/b" + std::to_string(i) + ".ab", [&](AssetBundleAsyncLoader*) { ++done; });
  RunFrames(1);  // the loaders start, 50 reads begin
  EXPECT_EQ(rm->RequestRemain(), 0);
  EXPECT_EQ(rm->RequestQueueSize(), 1u);
  RunFrames(3);
  EXPECT_EQ(done, 51);
  EXPECT_EQ(rm->RequestQueueSize(), 0u);
  EXPECT_EQ(rm->RequestRemain(), ResourcesManager::MAX_REQUEST);
}

// Mends: an unloaded bundle's loader reads again; a restarted complete loader takes and gives back no slot; a
// bundle the walk opened during the asynchronous read stays the held one.
TEST_F(ResourcesManagerTest, LoadersReadAgainAfterTheirBundleLeftAndNeverLeakSlotsOrDuplicates) {
  Put("ui/a.ab", {{"x.txt", "x"}});
  std::shared_ptr<engine::AssetBundle> firstBundle;
  rm->LoadAssetBundleAsync("ui/a.ab", [&](AssetBundleAsyncLoader* l) { firstBundle = l->AssetBundle(); });
  RunFrames(3);
  ASSERT_TRUE(firstBundle);
  // Started again while complete: it answers at once with its bundle and the slots stay as they were.
  int again = 0;
  rm->LoadAssetBundleAsync("ui/a.ab", [&](AssetBundleAsyncLoader* l) { again += l->AssetBundle() == firstBundle; });
  RunFrames(2);
  EXPECT_EQ(again, 1);
  EXPECT_EQ(rm->RequestRemain(), ResourcesManager::MAX_REQUEST);

  rm->AssetBundleCache()->Unload("ui/a.ab", true);
  EXPECT_TRUE(firstBundle->unloaded());
  std::shared_ptr<engine::AssetBundle> secondBundle;
  rm->LoadAssetBundleAsync("ui/a.ab", [&](AssetBundleAsyncLoader* l) { secondBundle = l->AssetBundle(); });
  RunFrames(1);  // the read has started; the synchronous walk opens the same bundle meanwhile
  rm->SetAlwaysCache(true);
  ASSERT_TRUE(Text("UI/a/x"));
  auto held = rm->AssetBundleCache()->Find("ui/a.ab")->AssetBundle();
  log.clear();
  RunFrames(3);
  ASSERT_TRUE(secondBundle);
  EXPECT_FALSE(secondBundle->unloaded());
  EXPECT_EQ(secondBundle, held);
  EXPECT_EQ(rm->AssetBundleCache()->Find("ui/a.ab")->AssetBundle(), held);
  EXPECT_FALSE(LogContains("same key"));
}

TEST_F(ResourcesManagerTest, AnAsynchronousLoadOfACachedAssetAnswersBeforeItReturns) {
  Put("configs/home.ab", {{"noad.txt", "no ads"}, {"other.txt", "other"}});
  auto cached = Text("Configs/Home/noad");
  bool answered = false;
  rm->LoadResourceAsync<engine::TextAsset>("configs/home/NOAD", [&](std::shared_ptr<engine::TextAsset> a) { answered = a == cached; });
  EXPECT_TRUE(answered);
  // Not cached, from a bundle in memory: on a later frame.
  std::shared_ptr<engine::TextAsset> other;
  rm->LoadResourceAsync<engine::TextAsset>("Configs/Home/other", [&](std::shared_ptr<engine::TextAsset> a) { other = a; });
  EXPECT_FALSE(other);
  RunFrames(2);
  ASSERT_TRUE(other);
  EXPECT_EQ(other->text, "other");
}

// A copy that a download put in the device's bundle folder answers instead of the package's, for the pool's
// templates (at once and ahead of time), a window and a design table: each is the first to open its bundle.
TEST_F(ResourcesManagerTest, ABundledCopyTakesThePlaceOfThePackagedOneForThePoolAWindowAndADesignTable) {
  const std::string marked = R"({"name": "FromBundle", "components": [{"type": "RectTransform"}]})";
  Put("prefabs/matcheffect.ab", {{"Bomb_Effect.prefab.json", marked}});
  Put("prefabs/match.ab", {{"Bomb.prefab.json", marked}});
  auto window = nlohmann::json::parse(engine::Resources::ReadFile(engine::Resources::root() + "/Prefabs/UI/Test/Test.prefab.json").value());
  window["children"].push_back({{"name", "FromBundle"}});
  Put("prefabs/ui/test.ab", {{"Test.prefab.json", window.dump()}});
  auto table = nlohmann::json::parse(engine::Resources::ReadFile(engine::Resources::root() + "/Configs/Home/globaldata.json").value());
  table["global"][0]["LikeUsNotShowTime"] = 7;
  Put("configs/home.ab", {{"globaldata.json", table.dump()}});

  Framework::GameObjectPoolManager pools;
  bool preloaded = false;
  pools.PreloadGameObjectAsync("Prefabs/Match/Bomb", 1, [&] { preloaded = true; });
  RunFrames(6);
  EXPECT_TRUE(preloaded);
  auto* ahead = pools.SpawnGameObject("Prefabs/Match/Bomb");
  ASSERT_TRUE(ahead);
  EXPECT_EQ(ahead->name.rfind("FromBundle", 0), 0u) << ahead->name;
  // The preload cached the template; a fill made at once lets the cache go of it.
  const size_t cached = rm->ObjectCacheSize();
  ASSERT_TRUE(pools.SpawnGameObject("Prefabs/Match/Bomb"));
  EXPECT_EQ(rm->ObjectCacheSize(), cached - 1);
  auto* spawned = pools.SpawnGameObject("Prefabs/MatchEffect/Bomb_Effect");
  ASSERT_TRUE(spawned);
  EXPECT_EQ(spawned->name.rfind("FromBundle", 0), 0u) << spawned->name;

  UIManager::Instance()->Init();
  auto* opened = UIRoot::Instance()->CreateWindow("Test/Test", UIWindowType::PopupTip, UIWindowLayer::Normal, "");
  ASSERT_TRUE(opened);
  EXPECT_TRUE(opened->transform()->Find("FromBundle"));

  Quenlow::MainDataConfigManager::Instance()->InitConfigs();
  ASSERT_TRUE(Quenlow::MainDataConfigManager::Instance()->GlobalConfig());
  EXPECT_EQ(Quenlow::MainDataConfigManager::Instance()->GlobalConfig()->LikeUsNotShowTime, 7);
}

// The guide's overlay, a subtitle file and the pass and result-list pictures come from a
// downloaded copy too; the atlases' sprites from the bundle of the atlas table's folder.
TEST_F(ResourcesManagerTest, ABundledCopyAnswersForTheGuideOverlaySubtitlesAndAtlasPictures) {
  auto mask = nlohmann::json::parse(
      engine::Resources::ReadFile(engine::Resources::root() + "/Prefabs/UI/Story/GuideMask.prefab.json").value());
  mask["name"] = "FromBundle";
  Put("prefabs/ui/story.ab", {{"GuideMask.prefab.json", mask.dump()}});
  Put("story.ab", {{"Sub.txt", "1\n00:00:01,000 --> 00:00:02,000\nHi\n"}});
  const std::string sprites = R"({"sprites": ["icon_hammer", "bundled_only"]})";
  Put("spriteatlas.ab", {{"UICommonAtlas.atlas.json", sprites}, {"TMatchBoost.atlas.json", sprites}});

  UIManager::Instance()->Init();
  auto overlay = MakeGuideOverlayView();
  auto* guides = UIRoot::Instance()->guideRoot.get();
  ASSERT_TRUE(guides);
  ASSERT_GT(guides->transform()->childCount(), 0);
  EXPECT_EQ(guides->transform()->GetChild(0)->gameObject()->name.rfind("FromBundle", 0), 0u);

  EXPECT_EQ(Home::Story::CGSubtitleParser("Story/Sub").Remaining(), 1u);

  auto bundled = [&](const std::string& atlas, const std::string& sprite) {
    auto loaded = rm->LoadSpriteAtlasVariant(atlas);
    return loaded ? loaded->GetSprite(sprite) : nullptr;
  };
  Quenlow::MainDataConfigManager::Instance()->InitConfigs();
  Quenlow::BattlePassBonusDataJson named;
  named.icon_res = "bundled_only";
  Quenlow::BattlePassBonusDataJson resource;
  resource.rewardid = 1;  // UICommonAtlas#icon_hammer
  ASSERT_TRUE(named.GetSprite());
  EXPECT_EQ(named.GetSprite(), bundled("UICommonAtlas", "bundled_only"));
  ASSERT_TRUE(resource.GetSprite());
  EXPECT_EQ(resource.GetSprite(), bundled("UICommonAtlas", "icon_hammer"));

  auto window = engine::GameObject::Create("Result");
  engine::GameObject* node = window.get();
  for (const char* name : {"Root", "InsideGroup", "Items", "Items", "Icon"}) {
    auto child = engine::GameObject::Create(name);
    child->transform()->SetParent(node->transform(), false);
    node = child.get();
  }
  node->AddComponent<engine::Image>();
  std::vector<engine::Ref<engine::GameObject>> copies;
  TMatchRewardEntries::Build(window.get(), {{"TMatchBoost", "bundled_only", false, 0}}, 100.0f, copies);
  ASSERT_EQ(copies.size(), 1u);
  auto icon = copies[0]->transform()->Find("Icon")->gameObject()->GetComponent<engine::Image>();
  ASSERT_TRUE(icon && icon->sprite());
  EXPECT_EQ(icon->sprite(), bundled("TMatchBoost", "bundled_only"));
}

// A bundle of the download folder that lacks an atlas the package ships in its folder (an older copy, kept while
// the game plays offline): the package's atlas answers, as the room list's pictures ask for it, and what the
// bundle holds still comes from the bundle.
TEST_F(ResourcesManagerTest, AnAtlasTheDownloadedFolderBundleLacksComesFromThePackage) {
  Put("spriteatlas.ab", {{"UICommonAtlas.atlas.json", R"({"sprites": ["bundled_only"]})"}});
  log.clear();
  auto picture = rm->GetSpriteVariant("UIRoomIconAtlas", "room_101_pic", false, true);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->name, "room_101_pic");
  EXPECT_FALSE(LogContains("SpriteAtlas/UIRoomIconAtlas"));
  EXPECT_TRUE(rm->GetSpriteVariant("UICommonAtlas", "bundled_only"));
  EXPECT_FALSE(rm->GetSpriteVariant("UICommonAtlas", "btn_close", false, true)) << "the bundle's atlas, not the package's";
}

class SpriteAtlasVariantTest : public ResourcesManagerTest {
 protected:
  void SetUp() override {
    ResourcesManagerTest::SetUp();
    auto* atlases = Framework::AtlasConfigController::Instance();
    ASSERT_TRUE(atlases);
    atlases->AtlasPathNodeList->push_back({"TestAtlas", "SpriteAtlas/Test/TestAtlas", "SpriteAtlas/Test/Sd/TestAtlas"});
    Put("spriteatlas/test.ab", {{"TestAtlas.atlas.json", R"({"sprites": ["hd"]})"}});
    Put("spriteatlas/test/sd.ab", {{"TestAtlas.atlas.json", R"({"sprites": ["sd"]})"}});
  }
  void TearDown() override {
    if (auto* atlases = Framework::AtlasConfigController::Instance()) atlases->AtlasPathNodeList->pop_back();
    ResourcesManagerTest::TearDown();
  }
};

TEST_F(SpriteAtlasVariantTest, TheHdAtlasWhileItsBundleIsOnTheDeviceAndOneLoadForManySprites) {
  log.clear();
  rm->UnloadSpriteAtlasImmediateVariant("TestAtlas");  // never loaded: nothing happens
  EXPECT_TRUE(log.empty());
  auto a = rm->GetSpriteVariant("TestAtlas", "hd");
  ASSERT_TRUE(a);
  auto atlas = rm->LoadSpriteAtlasVariant("TestAtlas");
  EXPECT_EQ(rm->LoadSpriteAtlasVariant("TestAtlas"), atlas);
  EXPECT_EQ(rm->GetAllCachedAtlasName(), std::vector<std::string>{"TestAtlas"});
  EXPECT_EQ(rm->GetNormalSpriteAtlasPath("TestAtlas"), "spriteatlas/test.ab");

  rm->UnloadSpriteAtlasImmediateVariant("TestAtlas");
  EXPECT_TRUE(rm->GetAllCachedAtlasName().empty());
  Remove("spriteatlas/test.ab");
  EXPECT_TRUE(rm->GetSpriteVariant("TestAtlas", "sd"));
  EXPECT_FALSE(rm->GetSpriteVariant("NoSuchAtlas", "x"));
  EXPECT_TRUE(LogContains("SpriteAtlas Path Error:NoSuchAtlas"));
}

TEST_F(SpriteAtlasVariantTest, ThePrefixFamilyAnswersAnAsynchronousLoadOnce) {
  Put("spriteatlas.ab", {{"Prefixed.atlas.json", R"({"sprites": ["p"]})"}});
  for (const char* name : {"Prefixed", "Missing"}) {
    int calls = 0;
    std::shared_ptr<engine::SpriteAtlas> got;
    rm->LoadSpriteAtlasAsync(name, [&](std::shared_ptr<engine::SpriteAtlas> atlas) {
      ++calls;
      got = atlas;
    });
    RunFrames(3);
    EXPECT_EQ(calls, 1) << name;
    EXPECT_EQ(static_cast<bool>(got), std::string(name) == "Prefixed") << name;
  }
  EXPECT_TRUE(rm->GetSprite("Prefixed", "p"));
}

// The release helpers: a path in any case drops its cached asset; the object handed over is destroyed with
// it (a scene object or a component); an empty path or name does nothing; an atlas is unloaded by its name.
TEST_F(ResourcesManagerTest, TheReleaseHelpersDropTheCachedAssetAndDestroyTheObjectHandedOver) {
  Put("configs/home.ab", {{"noad.txt", "no ads"}});
  ASSERT_TRUE(Text("Configs/Home/noad"));
  const size_t cached = rm->ObjectCacheSize();
  OpUtils::UnloadObjFromBundleManager("");
  OpUtils::UnloadSpriteAtlas("");
  EXPECT_EQ(rm->ObjectCacheSize(), cached);
  OpUtils::ReleaseRes("CONFIGS/Home/NoAd", nullptr);
  EXPECT_EQ(rm->ObjectCacheSize(), cached - 1) << "no object: only the cache";

  auto holder = engine::GameObject::Create("Holder");
  struct Part : engine::Behaviour {};
  auto part = engine::GameObject::Create("Part")->AddComponent<Part>();
  engine::Ref<engine::GameObject> partObject(part->gameObject());
  for (engine::Object* object :
       {static_cast<engine::Object*>(holder.get()), static_cast<engine::Object*>(part.get())}) {
    ASSERT_TRUE(Text("Configs/Home/noad"));
    OpUtils::ReleaseRes("Configs/Home/noad", object);
    EXPECT_EQ(rm->ObjectCacheSize(), cached - 1);
  }
  RunFrames(1);
  EXPECT_FALSE(holder);
  EXPECT_FALSE(part);
  EXPECT_TRUE(partObject) << "a component goes alone";

  ASSERT_TRUE(Text("Configs/Home/noad"));
  OpUtils::UnloadObjFromBundleManager("configs/home/NOAD");
  EXPECT_EQ(rm->ObjectCacheSize(), cached - 1);
}

TEST_F(SpriteAtlasVariantTest, TheReleaseHelperUnloadsAnAtlasByItsName) {
  ASSERT_TRUE(rm->LoadSpriteAtlasVariant("TestAtlas"));
  log.clear();
  OpUtils::UnloadSpriteAtlas("TestAtlas");
  EXPECT_TRUE(rm->GetAllCachedAtlasName().empty());
  EXPECT_TRUE(log.empty());
}

}  // namespace
