// The bubble layout: spreads overlapping bubbles apart with at most 50 force-directed steps, all inside one call,
// and reports each movable bubble's settled position once.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "home/decoration/ForceDirected.h"

namespace Home::Story {

// What the layout needs of a bubble.
class IFDGNode {
 public:
  virtual ~IFDGNode() = default;
  virtual float Size() const = 0;  // diameter for the overlap test
  virtual int32_t Id() const = 0;
  virtual bool IsPin() const = 0;  // never moves, never reported, but pushes movable bubbles away
  virtual engine::Vector3 GetPosition(engine::Space space) const = 0;
};

class BubbleFDG {
 public:
  using OnSetPosition = std::function<void(int32_t id, const AbstractVector& position)>;

  class FDGNode : public Node {
   public:
    using Node::Node;
    float size = 0;
    int32_t id = 0;
  };

  class FDGRenderer : public AbstractRenderer<FDGVector2> {
   public:
    FDGRenderer(ForceDirected2D& layout, OnSetPosition onSetPosition)
        : AbstractRenderer(layout), _onSetPosition(std::move(onSetPosition)) {}
    bool forceRender = false;
    void Clear() override {}
    void drawEdge(const Edge&, const FDGVector2&, const FDGVector2&) override {}
    void drawNode(const Node& iNode, const FDGVector2& iPosition) override;

   private:
    OnSetPosition _onSetPosition;
  };

  BubbleFDG();

  // One whole layout; every report is made before it returns. A null list lays out nothing.
  void StartSimulatePos(const std::vector<IFDGNode*>* uiFDGNodes, const OnSetPosition& onSetPosition);

  float fdgRepulsion = 900000;
  float fdgDamping = 0.2f;
  float fdgThreadhold = 0.1f;
  float fdgStiffness = 81.76f;
  float fdgMovableNodeMass = 3;

  const Graph& graph() const { return _fdgGraph; }

 private:
  void _UpdateFDG(int32_t maxCount, float deltaTimePerCount);
  void _CustomApplyCoulombsLaw(Node& n1, Node& n2, Point<FDGVector2>& point1, Point<FDGVector2>& point2);

  Graph _fdgGraph;
  std::unique_ptr<ForceDirected2D> _fdgforceDirected2D;
  std::unique_ptr<FDGRenderer> _fdgRenderer;
};

}  // namespace Home::Story
