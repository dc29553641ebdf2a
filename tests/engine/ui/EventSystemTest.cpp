// Pointer events: the top-most target gets the click; canvas groups, masks, sorting and the global
// switch decide what is hit; drags report begin, drag and end with deltas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/ui/UITestSupport.h"

using namespace engine;

namespace {
// Records every pointer event it receives.
class Recorder : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler,
                 public IBeginDragHandler, public IDragHandler, public IEndDragHandler, public IPointerEnterHandler,
                 public IPointerExitHandler {
 public:
  std::vector<std::string> events;
  // Filled at the begin of a drag as well as on each drag, so the first entry belongs to the begin
  // event.
  std::vector<Vector2> dragDeltas;
  void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
  void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
  void OnBeginDrag(PointerEventData& e) override {
    events.push_back("begin");
    dragDeltas.push_back(e.delta);
  }
  void OnDrag(PointerEventData& e) override {
    events.push_back("drag");
    dragDeltas.push_back(e.delta);
  }
  void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
  void OnPointerEnter(PointerEventData&) override { events.push_back("enter"); }
  void OnPointerExit(PointerEventData&) override { events.push_back("exit"); }
};
}  // namespace

class EventSystemTest : public engine::testing::UITest {
 protected:
  void SetUp() override {
    // The base setup has to come first, as the buttons are added to its canvas.
    UITest::SetUp();
    // Both buttons share one centre, and the later sibling is drawn above. Top reaches 50 units
    // from the centre and Under 150, so (10, 10) lies in both and (120, 0) in Under alone.
    under = AddButton("Under", canvas->transform(), Vector2::zero(), Vector2(300, 300), &underClicks);
    top = AddButton("Top", canvas->transform(), Vector2::zero(), Vector2(100, 100), &topClicks);
  }
  int underClicks = 0;
  int topClicks = 0;
  Ref<Button> under, top;
};

TEST_F(EventSystemTest, ClickReachesTopMostButtonOnly) {
  events->Tap(ScreenOf(Vector2(10, 10)));
  EXPECT_EQ(topClicks, 1);
  EXPECT_EQ(underClicks, 0);
  // Outside the top button but inside the one below it.
  events->Tap(ScreenOf(Vector2(120, 0)));
  EXPECT_EQ(topClicks, 1);
  EXPECT_EQ(underClicks, 1);
  // Outside both.
  events->Tap(ScreenOf(Vector2(300, 300)));
  // The sum stays at the two clicks from before, so this tap reached neither button.
  EXPECT_EQ(topClicks + underClicks, 2);

  // The raycast returns everything under the point, front to back, while a tap is given to the
  // first hit.
  auto hits = EventSystem::RaycastAll(ScreenOf(Vector2(0, 0)));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject.get(), top->gameObject());
  EXPECT_EQ(hits[1].gameObject.get(), under->gameObject());
}

// Drawing order is the hierarchy's, not the order things were made in: a child made before a
// later sibling's subtree, a reordered sibling, and a destroyed graphic.
TEST_F(EventSystemTest, TopMostFollowsTheHierarchyAsItChanges) {
  auto panel = AddRect("Panel", canvas->transform(), Vector2::zero(), Vector2(50, 50));
  panel->gameObject()->AddComponent<Image>();
  auto inner = AddRect("Inner", panel.get(), Vector2::zero(), Vector2(20, 20));
  inner->gameObject()->AddComponent<Image>();
  // The panel went in last, so its subtree draws above both buttons, its child above it.
  auto hits = EventSystem::RaycastAll(ScreenOf(Vector2(0, 0)));
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].gameObject.get(), inner->gameObject());
  EXPECT_EQ(hits[1].gameObject.get(), panel->gameObject());
  EXPECT_EQ(hits[2].gameObject.get(), top->gameObject());

  // As first sibling the whole panel goes below both buttons, and Inner stays above its parent.
  // The order becomes Top, Under, Inner, Panel.
  panel->SetAsFirstSibling();
  hits = EventSystem::RaycastAll(ScreenOf(Vector2(0, 0)));
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].gameObject.get(), top->gameObject());
  EXPECT_EQ(hits[1].gameObject.get(), under->gameObject());
  EXPECT_EQ(hits[2].gameObject.get(), inner->gameObject());

  DestroyImmediate(top->gameObject());
  hits = EventSystem::RaycastAll(ScreenOf(Vector2(0, 0)));
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].gameObject.get(), under->gameObject());
}

