// The sub-system list of the game, in start order; release runs in reverse.
#include "app/MyMain.h"

#include "app/SceneFsm.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "framework/core/CoroutineManager.h"
#include "framework/core/ProfilerSystem.h"
#include "framework/scene/RenderTextureFactory.h"
#include "home/RoomManager.h"
#include "sdk/SDKManagerPack.h"
#include "storage/StorageSubSystem.h"

ENGINE_REGISTER_COMPONENT(MyMain);
ENGINE_REGISTER_COMPONENT(SceneFsm);

void MyMain::ApplyIdentity() {
  engine::AppIdentity identity;
  identity.identifier = "com.halvory.game";
  identity.dataFolderName = "halvory";
  // The Android build that the design tables, server routes and analytics expect.
  identity.platform = engine::RuntimePlatform::Android;
  // A portrait phone, the size the window layouts are made for.
  identity.screenWidth = 750;
  identity.screenHeight = 1334;
  identity.screenDpi = 326.0f;
  engine::Application::SetIdentity(std::move(identity));
}

namespace {
const bool identityAfterReset = [] {
  engine::Application::AddResetHook(&MyMain::ApplyIdentity);
  return true;
}();
}  // namespace

void MyGame::_InitSubSystems() {
  using namespace Framework;
  // Sub-systems of both groups read stored values: none starts without the storage key.
  if (!QuenlowSDK::Storage::StorageSubSystem::CipherReady()) return;
  if (_subSystemManager->AddGroup("Framework")) {
    _subSystemManager->AddSubSystem<ProfilerSystem>();
    _subSystemManager->AddSubSystem<CoroutineManager>();
    _subSystemManager->AddSubSystem<RecycleSystem>();
    _subSystemManager->AddSubSystem<SDKManagerPack>();
    _subSystemManager->AddSubSystem<RenderTextureFactory>();
  }
  if (!_subSystemManager->AddGroup("Gameplay")) return;
  _subSystemManager->AddSubSystem<QuenlowSDK::Storage::StorageSubSystem>();
  _subSystemManager->AddSubSystem<ResourceUpdateSubSystem>();
  _subSystemManager->AddSubSystem<GameplayInfoManager>();
  _subSystemManager->AddSubSystem<RoomManager>();
}
