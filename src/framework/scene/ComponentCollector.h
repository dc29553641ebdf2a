// Components of one kind gathered from an object and all its descendants, depth first, at most one per object.
#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/media/Mesh.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Renderer.h"
#include "engine/physics/BoxCollider.h"

namespace Framework {

// Walks an object's hierarchy once per component kind when constructed and keeps what it finds as
// lists of references. The lists are a snapshot, so components added later are not in them. Each
// list comes from its own walk and skips objects lacking that kind, so equal indices in two lists
// need not mean the same object.
class ComponentCollector {
 public:
  std::vector<engine::Ref<engine::Transform>> Transforms;
  std::vector<engine::Ref<engine::Renderer>> Renderers;
  engine::Ref<engine::Renderer> FirstRenderer;
  std::vector<engine::Ref<engine::BoxCollider>> BoxColliders;
  std::vector<engine::Ref<engine::ParticleSystem>> ParticleSystems;
  std::vector<engine::Ref<engine::MeshFilter>> MeshFilters;
  engine::Ref<engine::MeshFilter> FirstMeshFilter;

  explicit ComponentCollector(engine::GameObject* go) {
    Transforms = CollectAll<engine::Transform>(go);
    Renderers = CollectAll<engine::Renderer>(go);
    BoxColliders = CollectAll<engine::BoxCollider>(go);
    ParticleSystems = CollectAll<engine::ParticleSystem>(go);
    MeshFilters = CollectAll<engine::MeshFilter>(go);
    // The reference stays empty when nothing was found, so test it before use.
    FirstRenderer = Renderers.empty() ? engine::Ref<engine::Renderer>() : Renderers.front();
    FirstMeshFilter = MeshFilters.empty() ? engine::Ref<engine::MeshFilter>() : MeshFilters.front();
  }

  // Inactive children are collected too.
  template <typename T>
  static void Collect(engine::Transform* t, std::vector<engine::Ref<T>>& components, bool recrusive) {
    engine::Ref<engine::Transform> live(t);
    if (!live) return;
    // An object is added before its children: a root A with children B and D, where B has child C,
    // gives A, B, C, D. The front of a list is therefore the root's own component if it has one.
    if (auto found = live->gameObject()->GetComponent<T>()) components.push_back(found);
    // Without recursion just the given object is looked at.
    if (!recrusive) return;
    for (engine::Transform* child : live->children()) Collect(child, components, true);
  }

  template <typename T>
  static std::vector<engine::Ref<T>> CollectAll(engine::GameObject* go) {
    // A null object gives an empty list.
    std::vector<engine::Ref<T>> list;
    engine::Ref<engine::GameObject> live(go);
    if (live) Collect(live->transform(), list, true);
    return list;
  }
};

}  // namespace Framework
