// The graphic of a room item: its template under the node, the timing of its named states with and without an
// animator, the screen point of its offset, and a missing template.
#include <gtest/gtest.h>

#include <algorithm>

#include "config/tables/MainDataConfigManager.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/media/Animator.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/ui/Graphic.h"
#include "framework/core/CoroutineManager.h"
#include "framework/core/UINameConst.h"
#include "framework/core/WindowPort.h"
#include "home/RoomManager.h"
#include "home/RoomTesting.h"
#include "home/model/HomeDataConfigManager.h"
#include "storage/StorageTestSupport.h"

using namespace storage_testing;

namespace {

// Fixture for tests that put loose items on built nodes of room 1 and time the callbacks of their
// graphic's states. Item() makes the item and CalledBack() starts its states and reports which
// have finished.
class RoomItemGraphicTest : public room_testing::RoomTest<StorageTest> {
 protected:
  void BeforeRooms() override {
    InitManager();
    Quenlow::MainDataConfigManager::Instance()->InitConfigs();
  }
  void SetUp() override {
    // The base set-up comes first. Room 1 must be prepared before a test body runs, because Node()
    // goes through the current room without a null check.
    RoomTest::SetUp();
    PrepareRoom(1);
  }
  static RoomNode* Node(int64_t id) { return RoomManager::Instance()->CurrentInRoom()->FindBuiltNode(id); }
  // A fresh item on the node, copied from its first choice with the given controller and item id.
  std::unique_ptr<RoomItem> Item(int64_t nodeId, const std::string& controller, const std::string& id = "") {
    // A copy of the config, so the changed controller and id never reach the node's own item. The
    // node needs at least one choice that is not old furniture, since front() is taken unchecked.
    Home::Core::RoomItemCfg cfg = Node(nodeId)->ItemListWithOutOld().front()->Config();
    cfg.animItemCfg.controller = controller;
    // An empty id keeps that of the first choice, while the controller is replaced even by an
    // empty one, so "" means an item that names no controller.
    if (!id.empty()) cfg.id = id;
    auto item = std::make_unique<RoomItem>(cfg, Node(nodeId));
    item->UpdateSpriteAndOffset();
    return item;
  }
  // Whether each timed state has called back after `seconds` (the calls still running write to their own record).
  std::vector<bool> CalledBack(RoomItem& item, float cap, float seconds) {
    // Each callback shares ownership of this record, so one that fires after the helper has
    // returned still writes to live memory. The caller gets a copy, which late calls cannot
    // change.
    auto called = std::make_shared<std::vector<bool>>(6, false);
    RoomItemGraphic* g = item.Graphic();
    // All six states start with no frame run between them, so they are timed from the same moment.
    // The index is the state's place in the returned vector, with Clean last at 5.
    g->OnChangeDifferentItem([called] { (*called)[0] = true; }, cap);
    g->OnDisappearItem([called] { (*called)[1] = true; }, cap);
    g->OnReplaceonfirm([called] { (*called)[2] = true; }, cap);
    g->OnConfirm([called] { (*called)[3] = true; }, cap);
    g->OnFade([called] { (*called)[4] = true; }, cap);
    g->Clean([called] { (*called)[5] = true; }, cap);
    // With zero seconds no frame runs, so only callbacks made inside the calls themselves are
    // counted.
    if (seconds > 0) RunSeconds(seconds);
    return *called;
  }
};

TEST_F(RoomItemGraphicTest, WithoutAnAnimatorTheStatesCallBackAfterTheirCapOrAtOnce) {
  auto item = Item(10102, "");
  ASSERT_TRUE(item->IsReady());
  EXPECT_EQ(item->Graphic()->Animator(), nullptr);
  EXPECT_EQ(item->Graphic()->Instance()->transform()->parent(), Node(10102)->transform());
  EXPECT_EQ(item->Graphic()->Instance()->layer, static_cast<int32_t>(RoomResLayer::Item));
  const std::vector<bool> none(6, false), all(6, true);
  EXPECT_EQ(CalledBack(*item, -1.0f, 0.0f), all) << "no cap: at once";
  EXPECT_EQ(CalledBack(*item, 0.5f, 0.3f), none) << "a cap of 0.5 s: not yet at 0.3 s";
  // This starts six new calls with a new record: 0.6 s is past their own 0.5 s cap, and nothing is
  // carried over from the 0.3 s run above.
  EXPECT_EQ(CalledBack(*item, 0.5f, 0.6f), all);
  bool appeared = false;
  item->Graphic()->OnAppear([&] { appeared = true; });
  EXPECT_TRUE(appeared);
  // The art has no numbered parts: no sprites to hand over, and a hand-over fills nothing.
  EXPECT_TRUE(item->Graphic()->GetSprites().empty());
  // Nothing is checked after this call; it only has to cope with an empty list.
  item->Graphic()->SetLastRender({});
}

TEST_F(RoomItemGraphicTest, AControllerNamedByTheItemAddsAnAnimatorWhoseStatesSetTheTiming) {
  auto item = Item(10102, "sofa_101");
  ASSERT_TRUE(item->IsReady());
  engine::Animator* animator = item->Graphic()->Animator();
  ASSERT_NE(animator, nullptr) << "a template without an animator gets one";
  ASSERT_NE(animator->runtimeAnimatorController(), nullptr);
  // The states run 0.4 to 0.6 s; a cap of 0.2 s ends each sooner.
  std::vector<bool> called = CalledBack(*item, -1.0f, 0.25f);
  EXPECT_EQ(called, std::vector<bool>(6, false));
  // Together with the 0.25 s already run this makes 0.75 s, past the longest state, so the
  // uncapped round is over before the capped one starts.
  RunSeconds(0.5f);
  called = CalledBack(*item, 0.2f, 0.3f);
  // Clean keeps its clip's length; the capped states are done.
  EXPECT_EQ(called, (std::vector<bool>{true, true, true, true, true, false}));
  bool appeared = false;
  item->Graphic()->OnAppear([&] { appeared = true; });
  // With an animator the appearance takes time, unlike the immediate callback of an item without
  // one.
  EXPECT_FALSE(appeared);
  RunSeconds(0.6f);
  EXPECT_TRUE(appeared);
  item->Graphic()->OnSelected();
  // The animator gets frames to enter the state before its name is read.
  RunFrames(2);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Choice"));
}

TEST_F(RoomItemGraphicTest, TheRoomCentreMapsToTheScreenCentreOnEveryScreen) {
  const engine::Vector2 c = Room::CenterPosition();
  // The sizes differ in shape as well as in scale: 720x1600 is narrower than 1080x1920, 1536x2048
  // is wider, and 360x640 has the same shape at a third of the size. For 720x1600 the expected
  // point is (360, 800).
  for (auto [w, h] : {std::pair{1080, 1920}, {720, 1600}, {1536, 2048}, {360, 640}}) {
    engine::Camera::SetScreenSize(w, h);
    const engine::Vector3 p = RoomItemGraphic::ConvertOffsetToScreenPos(engine::Camera::main().get(), c.x, c.y);
    EXPECT_FLOAT_EQ(p.x, w * 0.5f) << w << "x" << h;
    EXPECT_FLOAT_EQ(p.y, h * 0.5f) << w << "x" << h;
  }
}

TEST_F(RoomItemGraphicTest, AMissingTemplateLeavesTheItemUnshownAndIsTriedAgain) {
  log.clear();
  auto item = Item(10102, "", "10102_missing");
  EXPECT_FALSE(item->IsReady());
  EXPECT_FALSE(item->TouchTest(engine::Vector2(540, 960)));
  // Clearing a graphic that has no template must be harmless.
  item->Graphic()->Clear();
  bool called = false;
  item->Graphic()->OnChangeDifferentItem([&] { called = true; }, -1.0f);
  // The callback comes at once even with nothing to animate, so a caller waiting for the change is
  // not left hanging.
  EXPECT_TRUE(called);
  item->UpdateSpriteAndOffset();
  EXPECT_FALSE(item->IsReady());
}

// An item whose view file names effects shows them under its graphic's "01" node, each with the item's own
// placement and particle settings over the shared template.
TEST_F(RoomItemGraphicTest, AnItemShowsItsEffectsWithItsOwnPlacementAndParticleSettings) {
  auto item = Item(10103, "", "10103_1");
  ASSERT_TRUE(item->IsReady());
  ASSERT_FALSE(item->Effects().empty());
  engine::Transform* fx = nullptr;
  // The name alone is not enough: the parent must be the "01" node, so an effect placed elsewhere
  // in the scene does not count.
  for (const auto& t : engine::FindObjectsOfType<engine::Transform>())
    if (t->gameObject()->name == "fx_sparkle" && t->parent() && t->parent()->gameObject()->name == "01") fx = t.get();
  ASSERT_NE(fx, nullptr) << "no effect under the item's graphic";
  EXPECT_TRUE(fx->gameObject()->activeSelf());
  EXPECT_EQ(fx->localPosition(), engine::Vector3(0, 30, 0));
  engine::Transform* glow = fx->Find("glow");
  ASSERT_NE(glow, nullptr);
  EXPECT_EQ(glow->localScale(), engine::Vector3(1.5f, 1.5f, 1.0f));
  auto ps = glow->gameObject()->GetComponent<engine::ParticleSystem>();
  ASSERT_TRUE(ps);
  EXPECT_FLOAT_EQ(ps->main.duration, 2.0f);
}

TEST_F(RoomItemGraphicTest, ArtIsTappedWhereItsPictureIsNotOverTheWholeOfItsBox) {
  auto item = Item(10102, "");
  ASSERT_TRUE(item->IsReady());
  int checked = 0;
  for (const auto& piece : item->Graphic()->Instance()->GetComponentsInChildren<RoomArtPiece>(false)) {
    auto renderer = piece->gameObject()->GetComponent<engine::SpriteRenderer>();
    // Pieces with a short polygon or without a texture are passed over; the count at the end makes
    // sure that not all of them were.
    if (piece->polygon.size() < 6 || !renderer || !renderer->sprite || !renderer->sprite->texture) continue;
    const engine::Sprite& art = *renderer->sprite;
    // The picture read through a copy, so the piece's own texture shows whether a tap decoded it.
    const engine::Texture2D picture(*art.texture);
    const engine::Rect r = art.textureRect();
    // A point of the picture in the piece's own units, by its texture pixel.
    auto local = [&](int x, int y) {
      // Takes the pixel's centre, makes it relative to the sprite's rectangle and pivot, then
      // scales it to units. With r.x 10, width 100, pivot 0.5 and 100 pixels per unit, pixel 60
      // gives (60.5 - 10 - 50) / 100 = 0.005.
      return engine::Vector3((x + 0.5f - r.x - art.pivot.x * r.width) / art.pixelsPerUnit,
                             (y + 0.5f - r.y - art.pivot.y * r.height) / art.pixelsPerUnit, 0.0f);
    };
    bool solid = false, clear = false;
    // Every third pixel is sampled in both directions, and both loops stop once one drawn and one
    // clear pixel have been tried.
    for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()) && !(solid && clear); y += 3)
      for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()) && !(solid && clear); x += 3) {
        const float a = picture.GetPixel(x, y).a;
        const engine::Vector3 world = piece->transform()->TransformPoint(local(x, y));
        // Only alpha above 0.5 counts as drawn and only exactly 0 as clear; the soft edge between
        // them is not judged.
        if (a > 0.5f && !solid) {
          EXPECT_TRUE(piece->Contains(world)) << piece->gameObject()->name << " at its drawn pixel " << x << "," << y;
          solid = true;
        } else if (a == 0.0f && !clear) {
          EXPECT_FALSE(piece->Contains(world)) << piece->gameObject()->name << " at its clear pixel " << x << "," << y;
          clear = true;
        }
      }
    checked += solid && clear;
    // Checked after the Contains calls: they must have answered without decoding the piece's own
    // texture.
    EXPECT_TRUE(art.texture->decodePending()) << piece->gameObject()->name << ": a tap decoded its picture";
  }
  EXPECT_GT(checked, 0) << "no piece of the item has both drawn and clear pixels";
}

