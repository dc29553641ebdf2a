// The object inspector over the scripted GUI: choice of visualizers, rows, fold-outs, edits and their write-back.
#include <gtest/gtest.h>

#include "debug/objectview/CollectionVisualizers.h"
#include "debug/objectview/ObjectView.h"
#include "debug/objectview/ValueVisualizers.h"
#include "debug/objectview/ObjectViewFixture.h"
#include "engine/routines/AnimationCurve.h"

namespace {

using namespace DataInspector;
using inspector_testing::ScriptedGUI;
using Reflection::TypeOf;

struct Point {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const Point&) const = default;
  REFLECT_FIELDS(Point, x, y)
};

class Holder {
 public:
  virtual ~Holder() = default;
  Point p;
  std::optional<std::string> title;
  uint16_t small = 1;
  int64_t big = 5;
  int32_t count = 3;
  std::vector<std::string> names;
  std::vector<Point> points;
  std::shared_ptr<Holder> child;
  REFLECT_FIELDS(Holder, p, title, small, big, count, names, points, child)
};

using InspectorTest = inspector_testing::InspectorFixture;

TEST_F(InspectorTest, EditingAnIntInsideAStructHeldByAnObjectWritesTheStructBack) {
  Holder h;
  Value root = Value::RefTo(h);
  Draw(root);
  Unfold(root, "root");
  Unfold(root, "p");
  ASSERT_NE(gui.Find("x"), nullptr);
  gui.Type("x", " 42 ");
  EXPECT_TRUE(Draw(root));
  EXPECT_EQ(h.p.x, 42);
  EXPECT_EQ(h.p.y, 0);
  // A number field's text that does not read gives 0, not the old value.
  gui.Type("x", "4x");
  EXPECT_TRUE(Draw(root));
  EXPECT_EQ(h.p.x, 0);
}

TEST_F(InspectorTest, PrimitiveEditsFollowTheirTypesWidth) {
  Holder h;
  Value root = Value::RefTo(h);
  Draw(root);
  Unfold(root, "root");
  struct Case {
    const char* row;
    const char* typed;
    int64_t small, big;
    int32_t count;
  } cases[] = {
      {"small", "70000", 4464, 5, 3},           // a 16-bit unsigned wraps around
      {"big", "12ab", 4464, 5, 3},              // a 64-bit field keeps its value on letters
      {"big", "-9000000000", 4464, -9000000000LL, 3},
      {"count", "2147483648", 4464, -9000000000LL, 0},  // beyond 32 bits gives 0
  };
  for (auto& c : cases) {
    gui.Type(c.row, c.typed);
    Draw(root);
    EXPECT_EQ(h.small, c.small) << c.row << " " << c.typed;
    EXPECT_EQ(h.big, c.big) << c.row << " " << c.typed;
    EXPECT_EQ(h.count, c.count) << c.row << " " << c.typed;
  }
}

TEST_F(InspectorTest, NullRowsAndTheirButtons) {
  Draw(Value(), "nothing");
  ASSERT_NE(gui.Find("nothing"), nullptr);
  EXPECT_EQ(gui.Find("nothing")->Text(), "nothing|null");

  Holder h;
  Value root = Value::RefTo(h);
  Draw(root);
  Unfold(root, "root");
  // A null string gets "+", which gives an empty string.
  EXPECT_EQ(gui.Find("title")->Text(), "title|null|+");
  gui.Click("title", "+");
  Draw(root);
  ASSERT_TRUE(h.title.has_value());
  EXPECT_EQ(*h.title, "");
  // A null object field reads "null [Holder]" and "+" makes one.
  EXPECT_TRUE(gui.Find("child")->Has("null [Holder]"));
  gui.Click("child", "+");
  Draw(root);
  ASSERT_NE(h.child, nullptr);
  Draw(root);  // the pass of a press still shows the row as it was
  gui.Click("child", "-");
  Draw(root);
  EXPECT_EQ(h.child, nullptr);
}

