// The layout graph, the force-directed layout, the bubble layout and the purchase panel's label placement.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "home/decoration/BubbleFDG.h"
#include "home/decoration/BubbleLabelInfo.h"
#include "home/decoration/Graph.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

using namespace Home::Story;

namespace {

// Exercises the layout stack from the bottom up: graph bookkeeping first, then the force
// simulation that runs on a graph, then the bubble layout that reports positions through a
// callback, and last the label placement, which needs no graph. The tests share this fixture for
// its captured SDK log. NodeAt gives the simulation tests nodes at fixed starting points, and
// Layout runs FakeBubble objects through BubbleFDG and gathers what is reported.
class BubbleLayoutTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(log, QuenlowSDK::DebugLogLevel::Warning);
  }
  // Messages captured during one test; a test that expects a single complaint checks the size as
  // well as the text.
  std::vector<std::string> log;
};

// Counts callbacks, so a test can tell one notification per change from one for the whole
// operation.
struct CountingListener : IGraphEventListener {
  int changes = 0;
  void GraphChanged() override { ++changes; }
};

TEST_F(BubbleLayoutTest, GraphIdsDuplicatesAndLabels) {
  Graph g;
  auto a = g.CreateNode("a");
  auto b = g.CreateNode("same");
  auto c = g.CreateNode("same");
  EXPECT_EQ(a->ID, "0");
  EXPECT_EQ(c->ID, "2");
  EXPECT_EQ(g.GetNode("same"), c);  // the later of two equal labels
  // An unknown label gives null, not an exception.
  EXPECT_EQ(g.GetNode("none"), nullptr);
  g.Clear();
  EXPECT_EQ(g.CreateNode("after")->ID, "3");  // the counter goes on after Clear

  auto first = std::make_shared<Node>("x", nullptr);
  auto second = std::make_shared<Node>("x", nullptr);
  g.AddNode(first);
  g.AddNode(second);
  // "after" and one "x" make two: the second object with an ID already present does not lengthen
  // the list.
  ASSERT_EQ(g.nodes().size(), 2u);
  EXPECT_EQ(g.nodes()[1], first);  // the list keeps the first object
  EXPECT_EQ(g.CreateEdge("x", "3")->Source, second);  // the lookup holds the second
  EXPECT_EQ(g.CreateEdge("x", "nobody"), nullptr);
  EXPECT_EQ(g.CreateEdge(NodePtr(), a), nullptr);
  g.RemoveNode(second);  // equal by ID: the first object leaves the list with it
  ASSERT_EQ(g.nodes().size(), 1u);
  EXPECT_EQ(g.nodes()[0]->ID, "3");
}

TEST_F(BubbleLayoutTest, CreateEdgesStopsAtAnUnknownIdWithOneLine) {
  Graph g;
  g.CreateNodes(std::vector<std::string>{"n0", "n1"});
  // The pairs are taken in order: 0 to 1 is created, 0 to 9 ends the run, and the valid 1 to 0
  // behind it is never reached. Edges made before the bad pair stay.
  g.CreateEdges(std::vector<Pair<std::string, std::string>>{{"0", "1"}, {"0", "9"}, {"1", "0"}});
  ASSERT_EQ(g.edges().size(), 1u);
  EXPECT_EQ(g.edges()[0]->Source->ID, "0");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("\"9\""), std::string::npos) << log[0];
}

TEST_F(BubbleLayoutTest, RemovingANodeDetachesItsEdgesAndNotifiesPerEdge) {
  Graph g;
  auto hub = g.CreateNode("hub");
  auto n1 = g.CreateNode("1"), n2 = g.CreateNode("2");
  g.CreateEdge(hub, n1);
  g.CreateEdge(n2, hub);
  g.CreateEdge(hub, n2);
  g.CreateEdge(n1, n2);
  auto listener = std::make_shared<CountingListener>();
  g.AddGraphListener(listener);
  g.RemoveNode(hub);
  // Three of the four edges touch the hub, and each one detached notifies once; the node's own
  // removal adds the fourth.
  EXPECT_EQ(listener->changes, 4);
  ASSERT_EQ(g.edges().size(), 1u);
  // For a removed source the pair lookup gives null, so callers must check it before asking for a
  // size.
  EXPECT_EQ(g.GetEdges(*hub, *n1), nullptr);
  ASSERT_NE(g.GetEdges(*n1, *n2), nullptr);
  EXPECT_EQ(g.GetEdges(*n1).size(), 1u);
}

