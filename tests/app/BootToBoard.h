// A new player's real boot, from the first scene to the first level's board with its camera landed.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/BoardPixels.h"
#include "app/SceneFsm.h"
#include "engine/assets/Resources.h"
#include "engine/core/Camera.h"
#include "engine/core/Clock.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Screen.h"
#include "framework/utils/CommonUtilsScreen.h"
#include "match3/MatchGameMain.h"
#include "progress/guide/GuideSubSystem.h"
#include "support/InputTesting.h"
#include "engine/ui/RectTransform.h"
#include "ui/guide/GuideMask.h"
#include "ui/widgets/UICustomeGuideBase.h"
#include "ui/guide/GuideNpcSay.h"
#include "ui/UIWindow.h"
#include "services/PrivacyModel.h"
#include "support/EngineTest.h"

namespace halvory::testing {

class BootToBoard : public engine::testing::EngineTest {
 protected:
  static constexpr int kWidth = 360, kHeight = 640;

  void SetUp() override {
    EngineTest::SetUp();
    engine::Camera::SetScreenSize(kWidth, kHeight);
    engine::Screen::SetResolution(kWidth, kHeight);
    PrivacyModel::SetPrivacyAgreed(true);
  }
  void TearDown() override {
    beforeGuideTap = nullptr;
    EngineTest::TearDown();
  }

  // The process ends without a goodbye and a new one starts on the same data folder (nothing booted yet).
  void NewProcessOnTheSameData() {
    engine::Application::ResetForTests();
    engine::WallClock::Set(clock);
    engine::Application::SetPersistentDataPath(dataDir + "/persistent");
    engine::Application::SetTemporaryCachePath(dataDir + "/cache");
    engine::Application::SetStreamingAssetsPath(HALVORY_ASSETS_DIR);
    engine::Application::SetDataPath(HALVORY_ASSETS_DIR);
    // The drawn art stands in front of the assets in the new process as in the first.
    engine::Resources::SetOverlay(HALVORY_ART_DIR);
    engine::Resources::AddOverlay(HALVORY_AUDIO_DIR);
    engine::Camera::SetScreenSize(kWidth, kHeight);
    engine::Screen::SetResolution(kWidth, kHeight);
  }

  // The words of the window a masked guide step points into (or of `windowName`, for any step) that its speech
  // panel lies over, "" when none: a tip hides nothing of what it explains.
  static std::string WordsUnderTheGuideTip(const std::string& windowName = "") {
    auto* guides = GuideSubSystem::Instance();
    const auto step = guides->CurGuide();
    auto npc = engine::FindObjectOfType<GuideNpcSay>();
    if (!step || !npc || !npc->gameObject()->activeInHierarchy()) return "";
    if (windowName.empty() && (!step->hasMask || step->actionParam1.empty())) return "";
    engine::Transform* panel = npc->transform()->Find("Root/Panel");
    if (!panel) return "";
    const auto tip = ScreenRect(panel);
    const std::string window = (windowName.empty() ? step->actionParam1 : windowName) + " (Clone)";
    std::string under;
    for (const auto& text : engine::FindObjectsOfType<engine::Text>()) {
      if (text->text().empty() || !text->gameObject()->activeInHierarchy()) continue;
      bool inWindow = false;
      for (engine::Transform* t = text->transform(); t && !inWindow; t = t->parent()) inWindow = t->gameObject()->name == window;
      if (!inWindow) continue;
      const auto r = ScreenRect(text->transform());
      const float w = std::min(r[2], tip[2]) - std::max(r[0], tip[0]), h = std::min(r[3], tip[3]) - std::max(r[1], tip[1]);
      if (w > 1.0f && h > 1.0f) under += " \"" + text->text() + "\"";
    }
    return under;
  }

  // Where the speech panel of a step placed by its table row stands when it is not where the row puts it (three
  // quarters of it on short screens), "" when it is.
  static std::string WhereTheGuideTipIsNot() {
    const auto step = GuideSubSystem::Instance()->CurGuide();
    auto npc = engine::FindObjectOfType<GuideNpcSay>();
    if (!step || !step->objectCamera.empty() || !npc || !npc->gameObject()->activeInHierarchy()) return "";
    const float k = CommonUtils::IsLE_16_9() ? 0.75f : 1.0f;
    const engine::Vector2 want(GuideStepJson::At(step->dialogPos, 0) * k, GuideStepJson::At(step->dialogPos, 1) * k);
    const engine::Vector2 at = dynamic_cast<engine::RectTransform*>(npc->transform())->anchoredPosition();
    if (std::fabs(at.x - want.x) <= 0.5f && std::fabs(at.y - want.y) <= 0.5f) return "";
    return fmt::format("'s tip stands at ({:.0f},{:.0f}), not at its place ({:.0f},{:.0f})", at.x, at.y, want.x, want.y);
  }

