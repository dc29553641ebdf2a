// The sub-system list of the game, in start order; release runs in reverse.
#include "app/MyMain.h"

#include "app/AccountSubSystem.h"
#include "app/AppleAccountSubSystem.h"
#include "app/GamePauseManager.h"
#include "app/GameSettingSubSystem.h"
#include "app/GameStartWarmer.h"
#include "app/NetworkSubSystem.h"
#include "app/PreloadSubSystem.h"
#include "app/QualitySubSystem.h"
#include "app/UISubSystem.h"
#include "economy/UserData.h"
#include "economy/BattlePassSubSystem.h"
#include "progress/entrances/ControlCenterModel.h"
#include "economy/ItemAutoClaimModel.h"
#include "monetisation/PurchaseSubSystem.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/platform/Prefs.h"
#include "framework/core/CoroutineManager.h"
#include "framework/core/ProfilerSystem.h"
#include "framework/scene/RenderTextureFactory.h"
#include "home/RoomManager.h"
#include "home/resources/ResourceUpdateSubSystem.h"
#include "home/story/StorySubSystem.h"
#include "ui/story/UIStoryController.h"
#include "monetisation/AdSubSystem.h"
#include "monetisation/PurchaseShopSubSystem.h"
#include "monetisation/removeads/RemoveAdsModel.h"
#include "monetisation/StrategySubSystem.h"
#include "progress/activity/ProxyCustom.h"
#include "progress/activity/Model.h"
#include "progress/ActivitySubSystem.h"
#include "progress/guide/GuideSubSystem.h"
#include "progress/InventorySubSystem.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "sdk/SDKManagerPack.h"
#include "app/ConfigurationController.h"
#include "sdk/util/AESUtils.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/util/Utils.h"
#include "storage/RijndaelManager.h"
#include "sdk/platform/DeviceHelper.h"
#include "sdk/util/DebugUtil.h"
#include "services/NotificationSubsystem.h"
#include "services/SocialSubSystem.h"
#include "services/SoundSubSystem.h"
#include "storage/StorageSubSystem.h"
#include "triplematch/TMatchModel.h"

// Sets up what the game runs on: its identity for the engine, the cipher for the SDK's stored
// values, the list of sub-systems and the modules above them. The cipher and the reset hook are
// put in place while this file's namespace-scope constants are initialised, ahead of any call to
// _InitSubSystems. That method then registers two groups of sub-systems, the framework's before
// the gameplay's. The modules have a separate life: InitModules and ReleaseModules can run
// repeatedly while the sub-systems stay.
ENGINE_REGISTER_COMPONENT(MyMain);

void MyMain::ApplyIdentity() {
  engine::AppIdentity identity;
  identity.identifier = "com.halvory.game";
  identity.dataFolderName = "halvory";
  QuenlowSDK::DeviceHelper::SetProductName("Halvory");
  // The Android build that the design tables, server routes and analytics expect.
  identity.platform = engine::RuntimePlatform::Android;
  // A portrait phone, the size the window layouts are made for.
  identity.screenWidth = 750;
  identity.screenHeight = 1334;
  identity.screenDpi = 326.0f;
  // The identity is handed over whole by move, so each field has to be filled in before this call.
  engine::Application::SetIdentity(std::move(identity));
}

namespace {
// The SDK's stored values are enciphered as the save data is.
[[maybe_unused]] const bool kLocalCipher = (QuenlowSDK::Utils::SetLocalCipher({
  [](const std::string& plain) { return QuenlowSDK::Util::RijndaelManager::Instance()->EncryptToBase64(plain); },
  [](const std::string& stored) { return QuenlowSDK::Util::RijndaelManager::Instance()->DecryptFromBase64(stored); },
}), true);
// The constant exists for its initialiser, which registers the hook; the value true is only there
// to give it something to hold.
const bool identityAfterReset = [] {
  engine::Application::AddResetHook(&MyMain::ApplyIdentity);
  return true;
}();
}  // namespace

