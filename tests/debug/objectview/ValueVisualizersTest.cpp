// Single values in the inspector: dates and time stamps, time spans, number fields, the GUI rows and type helpers.
#include <gtest/gtest.h>

#include "debug/objectview/ObjectViewFixture.h"
#include "debug/objectview/ValueVisualizers.h"

namespace {

using namespace DataInspector;
using Reflection::DateTime;
using Reflection::DateTimeKind;
using Reflection::TimeSpan;
using Reflection::TypeOf;
using ValuesTest = inspector_testing::InspectorFixture;

// Checks how single values are shown, parsed and written back, partly by calling the static
// helpers directly and partly by editing rows through the fixture. Expected dates come from this
// helper, which turns a wall-clock time in milliseconds into ticks of 100 nanoseconds, 10000 to
// the millisecond, counted on from the Unix epoch. Its result is of kind Utc; tests that need a
// local time change only the kind and keep the ticks.
DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return DateTime{DateTime::kUnixEpochTicks + engine::WallClock::FromDateTime(y, mo, d, h, mi, s) * 10000, DateTimeKind::Utc};
}

TEST_F(ValuesTest, UnixTimestampTextsOfDates) {
  // The results are bounded at both ends: a second before the epoch gives a message instead of a
  // negative number, and the year 2200, at 7258118400 seconds, is held at the largest unsigned
  // 32-bit value.
  struct Case {
    DateTime time;
    const char* text;
  } cases[] = {
      {Utc(1969, 12, 31, 23, 59, 59), "[Bad date: Under 1970 UTC]"},
      {Utc(1970, 1, 1), "0"},
      {Utc(2021, 7, 4, 13, 5, 9), "1625403909"},
      {Utc(2200, 1, 1), "4294967295"},
  };
  for (auto& c : cases) EXPECT_EQ(DateTimeVisualizer::ToUnixTimestampString(c.time), c.text);
  // A local time counts in the device's zone.
  clock->SetZone("Europe/Berlin");
  // Berlin is an hour ahead of UTC in January 1970, so 01:00:10 there is 10 seconds after the
  // epoch.
  DateTime local = Utc(1970, 1, 1, 1, 0, 10);
  local.kind = DateTimeKind::Local;
  EXPECT_EQ(DateTimeVisualizer::ToUnixTimestampString(local), "10");
}

TEST_F(ValuesTest, ADateRowShowsItsKindAndKeepsItWhenEditedAsText) {
  struct WithDate {
    DateTime when = Utc(1969, 12, 31);
    DateTime stamp = Utc(2020, 1, 2, 3, 4, 5);
    REFLECT_FIELDS(WithDate, when, stamp)
  };
  WithDate w;
  w.stamp.kind = DateTimeKind::Local;
  Value root = Value::RefTo(w);
  Draw(root);
  Unfold(root, "root");
  // The label carries the kind after the field's name, so rows are looked up as "when Utc" and
  // "stamp Local".
  ASSERT_NE(gui.Find("when Utc"), nullptr);
  Unfold(root, "when Utc");
  EXPECT_TRUE(HasRow("Unix Time Stamp|[Bad date: Under 1970 UTC]"));
  // Month comes first, and 4 PM reads as hour 16. The text says nothing about the kind, so Local
  // has to be carried over from the old value.
  gui.Type("stamp Local", "3/7/2024 4:05:09 PM");
  EXPECT_TRUE(Draw(root));
  EXPECT_EQ(w.stamp.kind, DateTimeKind::Local);
  EXPECT_EQ(w.stamp.ticks, Utc(2024, 3, 7, 16, 5, 9).ticks);
  // Text that does not read keeps the date.
  gui.Type("stamp Local", "soon");
  EXPECT_FALSE(Draw(root));
  EXPECT_EQ(w.stamp.ticks, Utc(2024, 3, 7, 16, 5, 9).ticks);
}

struct WithStamp {
  int32_t at = 1625403909;
  INSPECT_MEMBERS(WithStamp, (marked, at, Reflection::UnixTimestampAttribute))
};

TEST_F(ValuesTest, AMarkedTimestampShowsLocalTimeAndItsZone) {
  clock->SetZone("Europe/Berlin");
  WithStamp w;
  Value root = Value::RefTo(w);
  Draw(root);
  Unfold(root, "root");
  ASSERT_NE(gui.Find("at [Europe/Berlin]"), nullptr);
  // 1625403909 is 13:05:09 UTC, and Berlin is two hours ahead in July.
  EXPECT_TRUE(gui.Find("at [Europe/Berlin]")->Has("07/04/2021 15:05:09"));
  Unfold(root, "at [Europe/Berlin]");
  // Typed as raw seconds, so no zone is applied and the field becomes exactly 10.
  gui.Type("Unix Time Stamp", "10");
  EXPECT_TRUE(Draw(root));
  EXPECT_EQ(w.at, 10);
}