  // What a masked guide step on screen hides of its target (a window node and what that window shows of the room,
  // or the board pieces it names), "" when nothing: a window step's tip lies over none of it and stays whole on
  // the screen, and the hole leaves none of the target's part on the screen under the mask.
  static std::string WhatTheGuideStepHides() {
    auto* guides = GuideSubSystem::Instance();
    const auto step = guides->CurGuide();
    auto mask = engine::FindObjectOfType<GuideMask>();
    if (!step || !step->hasMask || step->actionParam1.empty() || !mask || !mask->gameObject()->activeInHierarchy()) return "";
    using Box = std::array<float, 4>;  // left, bottom, right, top in pixels
    std::vector<Box> target, shown;
    if (step->actionParam2.rfind(GuideSubSystem::SceneFindKey, 0) == 0) {
      // A board step names its pieces' cells as "x_y", two for a pair.
      auto* board = MatchGame::MatchGameMain::Instance();
      std::vector<int> xy;
      for (size_t at = 0; board && at <= step->actionParam4.size();) {
        const size_t end = std::min(step->actionParam4.find('_', at), step->actionParam4.size());
        xy.push_back(std::stoi(step->actionParam4.substr(at, end - at)));
        at = end + 1;
      }
      for (size_t i = 0; i + 1 < xy.size(); i += 2) {
        const engine::Vector3 c = board->CellToScreen(xy[i], xy[i + 1]), n = board->CellToScreen(xy[i] + 1, xy[i + 1]);
        const float half = std::fabs(n.x - c.x) / 2;
        target.push_back({c.x - half, c.y - half, c.x + half, c.y + half});
      }
    } else if (auto* window = dynamic_cast<UIWindow*>(guides->Overlay()->OpenedWindow(step->actionParam1 + "Controller"))) {
      if (engine::Transform* t = window->transform()->Find(step->actionParam2)) target.push_back(ScreenRect(t));
      for (const engine::Rect& r : window->ShownSceneRects()) shown.push_back({r.xMin(), r.yMin(), r.xMax(), r.yMax()});
    }
    if (target.empty()) return " names no target on the screen";
    std::string hidden;
    auto npc = engine::FindObjectOfType<GuideNpcSay>();
    // A board step's tip stands a fixed distance above or below its piece, which may touch the pieces around.
    if (npc && npc->gameObject()->activeInHierarchy() && step->objectCamera.empty()) {
      const Box tip = ScreenRect(npc->transform());
      const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
      if (tip[0] < -1 || tip[1] < -1 || tip[2] > w + 1 || tip[3] > h + 1) hidden += fmt::format(
          "; its tip leaves the screen ({:.0f},{:.0f})-({:.0f},{:.0f})", tip[0], tip[1], tip[2], tip[3]);
      shown.insert(shown.begin(), target.begin(), target.end());
      for (const Box& r : shown) {
        const float ow = std::min(r[2], tip[2]) - std::max(r[0], tip[0]), oh = std::min(r[3], tip[3]) - std::max(r[1], tip[1]);
        if (ow > 1.0f && oh > 1.0f) hidden += fmt::format("; its tip covers {:.0f} x {:.0f} pixels of ({:.0f},{:.0f})-({:.0f},{:.0f})",
                                                          ow, oh, r[0], r[1], r[2], r[3]);
      }
    }
    const engine::Rect hole = mask->HoleScreenRect();
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    for (const Box& r : target) {
      const Box on = {std::max(r[0], 0.0f), std::max(r[1], 0.0f), std::min(r[2], w), std::min(r[3], h)};
      bool open = on[0] >= hole.xMin() - 1 && on[1] >= hole.yMin() - 1 && on[2] <= hole.xMax() + 1 && on[3] <= hole.yMax() + 1;
      if (open && !mask->RectActive()) {
        const engine::Vector2 c = hole.center();
        const float radius = hole.width / 2 + 1;
        for (float x : {on[0], on[2]})
          for (float y : {on[1], on[3]}) open = open && (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) <= radius * radius;
      }
      if (!open) hidden += fmt::format("; its {} hole ({:.0f},{:.0f})-({:.0f},{:.0f}) leaves part of ({:.0f},{:.0f})-({:.0f},{:.0f}) dimmed",
                                       mask->RectActive() ? "rectangular" : "round", hole.xMin(), hole.yMin(), hole.xMax(),
                                       hole.yMax(), on[0], on[1], on[2], on[3]);
    }
    return hidden;
  }

