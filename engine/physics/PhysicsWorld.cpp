// The Bullet world behind the physics components. The world exists while anything is registered, so
// the same scene built again steps exactly as before; transforms are compared with what was last
// synced rather than walked, and contact pairs live in two sorted lists reused from step to step.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlacementGeneration.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactCallbacks.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// What a collision object's user pointer is.
constexpr int kColliderObject = 1;
constexpr int kBodyObject = 2;
constexpr float kDefaultMargin = 0.04f;
// The engine's default solver iterations (Bullet's own is 10); piles settle as well, sooner.
constexpr int kSolverIterations = 6;

using physics_detail::FromBt;
using physics_detail::ToBt;
btTransform Pose(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }
// Exact: the engine's == on vectors and rotations forgives small differences, which the sync must not.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
// Changes whenever a scale on the way to the root changes. The lossy scale itself wobbles in its last
// bits as the object turns, which must not be taken for a new size.
Vector3 ScaleKey(const Transform* t) {
  Vector3 key = Vector3::one();
  for (; t; t = t->parent()) key = Vector3::Scale(key, t->localScale());
  return key;
}

// Whether the transform or one of its parents was placed after `stamp`.
bool PlacedSince(const Transform* t, uint64_t stamp) {
  for (; t; t = t->parent())
    if (t->placementStamp() > stamp) return true;
  return false;
}

btCollisionShape* MakeShape(const Collider& c, const ColliderShape& s) {
  if (s.kind == ColliderShape::Kind::Sphere) return new btSphereShape(std::max(c.ScaledRadius(), 1e-4f));
  Vector3 h = c.ScaledHalfExtents();
  btVector3 half(std::max(h.x, 1e-4f), std::max(h.y, 1e-4f), std::max(h.z, 1e-4f));
  auto* box = new btBoxShape(half);
  // The margin lies inside the box; a thin box needs a thinner one.
  btScalar thinnest = std::min(half.x(), std::min(half.y(), half.z()));
  if (thinnest < kDefaultMargin * 5) box->setMargin(thinnest * 0.2f);
  return box;
}

// Pairs of the broad phase: parts of one object never meet, and two solids of which neither is
// dynamic (static and kinematic ones) never touch; a trigger meets all of them. The layer matrix is
// applied by the dispatcher instead, so that a change reaches the pairs that already exist.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const bool solids = a->hasContactResponse() && b->hasContactResponse();
    if (solids && a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
    // Two solids are never parts of one object (a body takes its object's solids into its shape); a
    // trigger may share its object with a solid or another trigger.
    if (solids) return true;
    Component* ca = PhysicsWorld::OwnerOf(a);
    Component* cb = PhysicsWorld::OwnerOf(b);
    return !ca || !cb || ca->gameObject() != cb->gameObject();
  }
};

// Narrow phase only for pairs whose layers the matrix lets meet, read at every step.
struct LayerDispatcher : btCollisionDispatcher {
  const PhysicsWorld* world;
  LayerDispatcher(btCollisionConfiguration* config, const PhysicsWorld* w) : btCollisionDispatcher(config), world(w) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    return btCollisionDispatcher::needsCollision(a, b) && world->MayCollide(a, b);
  }
};

// Exact ray tests against a collider's own solid; the broad phase only names candidates.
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
  // Behind the origin, or the origin inside the box: the box is not met.
  if (t1 < 0 || t0 < 0) return false;
  tEnter = t0;
  return true;
}

bool RayCollider(const Collider& c, const Ray& ray, RaycastHit& hit) {
  const ColliderShape s = c.LocalShape();
  Transform* t = c.transform();
  if (s.kind == ColliderShape::Kind::Sphere) {
    Vector3 center = t->TransformPoint(s.center);
    float r = c.ScaledRadius();
    Vector3 m = ray.origin - center;
    float b = Vector3::Dot(m, ray.direction), cc = Vector3::Dot(m, m) - r * r;
    // Behind the origin, or the origin inside the sphere (on its surface it is met, going in).
    if (cc < 0 || (cc == 0 && b >= 0) || b > 0) return false;
    float disc = b * b - cc;
    if (disc < 0) return false;
    float d = std::max(-b - std::sqrt(disc), 0.0f);
    hit.point = ray.GetPoint(d);
    hit.distance = d;
    Vector3 n = hit.point - center;
    hit.normal = n.sqrMagnitude() > 0 ? n.normalized() : -ray.direction;
    return true;
  }
  Matrix4x4 toLocal = t->worldToLocalMatrix();
  Vector3 localOrigin = toLocal.MultiplyPoint3x4(ray.origin);
  Vector3 localDir = toLocal.MultiplyVector(ray.direction);
  float tLocal = 0, sign = -1;
  int axis = -1;
  if (!RayBox(localOrigin, localDir, s.center - s.halfExtents, s.center + s.halfExtents, tLocal, axis, sign))
    return false;
  hit.point = t->TransformPoint(localOrigin + localDir * tLocal);
  hit.distance = Vector3::Distance(ray.origin, hit.point);
  Vector3 localNormal = Vector3::zero();
  if (axis == 0) localNormal.x = sign;
  if (axis == 1) localNormal.y = sign;
  if (axis == 2) localNormal.z = sign;
  hit.normal = axis < 0 ? -ray.direction : t->TransformDirection(localNormal).normalized();
  return true;
}