TEST_F(BubbleLayoutTest, MergingTwiceAttachesEdgesToTheFirstMergeAndFiltering) {
  Graph other;
  auto a = other.CreateNode("a"), b = other.CreateNode("b");
  other.CreateEdge(a, b);
  Graph g;
  g.Merge(other);
  g.Merge(other);
  // Each merge copies both nodes, 2 + 2, but both copied edges run from 0 to 1, which leaves the
  // second pair of copies without edges.
  ASSERT_EQ(g.nodes().size(), 4u);
  ASSERT_EQ(g.edges().size(), 2u);
  for (const auto& e : g.edges()) {
    EXPECT_EQ(e->Source->ID, "0");
    EXPECT_EQ(e->Target->ID, "1");
    EXPECT_EQ(e->Data, other.edges()[0]->Data);  // shared edge data
  }
  // The predicate says which nodes to keep. Both copies of "a" stay, and dropping the "b" copies
  // takes their edges along.
  g.FilterNodes([](const Node& n) { return n.Data.label == "a"; });
  EXPECT_EQ(g.nodes().size(), 2u);
  EXPECT_TRUE(g.edges().empty());
}

TEST_F(BubbleLayoutTest, VectorsDivideByZeroToZeroAndRandomStaysInRange) {
  EXPECT_EQ(FDGVector2(3, 4).Divide(0), FDGVector2(0, 0));
  EXPECT_EQ(FDGVector2().Normalize(), FDGVector2(0, 0));
  // A quarter turn, (x, y) to (-y, x), with the length of 5 kept: the result is not scaled to a
  // unit vector.
  EXPECT_EQ(FDGVector2(3, 4).Normal(), FDGVector2(-4, 3));
  // Vectors of different dimension are unequal even where the extra coordinate is 0.
  EXPECT_FALSE(FDGVector2(1, 2).Equals(FDGVector3(1, 2, 0)));
  for (int i = 0; i < 200; ++i) {
    FDGVector2 r = FDGVector2::Random();
    EXPECT_GE(r.x, -5.0f);
    EXPECT_LT(r.x, 5.0f);
    EXPECT_GE(r.y, -5.0f);
    EXPECT_LT(r.y, 5.0f);
  }
}

// Fixes the start point, so that a test can compare positions before and after a step. A mass of 0
// makes a node that forces cannot move.
NodePtr NodeAt(Graph& g, float x, float y, float mass = 1) {
  NodeData data;
  data.mass = mass;
  data.initialPostion = std::make_shared<FDGVector2>(x, y);
  return g.CreateNode(data);
}

TEST_F(BubbleLayoutTest, ForceDirectedBoundingBoxEmptyGraphAndMasslessNode) {
  Graph g;
  ForceDirected2D empty(g, 81.76f, 10000, 0.5f);
  // With no points nothing moves, so a single step must already count as settled.
  empty.Calculate(0.03f);
  EXPECT_TRUE(empty.WithinThreashold);

  NodeAt(g, -1.5f, 1.9f);
  NodeAt(g, 1.9f, -1.5f);
  ForceDirected2D layout(g, 81.76f, 10000, 0.5f);
  auto box = layout.GetBoundingBox();
  // The box is symmetric although the points are not: a box of at least 2 each way, padded by 7%
  // of its width of 4, gives 2 + 0.28 = 2.28.
  EXPECT_FLOAT_EQ(box.bottomLeftFront.x, -2.28f);
  EXPECT_FLOAT_EQ(box.bottomLeftFront.y, -2.28f);
  EXPECT_FLOAT_EQ(box.topRightBack.x, 2.28f);
  EXPECT_FLOAT_EQ(box.topRightBack.y, 2.28f);

  Graph g2;
  auto still = NodeAt(g2, 0, 0, 0);
  auto moving = NodeAt(g2, 1, 0);
  // There are no edges here, so repulsion alone acts: the massless node holds its place and the
  // other is driven away from it along x.
  ForceDirected2D repel(g2, 81.76f, 10000, 0.5f);
  for (int i = 0; i < 5; ++i) repel.Calculate(0.03f);
  EXPECT_EQ(repel.GetPoint(*still).position, FDGVector2(0, 0));
  EXPECT_GT(repel.GetPoint(*moving).position.x, 1.0f);
  // Mass 0 set after the point had picked up speed: it stops rather than drifting.
  repel.GetPoint(*moving).setMass(0);
  FDGVector2 at = repel.GetPoint(*moving).position;
  repel.Calculate(0.03f);
  EXPECT_EQ(repel.GetPoint(*moving).position, at);
}