  // As a player follows the tutorial: a tap in the hole of the guide step on screen, or anywhere when the
  // step has no mask. False when no step is on screen. A step whose tip covers words of its window or any of
  // its target, or whose hole leaves part of its target dimmed, fails the test.
  // Called with a masked step's id as it is followed, before the tap (a test's screenshots).
  static inline std::function<void(int32_t)> beforeGuideTap;
  static bool FollowGuide() {
    // A hint window (its step has no time limit): its next button once a second, page after page.
    if (auto hint = engine::FindObjectOfType<UICustomeGuideBase>(); hint && hint->gameObject()->activeInHierarchy()) {
      auto* next = dynamic_cast<engine::RectTransform*>(hint->transform()->Find("Root/ButtonNext"));
      static int64_t lastTap = -1000;
      const int64_t now = engine::Time::frameCount();
      if (!next || (now - lastTap < 60 && now >= lastTap)) return false;
      lastTap = now;
      engine::Vector3 c[4];
      next->GetWorldCorners(c);
      engine::testing::Tap(engine::Vector2((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2));
      return true;
    }
    auto* guides = GuideSubSystem::Instance();
    const float tick = guides->TickTime();
    if (!guides->IsRunning() || !guides->CurGuide() || tick >= GuideSubSystem::MaxWaitTime) return false;
    // One tap a moment after the step shows, and again each second it stays.
    const float phase = std::fmod(tick, 1.0f);
    if (phase < 0.2f || phase >= 0.2f + 1.0f / 60.0f) return false;
    if (auto mask = engine::FindObjectOfType<GuideMask>(); mask && mask->gameObject()->activeInHierarchy()) {
      if (const std::string under = WordsUnderTheGuideTip(); !under.empty())
        ADD_FAILURE() << "guide step " << guides->CurGuide()->id << "'s tip covers" << under;
      if (const std::string moved = WhereTheGuideTipIsNot(); !moved.empty())
        ADD_FAILURE() << "guide step " << guides->CurGuide()->id << moved;
      if (const std::string hidden = WhatTheGuideStepHides(); !hidden.empty())
        ADD_FAILURE() << "guide step " << guides->CurGuide()->id << hidden;
      if (beforeGuideTap) beforeGuideTap(guides->CurGuide()->id);
      engine::testing::Tap(mask->HoleScreenPoint());
      return true;
    }
    if (auto touch = engine::FindObjectOfType<GuideTouchAnywhere>(); touch && touch->gameObject()->activeInHierarchy()) {
      engine::testing::Tap(engine::Vector2(kWidth / 2.0f, kHeight / 2.0f));
      return true;
    }
    return false;
  }

  // Boots from "Boot" (unless `boot` is false: the boot is under way) and runs frames until the level's board
  // takes taps (following the tutorial on the way); null when it never does.
  MatchGame::MatchGameMain* BootToLiveBoard(int maxFrames = 1200, bool boot = true) {
    if (boot && !engine::SceneManager::LoadScene("Boot")) return nullptr;
    // Live for a second and a half with no tutorial step waiting or shown: the level's start has passed.
    int quiet = 0;
    for (int i = 0; i < maxFrames; ++i) {
      RunFrames(1);
      FollowGuide();
      SceneFsm* fsm = SceneFsm::mInstance.get();
      auto* board = MatchGame::MatchGameMain::Instance();
      const bool live = fsm && fsm->GetCurrSceneType() == SceneType::MatchGame && fsm->PendingChanges() == 0 && board &&
                        board->isGameProgressing && !board->IsInputLock() && !GuideSubSystem::Instance()->IsRunning();
      quiet = live ? quiet + 1 : 0;
      if (quiet >= 90) return board;
    }
    auto* guides = GuideSubSystem::Instance();
    ADD_FAILURE() << "guide running " << guides->IsRunning() << ", step "
                  << (guides->CurGuide() ? guides->CurGuide()->id : 0) << ", shown for " << guides->TickTime();
    return nullptr;
  }
};

}  // namespace halvory::testing