bool Queryable(const Collider* c, int layerMask) {
  return c && !c->isTrigger && c->isActiveAndEnabled() && (layerMask & (1 << c->gameObject()->layer));
}

template <typename Fn>
struct RayCandidates : btBroadphaseRayCallback {
  Fn visit;
  RayCandidates(const btVector3& dir, btScalar length, Fn fn) : visit(fn) {
    for (int i = 0; i < 3; ++i) m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
    for (int i = 0; i < 3; ++i) m_signs[i] = m_rayDirectionInverse[i] < 0;
    m_lambda_max = length;
  }
  bool process(const btBroadphaseProxy* proxy) override {
    visit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
  static PhysicsWorld world;
  return world;
}

PhysicsWorld::PhysicsWorld() {
  Application::AddLoopHook(LoopPhase::FixedUpdate, [this] {
    if (autoSimulation) Step(Time::fixedDeltaTime());
  });
  Application::AddResetHook([this] { Reset(); });
  colliders_.reserve(256);
  bodies_.reserve(256);
}

PhysicsWorld::~PhysicsWorld() { Reset(); }

void PhysicsWorld::EnsureWorld() {
  if (world_) return;
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<LayerDispatcher>(config_.get(), this);
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                     config_.get());
  world_->setGravity(gravity_);
  world_->getSolverInfo().m_numIterations = kSolverIterations;
  // Only what moved has its bounds refreshed: static colliders are refreshed by the sync when moved.
  world_->setForceUpdateAllAabbs(false);
  filter_ = std::make_unique<PairFilter>();
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
}

void PhysicsWorld::DropWorldIfEmpty() {
  if (stepping_ || !colliders_.empty() || !bodies_.empty()) return;
  world_.reset();
  solver_.reset();
  broadphase_.reset();  // its pair cache holds the filter
  filter_.reset();
  dispatcher_.reset();
  config_.reset();
  previous_.clear();
  current_.clear();
}

void PhysicsWorld::Reset() {
  // The world first: it lets go of the objects' broad-phase entries.
  world_.reset();
  for (Collider* c : colliders_) {
    delete c->object_;
    delete c->shape_;
    c->object_ = nullptr;
    c->shape_ = nullptr;
    c->body_ = nullptr;
    c->slot_ = Collider::kNoSlot;
  }
  for (Rigidbody* rb : bodies_) {
    delete rb->body_;
    if (rb->ownsShape_) delete rb->shape_;
    rb->body_ = nullptr;
    rb->shape_ = nullptr;
    rb->ownsShape_ = false;
    rb->colliders_.clear();
    rb->slot_ = Rigidbody::kNoSlot;
  }
  colliders_.clear();
  bodies_.clear();
  pending_.clear();
  stepping_ = dispatching_ = false;
  DropWorldIfEmpty();
  autoSimulation = true;
  gravity_ = btVector3(0, -9.81f, 0);
  std::fill(std::begin(ignored_), std::end(ignored_), 0u);
  anyIgnored_ = false;
}

// ---- Registry

