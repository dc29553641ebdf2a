// A model instance loaded from an asset path under its own container node, with its bones, renderers and parts gathered.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/scene/ComponentCollector.h"
#include "framework/scene/GameObjectWrapper.h"
#include "framework/scene/RendererWrapper.h"
#include "framework/scene/ResObject.h"
#include "framework/scene/Skeleton.h"

namespace Framework::Wrapper {

enum class LoadStatus : int32_t { NotLoad = 0, Loading = 1, Loaded = 2 };

class Unit {
 public:
  using LoadCallback = std::function<void(engine::GameObject*)>;

  // Takes the next unit id (the first of a run is 1) and makes the container node.
  Unit();
  // A unit dropped without Dispose still removes its node and instance.
  virtual ~Unit();
  Unit(const Unit&) = delete;
  Unit& operator=(const Unit&) = delete;

  std::shared_ptr<Framework::Skeleton> Skeleton;
  std::shared_ptr<Framework::Wrapper::RendererWrapper> RendererWrapper;
  std::vector<engine::Ref<engine::BoxCollider>> BoxColliders;
  std::vector<engine::Ref<engine::ParticleSystem>> ParticleSystems;
  engine::Ref<engine::MeshFilter> MeshFilter;

  Framework::Wrapper::Node* Node() const { return _node.get(); }
  const std::string& Path() const { return _path; }
  int32_t GetID() const { return _id; }
  // A missing asset is reported and leaves the unit Loading; the callback then never runs.
  void Load(const std::string& path, LoadCallback onLoad);
  bool IsLoaded() const { return _loadStatus == LoadStatus::Loaded; }
  bool IsDispose() const { return _node == nullptr; }
  LoadStatus loadStatus() const { return _loadStatus; }
  // Destroys the instance and the node for good; a disposed unit is not reused.
  virtual void Dispose();
  // Puts "Unlit/Texture" on every shared material whose shader the device does not support.
  void _replaceUnsupportedShader(const ComponentCollector& collector);

 private:
  void _onLoaded(engine::GameObject* o);

  int32_t _id = 0;
  std::unique_ptr<Framework::Wrapper::Node> _node;
  std::shared_ptr<GameObjectWrapper> _goWrpper;
  LoadStatus _loadStatus = LoadStatus::NotLoad;
  std::string _path;
  LoadCallback _onLoadCallback;
  std::shared_ptr<ResObject> _resObject;
};

}  // namespace Framework::Wrapper