TEST_F(BubbleLayoutTest, SpringsAndTheSecondEdgeBetweenOnePair) {
  Graph g;
  auto a = NodeAt(g, 0, 0), b = NodeAt(g, 3, 0);
  auto data = std::make_shared<EdgeData>();
  // The nodes start 3 apart, so a rest length of 1 leaves the spring stretched by 2.
  data->length = 1;
  auto e1 = g.CreateEdge(a, b, data);
  auto e2 = g.CreateEdge(b, a);
  // Repulsion is 0, so any movement comes from the springs.
  ForceDirected2D layout(g, 10, 0, 1);
  EXPECT_FLOAT_EQ(layout.GetSpring(*e1).K, 10);
  auto second = layout.GetSpring(*e2);
  // The second edge gets a spring of no stiffness; otherwise the pair would be pulled together
  // twice as hard.
  EXPECT_FLOAT_EQ(second.K, 0);
  EXPECT_EQ(second.point1, &layout.GetPoint(*b));  // reversed
  layout.Calculate(0.1f);
  EXPECT_GT(layout.GetPoint(*a).position.x, 0.0f);  // the stretched spring pulls them together
  EXPECT_LT(layout.GetPoint(*b).position.x, 3.0f);
  EXPECT_EQ(layout.Nearest(FDGVector2(2.9f, 0)).node, b);
}

// Size acts as a diameter: two bubbles touch at half the sum of their sizes.
struct FakeBubble : IFDGNode {
  FakeBubble(int32_t id, float x, float y, float size = 100, bool pin = false) : id(id), pos{x, y, 7}, size(size), pin(pin) {}
  int32_t id;
  engine::Vector3 pos;
  float size;
  bool pin;
  float Size() const override { return size; }
  int32_t Id() const override { return id; }
  bool IsPin() const override { return pin; }
  engine::Vector3 GetPosition(engine::Space) const override { return pos; }
};

// The list holds raw pointers into the caller's vector, which must not be resized during the run.
// A multimap keeps repeated reports for one id, so count() can expose them. The callbacks must
// finish before StartSimulatePos returns, since they write to a local.
std::multimap<int32_t, FDGVector2> Layout(BubbleFDG& fdg, std::vector<FakeBubble>& bubbles) {
  std::vector<IFDGNode*> list;
  for (auto& b : bubbles) list.push_back(&b);
  std::multimap<int32_t, FDGVector2> reports;
  fdg.StartSimulatePos(&list, [&](int32_t id, const AbstractVector& p) { reports.emplace(id, FDGVector2(p.x, p.y)); });
  return reports;
}

TEST_F(BubbleLayoutTest, OverlappingBubblesReportOnceEachAndPinnedOnesNever) {
  BubbleFDG fdg;
  // The first three lie well within 100 of each other and overlap; the fourth is far from them
  // all, yet is still reported.
  std::vector<FakeBubble> bubbles = {{1, 0, 0}, {2, 30, 0}, {3, 10, 10, 100, true}, {4, 900, 900}};
  auto reports = Layout(fdg, bubbles);
  EXPECT_EQ(reports.count(1), 1u);
  EXPECT_EQ(reports.count(2), 1u);
  EXPECT_EQ(reports.count(3), 0u);
  EXPECT_EQ(reports.count(4), 1u);
  EXPECT_LT(reports.find(1)->second.x, 0.0f);
  EXPECT_GT(reports.find(2)->second.x, 30.0f);
  EXPECT_EQ(reports.find(4)->second, FDGVector2(900, 900));  // overlaps nothing: unchanged
  // The pinned bubble stays where it was in the graph.
  EXPECT_EQ(*dynamic_cast<FDGVector2*>(fdg.graph().nodes()[2]->Data.initialPostion.get()), FDGVector2(10, 10));
}

