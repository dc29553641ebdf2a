// The SubRip reader: the sample of seven lines, time spans, a malformed block skipped with one line, and the
// shipped intro subtitles.
#include <gtest/gtest.h>

#include "engine/assets/Asset.h"
#include "home/story/CGSubtitleParser.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

using namespace Home::Story;

namespace {

// Feeds short SubRip texts to the parser through two doors: the static Parse, whose block list is
// checked directly, and a parser object asked for the block at a given time. Asking changes the
// object, since blocks already passed are dropped, so the order of the GetForTime calls is part of
// each case. Warnings gather in a log shared by the fixture, which tests read to prove that good
// input stays silent.
class SrtSubtitleParserTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(log, QuenlowSDK::DebugLogLevel::Warning);
  }
  static CGSubtitleParser From(const std::string& text) {
    engine::TextAsset asset;
    asset.name = "test";
    asset.text = text;
    // The asset is a local, so its address is good only while the constructor runs.
    return CGSubtitleParser(&asset);
  }
  std::vector<std::string> log;
};

TEST_F(SrtSubtitleParserTest, BlankABlockBlankAndNoneOverTime) {
  // A text line that ends in a newline comes back with CRLF; "Bye" ends the input without one and
  // gets none.
  auto blocks = CGSubtitleParser::Parse("1\n00:00:01,000 --> 00:00:02,000\nHi\n\n2\n00:00:03,000-->00:00:04,000\nBye");
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0]->Text, "Hi\r\n");
  EXPECT_EQ(blocks[1]->Text, "Bye");
  EXPECT_EQ(blocks[1]->Index, 2);
  EXPECT_DOUBLE_EQ(blocks[1]->Length, 1.0);

  // CRLF and lone CR endings are mixed here.
  auto parser = From("1\r\n00:00:01,000 --> 00:00:02,000\r\nHi\r\n\r\n2\r00:00:03,000 --> 00:00:04,000\rBye");
  EXPECT_EQ(parser.GetForTime(0.5f), SubtitleBlock::Blank());
  auto first = parser.GetForTime(1.5f);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Text, "Hi\r\n");
  EXPECT_EQ(parser.GetForTime(2.5f), SubtitleBlock::Blank());
  // The last block runs from 3 to 4 s and its end is exclusive: 4.0 gives null, not Blank.
  EXPECT_EQ(parser.GetForTime(4.0f), nullptr);
  EXPECT_TRUE(log.empty());
}

TEST_F(SrtSubtitleParserTest, AJumpOverSeveralBlocksDropsOnePerCall) {
  auto parser = From("1\n0:0:1 --> 0:0:2\na\n\n2\n0:0:3 --> 0:0:4\nb\n\n3\n0:0:5 --> 0:0:6\nc\n");
  // Block 2 ended at 4 s, yet it is the answer for 5.5.
  EXPECT_EQ(parser.GetForTime(5.5f)->Text, "b\r\n");  // only block 1 dropped
  EXPECT_EQ(parser.GetForTime(5.5f)->Text, "c\r\n");  // caught up on the next call
  EXPECT_EQ(parser.GetForTime(7.0f), nullptr);
}

TEST_F(SrtSubtitleParserTest, TimeSpans) {
  // Two fields are hours and minutes: 12:30 is 43200 + 1800 = 45000 s.
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"00:00:01.500", 1.5},   {" 00:00:04.25 ", 4.25},     {"1.02:03", 86400 + 7200 + 180.0},
      {"12:30", 45000.0},      {"0:0:0.1234567", 0.1234567}, {"24:00:00", std::nullopt},
      {"00:60:00", std::nullopt}, {"00:00:60", std::nullopt}, {"00:00:01.12345678", std::nullopt},
      {"5", std::nullopt},     {"", std::nullopt},          {"00:00:01.", std::nullopt},
      {"a0:00", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    auto got = CGSubtitleParser::ParseTimeSpan(text);
    ASSERT_EQ(got.has_value(), expected.has_value()) << text;
    if (expected) { EXPECT_NEAR(*got, *expected, 1e-9) << text; }
  }
}

TEST_F(SrtSubtitleParserTest, AMalformedBlockIsSkippedWithOneLineAndTheGoodOnesKept) {
  auto blocks = CGSubtitleParser::Parse(
      "1\n00:00:01,000 --> 00:00:02,000\nfirst\n\n"
      "2\n00:00:03,000 -> 00:00:04,000\nlost\nlost too\n\n"
      "3\n00:00:05,000 --> 00:00:06,000\nthird\n",
      "CG/CGSubtitle");
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0]->Index, 1);
  EXPECT_EQ(blocks[1]->Index, 3);
  EXPECT_EQ(blocks[1]->Text, "third\r\n");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("CG/CGSubtitle line 6"), std::string::npos) << log[0];
}

TEST_F(SrtSubtitleParserTest, TheShippedIntroSubtitlesParseCleanly) {
  CGSubtitleParser parser(std::string("CG/CGSubtitle"));
  EXPECT_GE(parser.Remaining(), 3u);
  // Checked before the missing file is tried, so nothing is demanded of that load's logging.
  EXPECT_TRUE(log.empty());
  CGSubtitleParser missing(std::string("CG/NoSuchFile"));
  EXPECT_EQ(missing.Remaining(), 0u);
  EXPECT_EQ(missing.GetForTime(0), nullptr);
}

}  // namespace
