// An entrance column over the registry: children in the registry's order, arrows past four entrances, and
// scroll requests whose action runs at most once.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "progress/entrances/ControlCenterModel.h"
#include "support/EngineTest.h"
#include "ui/entrance/UIEntranceArea.h"

namespace {

namespace fs = std::filesystem;

// Four rows of this height come to 480, exactly kViewport, so four entrances are the last count
// that fits and a fifth makes the content 600 tall.
constexpr float kRow = 120.0f;
constexpr float kViewport = 480.0f;  // four rows fit

// Builds the scroll view in code, attaches the area to it and drives it through the entrance
// registry. A test calls Register, then ScrollY or ScrollTo, and reads the result through Children
// and Shown. Clear has to come between two calls of Register.
class UIEntranceAreaTest : public engine::testing::EngineTest {
 protected:
  // The table has to be on disk and the resource root set before the model's Init. The scroll view
  // in turn is complete, with its viewport and content assigned, before the area is attached to
  // it.
  void SetUp() override {
    EngineTest::SetUp();
    const fs::path root = fs::path(dataDir) / "assets";
    fs::create_directories(root / "Configs/TMatch/Module");
    std::ofstream table(root / "Configs/TMatch/Module/controlcenter_mainuientrance.json");
    table << "[";
    // Order1 falls as the index rises: E0 gets 100 and E9 gets 91. The tests expect E0 first on
    // screen, so the larger key comes first.
    for (int i = 0; i < 10; ++i)
      table << (i ? "," : "") << R"({"Id": "E)" << i << R"(", "Area": ["TMLeft"], "Order1": )" << (100 - i) << "}";
    table << R"(, {"Id": "R0", "Area": ["TMRight"], "Order1": 1}])";
    // Closing flushes the text to disk; without it Init could read a table that is cut short.
    table.close();
    engine::Resources::SetRoot(root.string());
    ControlCenterModel::Instance()->Init();

    // Area (scroll view) > Viewport (pivot at its top) > Content (anchored at the top); ButtonGroup arrows.
    auto go = Node("LeftArea", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, kViewport});
    // Anchors that span the parent with a size delta of zero give the viewport the area's own
    // size, so a test that resizes the area resizes the viewport too.
    auto viewport = Node("Viewport", go.get(), {0, 0}, {1, 1}, {0.5f, 1}, {0, 0});
    contentRt = Node("Content", viewport.get(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0})->GetComponent<engine::RectTransform>();
    auto group = Node("ButtonGroup", go.get(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    for (const char* arrow : {"Up", "Down"}) {
      auto a = Node(arrow, group.get(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {60, 60});
      Node("Reminder", a.get(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {20, 20});
    }
    // An inactive child that no registry entry lists. It lets the test check that sorting leaves
    // such children in place, ahead of the entrances.
    loose = Node("Decoration", contentRt->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {10, 10});
    loose->SetActive(false);
    scroll = go->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = engine::ScrollRect::MovementType::Unrestricted;
    scroll->viewport = viewport->GetComponent<engine::RectTransform>();
    scroll->content = contentRt;
    ControlCenterModel::CreateUIEntranceArea<UIEntranceArea>(go->transform(), AreaType::TMLeft);
    area = go->GetComponent<UIEntranceArea>();
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null area.
    ASSERT_TRUE(area);
    root_ = go;
  }
  // The size is a size delta: it is the real size only where both anchors meet, and the difference
  // from the parent's size where they are apart. A null parent leaves the node at the top level.
  engine::Ref<engine::GameObject> Node(const std::string& name, engine::GameObject* parent, engine::Vector2 amin,
                                       engine::Vector2 amax, engine::Vector2 pivot, engine::Vector2 size) {
    auto go = engine::GameObject::Create(name);
    auto rt = go->AddComponent<engine::RectTransform>();
    if (parent) go->transform()->SetParent(parent->transform(), false);
    rt->SetAnchorMin(amin);
    rt->SetAnchorMax(amax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    return go;
  }
  // Registers entrances E0..E(n-1); their views stack downwards as a vertical layout would place them.
  void Register(int n) {
    // New entities are appended and the registering loop walks the whole list, so a call without
    // Clear before it would register the earlier entities a second time.
    for (int i = 0; i < n; ++i) {
      auto e = std::make_shared<EntranceEntity>("E" + std::to_string(i));
      e->CanCreate = [] { return true; };
      // The index is captured by value because the view is made later, when the loop is over. The
      // view name repeats the entity id, which is what Children and the paths given to Find rely
      // on.
      e->Create = [this, i](engine::Transform* parent) -> engine::Transform* {
        auto v = Node("E" + std::to_string(i), parent->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {100, kRow});
        // The pivot is in the middle of the row, hence the half: E0 sits at -60, E1 at -180 and E3
        // at -420 below the content's top.
        v->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -kRow * (i + 0.5f)});
        return v->transform();
      };
      entities.push_back(e);
    }
    // Registered last-first, so that the order on screen comes from the keys.
    for (auto it = entities.rbegin(); it != entities.rend(); ++it) ControlCenterModel::Instance()->RegisterEntrance(*it);
    // No layout component sizes the content here, so its height is set by hand: 480 for four
    // entrances, 1200 for ten.
    contentRt->SetSizeDelta({0, kRow * n});
    // The views are looked at only after a frame has passed, which gives the area its chance to
    // rebuild.
    RunFrames(1);
  }
  // Each entity is hidden and then logged out while the list still holds it. The frame at the end
  // lets the area settle before the next Register.
  void Clear() {
    for (auto& e : entities) {
      e->Hide();
      ControlCenterModel::Instance()->LogoutEntrance(e);
    }
    entities.clear();
    RunFrames(1);
  }
  std::vector<std::string> Children() const {
    std::vector<std::string> out;
    for (engine::Transform* c : contentRt->children()) out.push_back(c->gameObject()->name);
    return out;
  }
  // Reads the object's own flag, not that of its parents. The path starts below the area and must
  // exist, since the result of Find is used unchecked.
  bool Shown(const char* path) const { return root_->transform()->Find(path)->gameObject()->activeSelf(); }
  // Moves the view and then calls the area's handler directly, so the arrows are brought up to
  // date without waiting for a scroll event. A value of 1 is the top and 0 the bottom.
  void ScrollY(float y) {
    scroll->SetVerticalNormalizedPosition(y);
    area->OnEventsValueChanged({0, y});
  }

  engine::Ref<engine::GameObject> root_, loose;
  engine::Ref<engine::RectTransform> contentRt;
  engine::Ref<engine::ScrollRect> scroll;
  engine::Ref<UIEntranceArea> area;
  // Holds the same pointers that were registered, because Clear needs them to log the entrances
  // out.
  std::vector<std::shared_ptr<EntranceEntity>> entities;
};

TEST_F(UIEntranceAreaTest, ChildrenFollowTheRegistryAndArrowsShowOnlyPastFourEntrances) {
  Register(4);
  EXPECT_EQ(Children(), (std::vector<std::string>{"Decoration", "E0", "E1", "E2", "E3"}))
      << "listed views follow the keys, after the children the registry does not list";
  ScrollY(1.0f);
  EXPECT_FALSE(Shown("ButtonGroup/Up"));
  EXPECT_FALSE(Shown("ButtonGroup/Down")) << "four entrances fit";

  Clear();
  Register(5);
  struct Case {
    float y;
    bool up, down;
  };
  // Each arrow shows only if there is something left on its side: at the top only Down, at the
  // bottom only Up, and both halfway.
  for (const Case c : {Case{1.0f, false, true}, Case{0.0f, true, false}, Case{0.5f, true, true}}) {
    ScrollY(c.y);
    EXPECT_EQ(Shown("ButtonGroup/Up"), c.up) << c.y;
    EXPECT_EQ(Shown("ButtonGroup/Down"), c.down) << c.y;
    EXPECT_FALSE(Shown("ButtonGroup/Up/Reminder"));
  }
  area->ShowArrow = false;
  ScrollY(0.5f);
  EXPECT_FALSE(Shown("ButtonGroup/Up"));
  EXPECT_FALSE(Shown("ButtonGroup/Down")) << "with ShowArrow cleared they never show";

  // A rebuild of another area leaves this one's children alone.
  root_->transform()->Find("Viewport/Content/E0")->SetAsLastSibling();
  // The order is now Decoration, E1 to E4, E0, which disagrees with the keys. A rebuild of this
  // area would put E0 back in front, so an unchanged list proves that none took place.
  const auto before = Children();
  auto right = std::make_shared<EntranceEntity>("R0");
  right->Create = [this](engine::Transform*) { return Node("R0", nullptr, {}, {}, {}, {})->transform(); };
  ControlCenterModel::Instance()->RegisterEntrance(right);
  RunFrames(1);
  EXPECT_EQ(Children(), before);
}

TEST_F(UIEntranceAreaTest, AScrollCallsItsActionAtMostOnce) {
  Register(2);
  int fits = 0;
  // Two rows are 240 tall in a viewport of 480, so there is nothing to scroll and the count is
  // checked without running a frame.
  area->ScrollTo("E1", 0.3f, [&] { ++fits; });
  EXPECT_EQ(fits, 1) << "content that fits: the action runs at once";
  int missing = 0;
  area->ScrollTo("E7", 0.3f, [&] { ++missing; });
  // Longer than the 0.3 s asked for, so an action that came late would still be counted.
  RunSeconds(0.5f);
  EXPECT_EQ(missing, 0) << "an entrance not shown is ignored";

  Clear();
  Register(10);
  ScrollY(1.0f);
  int first = 0, second = 0;
  area->ScrollTo("E5", 0.5f, [&] { ++first; });
  ASSERT_TRUE(area->Scrolling());
  // Some frames pass first, so that the second request meets a scroll already under way.
  RunFrames(5);
  area->ScrollTo("E3", 0.5f, [&] { ++second; });
  RunSeconds(1.0f);
  EXPECT_EQ(first, 0) << "a later request stops the first scroll without its action";
  EXPECT_EQ(second, 1);
  // The centre of E3 lies 3.5 rows, or 420, below the content's top, and the middle of the
  // viewport lies 240 below its own. The content therefore moves up by 420 - 240 = 180.
  EXPECT_NEAR(contentRt->localPosition().y, -0.5f * kViewport + kRow * 3.5f, 0.5f) << "E3 in the middle";

  // A scroll that reaches the end stops there and reports once.
  int end = 0;
  // Centring E9 would need an offset of 1140 - 240 = 900, but 1200 of content in a viewport of 480
  // leaves only 720 to scroll. The bottom is reached before the entrance is in the middle.
  area->ScrollTo("E9", 0.5f, [&] { ++end; });
  RunSeconds(1.0f);
  EXPECT_EQ(end, 1);
  EXPECT_FALSE(area->Scrolling());
  EXPECT_LE(scroll->verticalNormalizedPosition(), 0.0f + 1e-3f);
  // Puts the view exactly at the bottom, so the next request starts with no distance left to
  // cover.
  ScrollY(0.0f);
  int atEnd = 0;
  area->ScrollTo("E9", 0.5f, [&] { ++atEnd; });
  EXPECT_EQ(atEnd, 1) << "already at the bottom: at once";
}

// In a column too short for them, up to four entrances keep their size and the arrows stay hidden; past four
// the column says it scrolls with its arrows.
TEST_F(UIEntranceAreaTest, EntrancesKeepTheirSizeInAShortColumnAndOnlyMoreThanFourShowArrows) {
  // At a height of 300 only two and a half rows fit. Four entrances overflow here as well, so the
  // arrows must go by the number of entrances and not by what fits.
  root_->GetComponent<engine::RectTransform>()->SetSizeDelta({200, 300});
  for (int n : {1, 4, 6}) {
    Register(n);
    ScrollY(1.0f);
    EXPECT_FLOAT_EQ(contentRt->localScale().x, 1.0f) << n << " entrances";
    EXPECT_FLOAT_EQ(contentRt->localScale().y, 1.0f) << n << " entrances";
    EXPECT_EQ(Shown("ButtonGroup/Down"), n > 4) << n << " entrances";
    Clear();
  }
}

}  // namespace
