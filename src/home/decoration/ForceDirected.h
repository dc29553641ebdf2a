// The force-directed layout over a layout graph: Coulomb repulsion between every pair of points, Hooke springs
// along the edges, optional pull to the origin, one damped explicit Euler step per Calculate. Points keep their
// vectors by value and a step reuses its scratch list, so stepping allocates nothing once the points exist.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "home/decoration/Graph.h"

namespace Home::Story {

template <typename V>
struct Point {
  Point(V iPosition, Node* iNode) : position(iPosition), node(iNode) {}
  V position;
  Node* node;
  V velocity;
  V acceleration;
  float mass() const { return node->Data.mass; }
  void setMass(float m) { node->Data.mass = m; }
  void ApplyForce(const V& force) { acceleration.Add(V(force).Divide(mass())); }
  bool operator==(const Point& o) const { return position == o.position; }
};

template <typename V>
struct Spring {
  Point<V>* point1 = nullptr;
  Point<V>* point2 = nullptr;
  float Length = 0;
  float K = 0;
};

template <typename V>
struct NearestPoint {
  NodePtr node;
  Point<V>* point = nullptr;
  std::optional<float> distance;
};

template <typename V>
struct BoundingBox {
  static constexpr float defaultBB = 2.0f;
  static constexpr float defaultPadding = 0.07f;
  V topRightBack;
  V bottomLeftFront;
};

template <typename V>
class ForceDirected {
 public:
  using PointT = Point<V>;
  using SpringT = Spring<V>;
  using CoulombsLaw = std::function<void(Node& n1, Node& n2, PointT& point1, PointT& point2)>;
  using HookesLaw = std::function<void(const Edge& edge)>;
  using NodeAction = std::function<void(const Node&, PointT&)>;
  using EdgeAction = std::function<void(const Edge&, SpringT&)>;

  ForceDirected(IGraph& iGraph, float iStiffness, float iRepulsion, float iDamping)
      : Stiffness(iStiffness), Repulsion(iRepulsion), Damping(iDamping), graph(iGraph) {}
  virtual ~ForceDirected() = default;

  float Stiffness;
  float Repulsion;
  float Damping;
  float Threadshold = 0.01f;
  bool WithinThreashold = false;
  bool AttractToCenter = false;
  CoulombsLaw customApplyCoulombsLaw;
  HookesLaw customApplyDefaultHookesLaw;
  IGraph& graph;

  // The node's point, made on first request at its initial position (a random one without a usable position).
  PointT& GetPoint(const Node& iNode) {
    auto it = m_nodePoints.find(iNode.ID);
    if (it != m_nodePoints.end()) return it->second;
    const auto* given = dynamic_cast<const V*>(iNode.Data.initialPostion.get());
    V start = given ? *given : V::Random();
    return m_nodePoints.emplace(iNode.ID, PointT(start, const_cast<Node*>(&iNode))).first->second;
  }

  // Of several edges between one pair of nodes only the first asked for pulls; the others get a spring with K 0.
  SpringT GetSpring(const Edge& iEdge) {
    auto it = m_edgeSprings.find(iEdge.ID);
    if (it != m_edgeSprings.end()) return it->second;
    if (auto found = FirstSpring(*iEdge.Source, *iEdge.Target)) return {found->point1, found->point2, 0, 0};
    if (auto found = FirstSpring(*iEdge.Target, *iEdge.Source)) return {found->point2, found->point1, 0, 0};
    SpringT made{&GetPoint(*iEdge.Source), &GetPoint(*iEdge.Target), iEdge.Data->length, Stiffness};
    m_edgeSprings.emplace(iEdge.ID, made);
    return made;
  }

  void Calculate(float iTimeStep) {
    const auto& nodes = graph.nodes();
    points_.clear();
    for (const auto& n : nodes) points_.push_back(&GetPoint(*n));
    const size_t count = points_.size();
    for (size_t i = 0; i < count; ++i)
      for (size_t j = 0; j < count; ++j) {
        if (customApplyCoulombsLaw)
          customApplyCoulombsLaw(*nodes[i], *nodes[j], *points_[i], *points_[j]);
        else
          ApplyDefaultCoulombsLaw(*nodes[i], *nodes[j], *points_[i], *points_[j]);
      }
    for (const auto& e : graph.edges()) {
      if (customApplyDefaultHookesLaw)
        customApplyDefaultHookesLaw(*e);
      else
        ApplyDefaultHookesLaw(*e);
    }
    if (AttractToCenter) ApplyAttractToCenter();
    float energy = 0;
    for (PointT* p : points_) {
      p->velocity.Add(V(p->acceleration).Multiply(iTimeStep));
      p->velocity.Multiply(Damping);
      p->acceleration.SetZero();
      // A massless point takes no force, so it keeps still rather than drifting on an old velocity.
      if (p->mass() == 0) p->velocity.SetZero();
    }
    for (PointT* p : points_) p->position.Add(V(p->velocity).Multiply(iTimeStep));
    for (PointT* p : points_) {
      float speed = p->velocity.Magnitude();
      energy += 0.5f * p->mass() * speed * speed;
    }
    WithinThreashold = energy < Threadshold;
  }

  void EachEdge(const EdgeAction& del) {
    for (const auto& e : graph.edges()) {
      SpringT s = GetSpring(*e);
      del(*e, s);
    }
  }
  void EachNode(const NodeAction& del) {
    for (const auto& n : graph.nodes()) del(*n, GetPoint(*n));
  }

