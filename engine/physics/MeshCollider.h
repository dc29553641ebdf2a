// A mesh collider that collides as the box around its mesh's vertices; the mesh is its own or the
// object's MeshFilter's.
#pragma once
#include <cstddef>
#include <memory>

#include "engine/media/Mesh.h"
#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  std::shared_ptr<Mesh> sharedMesh;
  bool convex = false;
  ENGINE_SERIALIZE(MeshCollider, sharedMesh, convex);

  ColliderShape LocalShape() const override;

 private:
  // The vertex box is measured again only when the mesh or its vertex count changes.
  mutable const Mesh* measured_ = nullptr;
  mutable size_t measuredCount_ = 0;
  mutable ColliderShape box_;
};

}  // namespace engine