TEST_F(ValuesTest, TimeSpansReadAndWriteTheirConstantForm) {
  const int64_t s = 10000000;
  // A lone number counts days, and two parts are hours and minutes: "01:30" is 5400 seconds. The
  // minus covers the whole span, fraction included. In the last case 245 is 4 minutes and 5
  // seconds.
  struct Case {
    const char* text;
    int64_t ticks;
  } reads[] = {{"1", 86400 * s}, {"01:30", 5400 * s}, {"-00:00:05.5", -55000000}, {"2.03:04:05", (2 * 86400 + 3 * 3600 + 245) * s}};
  for (auto& c : reads) EXPECT_EQ(TimeSpanVisualizer::ParseTimeSpan(c.text, TimeSpan{-1}).ticks, c.ticks) << c.text;
  // The fallback of -1 tick equals none of the spans read above, so getting it back shows that the
  // text was refused. Hours above 23 and minutes above 59 are refused as well.
  for (const char* bad : {"", "abc", "25:00", "1:60", "-"}) EXPECT_EQ(TimeSpanVisualizer::ParseTimeSpan(bad, TimeSpan{-1}).ticks, -1) << bad;
  // Five ticks beyond the whole second show as seven decimals; a span of whole seconds shows no
  // fraction.
  EXPECT_EQ(TimeSpanVisualizer::Format(TimeSpan{(2 * 86400 + 3 * 3600 + 245) * s + 5}), "2.03:04:05.0000005");
  EXPECT_EQ(TimeSpanVisualizer::Format(TimeSpan{-5 * s}), "-00:00:05");
}

TEST_F(ValuesTest, NumberFieldsReadTheirTextOrGiveZero) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  } cases[] = {{" 42 ", 42}, {"-7", -7}, {"+7", 7}, {"", std::nullopt}, {"4x", std::nullopt}, {"-", std::nullopt},
               {"2147483648", std::nullopt}, {"-2147483648", INT32_MIN}};
  // The lowest 32-bit value still reads, while one above the highest gives no value instead of
  // wrapping around.
  for (auto& c : cases) EXPECT_EQ(GameGUITools::ParseInt(c.text), c.value) << c.text;
  // The comma is skipped as a group separator, giving 1000.5 times 10.
  EXPECT_EQ(GameGUITools::ParseDouble("1,000.5e1"), 10005.0);
  // Beyond the float range, which ends near 3.4e38, there is no value rather than infinity.
  EXPECT_EQ(GameGUITools::ParseFloat("1e40"), std::nullopt);
}

TEST_F(ValuesTest, FoldoutsAndIndentedLabels) {
  struct Case {
    bool open;
    const char* press;
    bool result;
  } cases[] = {{false, "+ ", true}, {false, "label", true}, {false, nullptr, false},
               {true, "-", false}, {true, nullptr, true}};
  for (auto& c : cases) {
    // Starts as the opposite of what is expected, so a pass that never ran the lambda would fail.
    bool result = !c.result;
    // Puts the row on record, since Click can only aim at a widget of an earlier pass.
    gui.Pass([&] { GUITools::Foldout(c.open, "label"); });
    if (c.press) gui.Click("label", c.press);
    gui.Pass([&] { result = GUITools::Foldout(c.open, "label"); });
    EXPECT_EQ(result, c.result) << c.open << " " << (c.press ? c.press : "none");
  }
  // At indent level 2 the indent box is 30 wide and the label 220, so values line up.
  GUITools::SetLabelWidth(250);
  gui.Pass([&] {
    // Each guard holds its indent level while it lives, so both need names: an unnamed one would
    // end its level at once. They end with the lambda, which brings indentLevel back to 0.
    auto one = GUITools::Indent();
    auto two = GUITools::Indent();
    GUITools::LabelField("name", "value");
  });
  EXPECT_EQ(GUITools::indentLevel, 0);
  ASSERT_EQ(gui.rows.size(), 1u);
  EXPECT_EQ(gui.rows[0].widgets[0].width, 30);
  EXPECT_EQ(gui.rows[0].widgets[1].width, 220);
}

TEST_F(ValuesTest, AnEngineObjectShowsItsComponentsAndADestroyedOneReadsAsNone) {
  auto go = engine::GameObject::Create("Probe");
  // Shares ownership, so the C++ object outlives DestroyImmediate and the second Draw meets a
  // destroyed object, not freed memory.
  auto keep = std::static_pointer_cast<engine::GameObject>(go->shared_from_this());
  Value root = Value::Shared(keep);
  Draw(root);
  EXPECT_TRUE(gui.Find("root")->Has("Probe"));
  Unfold(root, "root");
  EXPECT_NE(gui.Find("Transform"), nullptr);
  engine::DestroyImmediate(go.get());
  Draw(root);
  // The open fold-out, the label, "-" for no object, and "+" to make one.
  EXPECT_EQ(gui.Find("root")->Text(), "-|root|-|+");
}

TEST_F(ValuesTest, TypeHelpers) {
  auto& dict = TypeOf<std::map<std::string, int32_t>>();
  // The index counts from 0: 0 is the key type and 1 the value type. Index 2 is past the end and
  // gives null instead of throwing.
  EXPECT_EQ(TypeTools::FindGenericParamType(&dict, &TypeOf<Reflection::DictionaryDefinition>(), 1), &TypeOf<int32_t>());
  EXPECT_EQ(TypeTools::FindGenericParamType(&dict, &TypeOf<Reflection::DictionaryDefinition>(), 2), nullptr);
  struct NoCount {
    int32_t size = 3;
    REFLECT_FIELDS(NoCount, size)
  };
  // A missing member gives the type's zero value; a plain field is found by its name just as well.
  EXPECT_EQ(TypeTools::GetValueEx<int32_t>(Value::Box(NoCount{}), "Count"), 0);
  EXPECT_EQ(TypeTools::GetValueEx<int32_t>(Value::Box(NoCount{}), "size"), 3);
  EXPECT_EQ(TypeTools::CreateInstance(TypeOf<std::string>()).As<std::string>(), "");
  std::vector<Value> mixed{Value::Box<int32_t>(2), Value::Box(std::string("a"))};
  TypeTools::TrySort(mixed);  // keys that do not compare stay as they are
  EXPECT_EQ(mixed[0].As<int32_t>(), 2);
}

}  // namespace