  // The first of equally near nodes wins; all absent for an empty graph.
  NearestPoint<V> Nearest(const V& position) {
    NearestPoint<V> nearest;
    for (const auto& n : graph.nodes()) {
      PointT& p = GetPoint(*n);
      float distance = (p.position - position).Magnitude();
      if (!nearest.distance || distance < *nearest.distance) nearest = {n, &p, distance};
    }
    return nearest;
  }

  BoundingBox<V> GetBoundingBox() {
    V bottomLeft = V::Identity() * -BoundingBox<V>::defaultBB;
    V topRight = V::Identity() * BoundingBox<V>::defaultBB;
    for (const auto& n : graph.nodes()) {
      const V& p = GetPoint(*n).position;
      bottomLeft.x = std::min(bottomLeft.x, p.x);
      bottomLeft.y = std::min(bottomLeft.y, p.y);
      bottomLeft.z = std::min(bottomLeft.z, p.z);
      topRight.x = std::max(topRight.x, p.x);
      topRight.y = std::max(topRight.y, p.y);
      topRight.z = std::max(topRight.z, p.z);
    }
    V padding = (topRight - bottomLeft) * BoundingBox<V>::defaultPadding;
    return {topRight + padding, bottomLeft - padding};
  }

  // Empties the points and springs, then the graph.
  void Clear() {
    m_nodePoints.clear();
    m_edgeSprings.clear();
    points_.clear();
    if (auto* g = dynamic_cast<Graph*>(&graph)) g->Clear();
  }

 private:
  const SpringT* FirstSpring(const Node& from, const Node& to) const {
    const auto* list = graph.GetEdges(from, to);
    if (!list) return nullptr;
    for (const auto& e : *list) {
      auto it = m_edgeSprings.find(e->ID);
      if (it != m_edgeSprings.end()) return &it->second;
    }
    return nullptr;
  }

  void ApplyDefaultCoulombsLaw(const Node& n1, const Node& n2, PointT& point1, PointT& point2) {
    if (point1 == point2) return;
    V d = point1.position - point2.position;
    float dist = d.Magnitude() + 0.1f;
    V dir = d.Normalize();
    ApplyPairForce(n1.Pinned, n2.Pinned, point1, point2, dir, Repulsion, dist);
  }

  void ApplyDefaultHookesLaw(const Edge& e) {
    SpringT s = GetSpring(e);
    V d = s.point2->position - s.point1->position;
    float x = s.Length - d.Magnitude();
    V dir = d.Normalize();
    const bool pinned1 = s.point1->node->Pinned, pinned2 = s.point2->node->Pinned;
    if (pinned1) {
      if (!pinned2) s.point2->ApplyForce(dir * (x * s.K));
    } else if (pinned2) {
      s.point1->ApplyForce(dir * (-(x * s.K)));
    } else {
      s.point1->ApplyForce(dir * (x * s.K * -0.5f));
      s.point2->ApplyForce(dir * (x * s.K * 0.5f));
    }
  }

  void ApplyAttractToCenter() {
    for (PointT* p : points_) {
      if (p->node->Pinned) continue;
      V v = p->position * -1.0f;
      p->ApplyForce(v.Normalize() * (v.Magnitude() * Stiffness * 0.4f));
    }
  }

 public:
  // The repulsion both laws share: a pinned point takes no force, a movable one is pushed along dir.
  static void ApplyPairForce(bool pinned1, bool pinned2, PointT& point1, PointT& point2, const V& dir, float r,
                             float dist) {
    if (pinned1 && pinned2) return;
    if (pinned1) {
      point2.ApplyForce(dir * r / -dist);
    } else if (pinned2) {
      point1.ApplyForce(dir * r / dist);
    } else {
      point1.ApplyForce(dir * r / (0.5f * dist));
      point2.ApplyForce(dir * r / (-0.5f * dist));
    }
  }

 private:
  std::unordered_map<std::string, PointT> m_nodePoints;
  std::unordered_map<std::string, SpringT> m_edgeSprings;
  std::vector<PointT*> points_;  // this step's points in graph order
};

class ForceDirected2D : public ForceDirected<FDGVector2> {
 public:
  using ForceDirected::ForceDirected;
};

class ForceDirected3D : public ForceDirected<FDGVector3> {
 public:
  using ForceDirected::ForceDirected;
};

// Runs one layout step and offers every edge and node for drawing.
template <typename V>
class AbstractRenderer {
 public:
  explicit AbstractRenderer(ForceDirected<V>& iForceDirected) : forceDirected(iForceDirected) {}
  virtual ~AbstractRenderer() = default;
  void Draw(float iTimeStep) {
    forceDirected.Calculate(iTimeStep);
    Clear();
    forceDirected.EachEdge([this](const Edge& e, Spring<V>& s) { drawEdge(e, s.point1->position, s.point2->position); });
    forceDirected.EachNode([this](const Node& n, Point<V>& p) { drawNode(n, p.position); });
  }
  virtual void Clear() = 0;
  virtual void drawEdge(const Edge& iEdge, const V& iPosition1, const V& iPosition2) = 0;
  virtual void drawNode(const Node& iNode, const V& iPosition) = 0;

 protected:
  ForceDirected<V>& forceDirected;
};

}  // namespace Home::Story