void PhysicsWorld::AddCollider(Collider& c) {
  if (c.slot_ != Collider::kNoSlot) return;
  EnsureWorld();
  c.slot_ = colliders_.size();
  colliders_.push_back(&c);
  Build(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  if (c.slot_ == Collider::kNoSlot) return;
  Unbuild(c);
  size_t slot = c.slot_;
  colliders_[slot] = colliders_.back();
  colliders_[slot]->slot_ = slot;
  colliders_.pop_back();
  c.slot_ = Collider::kNoSlot;
  PurgePairs(&c);
  DropWorldIfEmpty();
}

void PhysicsWorld::Build(Collider& c) {
  Transform* t = c.transform();
  c.builtShape_ = c.LocalShape();
  c.builtScale_ = ScaleKey(t);
  c.builtTrigger_ = c.isTrigger;
  c.builtLayer_ = c.gameObject()->layer;
  c.shape_ = MakeShape(c, c.builtShape_);
  c.syncedPosition_ = t->position();
  c.syncedRotation_ = t->rotation();
  Rigidbody* rb = c.gameObject()->GetComponent<Rigidbody>().get();
  if (rb && rb->slot_ == Rigidbody::kNoSlot) rb = nullptr;
  if (rb && !c.isTrigger) {
    c.body_ = rb;
    rb->colliders_.push_back(&c);
    RebuildBodyShape(*rb);
    return;
  }
  auto* object = new btCollisionObject();
  object->setCollisionShape(c.shape_);
  object->setUserPointer(static_cast<Component*>(&c));
  object->setUserIndex(kColliderObject);
  object->setWorldTransform(Pose(c.syncedPosition_, c.syncedRotation_) *
                            btTransform(btQuaternion::getIdentity(), ToBt(c.ScaledCenter())));
  int flags = c.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  int group, mask;
  if (rb) {
    // A trigger carried by a body: moved with it, meets static colliders too.
    object->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    object->forceActivationState(DISABLE_DEACTIVATION);
    group = btBroadphaseProxy::DefaultFilter;
    mask = btBroadphaseProxy::AllFilter;
  } else {
    object->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
    object->forceActivationState(ISLAND_SLEEPING);  // sleeping bodies resting on it are not tested again
    group = btBroadphaseProxy::StaticFilter;
    mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
  }
  c.object_ = object;
  world_->addCollisionObject(object, group, mask);
}

void PhysicsWorld::WakeTouching(const btCollisionObject* object) {
  if (!object || !dispatcher_) return;
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const btCollisionObject* other = m->getBody0() == object ? m->getBody1() : m->getBody1() == object ? m->getBody0() : nullptr;
    if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
  }
}

void PhysicsWorld::Unbuild(Collider& c) {
  // What rested on the solid falls once it is gone, though asleep.
  WakeTouching(c.body_ ? static_cast<const btCollisionObject*>(c.body_->body_) : c.object_);
  if (Rigidbody* rb = c.body_) {
    rb->colliders_.erase(std::find(rb->colliders_.begin(), rb->colliders_.end(), &c));
    c.body_ = nullptr;
    RebuildBodyShape(*rb);
  } else if (c.object_) {
    world_->removeCollisionObject(c.object_);
    delete c.object_;
    c.object_ = nullptr;
  }
  delete c.shape_;
  c.shape_ = nullptr;
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
  if (rb.slot_ != Rigidbody::kNoSlot) return;
  EnsureWorld();
  Transform* t = rb.transform();
  rb.syncedPosition_ = t->position();
  rb.syncedRotation_ = t->rotation();
  rb.outValid_ = false;
  btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, &emptyShape_);
  rb.body_ = new btRigidBody(info);
  rb.body_->setUserPointer(static_cast<Component*>(&rb));
  rb.body_->setUserIndex(kBodyObject);
  rb.body_->setWorldTransform(Pose(rb.syncedPosition_, rb.syncedRotation_));
  rb.body_->setInterpolationWorldTransform(rb.body_->getWorldTransform());
  rb.shape_ = &emptyShape_;
  rb.slot_ = bodies_.size();
  rb.builtLayer_ = rb.gameObject()->layer;
  bodies_.push_back(&rb);
  ApplyKind(rb);
  AddToWorld(rb);
  // The object's colliders move with the body from now on.
  for (auto& comp : rb.gameObject()->components())
    if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->slot_ != Collider::kNoSlot) {
      Unbuild(*c);
      Build(*c);
    }
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  if (rb.slot_ == Rigidbody::kNoSlot) return;
  std::vector<Collider*> carried;
  for (auto& comp : rb.gameObject()->components())
    if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->slot_ != Collider::kNoSlot) {
      Unbuild(*c);
      carried.push_back(c);
    }
  WakeTouching(rb.body_);
  world_->removeRigidBody(rb.body_);
  delete rb.body_;
  if (rb.ownsShape_) delete rb.shape_;
  rb.body_ = nullptr;
  rb.shape_ = nullptr;
  rb.ownsShape_ = false;
  size_t slot = rb.slot_;
  bodies_[slot] = bodies_.back();
  bodies_[slot]->slot_ = slot;
  bodies_.pop_back();
  rb.slot_ = Rigidbody::kNoSlot;
  // Without the body its colliders stand still.
  for (Collider* c : carried) Build(*c);
  DropWorldIfEmpty();
}