// The early return for a missing cipher leaves both groups unregistered. The server address and
// the key source are set before the first group is added, so the sub-systems find them in place.
void MyGame::_InitSubSystems() {
  using namespace Framework;
  // Sub-systems of both groups read stored values: none starts without the storage key.
  if (!QuenlowSDK::Storage::StorageSubSystem::CipherReady()) return;
  // The build settings name the resource server; none (the default) keeps downloads off.
  QuenlowSDK::Asset::FilePathTools::SetResServerUrl(ConfigurationController::Instance()->ResServerURL(),
                                                    !ConfigurationController::Instance()->IsBeta());
  // Passes a function and not the key itself, so the configuration stays the one place that holds
  // it.
  QuenlowSDK::AESUtils::SetKeySource([] { return ConfigurationController::Instance()->AesKey(); });
  // A refused group skips only its own entries here, and the method goes on to the gameplay group;
  // a refused gameplay group ends the method.
  if (_subSystemManager->AddGroup("Framework")) {
    _subSystemManager->AddSubSystem<ProfilerSystem>();
    // Has to come before NetworkSubSystem, whose Init starts its watching coroutine through this
    // manager when there is no network.
    _subSystemManager->AddSubSystem<CoroutineManager>();
    _subSystemManager->AddSubSystem<RecycleSystem>();
    _subSystemManager->AddSubSystem<SDKManagerPack>();
    _subSystemManager->AddSubSystem<RenderTextureFactory>();
  }
  if (!_subSystemManager->AddGroup("Gameplay")) return;
  // Storage leads the group because later entries work on stored values; a new sub-system that
  // reads the save belongs below it.
  _subSystemManager->AddSubSystem<QuenlowSDK::Storage::StorageSubSystem>();
  _subSystemManager->AddSubSystem<QualitySubSystem>();
  _subSystemManager->AddSubSystem<GameSettingSubSystem>();
  _subSystemManager->AddSubSystem<GamePauseManager>();
  _subSystemManager->AddSubSystem<AccountSubSystem>();
  _subSystemManager->AddSubSystem<NetworkSubSystem>();
  _subSystemManager->AddSubSystem<NotificationSubsystem>();
  _subSystemManager->AddSubSystem<AppleAccountSubSystem>();
  _subSystemManager->AddSubSystem<AdSubSystem>();
  _subSystemManager->AddSubSystem<PurchaseShopSubSystem>();
  _subSystemManager->AddSubSystem<ResourceUpdateSubSystem>();
  _subSystemManager->AddSubSystem<UserData>();
  _subSystemManager->AddSubSystem<GameplayInfoManager>();
  _subSystemManager->AddSubSystem<RoomManager>();
  _subSystemManager->AddSubSystem<StorySubSystem>();
  // Stands after the line that adds StorySubSystem because it goes through that instance. It
  // supplies the window side of the dialogue, so the story code need not create a UI class itself.
  StorySubSystem::Instance()->SetDialogue(std::make_shared<UIStoryDialogue>());
  _subSystemManager->AddSubSystem<InGameLevelSubSystem>();
  _subSystemManager->AddSubSystem<InventorySubSystem>();
  _subSystemManager->AddSubSystem<PurchaseSubSystem>();
  _subSystemManager->AddSubSystem<SocialSubSystem>();
  _subSystemManager->AddSubSystem<ActivitySubSystem>();
  _subSystemManager->AddSubSystem<SoundSubSystem>();
  _subSystemManager->AddSubSystem<BattlePassSubSystem>();
  _subSystemManager->AddSubSystem<StrategySubSystem>();
  _subSystemManager->AddSubSystem<UISubSystem>();
  _subSystemManager->AddSubSystem<GuideSubSystem>();
  _subSystemManager->AddSubSystem<GameStartWarmer>();
  // Its Init creates the template map; until then GetPrefab finds nothing and PreloadAsset has no
  // effect.
  _subSystemManager->AddSubSystem<PreloadSubSystem>();
}

// Expects the sub-systems to be registered already. The activity model is given a new ProxyCustom
// at each call, so no proxy is carried over from an earlier configuration load.
void MyGame::InitModules() {
  ControlCenterModel::Instance()->Init();
  Activity::Model::Instance()->Init(std::make_shared<Activity::ProxyCustom>());
  ItemAutoClaimModel::Instance()->Init();
  RemoveAds::Model::Instance()->Init();
  TMatchModel::Instance()->Init();
}

// The order is not the reverse of InitModules: the activity model, started second, is released
// first, and the control centre follows the item auto-claim.
void MyGame::ReleaseModules() {
  Activity::Model::Instance()->Release();
  ItemAutoClaimModel::Instance()->Release();
  ControlCenterModel::Instance()->Release();
  TMatchModel::Instance()->Release();
}

// The mobile-notification service's callbacks; on the desktop no service calls them.
void MyMain::NotificationReceivedCallback() { QuenlowSDK::DebugUtil::LogError("NotificationReceivedCallback!!!"); }
void MyMain::NotificationRespondedCallback() { QuenlowSDK::DebugUtil::LogError("NotificationRespondedCallback!!!"); }

// Writes the preferences out on quitting. Setters such as PreloadSubSystem::SetExceptTag change a
// value without saving it themselves.
void MyMain::OnApplicationQuit() { engine::Prefs::Save(); }
