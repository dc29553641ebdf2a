// Collections in the inspector: grouping of long key lists, the search field and its pause, resizing, element edits.
#include <gtest/gtest.h>

#include <map>

#include "debug/objectview/CollectionVisualizers.h"
#include "debug/objectview/ObjectViewFixture.h"

namespace {

using namespace DataInspector;
using Reflection::TypeOf;
using CollectionsTest = inspector_testing::InspectorFixture;

// The tests drive the collection visualizers through the fixture: a collection is boxed, or a Bag
// is referred to, then drawn and unfolded by row label. After that a test compares row texts, or
// scripts an edit and draws again. An edit is aimed at a row of the last pass and delivered in the
// next one, so Click and Type need an earlier Draw that shows their row. Draw's result tells
// whether a value changed, and the C++ object shows what was written back. The ResizeArray and
// CutName tests call their helpers directly, without a pass.
struct Cell {
  int32_t v = 0;
  bool operator==(const Cell&) const = default;
  REFLECT_FIELDS(Cell, v)
};

// Inspected through Value::RefTo, so edits land in these fields and can be read back from the
// object itself.
class Bag {
 public:
  virtual ~Bag() = default;
  std::vector<std::string> names{"a", "b", "c"};
  std::vector<Cell> cells{Cell{1}, Cell{2}};
  std::map<std::string, int32_t> scores{{"x", 1}, {"y", 2}};
  REFLECT_FIELDS(Bag, names, cells, scores)
};

// 31 is one more than a full group: keys 0 to 29 fill the first and key 30 stands alone in the
// second. Values are ten times their index, so a row such as "29|290" can't pass with key and
// value swapped.
TEST_F(CollectionsTest, AListOf31ShowsTwoGroupsAndTheFirstHoldsThirty) {
  std::vector<int32_t> list(31);
  for (int i = 0; i < 31; ++i) list[i] = i * 10;
  Value v = Value::Box(list);
  Draw(v);
  Unfold(v, "root");
  EXPECT_TRUE(HasRow("Size|31"));
  EXPECT_TRUE(HasRow("+ |0, ..."));
  EXPECT_TRUE(HasRow("+ |30, ..."));
  EXPECT_FALSE(HasRow("0|0"));
  gui.Click("0, ...", "+ ");
  Draw(v);
  EXPECT_TRUE(HasRow("0|0"));
  EXPECT_TRUE(HasRow("29|290"));
  EXPECT_FALSE(HasRow("30|300"));
  // A group keeps its fold-out under the parent's path plus its range of keys, apart from that of
  // "root" itself.
  EXPECT_TRUE(inspector.IsFoldout("root[0~29]"));
}

TEST_F(CollectionsTest, AThousandKeysGroupAsNineHundredAndAHundred) {
  std::map<std::string, int32_t> m;
  char key[8];
  for (int i = 0; i < 1000; ++i) {
    // Padding to three digits makes the map's string order equal the numeric order; without it
    // "k10" would sort before "k2" and the groups would hold other ranges.
    std::snprintf(key, sizeof key, "k%03d", i);
    m[key] = i;
  }
  Value v = Value::Box(m);
  Draw(v);
  Unfold(v, "root");
  EXPECT_TRUE(HasRow("+ |k000, ..."));
  EXPECT_TRUE(HasRow("+ |k900, ..."));
  gui.Click("k000, ...", "+ ");
  Draw(v);
  EXPECT_TRUE(inspector.IsFoldout("root[k000~k899]"));
  Draw(v);  // the pass of a press draws the pressed fold-out without its label
  int groups = 0;
  for (auto& r : gui.rows) groups += r.Text().find(", ...") != std::string::npos ? 1 : 0;
  // The two outer groups, k000 and k900, stay in view, and the opened one splits its 900 keys into
  // 30 inner groups of 30. The last of them starts at k870. The inner groups are still folded,
  // which is why "k000|0" has no row yet.
  EXPECT_EQ(groups, 2 + 30);
  EXPECT_TRUE(HasRow("+ |k870, ..."));
  EXPECT_FALSE(HasRow("k000|0"));
}

TEST_F(CollectionsTest, SearchShowsFromTenEntriesAndFiltersOnceTypingPauses) {
  std::map<std::string, int32_t> m;
  for (int i = 0; i < 9; ++i) m["a" + std::to_string(i)] = i;
  Value nine = Value::Box(m);
  Draw(nine);
  Unfold(nine, "root");
  EXPECT_EQ(gui.Find("Search: "), nullptr);

  m["b0"] = 9;
  m["b1"] = 10;
  // A new box, but drawn under the same name: fold-outs are kept by path, so "root" is still open
  // and needs no second Unfold.
  Value eleven = Value::Box(m);
  Draw(eleven);
  ASSERT_NE(gui.Find("Search: "), nullptr);
  gui.Type("Search: ", "b");
  Draw(eleven);
  // Typing has just begun: nothing is filtered yet.
  EXPECT_TRUE(HasRow("a0|0"));
  clock->AdvanceMs(300);
  Draw(eleven);
  EXPECT_TRUE(HasRow("a0|0"));
  clock->AdvanceMs(300);  // more than half a second after the last keystroke
  Draw(eleven);
  EXPECT_FALSE(HasRow("a0|0"));
  EXPECT_TRUE(HasRow("b0|9"));
  EXPECT_TRUE(HasRow("b1|10"));
  // The filter is case-sensitive.
  gui.Type("Search: ", "B");
  // This pass delivers the typed "B". The clock must move only afterwards, since the pause is
  // counted from the keystroke, and a further Draw then applies the filter.
  Draw(eleven);
  clock->AdvanceMs(600);
  Draw(eleven);
  EXPECT_FALSE(HasRow("b0|9"));
}

TEST_F(CollectionsTest, ResizingAnArrayWritesANewOneBackIntoItsField) {
  Bag bag;
  Value root = Value::RefTo(bag);
  Draw(root);
  Unfold(root, "root");
  // Only "names" is opened, so the "Size" row that Type finds is the one of this array.
  Unfold(root, "names");
  struct Case {
    // The cases run in order on the same bag: 3 elements grow to 5, shrink to 1, then "-1" is
    // taken as 0 and empties the array.
    const char* typed;
    size_t size;
  } cases[] = {{"5", 5}, {"1", 1}, {"-1", 0}};
  for (auto& c : cases) {
    gui.Type("Size", c.typed);
    EXPECT_TRUE(Draw(root));
    EXPECT_EQ(bag.names.size(), c.size) << c.typed;
    if (c.size == 5) { EXPECT_EQ(bag.names, (std::vector<std::string>{"a", "b", "c", "", ""})); }
  }
}

TEST_F(CollectionsTest, ResizeArrayKeepsElementsAndRefusesBadArguments) {
  Value three = Value::Box(std::vector<std::string>{"a", "b", "c"});
  EXPECT_EQ(TypeTools::ResizeArray(three, 5).As<std::vector<std::string>>(),
            (std::vector<std::string>{"a", "b", "c", "", ""}));
  EXPECT_TRUE(TypeTools::ResizeArray(three, 0).As<std::vector<std::string>>().empty());
  // The helper itself throws on a negative size, whereas the "Size" row takes "-1" as 0.
  EXPECT_THROW(TypeTools::ResizeArray(three, -1), std::invalid_argument);
  try {
    // The null still carries its vector type. A try block is used because the parameter's name is
    // checked as well as the exception's type.
    TypeTools::ResizeArray(Value::Null(three.type()), 1);
    FAIL();
  } catch (const ArgumentNullError& e) {
    EXPECT_EQ(e.ParamName(), "array");
  }
}

TEST_F(CollectionsTest, EditedElementsAreStoredUnderTheirKey) {
  Bag bag;
  Value root = Value::RefTo(bag);
  Draw(root);
  Unfold(root, "root");
  Unfold(root, "scores");
  gui.Type("y", "7");
  EXPECT_TRUE(Draw(root));
  EXPECT_EQ(bag.scores.at("y"), 7);
  EXPECT_EQ(bag.scores.at("x"), 1);
  // An element that is a plain structure is a copy: an edit inside it is stored back into the list.
  Unfold(root, "cells");
  // "1" is the key of the second cell. The row of score "x" also holds the text 1, but it has no
  // "+ " button, so the scripted click passes over it.
  Unfold(root, "1");
  gui.Type("v", "9");
  EXPECT_TRUE(Draw(root));
  EXPECT_EQ(bag.cells[1].v, 9);
}

TEST_F(CollectionsTest, CutNameKeepsBothEndsOfLongKeys) {
  // Up to 27 characters stay whole. Longer keys keep 12 at each end around "...", which makes 27
  // again: the last key has 40 characters and loses the 16 from "c" to "r". Line breaks are
  // dropped.
  struct Case {
    std::string key, shown;
  } cases[] = {
      {std::string(27, 'a'), std::string(27, 'a')},
      {"0123456789ab" + std::string(16, '-') + "ABCDEFGHIJKL", "0123456789ab...ABCDEFGHIJKL"},
      {"first\nsecond", "firstsecond"},
      {"0123456789abcdefghijklmnopqrstuvwxyzABCD", "0123456789ab...stuvwxyzABCD"},
  };
  for (auto& c : cases) EXPECT_EQ(GUIContainerTools::CutName(c.key), c.shown) << c.key;
}

struct Statics {
  static inline int32_t shown = 4;
  static inline int32_t hidden = 5;
  INSPECT_MEMBERS(Statics, (static_field, shown), (private_static, hidden), (static_property, Twice, shown * 2))
};

TEST_F(CollectionsTest, ATypeListsItsStaticMembersByTheOptions) {
  // The last step leaves this static at 6 for the rest of the process, so it is set anew for a
  // repeated run.
  Statics::shown = 4;
  Value v = Value::OfType(TypeOf<Statics>());
  Draw(v);
  Unfold(v, "root");
  EXPECT_TRUE(HasRow("shown|4"));
  EXPECT_FALSE(HasRow("hidden|5"));
  EXPECT_FALSE(HasRow("Twice|8"));
  inspector.options.showNonPublicFields = true;
  inspector.options.showProperties = true;
  Draw(v);
  EXPECT_TRUE(HasRow("hidden|5"));
  EXPECT_TRUE(HasRow("Twice|8"));
  gui.Type("shown", "6");
  Draw(v);
  EXPECT_EQ(Statics::shown, 6);
}

}  // namespace