TEST_F(EventSystemTest, CanvasGroupAndRaycastTargetDecideTheHit) {
  auto group = top->gameObject()->AddComponent<CanvasGroup>();
  // The group takes the button out of the hit test, whereas a group that is merely not
  // interactable, as tried next, leaves it in.
  group->blocksRaycasts = false;
  events->Tap(ScreenOf(Vector2(10, 10)));
  EXPECT_EQ(topClicks, 0);
  EXPECT_EQ(underClicks, 1) << "the touch falls through to the button below";

  group->blocksRaycasts = true;
  group->interactable = false;
  events->Tap(ScreenOf(Vector2(10, 10)));
  EXPECT_EQ(topClicks, 0) << "hit but not interactable";
  EXPECT_EQ(underClicks, 1) << "a non-interactable button still swallows the touch";

  // A group on the canvas root blocks everything below it.
  group->interactable = true;
  auto rootGroup = canvasGo->AddComponent<CanvasGroup>();
  // Neither button is hit now, Under included, although it has no group of its own. The sum
  // therefore stays at 1.
  rootGroup->blocksRaycasts = false;
  events->Tap(ScreenOf(Vector2(10, 10)));
  EXPECT_EQ(topClicks + underClicks, 1);
  // ...unless a nested group ignores its parents.
  group->ignoreParentGroups = true;
  events->Tap(ScreenOf(Vector2(10, 10)));
  EXPECT_EQ(topClicks, 1);

  // The button is hit through its image, so turning that off lets the tap through to Under. The
  // root group has to let hits in again first.
  top->gameObject()->GetComponent<Image>()->raycastTarget = false;
  rootGroup->blocksRaycasts = true;
  events->Tap(ScreenOf(Vector2(10, 10)));
  EXPECT_EQ(underClicks, 2);
}

TEST_F(EventSystemTest, GlobalSwitchBlocksTouchesAndCancelsPresses) {
  EventSystem::SetInputBlocked(true);
  events->Tap(ScreenOf(Vector2(10, 10)));
  EXPECT_EQ(topClicks, 0);

  EventSystem::SetInputBlocked(false);
  events->ProcessPointer(0, PointerPhase::Down, ScreenOf(Vector2(10, 10)));
  // Switching on drops the press already held, and switching off does not bring it back. The
  // release below then has no press to pair with.
  EventSystem::SetInputBlocked(true);
  EventSystem::SetInputBlocked(false);
  events->ProcessPointer(0, PointerPhase::Up, ScreenOf(Vector2(10, 10)));
  EXPECT_EQ(topClicks, 0) << "a press cut by the switch never clicks";

  events->Tap(ScreenOf(Vector2(10, 10)));
  EXPECT_EQ(topClicks, 1);
}

TEST_F(EventSystemTest, ReleaseElsewhereIsNoClick) {
  events->ProcessPointer(0, PointerPhase::Down, ScreenOf(Vector2(10, 10)));
  // Released over Under after a press on Top. A click needs press and release on the same button,
  // so neither one counts.
  events->ProcessPointer(0, PointerPhase::Up, ScreenOf(Vector2(120, 0)));
  EXPECT_EQ(topClicks, 0);
  EXPECT_EQ(underClicks, 0);
}

TEST_F(EventSystemTest, HigherSortingOrderCanvasIsOnTop) {
  auto popupGo = GameObject::Create("Popup");
  auto popup = popupGo->AddComponent<Canvas>();
  // The scale differs from that of the fixture's canvas, so the hit test has to work with each
  // canvas's own scale.
  popup->SetScaleFactor(2.0f);
  int popupClicks = 0;
  AddButton("PopupButton", popupGo->transform(), Vector2::zero(), Vector2(50, 50), &popupClicks);

  // The tap point lies in both Top and the popup's button, so the sorting order decides: -1 puts
  // the popup below the fixture's canvas and 5 puts it above.
  popup->SetSortingOrder(-1);
  events->Tap(ScreenOf(Vector2(0, 0)));
  EXPECT_EQ(popupClicks, 0);
  EXPECT_EQ(topClicks, 1);

  popup->SetSortingOrder(5);
  events->Tap(ScreenOf(Vector2(0, 0)));
  EXPECT_EQ(popupClicks, 1);
  EXPECT_EQ(topClicks, 1);
}

TEST_F(EventSystemTest, MaskClipsTouchesOutsideIt) {
  auto viewport = AddRect("Viewport", canvas->transform(), Vector2(0, 400), Vector2(100, 100));
  // The viewport's image takes no hits itself, and its graphic is hidden, yet the mask still clips
  // its children.
  viewport->gameObject()->AddComponent<Image>()->raycastTarget = false;
  viewport->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
  int clicks = 0;
  AddButton("Row", viewport.get(), Vector2(0, 0), Vector2(400, 50), &clicks);
  // The row reaches 200 units to each side and the viewport 50. x = 150 is inside the row but cut
  // off by the mask, while x = 40 is inside both.
  events->Tap(ScreenOf(Vector2(150, 400)));
  EXPECT_EQ(clicks, 0);
  events->Tap(ScreenOf(Vector2(40, 400)));
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, DragReportsBeginDragAndEndWithDeltas) {
  auto pad = AddRect("Pad", canvas->transform(), Vector2(0, -400), Vector2(300, 300));
  pad->gameObject()->AddComponent<Image>();
  auto rec = pad->gameObject()->AddComponent<Recorder>();
  Vector2 start = ScreenOf(Vector2(0, -400));

  events->ProcessPointer(3, PointerPhase::Down, start);
  events->ProcessPointer(3, PointerPhase::Move, start + Vector2(4, 0));  // under the 10 px threshold
  // This move passes the threshold and raises both begin and drag. Its delta counts from the last
  // move, not from the press: 16 - 4 = 12, reported twice.
  events->ProcessPointer(3, PointerPhase::Move, start + Vector2(16, 0));
  events->ProcessPointer(3, PointerPhase::Move, start + Vector2(16, 30));
  // The release is at the place of the last move, so it adds no further drag.
  events->ProcessPointer(3, PointerPhase::Up, start + Vector2(16, 30));

  // One object handling both press and drag keeps its press, as the engine does.
  std::vector<std::string> expected = {"enter", "down", "begin", "drag", "drag", "up", "click", "end", "exit"};
  EXPECT_EQ(rec->events, expected);
  ASSERT_EQ(rec->dragDeltas.size(), 3u);
  EXPECT_EQ(rec->dragDeltas[0], Vector2(12, 0));
  EXPECT_EQ(rec->dragDeltas[1], Vector2(12, 0));
  EXPECT_EQ(rec->dragDeltas[2], Vector2(0, 30));
}

