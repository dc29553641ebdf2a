// Rotation and placement helpers.
#include "framework/scene/TransformUtil.h"

#include <limits>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/routines/Wait.h"

namespace Framework {

namespace {
// The smallest positive single-precision value: any non-zero length passes.
constexpr float kDoubleEpsilon = std::numeric_limits<float>::denorm_min();
}  // namespace

// Stateless helpers turn directions into rotations, read a heading back out of one, copy one
// transform's placement onto another and slide an object between two others. The rotation builders
// write their output on both paths, so a caller may use it even after false. The slide is a
// coroutine that holds references to its three objects and ends early if one goes away. The
// property block at the end is a single object shared by its callers.
bool TransformUtil::ToRotationH(engine::Vector3 dir, engine::Quaternion& rotation) {
  dir.y = 0.0f;
  if (dir.sqrMagnitude() > kDoubleEpsilon) {
    rotation = engine::Quaternion::LookRotation(dir.normalized(), engine::Vector3::up());
    return true;
  }
  rotation = engine::Quaternion::identity();
  return false;
}

bool TransformUtil::ToRotation(const engine::Vector3& dir, const engine::Vector3& up, engine::Quaternion& rotation) {
  if (dir.sqrMagnitude() > kDoubleEpsilon && up.sqrMagnitude() > kDoubleEpsilon) {
    rotation = engine::Quaternion::LookRotation(dir, up);
    return true;
  }
  rotation = engine::Quaternion::identity();
  return false;
}

float TransformUtil::GetAngleH(const engine::Quaternion& rotation) {
  float angleDeg = 0.0f;
  engine::Vector3 axis;
  rotation.ToAngleAxis(angleDeg, axis);
  // The angle goes to radians and back to degrees, so the axis sets the result: 90 degrees about
  // up gives 90, about down gives -90.
  float radians = angleDeg * engine::Mathf::Deg2Rad;
  return radians * 57.29578f * axis.y;
}

void TransformUtil::CopyTransform(engine::Transform* src, engine::Transform* dst) {
  // The parent comes first, because the local values written below are relative to it.
  dst->SetParent(src->parent(), true);
  dst->SetPosition(src->position());
  dst->SetRotation(src->rotation());
  dst->SetLocalPosition(src->localPosition());
  dst->SetLocalRotation(src->localRotation());
  dst->SetLocalScale(src->localScale());
}

engine::Routine TransformUtil::Easing(engine::Transform* o, engine::Transform* startPos, engine::Transform* endPos,
                                      float duration) {
  engine::Ref<engine::Transform> obj(o), from(startPos), to(endPos);
  double elapsed = 0.0;
  while (true) {
    elapsed += engine::Time::deltaTime();
    // Checked after each wait, since the objects may have been destroyed in between.
    if (!obj || !from || !to) co_return;
    if (elapsed >= duration) break;
    engine::Vector3 s = from->position(), e = to->position();
    double k = elapsed / duration;
    // Both ends are read anew each frame: at 0.5 of 2 seconds k is 0.25, so x from 0 to 8 gives 2.
    obj->SetPosition({static_cast<float>(s.x + (static_cast<double>(e.x) - s.x) * k),
                      static_cast<float>(s.y + (static_cast<double>(e.y) - s.y) * k),
                      static_cast<float>(s.z + (static_cast<double>(e.z) - s.z) * k)});
    co_await engine::NextFrame{};
  }
  // Lands exactly on the end; a duration of 0 comes straight here without waiting a frame.
  obj->SetPosition(to->position());
}

MaterialPropertyBlock& MaterialPropertyBlockVisitor::Instance() {
  static MaterialPropertyBlock* block = new MaterialPropertyBlock();
  block->Clear();
  return *block;
}

}  // namespace Framework
