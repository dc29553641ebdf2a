// The first level drawn off-screen by the SDL back end's drawing code: cells in their pieces' colours,
// a window's button and text on top, and a tap at a cell's pixel taking its group away.
#include <gtest/gtest.h>

#include <fstream>

#include "app/BoardPixels.h"
#include "config/hub/ConfigHubUtil.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/backends/DrawList.h"
#include "engine/backends/sdl2/SdlInput.h"
#include "engine/backends/sdl2/SdlOffscreen.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Random.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/ui/UI.h"
#include "match3/CameraEnter.h"
#include "match3/ConstData.h"
#include "match3/GoalStepManager.h"
#include "match3/MatchGameData.h"
#include "match3/MatchGameMain.h"
#include "support/EngineTest.h"

using namespace MatchGame;

namespace {

constexpr int kWidth = 360, kHeight = 640;

class SdlBoardDrawTest : public engine::testing::EngineTest {
 protected:
  // The board alone, in every build type: a debug client's console would lay its button over the cells.
  void SetUp() override {
    EngineTest::SetUp();
    ClientBuild::isDebug = false;
    engine::Random::InitState(42);
    engine::testing::SdlOffscreen::Start(kWidth, kHeight);
  }
  void TearDown() override {
    engine::testing::SdlOffscreen::Stop();
    ClientBuild::isDebug = ClientBuild::debugBuild;
    EngineTest::TearDown();
  }
  // The level's scene as the game makes it: the board camera with its entrance, and the scene object.
  void MakeLevel(int32_t id) {
    auto layout = GameResWrapper::GetLayoutData(id);
    ASSERT_TRUE(layout);
    MatchGameData::Instance()->CurLayout = layout;
    camera = engine::GameObject::Create("GameCamera");
    auto cam = camera->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 7.0f;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = engine::Color32(30, 30, 40, 255);
    camera->transform()->SetLocalPosition(engine::Vector3(0.0f, 5.0f, -10.0f));
    camera->AddComponent<CameraEnter>();
    board = engine::GameObject::Create("MatchGame");
    scene = board->AddComponent<MatchGameMain>();
    scene->GameCamera = cam;
    scene->GameBoard = board;
    for (int i = 0; i < 45; ++i) engine::Application::Tick(1.0f / 30.0f);  // the entrance lands
    ASSERT_FALSE(scene->IsInputLock());
  }
  std::pair<int, int> PixelOf(int32_t x, int32_t y) const { return halvory::testing::CellPixel(*scene, x, y, kHeight); }
  static std::pair<int, int> CentreOf(engine::Transform* t) { return halvory::testing::RectCentrePixel(t, kHeight); }
  void Draw() {
    screen.Draw(engine::DrawList::Main());
    // HALVORY_DRAW_DUMP=/tmp/board keeps each drawn frame as /tmp/board-N.bmp, to look at.
    if (const char* dump = std::getenv("HALVORY_DRAW_DUMP"))
      SDL_SaveBMP(screen.surface(), (std::string(dump) + "-" + std::to_string(dumps++) + ".bmp").c_str());
  }
  engine::testing::SdlOffscreen screen{kWidth, kHeight};
  engine::Ref<engine::GameObject> camera, board;
  engine::Ref<MatchGameMain> scene;
  int dumps = 0;
};

TEST_F(SdlBoardDrawTest, TheFirstLevelShowsItsPiecesAWindowAndATapTakesAGroup) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  MakeLevel(1);
  Draw();
  int checked = halvory::testing::ExpectPiecesInTheirColours(screen, *scene, kHeight);
  EXPECT_GE(checked, 20);

  // A message box on top: its OK button in its own colour, and the close button's "X" drawn.
  auto rootGo = engine::GameObject::Create("UIRoot");
  rootGo->AddComponent<engine::Canvas>()->SetSortingOrder(100);
  auto scaler = rootGo->AddComponent<engine::CanvasScaler>();
  scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution(engine::Vector2(1080, 1920));
  auto box = engine::Instantiate(engine::Resources::Load<engine::Prefab>("Prefabs/UI/Home/UIMsgBox"), rootGo->transform());
  ASSERT_TRUE(box);
  engine::Application::Tick(1.0f / 30.0f);
  Draw();
  engine::Transform* ok = box->transform()->Find("GeneralPopupContent/ButtonGroup/ButtonOK");
  engine::Transform* close = box->transform()->Find("GeneralPopupContent/Top/Btnclose");
  ASSERT_TRUE(ok && close);
  auto [okX, okY] = CentreOf(ok);
  auto okRect = static_cast<engine::RectTransform*>(ok)->rect();
  int inset = static_cast<int>(okRect.width * 0.5f / 3.0f * 0.8f);  // well inside, left of the label (1080 -> 360)
  EXPECT_TRUE(engine::testing::SdlOffscreen::Near(screen.At(okX - inset, okY), engine::Color32(0x2E, 0x7D, 0x32, 255), 6))
      << screen.At(okX - inset, okY);
  auto [cx, cy] = CentreOf(close);
  int notButton = 0;
  for (int dy = -6; dy <= 6; ++dy)
    for (int dx = -6; dx <= 6; ++dx)
      notButton += engine::testing::SdlOffscreen::Near(screen.At(cx + dx, cy + dy), engine::Color32(0xC0, 0x39, 0x2B, 255), 30) ? 0 : 1;
  EXPECT_GT(notButton, 5) << "no glyph pixels on the close button";
  engine::DestroyImmediate(rootGo.get());

  // A tap at a group's first cell, as the window would deliver it: its members leave in the next frames.
  ASSERT_FALSE(scene->SameColors().empty());
  const auto group = scene->SameColors()[0].members;
  std::vector<int32_t> ids;
  for (auto* m : group) ids.push_back(m->ID);
  auto [tx, ty] = PixelOf(group[0]->BoardPosX, group[0]->BoardPosY);
  engine::SdlInput input;
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = tx;
  e.button.y = ty;
  input.Handle(e, kWidth, kHeight);
  engine::Application::Tick(1.0f / 30.0f);
  e.type = SDL_MOUSEBUTTONUP;
  input.Handle(e, kWidth, kHeight);
  for (int i = 0; i < 10; ++i) engine::Application::Tick(1.0f / 30.0f);
  for (int32_t id : ids) EXPECT_EQ(scene->FindLive(id), nullptr) << id;
  Draw();
  engine::DestroyImmediate(board.get());
  engine::DestroyImmediate(camera.get());
}

}  // namespace
