// The loader's states, its dependency wait and its file read.
#include "sdk/asset/AssetBundleAsyncLoader.h"

#include "engine/routines/Wait.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/asset/ResourcesManager.h"

namespace QuenlowSDK::Asset {

// Can be called in any state. Only State_None begins work, and a load under way is left alone. On
// a finished loader it fires the event again, which serves handlers added after the first one.
// _hasError survives OnBundleUnload, so a loader that failed once fails again here without
// reading.
void AssetBundleAsyncLoader::Start() {
  if (_hasError) {
    state = LoadState::State_Error;
    Error();
    return;
  }
  switch (state) {
    case LoadState::State_None:
      state = LoadState::State_Loading;
      LoadDepends();
      break;
    case LoadState::State_Error: Error(); break;
    case LoadState::State_Complete: Complete(); break;
    case LoadState::State_Loading: break;
  }
}

void AssetBundleAsyncLoader::LoadDepends() {
  auto* manager = ResourcesManager::Instance();
  if (!depLoaders) {
    const auto& names = assetBundleInfo.DependenciesBundleNames;
    if (!names || names->empty()) {
      _currentLoadingDepCount = 0;
      CheckDepComplete();
      return;
    }
    depLoaders = std::make_unique<std::vector<std::shared_ptr<AssetBundleAsyncLoader>>>();
    for (const auto& name : *names) {
      if (manager->AssetBundleCache()->GetAssetBundle(name)) continue;
      if (auto loader = manager->CreateLoader(name)) depLoaders->push_back(loader);
    }
  }
  _currentLoadingDepCount = 0;
  for (const auto& dep : *depLoaders) {
    // Finished dependencies, failed ones included, are not waited for: with three dependencies of
    // which one is complete, the count reaches 2.
    if (dep->state != LoadState::State_None && dep->state != LoadState::State_Loading) continue;
    ++_currentLoadingDepCount;
    // Held weakly because depLoaders already owns the dependency; a strong capture in its handler
    // list would make the two loaders keep each other alive.
    std::weak_ptr<AssetBundleAsyncLoader> self = weak_from_this();
    // Added before Start, which may fire the event at once. A dependency already loading ignores
    // Start but still calls this handler when it ends.
    dep->onComplete.push_back([self](AssetBundleAsyncLoader* d) {
      if (auto held = self.lock()) held->OnDepComplete(d);
    });
    dep->Start();
  }
  CheckDepComplete();
}

// Error fires the same event as Complete, so a failed dependency lowers the count too and does not
// hold this loader back.
void AssetBundleAsyncLoader::OnDepComplete(AssetBundleAsyncLoader*) {
  --_currentLoadingDepCount;
  CheckDepComplete();
}

void AssetBundleAsyncLoader::CheckDepComplete() {
  if (_currentLoadingDepCount == 0) ResourcesManager::Instance()->Enqueue(shared_from_this());
}

void AssetBundleAsyncLoader::LoadBundle() { ResourcesManager::Instance()->StartCoroutine(LoadFromCachedFile()); }

engine::Routine AssetBundleAsyncLoader::LoadFromCachedFile() {
  // Kept in the coroutine's frame so that the loader outlives the wait for the read, even if its
  // other owners let go.
  auto self = shared_from_this();
  if (state == LoadState::State_Error) co_return;
  const std::string name = assetBundleInfo.AssetBundleName.value_or("");
  auto request = engine::AssetBundle::LoadFromFileAsync(FilePathTools::GetBundleLoadPath(name));
  co_await request;
  _bundle = request->assetBundle;
  // The synchronous walk opened the same bundle meanwhile: the held one stays, this copy goes.
  if (ResourcesManager::HasInstance())
    if (const auto* held = ResourcesManager::Instance()->AssetBundleCache()->Find(name); held && _bundle &&
                                                                                          held->AssetBundle() != _bundle) {
      _bundle->Unload(false);
      _bundle = held->AssetBundle();
    }
  Complete();
}

// The state is set before the handlers run, so they already see IsComplete as true; the manager is
// told only after them.
void AssetBundleAsyncLoader::Complete() {
  state = LoadState::State_Complete;
  FireEvent();
  ResourcesManager::Instance()->LoadComplete(shared_from_this());
}

void AssetBundleAsyncLoader::Error() {
  _hasError = true;
  state = LoadState::State_Error;
  FireEvent();
  ResourcesManager::Instance()->LoadError(shared_from_this());
}

void AssetBundleAsyncLoader::FireEvent() {
  auto self = shared_from_this();
  std::vector<LoaderCompleteHandler> handlers;
  // Swapping the list out makes each handler run once per registration. One added while these run
  // lands in the emptied list and waits for the next FireEvent, without disturbing this loop.
  handlers.swap(onComplete);
  for (auto& handler : handlers)
    if (handler) handler(this);
}

void AssetBundleAsyncLoader::OnBundleUnload(const AssetBundleInfo&) {
  // A read under way will still set the bundle and the state itself, so resetting here would let a
  // second Start begin a parallel load.
  if (state == LoadState::State_Loading) return;
  state = LoadState::State_None;
  _bundle.reset();
  // The dependencies are looked at again: those in memory then get no loader.
  depLoaders.reset();
}

}  // namespace QuenlowSDK::Asset
