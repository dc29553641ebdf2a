// Shared set-up for window tests: a phone-shaped screen, the shipped locale tables, the meta table, taps on a
// window's elements.
#pragma once
#include <string>

#include "app/BackEventManager.h"
#include "app/UISubSystem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "sdk/util/DebugUtil.h"
#include "support/EngineTest.h"
#include "support/InputTesting.h"
#include "support/LocaleTesting.h"
#include "support/SdkLogCapture.h"
#include "ui/UIManager.h"
#include "ui/UIRoot.h"

namespace ui_testing {

class WindowTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(gameLog);
    engine::Screen::SetResolution(1080, 1920);
    halvory::testing::LoadShippedLocaleTables();
    UIManager::Instance()->Init();
    // The back key reaches the windows through the app's chain; only the windows' turn here.
    BackEventManager::Subscribe(&UISubSystem::WindowsBack, BackEventManager::kWindowsPriority, "UIManager");
    BackEventManager::Instance()->Init();
  }
  void TearDown() override {
    QuenlowSDK::DebugUtil::SetSink(nullptr);
    EngineTest::TearDown();
  }
  // Lines of the game's own log.
  bool GameLogContains(const std::string& text) const {
    for (const auto& [level, line] : gameLog)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  size_t GameErrors() const {
    size_t n = 0;
    for (const auto& entry : gameLog) n += entry.first == QuenlowSDK::DebugLogLevel::Error;
    return n;
  }
  UIManager& M() { return *UIManager::Instance(); }

  // Taps the centre of the element at `path` below the window and lets the tap land.
  void TapAt(UIWindow* window, const std::string& path) {
    ASSERT_NE(window, nullptr);
    TapAt(window->transform(), path);
  }
  void TapAt(engine::Transform* from, const std::string& path) {
    ASSERT_NE(from, nullptr);
    auto* t = from->Find(path);
    ASSERT_NE(t, nullptr) << path;
    auto* rt = dynamic_cast<engine::RectTransform*>(t);
    ASSERT_NE(rt, nullptr) << path;
    engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    engine::testing::Tap(engine::Vector2((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2));
    RunFrames(3);
  }

  // Presses the device back key and lets the press land.
  void PressBack() {
    engine::testing::PressKey(engine::KeyCode::Escape);
    RunFrames(2);
  }

  std::vector<std::pair<QuenlowSDK::DebugLogLevel, std::string>> gameLog;
};

}  // namespace ui_testing
