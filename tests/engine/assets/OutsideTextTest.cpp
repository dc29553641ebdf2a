// Asset text from outside: numbers out of range, deep nesting and deep object trees are refused with one line.
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "engine/assets/JsonText.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/core/Scene.h"
#include "engine/math/WholeNumber.h"
#include "engine/media/RuntimeAnimatorController.h"
#include "support/EngineTest.h"
#include "TestComponents.h"

using namespace engine;

namespace {

// Feeds text with extreme numbers or nesting to the asset readers and checks that each refuses it
// cleanly. Some tests write files and load them through Resources and SceneManager, matching the
// log by reader; others call the prefab parser, the controller reader or the number helpers
// directly. Prefab faults show as a null result with a logged line, controller faults as an
// exception, and number faults as an empty result.
class OutsideTextTest : public engine::testing::EngineTest {
 protected:
  void Write(const std::string& relative, const std::string& text) {
    auto path = std::filesystem::path(dataDir) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
};

// A prefab tree `levels` objects deep, the deepest holding `leaf` as its component list.
std::string Nested(int levels, const std::string& leaf = "[]") {
  std::string text;
  // For three levels this opens L1 and L2, puts Leaf inside them, then closes with "]}" twice; the
  // root counts as level one.
  for (int i = 1; i < levels; ++i) text += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
  text += R"({"name": "Leaf", "components": )" + leaf + "}";
  for (int i = 1; i < levels; ++i) text += "]}";
  return text;
}

TEST_F(OutsideTextTest, EveryAssetReaderRefusesHostileTextWithOneLine) {
  Resources::SetRoot(dataDir);
  // The brackets balance, so the text is well-formed JSON and only the nesting bound can turn it
  // away.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // 1e999 and -1e400 are beyond what a double can hold. The last text has 1000 brackets inside a
  // string, more than the 512 allowed levels, so reaching "number overflow" proves they were not
  // counted as nesting.
  const std::vector<std::pair<std::string, std::string>> texts = {
      {R"({"name": "A", "layer": 1e999})", "number overflow"},
      {R"({"roots": [], "x": -1e400})", "number overflow"},
      {deep, "nesting deeper than 512 levels"},
      // Brackets inside strings do not count.
      {R"({"name": ")" + std::string(1000, '[') + R"(", "x": 1e999})", "number overflow"},
  };
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i].second);
    std::string name = "Bad" + std::to_string(i);
    // The same text goes out under four suffixes, one for each reader, so all of them meet the
    // same fault.
    Write(name + ".prefab.json", texts[i].first);
    Write("Scenes/" + name + ".scene.json", texts[i].first);
    Write("Settings/" + name + ".asset.json", texts[i].first);
    Write(name + ".controller.json", texts[i].first);

    log.clear();
    EXPECT_FALSE(Resources::Load<Prefab>(name));
    EXPECT_FALSE(SceneManager::LoadScene(name));
    EXPECT_FALSE(Resources::Load<SettingsAsset>("Settings/" + name));
    EXPECT_FALSE(Resources::Load<RuntimeAnimatorController>(name));
    // One line per reader, naming the file and why (the scene manager adds its own "couldn't be loaded").
    for (const std::string& who : {"Prefab '" + name + ".prefab.json' is not valid JSON",
                                   "Scene 'Scenes/" + name + ".scene.json' is not valid JSON",
                                   "Settings asset 'Settings/" + name + ".asset.json' is not valid JSON",
                                   "Resources.Load failed for \"" + name + "\""}) {
      size_t lines = 0;
      for (const auto& line : log)
        if (line.text.find(who) != std::string::npos) {
          ++lines;
          EXPECT_NE(line.text.find(texts[i].second), std::string::npos) << line.text;
        }
      // Zero lines would mean a silent failure and two a repeated report; both fail here.
      EXPECT_EQ(lines, 1u) << who;
    }
  }
}