TEST_F(BubbleLayoutTest, BubbleRunsEdgeCases) {
  BubbleFDG fdg;
  int reports = 0;
  // A null list is accepted and calls nothing back.
  fdg.StartSimulatePos(nullptr, [&](int32_t, const AbstractVector&) { ++reports; });
  std::vector<FakeBubble> none;
  Layout(fdg, none);
  EXPECT_EQ(reports, 0);

  // Two at one spot have no direction between them and stay together; a repeated id is laid out once.
  std::vector<FakeBubble> same = {{5, 40, 40}, {6, 40, 40}, {5, 0, 0}};
  auto r = Layout(fdg, same);
  EXPECT_EQ(r.count(5), 1u);
  // The first entry for id 5 wins; the later one at (0, 0) is ignored.
  EXPECT_EQ(r.find(5)->second, FDGVector2(40, 40));
  EXPECT_EQ(r.find(6)->second, FDGVector2(40, 40));

  // Sizes 100 and 60 touch while the centre distance plus 0.1 is at most 80.
  std::vector<FakeBubble> near = {{7, 0, 0, 100}, {8, 79.8f, 0, 60}};
  // Half of 100 + 60 is 80, and 79.8 + 0.1 = 79.9 is within it, so the bubble is pushed away.
  EXPECT_NE(Layout(fdg, near).find(8)->second.x, 79.8f);
  std::vector<FakeBubble> apart = {{7, 0, 0, 100}, {8, 80, 0, 60}};
  // 80 + 0.1 = 80.1 is beyond the limit, so the position comes back exactly as given.
  EXPECT_EQ(Layout(fdg, apart).find(8)->second.x, 80.0f);
}

TEST_F(BubbleLayoutTest, LabelPlacementByQuadrantAndAtTheCorner) {
  struct Case {
    engine::Vector3 p;
    BubbleArea area;
    engine::Vector3 drag;
    float angle45;
  };
  // The last two rows lie on an axis: a zero in x or y belongs to no strict quadrant and falls to
  // RightBottom, whatever the other sign. The drag offset points from the area's corner into the
  // screen, 220 on each axis.
  const Case cases[] = {
      {{-100, 200, 0}, BubbleArea::LeftTop, {220, -220, 0}, -45},
      {{100, 200, 0}, BubbleArea::RightTop, {-220, -220, 0}, 45},
      {{-100, -200, 0}, BubbleArea::LeftBottom, {220, 220, 0}, -135},
      {{100, -200, 0}, BubbleArea::RightBottom, {-220, 220, 0}, 135},
      {{0, 300, 0}, BubbleArea::RightBottom, {-220, 220, 0}, 135},
      {{-50, 0, 0}, BubbleArea::RightBottom, {-220, 220, 0}, 135},
  };
  for (const auto& c : cases) {
    BubbleLabelInfo info(c.p, 1080, 1920);
    EXPECT_EQ(info.bubbleArea, c.area) << c.p.x << "," << c.p.y;
    EXPECT_EQ(info.DragOrgPos, c.drag);
    EXPECT_EQ(info.Angle45, c.angle45);
  }
  // Strictly inside a quadrant the label lies L from the corner towards the panel.
  BubbleLabelInfo inside({-100, 200, 0}, 1080, 1920);
  // The screen is centred on the origin, so the left top corner is (-540, 960). The panel lies
  // (440, -760) from it, about 878 long; scaled to 220 that gives roughly (110.2, -190.4), an
  // offset from the corner and not a screen position.
  engine::Vector3 expected = (engine::Vector3{-100, 200, 0} - inside.CornerPos) * (220.0f / 
                             (engine::Vector3{-100, 200, 0} - inside.CornerPos).magnitude());
  EXPECT_NEAR(inside.LabelPos.x, expected.x, 1e-3);
  EXPECT_NEAR(inside.LabelPos.y, expected.y, 1e-3);
  // On its corner: no direction, a zero offset, finite angle.
  BubbleLabelInfo corner({540, -960, 0}, 1080, 1920);
  EXPECT_EQ(corner.LabelPos, (engine::Vector3{0, 0, 0}));
  EXPECT_TRUE(std::isfinite(corner.Angle));
}

TEST_F(BubbleLayoutTest, LabelPlacementFromSceneObjects) {
  auto root = engine::GameObject::Create("UIRoot");
  auto rect = root->AddComponent<engine::RectTransform>();
  rect->SetSizeDelta({1080, 1920});
  auto panel = engine::GameObject::Create("Panel");
  panel->transform()->SetParent(root->transform(), false);
  // Relative to the root's centre: negative x and positive y put it in the left top quadrant.
  panel->transform()->SetLocalPosition({-300, 400, 0});
  BubbleLabelInfo info(panel.get(), root.get());
  EXPECT_EQ(info.bubbleArea, BubbleArea::LeftTop);
  EXPECT_EQ(info.DragOrgPos, (engine::Vector3{220, -220, 0}));
  // The root's size comes from its RectTransform; the panel has none, so passing it as the root is
  // refused.
  EXPECT_THROW(BubbleLabelInfo(panel.get(), panel.get()), std::invalid_argument);
}

}  // namespace
