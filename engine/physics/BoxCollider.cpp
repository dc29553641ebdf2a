// The box, sphere and mesh colliders' solids and their registration by name.
#include "engine/physics/BoxCollider.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider, Collider);
ENGINE_REGISTER_COMPONENT(SphereCollider, Collider);
ENGINE_REGISTER_COMPONENT(MeshCollider, Collider);

ColliderShape BoxCollider::LocalShape() const {
  ColliderShape s;
  s.center = center;
  // size is the full edge length: a size of (2, 4, 6) gives half extents of (1, 2, 3).
  s.halfExtents = size * 0.5f;
  return s;
}

ColliderShape SphereCollider::LocalShape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = center;
  s.radius = radius;
  return s;
}

// Approximates the mesh by its local bounding box. The object's MeshFilter supplies the mesh when
// none is set here.
ColliderShape MeshCollider::LocalShape() const {
  const Mesh* mesh = sharedMesh.get();
  if (!mesh && gameObject())
    if (auto filter = gameObject()->GetComponent<MeshFilter>()) mesh = filter->sharedMesh.get();
  const size_t count = mesh ? mesh->vertices.size() : 0;
  // Scanning the vertices is the costly part, so the box is reused until the mesh pointer or the
  // vertex count changes.
  if (mesh != measured_ || count != measuredCount_) {
    measured_ = mesh;
    measuredCount_ = count;
    box_ = ColliderShape{};
    if (count > 0) {
      // Starting from a real vertex keeps the origin out of the box; x from -1 to 3 gives centre
      // 1, half extent 2.
      Vector3 lo = mesh->vertices[0], hi = lo;
      for (const Vector3& v : mesh->vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
      }
      box_.center = (lo + hi) * 0.5f;
      box_.halfExtents = (hi - lo) * 0.5f;
    }
  }
  return box_;
}

}  // namespace engine