TEST_F(OutsideTextTest, ObjectTreesAreBoundedInDepthAndFaultsDeepDownNameTheirPointer) {
  // 128 levels is the deepest tree accepted, and it must pass without a word in the log.
  EXPECT_TRUE(Prefab::Parse(Nested(128), "Deep.prefab.json"));
  EXPECT_TRUE(log.empty());

  EXPECT_FALSE(Prefab::Parse(Nested(129), "Deeper.prefab.json"));
  ASSERT_EQ(CountLog(LogType::Error), 1u);
  std::string pointer;
  // The root has an empty pointer, so the object at level 129 lies 128 steps down.
  for (int i = 1; i < 129; ++i) pointer += "/children/0";
  EXPECT_TRUE(LogContains("Prefab 'Deeper.prefab.json' is malformed at " + pointer + ": objects nest deeper than 128 levels"))
      << log.front().text;

  // A fault in a field far down still names its whole path.
  log.clear();
  // 1e30 is a whole number but far too large for the integer list. It is the third element, hence
  // index 2, and it sits 99 children below the root.
  EXPECT_FALSE(Prefab::Parse(Nested(100, R"([{"type": "AssetsTestPanel", "weights": [1, 2, 1e30]}])"), "F.prefab.json"));
  std::string fieldPointer;
  for (int i = 1; i < 100; ++i) fieldPointer += "/children/0";
  EXPECT_TRUE(LogContains("at " + fieldPointer + "/components/0/weights/2: integer out of range")) << log.front().text;
}

TEST_F(OutsideTextTest, WholeNumbersAreCheckedBeforeTheCast) {
  // Both powers of two are exact as doubles, and each is the first value too large for its type.
  // The largest int64_t is not exact as a double and rounds up to 2^63, so a bound taken from it
  // carelessly would let 2^63 through.
  const double two63 = 9223372036854775808.0, two64 = 18446744073709551616.0;
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  for (double refused : {two63, -two63 * 2, 0.5, nan, inf, -inf}) EXPECT_FALSE(WholeNumber<int64_t>(refused)) << refused;
  for (double refused : {two64, -1.0, nan}) EXPECT_FALSE(WholeNumber<uint64_t>(refused)) << refused;
  for (double refused : {2147483648.0, -2147483649.0}) EXPECT_FALSE(WholeNumber<int32_t>(refused)) << refused;
  // The negative end is different: -2^63 is itself a valid int64_t and must be accepted.
  EXPECT_EQ(WholeNumber<int64_t>(-two63), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(WholeNumber<uint64_t>(two64 / 2), 9223372036854775808ull);
  EXPECT_EQ(WholeNumber<int32_t>(-2147483648.0), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(WholeNumber<int32_t>(3.0), 3);

  // Written as 7.0, the number is parsed as floating point, but it has no fraction and so counts
  // as an integer.
  EXPECT_EQ(JsonInt32(nlohmann::json::parse("7.0")), 7);
  // A plain cast to 32 bits would turn 4294967296 into 0 and 18446744073709551615 into -1, so the
  // range has to be checked on the full value. Quoted digits are text and are refused too.
  for (const char* refused : {"1e20", "4294967296", "18446744073709551615", "-2147483649", "1.5", "\"1\""})
    EXPECT_FALSE(JsonInt32(nlohmann::json::parse(refused))) << refused;
}

TEST_F(OutsideTextTest, ControllerIntegersOutOfRangeAreRefused) {
  // The value is spliced in as raw JSON, so "-4.0" reaches the reader as a floating-point number
  // and not as a string.
  auto controller = [](const std::string& defaultValue) {
    return nlohmann::json::parse(R"({"parameters": [{"name": "n", "type": "int", "default": )" + defaultValue + "}]}");
  };
  EXPECT_EQ(RuntimeAnimatorController::FromJson(controller("-4.0"), "C")->parameters[0].defaultInt, -4);
  EXPECT_THROW(RuntimeAnimatorController::FromJson(controller("1e20"), "C"), std::runtime_error);
  // An event's integer is held to the same range: 1e10 is above 2147483647.
  EXPECT_THROW(RuntimeAnimatorController::FromJson(
                   nlohmann::json::parse(R"({"clips": [{"name": "a", "events": [{"time": 0, "function": "F", "int": 1e10}]}]})"),
                   "C"),
               std::runtime_error);
}

}  // namespace
