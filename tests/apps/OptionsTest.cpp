// The halvory command line: values out of range are refused before anything runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/halvory/Options.h"

namespace {

// Hands argument lists to ParseOptions the way main would get them and checks either the start of
// the error or the values kept. The helper puts a program name in front, so the tests list only
// what follows it. Its array lacks the closing null of main's argv, so the count alone marks the
// end, and the array is gone once the helper returns, while the literals it pointed to remain.
halvory::ParsedOptions Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "halvory");
  return halvory::ParseOptions(static_cast<int>(args.size()), args.data());
}

TEST(OptionsTest, ValuesOutOfRangeAreRefusedWithOneLine) {
  // Some rows sit just past a limit: 1001 is refused for --fps while the next test keeps 1000, and
  // 2147483648 is one more than a 32-bit int holds. 9223372036854775807 does fit an int64, but as
  // a double it rounds up to 2^63, which does not.
  const std::vector<std::pair<std::vector<const char*>, std::string>> refused = {
      {{"--frames", "1e30"}, "--frames 1e30 is out of range"},
      {{"--frames", "inf"}, "--frames inf is out of range"},
      {{"--frames", "-1"}, "--frames -1 is out of range"},
      {{"--frames", "2.5"}, "--frames 2.5 is out of range"},
      {{"--frames", "9223372036854775807"}, "--frames 9223372036854775807 is out of range"},
      {{"--seconds", "nan"}, "--seconds nan is out of range"},
      {{"--seconds", "1e20"}, "--seconds 1e20 is out of range"},
      {{"--fps", "1e40"}, "--fps 1e40 is out of range"},
      {{"--fps", "0"}, "--fps 0 is out of range"},
      {{"--fps", "1001"}, "--fps 1001 is out of range"},
      {{"--seed", "1e20"}, "--seed 1e20 is out of range"},
      {{"--seed", "2147483648"}, "--seed 2147483648 is out of range"},
      {{"--seed", "x"}, "--seed x is out of range"},
      {{"--fps"}, "--fps needs a value"},
      {{"--speed", "2"}, "unknown option --speed"},
      {{"--window", "800"}, "--window 800 is out of range"},
      {{"--window", "63x600"}, "--window 63x600 is out of range"},
      {{"--window", "800x8193"}, "--window 800x8193 is out of range"},
      {{"--window", "-800x600"}, "--window -800x600 is out of range"},
      {{"--window", "800x600x2"}, "--window 800x600x2 is out of range"},
      {{"--window", "800x 600"}, "--window 800x 600 is out of range"},
      {{"--window"}, "--window needs a value"},
      {{"--control", ""}, "--control needs a source (- for standard input)"},
      {{"--control"}, "--control needs a value"},
  };
  for (const auto& [args, line] : refused) {
    auto parsed = Parse(args);
    // rfind from position 0 can match only at the very start, so this is a prefix test and more
    // text may follow.
    EXPECT_EQ(parsed.error.rfind("halvory: " + line, 0), 0u) << parsed.error;
  }
}

TEST(OptionsTest, GoodValuesAreKept) {
  auto parsed = Parse({"--frames", "120", "--seconds", "2.5", "--fps", "1000", "--seed", "-2147483648", "--data-dir",
                       "/tmp/d"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.run.frames, 120);
  EXPECT_EQ(parsed.options.run.seconds, 2.5);
  EXPECT_EQ(parsed.options.run.fps, 1000.0f);
  EXPECT_EQ(parsed.options.seed, -2147483648);
  EXPECT_EQ(parsed.options.dataDir, "/tmp/d");
  EXPECT_FALSE(parsed.options.help);
  EXPECT_FALSE(parsed.options.headless);

  auto window = Parse({"--window", "360x640", "--headless", "--labels"});
  ASSERT_EQ(window.error, "");
  EXPECT_EQ(window.options.windowWidth, 360);
  EXPECT_EQ(window.options.windowHeight, 640);
  EXPECT_TRUE(window.options.headless);
  EXPECT_TRUE(window.options.labels);

  EXPECT_EQ(Parse({"--control", "-"}).options.control, "-");

  auto defaults = Parse({});
  // The table above has --frames -1 refused, so this default cannot be mistaken for a count given
  // on the command line.
  EXPECT_EQ(defaults.options.run.frames, -1);
  EXPECT_FALSE(defaults.options.seed);
  EXPECT_EQ(defaults.options.control, "") << "the control channel is off unless asked for";
  // A --help later on the line does not clear the error of a bad value before it.
  EXPECT_TRUE(Parse({"--frames", "x", "--help"}).error.size() > 0);
  EXPECT_TRUE(Parse({"--help"}).options.help);
}

}  // namespace