void PhysicsWorld::RebuildBodyShape(Rigidbody& rb) {
  btRigidBody* body = rb.body_;
  world_->removeRigidBody(body);
  if (rb.ownsShape_) delete rb.shape_;
  rb.ownsShape_ = false;
  if (rb.colliders_.empty()) {
    rb.shape_ = &emptyShape_;
  } else if (rb.colliders_.size() == 1 && rb.colliders_[0]->ScaledCenter() == Vector3::zero()) {
    rb.shape_ = rb.colliders_[0]->shape_;
  } else {
    auto* compound = new btCompoundShape(false, static_cast<int>(rb.colliders_.size()));
    for (Collider* c : rb.colliders_)
      compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(c->ScaledCenter())), c->shape_);
    rb.shape_ = compound;
    rb.ownsShape_ = true;
  }
  body->setCollisionShape(rb.shape_);
  ApplyKind(rb);
  AddToWorld(rb);
}

void PhysicsWorld::RefreshBody(Rigidbody& rb) {
  if (!rb.body_) return;
  world_->removeRigidBody(rb.body_);
  ApplyKind(rb);
  AddToWorld(rb);
}

void PhysicsWorld::AddToWorld(Rigidbody& rb) {
  // Kinematic bodies have a group of their own, so that they meet static triggers (the broad-phase
  // filter keeps them from touching static solids).
  if (rb.isKinematic_)
    world_->addRigidBody(rb.body_, btBroadphaseProxy::KinematicFilter, btBroadphaseProxy::AllFilter);
  else
    world_->addRigidBody(rb.body_, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::ApplyKind(Rigidbody& rb) {
  btRigidBody* body = rb.body_;
  int flags = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (rb.isKinematic_) {
    body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body->setMassProps(0, btVector3(0, 0, 0));
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body->setCollisionFlags(flags);
    btScalar mass = std::max(rb.mass_, 1e-7f);
    btVector3 inertia(mass, mass, mass);
    if (rb.shape_ != &emptyShape_) rb.shape_->calculateLocalInertia(mass, inertia);
    body->setMassProps(mass, inertia);
    if (body->getActivationState() == DISABLE_DEACTIVATION) body->forceActivationState(ACTIVE_TAG);
    body->activate(true);
  }
  body->updateInertiaTensor();
  // Drag as the engine gives it (a rate per second), as Bullet's per-second fraction.
  body->setDamping(1 - std::exp(-std::max(rb.drag_, 0.0f)), 1 - std::exp(-std::max(rb.angularDrag_, 0.0f)));
  auto c = rb.constraints_;
  using RC = RigidbodyConstraints;
  body->setLinearFactor(btVector3(HasFlag(c, RC::FreezePositionX) ? 0 : 1, HasFlag(c, RC::FreezePositionY) ? 0 : 1,
                                  HasFlag(c, RC::FreezePositionZ) ? 0 : 1));
  body->setAngularFactor(btVector3(HasFlag(c, RC::FreezeRotationX) ? 0 : 1, HasFlag(c, RC::FreezeRotationY) ? 0 : 1,
                                   HasFlag(c, RC::FreezeRotationZ) ? 0 : 1));
  ApplyGravity(rb);
}

void PhysicsWorld::ApplyGravity(Rigidbody& rb) {
  btRigidBody* body = rb.body_;
  if (!body) return;
  if (rb.useGravity_) {
    body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(gravity_);
  } else {
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(btVector3(0, 0, 0));
  }
}

void PhysicsWorld::SetGravity(const btVector3& g) {
  gravity_ = g;
  if (world_) world_->setGravity(g);  // every body that follows the world's gravity
}

// ---- Layers

void PhysicsWorld::IgnoreLayers(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Debug::LogError("Physics.IgnoreLayerCollision: layers must be between 0 and 31");
    return;
  }
  if (Ignored(a, b) == ignore) return;
  if (ignore) {
    ignored_[a] |= 1u << b;
    ignored_[b] |= 1u << a;
  } else {
    ignored_[a] &= ~(1u << b);
    ignored_[b] &= ~(1u << a);
  }
  anyIgnored_ = std::any_of(std::begin(ignored_), std::end(ignored_), [](uint32_t m) { return m != 0; });
  if (!world_) return;
  // The pairs that exist keep their contacts until cleaned: those of both layers are dropped, and
  // the narrow phase finds them again if they may meet now.
  for (Collider* c : colliders_) {
    int layer = c->gameObject()->layer;
    if (c->object_ && (layer == a || layer == b)) RefreshPairs(c->object_);
  }
  for (Rigidbody* rb : bodies_) {
    int layer = rb->gameObject()->layer;
    if (layer == a || layer == b) RefreshPairs(rb->body_);
  }
}

void PhysicsWorld::RefreshPairs(btCollisionObject* object) {
  if (btBroadphaseProxy* proxy = object->getBroadphaseHandle())
    broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
  // A body asleep on what it no longer meets, or in what it meets now, wakes.
  if (!object->isStaticOrKinematicObject()) object->activate(true);
}

bool PhysicsWorld::Ignored(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (ignored_[a] >> b) & 1u;
}

Component* PhysicsWorld::OwnerOf(const btCollisionObject* object) {
  return object ? static_cast<Component*>(object->getUserPointer()) : nullptr;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
  if (!object) return nullptr;
  if (object->getUserIndex() == kColliderObject) return static_cast<Collider*>(OwnerOf(object));
  if (object->getUserIndex() != kBodyObject) return nullptr;
  auto* rb = static_cast<Rigidbody*>(OwnerOf(object));
  if (rb->colliders_.empty()) return nullptr;
  if (rb->ownsShape_ && childIndex >= 0 && childIndex < static_cast<int>(rb->colliders_.size()))
    return rb->colliders_[static_cast<size_t>(childIndex)];
  return rb->colliders_[0];
}

bool PhysicsWorld::MayCollide(const btCollisionObject* a, const btCollisionObject* b) const {
  if (!anyIgnored_) return true;
  Component* ca = OwnerOf(a);
  Component* cb = OwnerOf(b);
  if (!ca || !cb) return true;  // a query's probe
  return !Ignored(ca->gameObject()->layer, cb->gameObject()->layer);
}

// ---- Stepping

void PhysicsWorld::SyncIn(bool withMoves) {
  // Only what was placed since its last sync (itself or a parent) is read again; the colliders' own
  // fields are compared every time.
  const uint64_t now = PlacementGeneration();
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider& c = *colliders_[i];
    Transform* t = c.transform();
    const bool placed = PlacedSince(t, c.syncedAt_);
    c.syncedAt_ = now;
    if (c.isTrigger != c.builtTrigger_ || !(c.LocalShape() == c.builtShape_) ||
        (placed && !Same(ScaleKey(t), c.builtScale_))) {
      Unbuild(c);
      Build(c);
      continue;
    }
    if (!c.object_) continue;
    if (c.gameObject()->layer != c.builtLayer_) {
      c.builtLayer_ = c.gameObject()->layer;
      RefreshPairs(c.object_);
    }
    if (!placed) continue;
    Vector3 p = t->position();
    Quaternion q = t->rotation();
    if (Same(p, c.syncedPosition_) && Same(q, c.syncedRotation_)) continue;
    c.syncedPosition_ = p;
    c.syncedRotation_ = q;
    c.object_->setWorldTransform(Pose(p, q) * btTransform(btQuaternion::getIdentity(), ToBt(c.ScaledCenter())));
    world_->updateSingleAabb(c.object_);
  }
  for (Rigidbody* rb : bodies_) {
    btRigidBody* body = rb->body_;
    Transform* t = rb->transform();
    if (rb->gameObject()->layer != rb->builtLayer_) {
      rb->builtLayer_ = rb->gameObject()->layer;
      RefreshPairs(body);
    }
    const bool placed = PlacedSince(t, rb->syncedAt_);
    rb->syncedAt_ = now;
    bool pending = withMoves && (rb->movePending_ || rb->rotatePending_);
    if (!placed && !pending) continue;
    Vector3 p = placed ? t->position() : rb->syncedPosition_;
    Quaternion q = placed ? t->rotation() : rb->syncedRotation_;
    bool moved = !Same(p, rb->syncedPosition_) || !Same(q, rb->syncedRotation_);
    if (!moved && !pending) continue;
    if (moved) {
      // Placed by hand: the body is put there, keeping its velocity.
      body->setWorldTransform(Pose(p, q));
      body->setInterpolationWorldTransform(body->getWorldTransform());
      rb->syncedPosition_ = p;
      rb->syncedRotation_ = q;
    }
    if (pending) {
      btTransform target = body->getWorldTransform();
      if (rb->movePending_) target.setOrigin(ToBt(rb->moveTarget_));
      if (rb->rotatePending_) target.setRotation(ToBt(rb->rotateTarget_));
      rb->movePending_ = rb->rotatePending_ = false;
      body->setWorldTransform(target);
      // A kinematic body keeps its last transform as the start, so the step gives it the velocity of the move.
      if (!rb->isKinematic_) body->setInterpolationWorldTransform(target);
    }
    body->activate(true);
    world_->updateSingleAabb(body);
  }
  syncedGeneration_ = PlacementGeneration();
}

