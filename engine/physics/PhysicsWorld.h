// Internal: the Bullet world behind the physics components — the registries of colliders and bodies,
// stepping, the transform sync both ways, contact reporting, the collision matrix and the queries.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"

namespace engine {

class Collider;
class Component;
class Rigidbody;

namespace physics_detail {
inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
}  // namespace physics_detail

class PhysicsWorld {
 public:
  static PhysicsWorld& Get();
  ~PhysicsWorld();

  // Registry: a collider or body is in the world while it is enabled on an active object.
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  // After a change of mass or kinematic switch: the body leaves the world and comes back.
  void RefreshBody(Rigidbody& rb);
  void ApplyGravity(Rigidbody& rb);
  btVector3 gravity() const { return gravity_; }

  void Step(float dt);
  bool autoSimulation = true;
  void SetGravity(const btVector3& g);
  void IgnoreLayers(int a, int b, bool ignore);
  bool Ignored(int a, int b) const;

  bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit* nearest, std::vector<RaycastHit>* all);
  void OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation, int layerMask,
                  std::vector<Ref<Collider>>& out);
  void OverlapSphere(const Vector3& center, float radius, int layerMask, std::vector<Ref<Collider>>& out);

  // The collider a contact point or query result names on a collision object (child index for compounds).
  static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
  static Component* OwnerOf(const btCollisionObject* object);
  // The layer matrix lets the two meet (always, against a query's probe).
  bool MayCollide(const btCollisionObject* a, const btCollisionObject* b) const;

 private:
  PhysicsWorld();
  void EnsureWorld();
  void DropWorldIfEmpty();
  void Reset();
  void Build(Collider& c);
  void Unbuild(Collider& c);
  // Wakes the bodies in contact with the object, before it leaves the world or changes its shape.
  void WakeTouching(const btCollisionObject* object);
  void RebuildBodyShape(Rigidbody& rb);
  void ApplyKind(Rigidbody& rb);
  // Colliders and bodies follow their transforms; with moves, the pending MovePosition and MoveRotation
  // are taken too (a step's sync; a query's leaves them to the step).
  void SyncIn(bool withMoves);
  // Only when a transform has changed since the last sync.
  void SyncForQuery();
  void AddToWorld(Rigidbody& rb);
  void RefreshPairs(btCollisionObject* object);
  void SyncOut();
  void CollectContacts();
  void Dispatch();
  void PurgePairs(const Collider* c);
  void Overlap(btCollisionObject& probe, int layerMask, std::vector<Ref<Collider>>& out);

  struct Pair {
    uint64_t key = 0;
    Collider* a = nullptr;  // the lower instance id
    Collider* b = nullptr;
    bool trigger = false;
    uint8_t calls = 0;  // the contact calls the two objects take
    int32_t count = 0;
    ContactPoint points[Collision::kMaxContacts];  // normals towards a
    Vector3 impulse;                               // on a
    Vector3 relativeVelocity;                      // b's velocity minus a's
  };
  enum class Phase : uint8_t { Enter, Stay, Exit };
  struct Pending {
    Phase phase;
    Pair pair;
    Ref<Collider> a, b;
  };
  // The ContactCalls bit of a phase.
  static uint8_t CallOf(Phase phase, bool trigger);
  void Send(Collider& self, Collider& other, const Pending& e, bool selfIsA, const Ref<Collider>& otherRef);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  btEmptyShape emptyShape_;

  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Pair> previous_, current_;
  std::vector<Pending> pending_;
  btVector3 gravity_{0, -9.81f, 0};
  uint32_t ignored_[32] = {};
  bool anyIgnored_ = false;
  uint64_t syncedGeneration_ = ~uint64_t{0};
  bool stepping_ = false;
  bool dispatching_ = false;
};

}  // namespace engine
