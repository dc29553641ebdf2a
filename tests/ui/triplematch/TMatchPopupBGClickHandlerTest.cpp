// The result windows' background closer: a tap on the window's own background closes it, a tap on one of
// its elements, or on another window's element above it, does not.
#include <gtest/gtest.h>

#include "tests/engine/ui/UITestSupport.h"
#include "ui/triplematch/TMatchPopupBGClickHandler.h"

namespace {
using engine::Vector2;

class TMatchPopupBGClickHandlerTest : public engine::testing::UITest {};

TEST_F(TMatchPopupBGClickHandlerTest, OnlyTheBackgroundCloses) {
  auto root = AddRect("Root", canvas->transform(), Vector2::zero(), Vector2(750, 1334));
  root->gameObject()->AddComponent<engine::Image>();
  int closes = 0;
  root->gameObject()->AddComponent<TMatchPopupBGClickHandler>()->handle = [&closes] { ++closes; };
  auto panel = AddRect("Panel", root.get(), Vector2::zero(), Vector2(400, 400));
  panel->gameObject()->AddComponent<engine::Image>();

  events->Tap(ScreenOf(Vector2(0, 0)));
  EXPECT_EQ(closes, 0) << "a tap on the panel";
  events->Tap(ScreenOf(Vector2(300, 500)));
  EXPECT_EQ(closes, 1) << "a tap on the background";

  // An element of another window over the background takes the tap.
  AddButton("Other", canvas->transform(), Vector2(300, 500), Vector2(100, 100), nullptr);
  events->Tap(ScreenOf(Vector2(300, 500)));
  EXPECT_EQ(closes, 1);
}
}  // namespace