TEST_F(RoomItemGraphicTest, TheExperienceLabelShowsOnlyOverTheDecorationWindowAndGoesWithItsSound) {
  auto item = Item(10102, "");
  const auto served = Framework::WindowPort::Current();
  bool open = false;
  auto server = served;
  // The lambda reads the flag by reference, so setting it later opens the window without serving
  // the port again.
  server.isOpen = [&](const std::string& path) { return open && path == UINameConst::UIDecorationMain; };
  Framework::WindowPort::Serve(server);
  bool called = false;
  item->Graphic()->PlayFlyExpAnimation([&] { called = true; });
  EXPECT_FALSE(engine::GameObject::Find("Efx_Currency_exp (Clone)")) << "no label without the decoration window";

  open = true;
  item->Graphic()->PlayFlyExpAnimation([&] { called = true; });
  engine::Ref<engine::GameObject> label = engine::GameObject::Find("Efx_Currency_exp (Clone)");
  ASSERT_TRUE(label) << "no experience label";
  auto image = label->transform()->Find("Image")->gameObject()->GetComponent<engine::Image>();
  ASSERT_NE(image->sprite(), nullptr);
  EXPECT_EQ(image->sprite()->name, "ui_home_decoration_exp_label_bg");
  RunSeconds(1.0f);
  // The reference taken while the label was alive tests false once the object is destroyed.
  EXPECT_FALSE(label) << "the label is gone with its sound";
  // Covers both calls, the one without a label and the one whose label has come and gone.
  EXPECT_FALSE(called) << "the callback is not called";
  // Puts the saved port back, since the replacement refers to this test's local flag.
  Framework::WindowPort::Serve(served);
}

}  // namespace
