// Where a board's cells fall on an off-screen frame, and the check that its pieces show their colours there.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "engine/assets/Texture2D.h"
#include "engine/backends/DrawList.h"
#include "engine/backends/sdl2/SdlOffscreen.h"
#include "engine/core/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/Graphic.h"
#include "engine/media/SpriteRenderer.h"
#include "match3/ConstData.h"
#include "match3/MatchGameMain.h"
#include "support/LocaleTesting.h"

namespace halvory::testing {

// A shown text sitting on an image fits across it (a wider one spills onto what is around the shape), and
// shows no unresolved localisation key; `root` holds at least one such text.
inline void ExpectTextsInsideTheirImages(engine::GameObject* root) {
  ASSERT_NE(root, nullptr);
  int checked = 0;
  for (const auto& text : root->GetComponentsInChildren<engine::Text>()) {
    engine::Transform* parent = text->transform()->parent();
    if (!parent || !parent->gameObject()->GetComponent<engine::Image>()) continue;
    const float room = static_cast<engine::RectTransform*>(parent)->rect().width;
    EXPECT_LE(text->preferredWidth(), room + 1.0f)
        << root->name << ": \"" << text->text() << "\" on " << parent->gameObject()->name;
    EXPECT_FALSE(LooksLikeRawKey(text->text())) << "an unresolved key \"" << text->text() << "\" on "
                                                << parent->gameObject()->name;
    ++checked;
  }
  EXPECT_GT(checked, 0) << root->name;
}

// A cell's centre in pixels from the top-left of a frame `height` pixels high.
inline std::pair<int, int> CellPixel(const MatchGame::MatchGameMain& board, int32_t x, int32_t y, int height) {
  engine::Vector3 s = board.CellToScreen(x, y);
  return {static_cast<int>(s.x), height - 1 - static_cast<int>(s.y)};
}

// A rect transform's centre in pixels from the top-left of a frame `height` pixels high.
inline std::pair<int, int> RectCentrePixel(engine::Transform* t, int height) {
  engine::Vector3 c[4];
  static_cast<engine::RectTransform*>(t)->GetWorldCorners(c);
  engine::Vector3 centre((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, (c[0].z + c[2].z) / 2);
  // A canvas drawn by a camera has its rectangles in world units: the camera places them on the screen.
  auto canvas = t->gameObject()->GetComponentInParent<engine::Canvas>();
  if (canvas && canvas->renderMode() != engine::RenderMode::ScreenSpaceOverlay && canvas->worldCamera())
    centre = canvas->worldCamera()->WorldToScreenPoint(centre);
  return {static_cast<int>(centre.x), height - 1 - static_cast<int>(centre.y)};
}

// A colour's relative luminance, and the contrast of two colours (1 to 21), as a reader of a screen sees them.
inline double Luminance(engine::Color32 c) {
  auto lin = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
inline double Contrast(engine::Color32 a, engine::Color32 b) {
  const double x = Luminance(a), y = Luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// A rect transform's rectangle on the screen, in pixels: left, bottom, right, top.
inline std::array<float, 4> ScreenRect(engine::Transform* t) {
  engine::Vector3 c[4];
  static_cast<engine::RectTransform*>(t)->GetWorldCorners(c);
  auto canvas = t->gameObject()->GetComponentInParent<engine::Canvas>();
  if (canvas && canvas->renderMode() != engine::RenderMode::ScreenSpaceOverlay && canvas->worldCamera())
    for (auto& p : c) p = canvas->worldCamera()->WorldToScreenPoint(p);
  return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
}

// How far two screen rectangles reach into each other, across and down; one of them is at most 0 when apart.
inline std::array<float, 2> Overlap(const std::array<float, 4>& a, const std::array<float, 4>& b) {
  return {std::min(a[2], b[2]) - std::max(a[0], b[0]), std::min(a[3], b[3]) - std::max(a[1], b[1])};
}

// Two parts of the screen do not lie over each other.
inline void ExpectNoOverlap(engine::Transform* a, engine::Transform* b) {
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  const auto [w, h] = Overlap(ScreenRect(a), ScreenRect(b));
  EXPECT_FALSE(w > 1.0f && h > 1.0f) << a->gameObject()->name << " lies over " << b->gameObject()->name << " by " << w
                                     << " x " << h << " pixels";
}

// A picture as a PNG file at `path`; false when it cannot be written.
inline bool WritePng(engine::Texture2D& shot, const std::string& path) {
  const std::vector<uint8_t> png = shot.EncodeToPNG();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = !png.empty() && std::fwrite(png.data(), 1, png.size(), f) == png.size();
  return std::fclose(f) == 0 && written;
}

// The screen as the drawing device reads it back, and as a PNG file at `path`; false when it cannot be written.
inline bool SaveScreenPng(engine::Texture2D& shot, const std::string& path) {
  shot.ReadPixels(engine::Rect(0, 0, static_cast<float>(shot.width), static_cast<float>(shot.height)), 0, 0);
  return WritePng(shot, path);
}

// A test's screen of w x h pixels drawn off-screen and kept as PNG files in the build's screenshot folder to look
// at: Start in the fixture's SetUp (after its base's) lays the UI out on this size and records the draw list,
// Stop in its TearDown (before its base's) ends the recording.
class ShotScreen : public engine::testing::SdlOffscreen {
 public:
  ShotScreen(int width, int height) : SdlOffscreen(width, height), width_(width), height_(height) {}
  void Start() const {
    SdlOffscreen::Start();
    std::filesystem::create_directories(HALVORY_SCREENSHOT_DIR);
  }
  // Draws the frame, keeps it as <name>.png and answers the pixel at the middle of `at`.
  engine::Color32 Shoot(const std::string& name, engine::Transform* at) {
    Draw(engine::DrawList::Main());
    engine::Texture2D shot(width_, height_);
    EXPECT_TRUE(SaveScreenPng(shot, std::string(HALVORY_SCREENSHOT_DIR) + "/" + name + ".png")) << name;
    auto [x, y] = RectCentrePixel(at, height_);
    return At(x, y);
  }
  // The same at a share of `at`'s rectangle (0 to 1 from its left and its bottom), e.g. beside a centred label.
  engine::Color32 ShootAt(const std::string& name, engine::Transform* at, float fx, float fy) {
    Draw(engine::DrawList::Main());
    engine::Texture2D shot(width_, height_);
    EXPECT_TRUE(SaveScreenPng(shot, std::string(HALVORY_SCREENSHOT_DIR) + "/" + name + ".png")) << name;
    const auto r = ScreenRect(at);
    return At(static_cast<int>(r[0] + fx * (r[2] - r[0])), height_ - 1 - static_cast<int>(r[1] + fy * (r[3] - r[1])));
  }

 private:
  int width_, height_;
};

// A fixture that draws off-screen over `Base`'s: the screen starts after `Base` is set up and stops before it
// is torn down.
template <class Base, int Width, int Height>
class ShotScreenTest : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    screen.Start();
  }
  void TearDown() override {
    ShotScreen::Stop();
    Base::TearDown();
  }
  ShotScreen screen{Width, Height};
};

// Every base-colour piece shows its atlas colour at its cell's centre; returns how many were checked.
inline int ExpectPiecesInTheirColours(const engine::testing::SdlOffscreen& screen, const MatchGame::MatchGameMain& board,
                                      int height) {
  int checked = 0;
  for (int32_t y = board.yMin(); y <= board.yMax(); ++y)
    for (int32_t x = board.xMin(); x <= board.xMax(); ++x) {
      MatchGame::BoardBlock* cell = board.GetBlock(x, y);
      MatchGame::GameBaseObject* piece = cell ? cell->GetFilledObjectFromTop() : nullptr;
      if (!piece || !piece->View || !MatchGame::ConstData::IsMatchItem(piece->ObjectType)) continue;
      auto renderer = piece->View->GetComponentInChildren<engine::SpriteRenderer>();  // the face shown
      EXPECT_TRUE(renderer && renderer->sprite) << x << "," << y;
      if (!renderer || !renderer->sprite) continue;
      auto [px, py] = CellPixel(board, x, y, height);
      engine::Color32 want = renderer->sprite->placeholderColor;
      EXPECT_TRUE(engine::testing::SdlOffscreen::Near(screen.At(px, py), want, 12))
          << renderer->sprite->name << " at " << x << "," << y << ": " << screen.At(px, py) << " for " << want;
      ++checked;
    }
  return checked;
}

}  // namespace halvory::testing
