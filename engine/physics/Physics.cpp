// Ray casts against box colliders, each tested in its own local space (rotated and scaled boxes).
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"

namespace engine {

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

namespace {

// Slab test in the box's local space; the entry parameter along the local ray, or false.
bool RayBox(const Vector3& origin, const Vector3& dir, const Vector3& min, const Vector3& max, float& tEnter, int& axis,
            float& sign) {
  float t0 = -std::numeric_limits<float>::infinity(), t1 = std::numeric_limits<float>::infinity();
  const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {dir.x, dir.y, dir.z};
  const float lo[3] = {min.x, min.y, min.z}, hi[3] = {max.x, max.y, max.z};
  axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < lo[i] || o[i] > hi[i]) return false;
      continue;
    }
    float a = (lo[i] - o[i]) / d[i], b = (hi[i] - o[i]) / d[i];
    float s = -1.0f;
    if (a > b) {
      std::swap(a, b);
      s = 1.0f;
    }
    if (a > t0) {
      t0 = a;
      axis = i;
      sign = s;
    }
    t1 = std::min(t1, b);
    if (t0 > t1) return false;
  }
  if (t1 < 0) return false;
  tEnter = std::max(t0, 0.0f);
  return true;
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  bool found = false;
  float best = maxDistance;
  for (auto& box : FindObjectsOfType<BoxCollider>()) {
    if (!box || box->isTrigger || !box->isActiveAndEnabled()) continue;
    if (!(layerMask & (1 << box->gameObject()->layer))) continue;
    Transform* t = box->transform();
    Matrix4x4 toLocal = t->worldToLocalMatrix();
    Vector3 localOrigin = toLocal.MultiplyPoint3x4(ray.origin);
    Vector3 localDir = toLocal.MultiplyVector(ray.direction);
    Vector3 half = box->size * 0.5f;
    float tLocal = 0, sign = -1;
    int axis = -1;
    if (!RayBox(localOrigin, localDir, box->center - half, box->center + half, tLocal, axis, sign)) continue;
    Vector3 worldPoint = t->TransformPoint(localOrigin + localDir * tLocal);
    float distance = Vector3::Distance(ray.origin, worldPoint);
    if (distance > best) continue;
    best = distance;
    found = true;
    hit.collider = box.get();
    hit.point = worldPoint;
    hit.distance = distance;
    Vector3 localNormal = Vector3::zero();
    if (axis == 0) localNormal.x = sign;
    if (axis == 1) localNormal.y = sign;
    if (axis == 2) localNormal.z = sign;
    hit.normal = axis < 0 ? -ray.direction : t->TransformDirection(localNormal).normalized();
  }
  return found;
}

}  // namespace engine
