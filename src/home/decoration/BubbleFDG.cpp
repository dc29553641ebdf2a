// The bubble layout's run, its overlap repulsion and its once-per-run reports.
#include "home/decoration/BubbleFDG.h"

#include <exception>
#include <string>

#include "sdk/util/DebugUtil.h"

namespace Home::Story {

using QuenlowSDK::DebugUtil;

// Builds a graph node for each non-null bubble, then steps a force-directed solver through the
// renderer, which hands positions to the callback only once the layout has settled or the step
// budget is used up. The graph outlives the run; the solver and renderer do not. A std::exception
// thrown on the way is logged and does not reach the caller.
BubbleFDG::BubbleFDG() = default;

void BubbleFDG::FDGRenderer::drawNode(const Node& iNode, const FDGVector2& iPosition) {
  if (iNode.Pinned) return;
  try {
    auto* node = dynamic_cast<const FDGNode*>(&iNode);
    if ((forceDirected.WithinThreashold || forceRender) && node && _onSetPosition) _onSetPosition(node->id, iPosition);
  } catch (const std::exception& e) {
    DebugUtil::LogError(e);
  }
}

void BubbleFDG::StartSimulatePos(const std::vector<IFDGNode*>* uiFDGNodes, const OnSetPosition& onSetPosition) {
  try {
    _fdgGraph.Clear();
    if (uiFDGNodes) {
      for (IFDGNode* entry : *uiFDGNodes) {
        if (!entry) continue;
        NodeData data;
        data.label = "bubble_" + std::to_string(entry->Id());
        engine::Vector3 local = entry->GetPosition(engine::Space::Self);
        data.mass = fdgMovableNodeMass;
        data.initialPostion = std::make_shared<FDGVector2>(local.x, local.y);
        auto node = std::make_shared<FDGNode>(data.label, &data);
        _fdgGraph.AddNode(node);
        node->size = entry->Size();
        node->id = entry->Id();
        node->Pinned = entry->IsPin();
      }
    }
    _fdgforceDirected2D = std::make_unique<ForceDirected2D>(_fdgGraph, fdgStiffness, fdgRepulsion, fdgDamping);
    _fdgforceDirected2D->customApplyCoulombsLaw = [this](Node& n1, Node& n2, Point<FDGVector2>& p1,
                                                         Point<FDGVector2>& p2) { _CustomApplyCoulombsLaw(n1, n2, p1, p2); };
    _fdgforceDirected2D->AttractToCenter = false;
    _fdgforceDirected2D->Threadshold = fdgThreadhold;
    _fdgRenderer = std::make_unique<FDGRenderer>(*_fdgforceDirected2D, onSetPosition);
    _UpdateFDG(50, 0.03f);
  } catch (const std::exception& e) {
    DebugUtil::LogError(e);
  }
  // The renderer holds a reference to the solver, so it goes first. This also clears both after a
  // caught exception.
  _fdgRenderer.reset();
  _fdgforceDirected2D.reset();
}

void BubbleFDG::_UpdateFDG(int32_t maxCount, float deltaTimePerCount) {
  // With a maxCount of 50 this loop makes at most 49 draws, leaving the last for the forced one
  // below.
  for (int32_t i = 0; i < maxCount - 1; ++i) {
    if (!_fdgforceDirected2D) return;
    if (_fdgRenderer) _fdgRenderer->Draw(deltaTimePerCount);
    // The settled step has reported every bubble; the run ends here.
    if (_fdgforceDirected2D->WithinThreashold) _fdgforceDirected2D.reset();
  }
  // A layout that settled in the loop's last step has no solver here, so its bubbles are not
  // reported twice.
  if (!_fdgforceDirected2D || !_fdgRenderer) return;
  _fdgRenderer->forceRender = true;
  _fdgRenderer->Draw(deltaTimePerCount);
  _fdgforceDirected2D.reset();
}

void BubbleFDG::_CustomApplyCoulombsLaw(Node& n1, Node& n2, Point<FDGVector2>& point1, Point<FDGVector2>& point2) {
  try {
    FDGVector2 d = point1.position - point2.position;
    // The added 0.1 keeps the distance above zero when two centres coincide.
    float dist = d.Magnitude() + 0.1f;
    auto* b1 = dynamic_cast<FDGNode*>(&n1);
    auto* b2 = dynamic_cast<FDGNode*>(&n2);
    if (!b1 || !b2) return;
    // Sizes 10 and 6 give a limit of 8: centres 7.8 apart count as 7.9 and repel, while 7.95
    // counts as 8.05 and gets no force.
    if ((b1->size + b2->size) * 0.5f < dist) return;
    ForceDirected2D::ApplyPairForce(n1.Pinned, n2.Pinned, point1, point2, d.Normalize(), _fdgforceDirected2D->Repulsion,
                                    dist);
  } catch (const std::exception& e) {
    DebugUtil::LogError(e);
  }
}

}  // namespace Home::Story
