// The SDK start-up pack in the "Framework" group, the game-play info registry and the inspector switch.
#include <gtest/gtest.h>

#include "app/MyMain.h"
#include "config/PlayerPropertiesManager.h"
#include "config/analytics/BIManager.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "sdk/SDKManagerPack.h"
#include "sdk/asset/DownloadManager.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/core/EventManager.h"
#include "sdk/util/DebugUtil.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "support/EngineTest.h"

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
  RunSeconds(0.5f);
  EXPECT_TRUE(pack->AdvertisingId.has_value());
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
  EXPECT_EQ(engine::FindObjectsOfType<MBCodeMemInspector>().size(), 1u);
}

}  // namespace
