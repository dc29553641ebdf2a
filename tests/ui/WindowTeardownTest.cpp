// Windows opened and closed again and again: a window closed for good leaves the world with all it made,
// and a window kept for reuse is reused, so the world's object count comes back to where it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "ui/WindowTesting.h"

namespace {

using ui_testing::WindowTest;

size_t LiveObjects() { return engine::FindObjectsOfType<engine::Transform>(true).size(); }

const std::vector<std::string> kWindows = {
    "Home/UIMsgBox",     "Common/UITouchMask", "Common/UITransition",  "Home/UIWaiting",
    "Common/UITextHint", "Home/UITipBox",      "Common/Notice",        "Home/UINoInternetHint",
    "Home/UIComingSoon", "UIInDeveloping",     "Home/UIMsgBoxWithTexture", "Common/UINotice3",
    "Common/UIPublicTextFly",
};

class WindowTeardownTest : public WindowTest {
 protected:
  void Round(bool destroy) {
    for (const auto& path : kWindows) {
      ASSERT_NE(M().OpenWindow(path), nullptr) << path;
      RunFrames(20);  // open animations and what they start
      M().CloseWindow(path, destroy);
      RunFrames(40);  // close animations
    }
  }
};

TEST_F(WindowTeardownTest, WindowsClosedForGoodOrKeptLeaveTheObjectCountFlat) {
  for (bool destroy : {true, false}) {
    SCOPED_TRACE(destroy ? "closed for good" : "kept for reuse");
    Round(destroy);
    const size_t afterFirst = LiveObjects();
    for (int i = 0; i < 20; ++i) Round(destroy);
    EXPECT_EQ(LiveObjects(), afterFirst);
    if (destroy) {
      M().CloseAllWindows(true);
      RunFrames(60);
    }
  }
  M().CloseAllWindows(true);
  RunFrames(60);
  const size_t closed = LiveObjects();
  Round(true);
  EXPECT_EQ(LiveObjects(), closed) << "every window closed for good leaves nothing behind";
}

}  // namespace