namespace {
// Handles drags but not presses, so a press on a child button and a drag on this object belong to
// different objects.
class DragOnly : public Behaviour, public IDragHandler {
 public:
  int drags = 0;
  void OnDrag(PointerEventData&) override { ++drags; }
};
}  // namespace

TEST_F(EventSystemTest, DraggingFromAButtonIsNoClick) {
  auto list = AddRect("List", canvas->transform(), Vector2(0, 400), Vector2(300, 300));
  auto drag = list->gameObject()->AddComponent<DragOnly>();
  int clicks = 0;
  AddButton("Cell", list.get(), Vector2::zero(), Vector2(100, 100), &clicks);
  Vector2 p = ScreenOf(Vector2(0, 400));
  events->ProcessPointer(0, PointerPhase::Down, p);
  // 40 px is past the threshold, and the drag goes to the list, the nearest ancestor that handles
  // it. As the list is not the pressed object, the cell loses its press.
  events->ProcessPointer(0, PointerPhase::Move, p + Vector2(0, 40));
  // The release is back over the cell and still doesn't click. It differs from the last position,
  // so it raises the second drag.
  events->ProcessPointer(0, PointerPhase::Up, p);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(drag->drags, 2);
  // A move below the threshold still clicks.
  events->ProcessPointer(0, PointerPhase::Down, p);
  // (5, 5) is about 7.1 px long, under the 10 px threshold.
  events->ProcessPointer(0, PointerPhase::Move, p + Vector2(5, 5));
  events->ProcessPointer(0, PointerPhase::Up, p + Vector2(5, 5));
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, EnterAndExitFollowThePointer) {
  auto rec = top->gameObject()->AddComponent<Recorder>();
  events->ProcessPointer(-1, PointerPhase::Move, ScreenOf(Vector2(0, 0)));
  // Still inside Top, so no second enter is raised. The next move, at 120, leaves it.
  events->ProcessPointer(-1, PointerPhase::Move, ScreenOf(Vector2(10, 0)));
  events->ProcessPointer(-1, PointerPhase::Move, ScreenOf(Vector2(120, 0)));
  EXPECT_EQ(rec->events, (std::vector<std::string>{"enter", "exit"}));
  EXPECT_TRUE(events->IsPointerOverGameObject(-1)) << "still over the button below";
}

TEST_F(EventSystemTest, ButtonListenersAndInteractable) {
  int extra = 0;
  EventToken token = top->onClick.AddListener([&] { ++extra; });
  top->Press();
  EXPECT_EQ(topClicks, 1);
  EXPECT_EQ(extra, 1);
  EXPECT_TRUE(top->onClick.RemoveListener(token));
  // Invoking directly runs the listener that counts topClicks but not the removed one. That brings
  // topClicks to 2, where it stays after all listeners are gone.
  top->onClick.Invoke();
  EXPECT_EQ(extra, 1);
  top->onClick.RemoveAllListeners();
  top->Press();
  EXPECT_EQ(topClicks, 2);

  top->onClick.AddListener([&] { ++extra; });
  top->SetInteractable(false);
  // The button is hit but not interactable: its new listener does not run, and Under doesn't get
  // the tap either.
  events->Tap(ScreenOf(Vector2(0, 0)));
  EXPECT_EQ(extra, 1);
  EXPECT_EQ(underClicks, 0);
}

TEST_F(EventSystemTest, ObjectDestroyedByItsClickIsSafe) {
  // The listener destroys the button while its own click is being delivered, so the event system
  // must not use the object after the call.
  top->onClick.AddListener([this] { DestroyImmediate(top->gameObject()); });
  events->Tap(ScreenOf(Vector2(0, 0)));
  EXPECT_EQ(topClicks, 1);
  // With Top gone, the same point now hits Under.
  events->Tap(ScreenOf(Vector2(0, 0)));
  EXPECT_EQ(underClicks, 1);
}
