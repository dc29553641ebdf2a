// A triple-match level drawn off-screen by the SDL back end's drawing code: each item as its kind's
// placeholder shape and colour where the level camera sees it, the seven slots below the pile, and an
// item tapped at its pixel drawn in its slot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/backends/DrawList.h"
#include "engine/backends/sdl2/SdlOffscreen.h"
#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/ui/Screen.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "support/EngineTest.h"
#include "triplematch/TMatchSystem.h"
#include "triplematch/level/TMatchCollectorSystem.h"
#include "triplematch/level/TMatchEnvSystem.h"
#include "triplematch/level/TMatchItemSystem.h"
#include "triplematch/level/TMatchStateSystem.h"

namespace {

constexpr int kW = 360, kH = 640;

class SdlTMatchLevelDrawTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The level counts its attempt in the save.
    QuenlowSDK::Storage::StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
    engine::Random::InitState(11);
    engine::testing::SdlOffscreen::Start(kW, kH);
  }
  void TearDown() override {
    if (host) host->Exit();
    engine::testing::SdlOffscreen::Stop();
    EngineTest::TearDown();
  }
  void Frame() {
    RunFrames(1);
    host->Update(1.0f / 60);
    host->LateUpdate(1.0f / 60);
  }
  // The pixel (top-left origin) where the level camera sees a point.
  std::pair<int, int> PixelOf(engine::Vector3 world) const {
    engine::Vector3 s = TMatchEnvSystem::Instance()->tMatchCamera->WorldToScreenPoint(world);
    return {static_cast<int>(s.x), kH - 1 - static_cast<int>(s.y)};
  }
  static engine::Color32 ColourOf(const TMatchBaseItem& item) {
    auto look = item.Obj()->GetComponentInChildren<engine::SpriteRenderer>();
    return engine::Color32(look->sprite->placeholderColor);
  }
  void Draw() {
    screen.Draw(engine::DrawList::Main());
    if (const char* dump = std::getenv("HALVORY_DRAW_DUMP"))
      SDL_SaveBMP(screen.surface(), (std::string(dump) + "-" + std::to_string(dumps++) + ".bmp").c_str());
  }
  engine::testing::SdlOffscreen screen{kW, kH};
  std::unique_ptr<TMatchSystem> host;
  int dumps = 0;
};

TEST_F(SdlTMatchLevelDrawTest, ItemsShowInTheirKindsColoursAndATappedItemShowsInItsSlot) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  auto layout = std::make_shared<Quenlow::Config::TMatch::Layout>();
  layout->TargetItemId = {101, 102, 103};
  layout->TargetItemCnt = {2, 2, 2};
  auto param = std::make_shared<FsmParamTMatch>();
  param->level = 40;
  param->layoutCfg = layout;
  host = std::make_unique<TMatchSystem>();
  host->Enter(param);
  for (int i = 0; i < 180; ++i) Frame();
  Draw();
  int seen = 0, tried = 0;
  for (const auto& item : TMatchItemSystem::Instance()->Items()) {
    auto [x, y] = PixelOf(item->Obj()->transform()->position());
    if (x < 0 || y < 0 || x >= kW || y >= kH) continue;
    ++tried;
    if (engine::testing::SdlOffscreen::Near(screen.At(x, y), ColourOf(*item), 16)) ++seen;
  }
  EXPECT_EQ(tried, 6);
  EXPECT_GE(seen, 5) << "an item may lie partly under its neighbour";
  // The seven slots, in their own colour, below the pile.
  for (const auto& slot : TMatchEnvSystem::Instance()->CollectorPos) {
    auto [x, y] = PixelOf(slot - engine::Vector3(0.3f, 0.8f, 0));
    EXPECT_GT(y, kH / 2);
    EXPECT_TRUE(engine::testing::SdlOffscreen::Near(screen.At(x, y), engine::Color32(0x5A, 0x46, 0x34, 255), 16))
        << x << "," << y;
  }
  // A tap at an item's pixel sends it to the first slot, where it is drawn.
  auto item = TMatchItemSystem::Instance()->Items()[0];
  engine::Vector3 s = TMatchEnvSystem::Instance()->tMatchCamera->WorldToScreenPoint(item->Obj()->transform()->position());
  engine::InputInjector::TouchBegin(0, engine::Vector2(s.x, s.y));
  Frame();
  engine::InputInjector::TouchEnd(0, engine::Vector2(s.x, s.y));
  for (int i = 0; i < 30; ++i) Frame();
  ASSERT_EQ(TMatchCollectorSystem::Instance()->CollectItems()[0].get(), item.get());
  Draw();
  auto [x, y] = PixelOf(item->Obj()->transform()->position());
  EXPECT_TRUE(engine::testing::SdlOffscreen::Near(screen.At(x, y), ColourOf(*item), 16));
}

}  // namespace
