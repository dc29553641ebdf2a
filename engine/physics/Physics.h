// Ray casts into the scene's colliders.
#pragma once
#include <limits>

#include "engine/core/Object.h"
#include "engine/core/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Transform;

struct RaycastHit {
  Ref<Collider> collider;
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;
  Transform* transform() const;
};

class Physics {
 public:
  static constexpr int DefaultRaycastLayers = ~(1 << 2);  // every layer but "Ignore Raycast"

  // The nearest enabled, active, non-trigger collider on a layer of the mask that the ray meets within
  // maxDistance; false when none.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
                      int layerMask = DefaultRaycastLayers);
};

}  // namespace engine