TEST_F(InspectorTest, SetupIsRefusedOnceATypeWasLookedUp) {
  EXPECT_NO_THROW(inspector.SetVisualizer(&TypeOf<Point>(), std::make_shared<CompositeVisualizer>()));
  EXPECT_THROW(inspector.SetVisualizer(nullptr, std::make_shared<CompositeVisualizer>()), ArgumentNullError);
  // A null without a type ends nothing.
  Draw(Value(), "nothing");
  EXPECT_NO_THROW(inspector.RemoveVisualizer(&TypeOf<Point>()));
  Draw(Value::Box<int32_t>(1), "n");
  try {
    inspector.SetVisualizer(&TypeOf<Point>(), std::make_shared<CompositeVisualizer>());
    FAIL() << "set-up after Inspect";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Can not setup visualizer after Inspect()");
  }
  EXPECT_THROW(inspector.RemoveAllVisualizers(), std::logic_error);
  EXPECT_THROW(inspector.GetVisualizer(&TypeOf<Point>()), std::out_of_range);
}

TEST_F(InspectorTest, VisualizersAreChosenByTypeFamily) {
  std::vector<int32_t> v{7};
  std::unordered_map<std::string, int32_t> m{{"k", 7}};
  std::unordered_set<int32_t> s{7};
  struct Case {
    Value value;
    const char* row;       // the root row
    const char* unfolded;  // a row below it once unfolded
  } cases[] = {
      {Value::Box(v), "+ |v|Count: 1|-", "Size|1"},      // arrays: resizable
      {Value::Box(m), "+ |v|Count: 1|-", "k|7"},         // dictionaries: no size row
      {Value::Box(s), "+ |v|Count: 1|-", "0|7"},         // sets: numbered elements
      {Value::OfType(TypeOf<Holder>()), "+ |v|-", ""},   // a type: its static members, no count
      {Value::Box(engine::Vector3{}), "v", "x|0"},       // the engine's vectors: open at once
      {Value::Box(Point{}), "+ |v|Point", "x|0"},        // anything else: its fields
      {Value::Box(std::string("a")), "v|a|-", ""},
  };
  for (auto& c : cases) {
    inspector.isFoldout.clear();
    Draw(c.value, "v");
    ASSERT_NE(gui.Find("v"), nullptr) << c.row;
    EXPECT_EQ(gui.Find("v")->Text(), c.row);
    if (*c.unfolded) {
      if (gui.Find("v")->Has("+ ")) Unfold(c.value, "v", "v");
      EXPECT_TRUE(HasRow(c.unfolded)) << c.row << " lacks " << c.unfolded;
    }
  }
  // An animation curve is one of the engine's small types: open at once, its row showing its text form.
  inspector.isFoldout.clear();
  Draw(Value::Box(engine::AnimationCurve::Linear(0, 0, 1, 1)), "curve");
  ASSERT_NE(gui.Find("curve"), nullptr);
  EXPECT_EQ(gui.Find("curve")->Text(), "curve|" + TypeOf<engine::AnimationCurve>().fullName);
  EXPECT_NE(dynamic_cast<HostTypeVisualizer*>(inspector.GetVisualizer(&TypeOf<engine::AnimationCurve>()).get()), nullptr);
  // A list of integers in the save is drawn by the list visualizer, through its generic definition.
  EXPECT_NE(dynamic_cast<ListVisualizer*>(inspector.GetVisualizer(&TypeOf<Reflection::ListDefinition>()).get()), nullptr);
}

TEST_F(InspectorTest, AVectorFieldIsDrawnOpenAndFoldOutsAreKeptByPath) {
  struct WithVector {
    engine::Vector3 pos{1, 2, 3};
    REFLECT_FIELDS(WithVector, pos)
  };
  WithVector w;
  Value root = Value::RefTo(w);
  Draw(root);
  EXPECT_EQ(gui.Find("x"), nullptr);
  Unfold(root, "root");
  // Open without a fold-out of its own: its fields follow at once.
  EXPECT_EQ(gui.Find("pos")->Text(), "pos");
  ASSERT_NE(gui.Find("x"), nullptr);
  EXPECT_EQ(inspector.isFoldout.count("root.pos"), 0u);
  // Fold-outs are kept by path across passes, also in passes that are not layout passes.
  Draw(root, "root", false);
  EXPECT_NE(gui.Find("x"), nullptr);
  // The same value under a new path starts closed.
  Draw(root, "other");
  EXPECT_EQ(gui.Find("x"), nullptr);
  Draw(root);
  gui.Click("root", "-");
  Draw(root);
  EXPECT_EQ(gui.Find("x"), nullptr);
  EXPECT_FALSE(inspector.IsFoldout("root"));
}

}  // namespace
