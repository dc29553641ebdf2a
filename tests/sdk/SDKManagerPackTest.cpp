// The SDK start-up pack in the "Framework" group, the game-play info registry and the inspector switch.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <limits>

#include "app/MyMain.h"
#include "config/PlayerPropertiesManager.h"
#include "debug/objectview/MBCodeMemView.h"
#include "analytics/BIManager.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "sdk/SDKManagerPack.h"
#include "sdk/asset/DownloadManager.h"
#include "sdk/asset/VersionManager.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/core/EventManager.h"
#include "sdk/util/DebugUtil.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

using namespace Framework;

namespace {

class SDKManagerPackTest : public engine::testing::EngineTest {};

TEST_F(SDKManagerPackTest, StartsAsTheFourthFrameworkMemberAndBringsUpAnalytics) {
  engine::GameObject::Create("MyMain")->AddComponent<MyMain>();
  RunFrames(1);
  auto& framework = *Main::Game()->subSystemManager().groups().at(0);
  ASSERT_EQ(framework.name, "Framework");
  ASSERT_GE(framework.subSystems.size(), 4u);
  EXPECT_TRUE(std::dynamic_pointer_cast<SDKManagerPack>(framework.subSystems[3]));
  auto* pack = SDKManagerPack::Instance();
  ASSERT_TRUE(pack->gameObject());
  EXPECT_EQ(pack->gameObject()->name, "Framework.SDKManagerPack");
  EXPECT_TRUE(pack->gameObject()->GetComponent<QuenlowSDK::HostSubject>());
  EXPECT_TRUE(QuenlowSDK::DebugUtil::LogEnable);
  EXPECT_EQ(engine::Prefs::GetInt("ATTFORBIDKeyVersion2"), 1);
  EXPECT_EQ(QuenlowSDK::Asset::DownloadManager::MaxDownloadsCount(), 1);
  EXPECT_TRUE(QuenlowSDK::Asset::VersionManager::OfflineMode);  // no server: the network is not used
  EXPECT_TRUE(QuenlowSDK::Network::BI::BIManager::HasInstance());
  EXPECT_TRUE(PlayerPropertiesManager::HasInstance());
  // The advertising id arrives later, as the platform's answer would; the desktop has none.
  EXPECT_FALSE(pack->AdvertisingId.has_value());
  RunSeconds(1.5f);
  ASSERT_TRUE(pack->AdvertisingId.has_value());
  EXPECT_EQ(*pack->AdvertisingId, "");
  EXPECT_TRUE(LogContains("advertisingId  False advertising id not available on this device"));
  pack->GetID("ad-1", true, "");
  EXPECT_EQ(pack->AdvertisingId, "ad-1");
  EXPECT_TRUE(LogContains("advertisingId ad-1 True "));
}

TEST_F(SDKManagerPackTest, ServesTheEnginesAtlasRequestsFromStartUntilRelease) {
  engine::GameObject::Create("MyMain")->AddComponent<MyMain>();
  EXPECT_TRUE(engine::SpriteAtlasManager::atlasRequested().Empty());  // not before the start pass
  RunFrames(1);
  ASSERT_EQ(engine::SpriteAtlasManager::atlasRequested().Count(), 1u);

  // The atlas table places UICommonAtlas under SpriteAtlas/, where the loader finds it for the engine.
  std::string root = dataDir + "/res";
  std::filesystem::create_directories(root + "/SpriteAtlas");
  std::filesystem::create_directories(root + "/Settings");
  std::filesystem::copy_file(std::string(HALVORY_ASSETS_DIR) + "/Settings/AtlasConfigController.json",
                             root + "/Settings/AtlasConfigController.json");
  std::ofstream(root + "/SpriteAtlas/UICommonAtlas.atlas.json") << R"({"sprites":["btn_green"]})";
  engine::Resources::SetOverlay("");  // this folder's atlas, not the art made at build time
  engine::Resources::SetRoot(root);
  auto sprite = engine::LoadSprite("UICommonAtlas/btn_green");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->name, "btn_green");
  auto cached = QuenlowSDK::Asset::ResourcesManager::Instance()->GetAllCachedAtlasName();
  EXPECT_NE(std::find(cached.begin(), cached.end(), "UICommonAtlas"), cached.end());
  EXPECT_FALSE(engine::LoadSprite("UIStoryAtlas/none"));  // listed, but not there: none reaches the engine