void PhysicsWorld::SyncForQuery() {
  // Nothing has moved since the last sync: the broad phase is up to date.
  if (PlacementGeneration() != syncedGeneration_) SyncIn(false);
}

namespace {
// A parent's placement in the world, read once for the bodies written back under it while it stays put:
// the very sums Transform's SetPosition, SetRotation, position and rotation do through a parent, without
// walking to the root and inverting the parent's matrix again for every body.
struct ParentSpace {
  const Transform* parent = nullptr;
  uint64_t readAt = 0;
  Matrix4x4 toWorld, toLocal;
  Quaternion rotation, inverseRotation;
  // Read again unless this parent was read last and nothing on its way to the root was placed since
  // (a body may be the parent, or an ancestor, of another).
  void Follow(const Transform* p) {
    if (p == parent && !PlacedSince(p, readAt)) return;
    parent = p;
    readAt = PlacementGeneration();
    toWorld = p->localToWorldMatrix();
    toLocal = toWorld.inverse();
    rotation = p->rotation();
    inverseRotation = Quaternion::Inverse(rotation);
  }
};
}  // namespace

void PhysicsWorld::SyncOut() {
  ParentSpace space;
  for (Rigidbody* rb : bodies_) {
    btRigidBody* body = rb->body_;
    if (!body->isActive()) continue;
    const btTransform& pose = body->getWorldTransform();
    const Vector3 p = FromBt(pose.getOrigin());
    const Quaternion q = FromBt(pose.getRotation());
    // Awake but still: the transform already holds what the body does.
    if (rb->outValid_ && Same(p, rb->outPosition_) && Same(q, rb->outRotation_)) continue;
    rb->outValid_ = true;
    rb->outPosition_ = p;
    rb->outRotation_ = q;
    Transform* t = rb->transform();
    // What the transform reads back is kept, so that rounding through a parent is not taken for a move.
    if (const Transform* parent = t->parent()) {
      space.Follow(parent);
      t->SetLocalPosition(space.toLocal.MultiplyPoint3x4(p));
      t->SetLocalRotation(space.inverseRotation * q);
      rb->syncedPosition_ = space.toWorld.MultiplyPoint3x4(t->localPosition());
      rb->syncedRotation_ = space.rotation * t->localRotation();
    } else {
      t->SetPositionAndRotation(p, q);
      rb->syncedPosition_ = t->position();
      rb->syncedRotation_ = t->rotation();
    }
    rb->syncedAt_ = PlacementGeneration();
    // The solids it carries moved with it and kept their size: the next sync need not look at them again.
    for (Collider* c : rb->colliders_) c->syncedAt_ = rb->syncedAt_;
  }
}

