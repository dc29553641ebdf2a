// Link opening: only well-formed links reach the opener; the desktop opener logs the scheme alone.
#include <gtest/gtest.h>

#include "engine/platform/UrlOpener.h"
#include "support/EngineTest.h"
#include "support/UrlOpenerDouble.h"

using namespace engine;

namespace {

// Sends a table of good and bad links through IsWellFormed and OpenURL, with a recording opener in
// place to show which ones get through. The second test removes the opener and reads the log to
// see how much of a link is written there.
class UrlOpenerTest : public engine::testing::EngineTest {};

TEST_F(UrlOpenerTest, OnlyWellFormedLinksReachTheOpener) {
  struct Case {
    std::string url;
    bool ok;
  };
  const Case cases[] = {
      {"mailto:help@example.com?subject=a%20b&body=%0A", true},
      {"https://example.com/a/b?c=d#e", true},
      {"mailto:help@example.com?subject=a b", false},   // a raw blank
      {"mailto:help@example.com%0", false},             // a cut escape
      {"mailto:help@example.com%zz", false},
      {"mailto:", false},
      {":nothing", false},
      {"no scheme at all", false},
      {"1http://x", false},
      {"https://exa\nmple.com", false},
      {std::string("https://x\0y", 11), false},
      {"https://\xc3\xa9.example", false},              // raw non-ASCII must come escaped
  };
  auto recorder = engine::testing::RecordingUrlOpener::Install();
  size_t expected = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(UrlOpener::IsWellFormed(c.url), c.ok) << c.url;
    EXPECT_EQ(UrlOpener::OpenURL(c.url), c.ok) << c.url;
    // Adds one for a link that should pass and nothing otherwise, so a refused link that still
    // reached the opener makes the count differ.
    expected += c.ok;
    // Has to stop the test on failure, since back() below needs a non-empty list.
    ASSERT_EQ(recorder->opened.size(), expected) << c.url;
    if (c.ok) {
      EXPECT_EQ(recorder->opened.back(), c.url);
    }
  }
  EXPECT_TRUE(LogContains("OpenURL: refused a link that is not a well-formed URI"));
}

TEST_F(UrlOpenerTest, TheDesktopOpenerLogsOnlyTheScheme) {
  UrlOpener::SetOpener(nullptr);
  EXPECT_TRUE(UrlOpener::OpenURL("mailto:help@example.com?subject=HelpMail_from_4242"));
  EXPECT_TRUE(LogContains("OpenURL: no link handler on this build, mailto link not opened"));
  // The number stands in the subject, so finding it would mean that more than the scheme was
  // logged.
  EXPECT_FALSE(LogContains("4242"));
}

}  // namespace