  SDKManagerPack::Instance()->Release();
  EXPECT_TRUE(engine::SpriteAtlasManager::atlasRequested().Empty());
  EXPECT_FALSE(engine::LoadSprite("UICommonAtlas/btn_green"));
}

TEST_F(SDKManagerPackTest, RegistryWalksUpAtMostQueryDeepLevelsAndTheInspectorIsOneObject) {
  auto unit = engine::GameObject::Create("Unit");
  auto mid = engine::GameObject::Create("Mid");
  auto hit = engine::GameObject::Create("Hit");
  mid->transform()->SetParent(unit->transform());
  hit->transform()->SetParent(mid->transform());
  auto* registry = GameplayInfoManager::Instance();
  registry->Register(unit->GetInstanceID(), {7, GameInfoType::Unit});
  EXPECT_THROW(registry->Register(unit->GetInstanceID(), {8, GameInfoType::Unit}), std::invalid_argument);
  EXPECT_EQ(registry->QueryByTransform(hit->transform(), 3)->id, 7);
  EXPECT_FALSE(registry->QueryByTransform(hit->transform(), 2));
  EXPECT_FALSE(registry->QueryByTransform(unit->transform(), 0));
  // A ray that meets the hit object's box finds the unit above it; a ray that meets nothing finds none.
  hit->transform()->SetPosition(engine::Vector3(0, 0, 5));
  hit->AddComponent<engine::BoxCollider>();
  engine::Ray down(engine::Vector3::zero(), engine::Vector3::forward());
  EXPECT_EQ(registry->QueryByRaycast(down, engine::Physics::DefaultRaycastLayers, 100, 3)->id, 7);
  EXPECT_FALSE(registry->QueryByRaycast(engine::Ray(engine::Vector3(9, 0, 0), engine::Vector3::forward()),
                                        engine::Physics::DefaultRaycastLayers, 100, 3));
  // A ray that is not a number or has no direction is refused with one line, never cast.
  std::vector<std::string> sdk;
  engine::testing::CaptureSdkLog(sdk);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  engine::Ray bad;
  bad.direction = engine::Vector3::zero();  // would meet the box it starts in
  bad.origin = engine::Vector3(0, 0, 5);
  EXPECT_FALSE(registry->QueryByRaycast(bad, engine::Physics::DefaultRaycastLayers, 100, 3));
  EXPECT_FALSE(registry->QueryByRaycast(engine::Ray(engine::Vector3(nan, 0, 0), engine::Vector3::forward()),
                                        engine::Physics::DefaultRaycastLayers, 100, 3));
  EXPECT_EQ(sdk.size(), 2u);
  QuenlowSDK::DebugUtil::SetSink(nullptr);

  registry->UnRegister(unit->GetInstanceID());
  registry->UnRegister(unit->GetInstanceID());
  EXPECT_FALSE(registry->QueryByTransform(hit->transform(), 3));

  InGameMemInspector::SetOn(false);
  EXPECT_FALSE(InGameMemInspector::On());
  InGameMemInspector::SetOn(true);
  InGameMemInspector::SetOn(false);
  InGameMemInspector::SetOn(true);
  InGameMemInspector::SetOn(true);
  RunFrames(1);
  EXPECT_TRUE(InGameMemInspector::On());
  EXPECT_EQ(engine::FindObjectsOfType<::MBCodeMemInspector>().size(), 1u);
}

}  // namespace