void PhysicsWorld::Step(float dt) {
  if (stepping_ || dispatching_) {
    Debug::LogError("Physics.Simulate: called during a physics step or its contact callbacks; ignored");
    return;
  }
  if (!world_ || !(dt > 0)) return;
  stepping_ = true;
  SyncIn(true);
  world_->stepSimulation(dt, 0, dt);
  SyncOut();
  // What the step wrote into the transforms is what the bodies hold.
  syncedGeneration_ = PlacementGeneration();
  CollectContacts();
  stepping_ = false;
  Dispatch();
  DropWorldIfEmpty();
}

// ---- Contacts

void PhysicsWorld::CollectContacts() {
  // No class of the program takes a contact call: there is nothing to raise, as there never was.
  if (detail::ContactCallsRegistration::registered == 0) return;
  current_.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
    // Neither object has a behaviour that takes this kind of contact: nothing to track.
    Component* owner0 = OwnerOf(o0);
    Component* owner1 = OwnerOf(o1);
    if (!owner0 || !owner1) continue;
    const uint8_t calls = static_cast<uint8_t>(
        (owner0->gameObject()->contactCalls() | owner1->gameObject()->contactCalls()) &
        (trigger ? ContactCalls::Trigger : ContactCalls::Collision));
    if (!calls) continue;
    const btManifoldPoint& first = m->getContactPoint(0);
    Collider* c0 = ColliderOf(o0, first.m_index0);
    Collider* c1 = ColliderOf(o1, first.m_index1);
    if (!c0 || !c1) continue;
    Pair p;
    p.calls = calls;
    bool swap = c1->GetInstanceID() < c0->GetInstanceID();
    p.a = swap ? c1 : c0;
    p.b = swap ? c0 : c1;
    p.trigger = trigger;
    p.key = (static_cast<uint64_t>(static_cast<uint32_t>(p.a->GetInstanceID())) << 32) |
            static_cast<uint32_t>(p.b->GetInstanceID());
    btScalar deepest = BT_LARGE_FLOAT;
    btVector3 impulse(0, 0, 0);
    for (int k = 0; k < n && k < Collision::kMaxContacts; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      // Bullet's normal points from body 1 to body 0.
      btVector3 towardsA = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
      p.points[k] = {FromBt((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f), FromBt(towardsA), pt.getDistance()};
      impulse += towardsA * pt.getAppliedImpulse();
      deepest = std::min(deepest, pt.getDistance());
    }
    if (trigger && deepest > 0) continue;  // a trigger counts only what is inside it
    p.count = std::min(n, Collision::kMaxContacts);
    p.impulse = FromBt(impulse);
    auto velocityOf = [](const btCollisionObject* o) {
      const btRigidBody* body = btRigidBody::upcast(o);
      return body ? body->getLinearVelocity() : btVector3(0, 0, 0);
    };
    btVector3 va = velocityOf(swap ? o1 : o0), vb = velocityOf(swap ? o0 : o1);
    p.relativeVelocity = FromBt(vb - va);
    current_.push_back(p);
  }
  std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
  current_.erase(std::unique(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                 current_.end());

  auto awake = [](const Collider* c) {
    const btCollisionObject* o = c->body_ ? c->body_->body_ : c->object_;
    return o && !o->isStaticObject() && o->isActive();
  };
  auto raise = [this](Phase phase, const Pair& p) {
    if (p.calls & CallOf(phase, p.trigger)) pending_.push_back({phase, p, Ref<Collider>(p.a), Ref<Collider>(p.b)});
  };
  // Both lists are sorted by key: one merge finds what began, went on and ended.
  size_t i = 0, j = 0;
  while (i < previous_.size() || j < current_.size()) {
    if (j == current_.size() || (i < previous_.size() && previous_[i].key < current_[j].key)) {
      raise(Phase::Exit, previous_[i++]);
    } else if (i == previous_.size() || current_[j].key < previous_[i].key) {
      raise(Phase::Enter, current_[j++]);
    } else {
      const Pair& p = current_[j++];
      ++i;
      // Contacts between sleeping bodies are not reported again until one wakes.
      if (awake(p.a) || awake(p.b)) raise(Phase::Stay, p);
    }
  }
  std::swap(previous_, current_);
}

void PhysicsWorld::PurgePairs(const Collider* c) {
  auto involves = [c](const Pair& p) { return p.a == c || p.b == c; };
  previous_.erase(std::remove_if(previous_.begin(), previous_.end(), involves), previous_.end());
}

void PhysicsWorld::Dispatch() {
  dispatching_ = true;
  for (size_t i = 0; i < pending_.size(); ++i) {
    const Pending& e = pending_[i];
    if (Collider* a = e.a.get()) {
      if (Collider* b = e.b.get()) Send(*a, *b, e, true, e.b);
    }
    if (Collider* b = e.b.get()) {
      if (Collider* a = e.a.get()) Send(*b, *a, e, false, e.a);
    }
  }
  pending_.clear();
  dispatching_ = false;
}

uint8_t PhysicsWorld::CallOf(Phase phase, bool trigger) {
  const uint8_t first = trigger ? ContactCalls::TriggerEnter : ContactCalls::CollisionEnter;
  return static_cast<uint8_t>(first << static_cast<int>(phase));
}

void PhysicsWorld::Send(Collider& self, Collider& other, const Pending& e, bool selfIsA,
                        const Ref<Collider>& otherRef) {
  GameObject* go = self.gameObject();
  if (!(go->contactCalls() & CallOf(e.phase, e.pair.trigger))) return;
  Ref<GameObject> alive(go);
  if (!go->activeInHierarchy()) return;
  Collision collision;
  if (!e.pair.trigger) {
    collision.collider = otherRef;
    collision.rigidbody = other.attachedRigidbody();
    float sign = selfIsA ? 1.0f : -1.0f;
    collision.relativeVelocity = e.pair.relativeVelocity * sign;
    collision.impulse = e.pair.impulse * sign;
    collision.contactCount = e.pair.count;
    for (int32_t k = 0; k < e.pair.count; ++k) {
      collision.contacts[k] = e.pair.points[k];
      collision.contacts[k].normal = e.pair.points[k].normal * sign;
    }
  }
  // By index: a callback may add components to the object. Only behaviours take contact calls.
  const uint8_t call = CallOf(e.phase, e.pair.trigger);
  const auto& components = go->components();
  for (size_t i = 0; i < components.size(); ++i) {
    Component* comp = components[i].get();
    if (!(comp->contactCalls() & call) || comp->IsDestroyed()) continue;
    auto* b = static_cast<Behaviour*>(comp);
    try {
      if (e.pair.trigger) {
        if (e.phase == Phase::Enter) b->OnTriggerEnter(other);
        else if (e.phase == Phase::Stay) b->OnTriggerStay(other);
        else b->OnTriggerExit(other);
      } else {
        if (e.phase == Phase::Enter) b->OnCollisionEnter(collision);
        else if (e.phase == Phase::Stay) b->OnCollisionStay(collision);
        else b->OnCollisionExit(collision);
      }
    } catch (const std::exception& ex) {
      Debug::LogException(ex);
    } catch (...) {
      Debug::LogError("Unknown exception in a contact callback");
    }
    if (!alive || !go->activeInHierarchy() || !otherRef) return;
  }
}

// ---- Queries

bool PhysicsWorld::Raycast(const Ray& cast, float maxDistance, int layerMask, RaycastHit* nearest,
                           std::vector<RaycastHit>* all) {
  if (!world_ || !(maxDistance > 0) || cast.direction.sqrMagnitude() == 0) return false;
  const Ray ray(cast.origin, cast.direction);  // distances along a unit direction
  SyncForQuery();
  // The broad phase needs an end point: the ray stops where it leaves the box around everything.
  btVector3 lo, hi;
  broadphase_->getBroadphaseAabb(lo, hi);
  float length = 0;
  {
    float t0 = 0, t1 = maxDistance;
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z}, d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    for (int i = 0; i < 3; ++i) {
      float lower = lo[i] - 1, upper = hi[i] + 1;
      if (d[i] == 0) {
        if (o[i] < lower || o[i] > upper) return false;
        continue;
      }
      float a = (lower - o[i]) / d[i], b = (upper - o[i]) / d[i];
      if (a > b) std::swap(a, b);
      t0 = std::max(t0, a);
      t1 = std::min(t1, b);
      if (t0 > t1) return false;
    }
    if (!(t1 >= t0)) return false;  // not a number
    length = t1;
  }
  btVector3 from = ToBt(ray.origin), to = ToBt(ray.GetPoint(length));
  bool found = false;
  float best = maxDistance;
  auto test = [&](const Collider* c) {
    if (!Queryable(c, layerMask)) return;
    RaycastHit hit;
    if (!RayCollider(*c, ray, hit) || hit.distance > maxDistance) return;
    hit.collider = const_cast<Collider*>(c);
    if (all) all->push_back(hit);
    if (nearest && hit.distance <= best && !(found && hit.distance == best)) {
      best = hit.distance;
      *nearest = hit;
    }
    found = true;
  };
  RayCandidates candidates(ToBt(ray.direction).normalized(), length, [&](const btCollisionObject* o) {
    if (o->getUserIndex() == kColliderObject) {
      test(static_cast<Collider*>(OwnerOf(o)));
    } else if (o->getUserIndex() == kBodyObject) {
      for (Collider* c : static_cast<Rigidbody*>(OwnerOf(o))->colliders_) test(c);
    }
  });
  broadphase_->rayTest(from, to, candidates);
  if (all)
    std::stable_sort(all->begin(), all->end(),
                     [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
  return found;
}

void PhysicsWorld::Overlap(btCollisionObject& probe, int layerMask, std::vector<Ref<Collider>>& out) {
  struct Collect : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    int mask;
    std::vector<Ref<Collider>>* out;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      if (cp.getDistance() > 0) return 0;
      bool otherIsFirst = w0->getCollisionObject() != probe;
      Collider* c = ColliderOf(otherIsFirst ? w0->getCollisionObject() : w1->getCollisionObject(),
                               otherIsFirst ? i0 : i1);
      if (!Queryable(c, mask)) return 0;
      for (auto& r : *out)
        if (r.get() == c) return 0;
      out->emplace_back(c);
      return 0;
    }
  } collect;
  collect.probe = &probe;
  collect.mask = layerMask;
  collect.out = &out;
  world_->contactTest(&probe, collect);
}

void PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                              int layerMask, std::vector<Ref<Collider>>& out) {
  if (!world_) return;
  SyncForQuery();
  btBoxShape box(ToBt(Vector3::Max(halfExtents, Vector3(1e-4f, 1e-4f, 1e-4f))));
  box.setMargin(0);
  btCollisionObject probe;
  probe.setCollisionShape(&box);
  probe.setWorldTransform(Pose(center, orientation));
  Overlap(probe, layerMask, out);
}

void PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask, std::vector<Ref<Collider>>& out) {
  if (!world_) return;
  SyncForQuery();
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(Pose(center, Quaternion::identity()));
  Overlap(probe, layerMask, out);
}

}  // namespace engine
