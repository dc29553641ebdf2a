// Model units: load, gather the instance's parts, hang it under the node, dispose.
#include "framework/scene/Unit.h"

#include "sdk/SDKManagerPack.h"

#include "engine/assets/Prefab.h"
#include "engine/core/Application.h"
#include "framework/scene/GameObjectFactory.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"

namespace Framework::Wrapper {

using QuenlowSDK::DebugUtil;

namespace {
// Each unit takes a number from a shared counter, makes a container node and later loads a prefab
// instance under it. Loading runs straight through: the prefab is fetched, instantiated, split
// into skeleton, renderers and colliders, registered under the unit's id and attached, and then
// the callback runs. The node doubles as the life flag, since disposing drops it and the other
// steps test for it.
int32_t& currentGUID() {
  static int32_t guid = 1;
  // A static initializer runs once, so the reset hook is added on the first call and later calls
  // don't add another.
  static bool hooked = (engine::Application::AddResetHook([] { guid = 1; }), true);
  (void)hooked;
  return guid;
}
}  // namespace

Unit::Unit() : _id(currentGUID()++), _node(std::make_unique<Framework::Wrapper::Node>()) {}

Unit::~Unit() {
  // The qualified call runs this class's cleanup; an override in a derived class is out of reach
  // once destruction gets here.
  if (!IsDispose()) Unit::Dispose();
}

// The callback runs before this returns. Path and callback are stored first because _onLoaded
// reads them.
void Unit::Load(const std::string& path, LoadCallback onLoad) {
  _loadStatus = LoadStatus::Loading;
  _path = path;
  _onLoadCallback = std::move(onLoad);
  if (_node) _node->SetName(TextFormat::Format("unit({0}):{1}", _id, path));
  auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(path, false, true);
  if (!prefab) {
    DebugUtil::LogError("unit({0}) load resource failed,  path = {1}", _id, path);
    return;
  }
  auto copy = engine::Instantiate(prefab);
  _onLoaded(copy.get());
}

void Unit::_onLoaded(engine::GameObject* o) {
  engine::Ref<engine::GameObject> instance(o);
  // Without a node the unit is already disposed, so the new instance is destroyed and the callback
  // isn't called.
  if (!_node) {
    if (instance) {
      instance->SetActive(false);
      GameObjectFactory::Destroy(instance);
    }
    return;
  }
  if (instance) {
    _goWrpper = std::make_shared<GameObjectWrapper>(instance.get());
    ComponentCollector collector(instance.get());
    Skeleton = std::make_shared<Framework::Skeleton>(&collector.Transforms);
    RendererWrapper = std::make_shared<Framework::Wrapper::RendererWrapper>(&collector.Renderers);
    BoxColliders = collector.BoxColliders;
    ParticleSystems = collector.ParticleSystems;
    MeshFilter = collector.FirstMeshFilter;
    // So that picking by ray or transform maps the object back to this unit.
    GameplayInfoManager::Instance()->Register(instance->GetInstanceID(), {_id, GameInfoType::Unit});
    _node->AttachChild(_goWrpper.get());
    DebugUtil::Log("------------unit({0}) loaded, path = {1}", _id, _path);
  }
  // Set before the callback, so that IsLoaded is already true inside it.
  _loadStatus = LoadStatus::Loaded;
  if (_onLoadCallback) _onLoadCallback(instance.get());
}

void Unit::Dispose() {
  if (_goWrpper) {
    if (engine::GameObject* go = _goWrpper->GameObject()) {
      go->SetActive(false);
      // The registry is keyed by instance id, so the entry goes while the object can still give
      // it.
      GameplayInfoManager::Instance()->UnRegister(go->GetInstanceID());
      GameObjectFactory::Destroy(go);
    }
  }
  if (_resObject) {
    _resObject->Dispose();
    _resObject.reset();
  }
  if (_node) {
    _node->Dispose();
    // From here IsDispose is true, which keeps the destructor from disposing again.
    _node.reset();
  }
  _loadStatus = LoadStatus::NotLoad;
}

void Unit::_replaceUnsupportedShader(const ComponentCollector& collector) {
  for (const auto& r : collector.Renderers) {
    if (!r) continue;
    // These materials are shared, so a swap shows on other renderers using the same one; if the
    // replacement shader isn't found, the material stays as it was.
    for (const auto& m : r->sharedMaterials()) {
      if (!m || !m->shader || m->shader->isSupported) continue;
      if (auto unlit = engine::Shader::Find("Unlit/Texture")) {
        m->shader = unlit;
        DebugUtil::Log("unit({0}) replace unsupported shader, now {1}", _id, m->shader->name);
      }
    }
  }
}

}  // namespace Framework::Wrapper
