// Toggle, follow, distance, curve and draw-order helpers, driven by the engine's tick.
#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/UI.h"
#include "ui/widgets/helpers/AnimCurvePlayer.h"
#include "ui/widgets/helpers/DistanceWatcher.h"
#include "ui/widgets/helpers/ParticalOrderInLayer.h"
#include "ui/widgets/helpers/PositionFollower.h"
#include "ui/widgets/helpers/UIRenderVisible.h"
#include "ui/widgets/helpers/UIToggleButton.h"
#include "ui/UIRoot.h"
#include "../../engine/ui/UITestSupport.h"

using namespace engine;

namespace {

class HelpersTest : public engine::testing::UITest {
 protected:
  // A switch: button, knob, off and on markers at x -40 and 40, and the two state elements.
  Ref<RectTransform> BuildSwitch() {
    auto root = AddRect("Switch", canvas->transform(), Vector2::zero(), Vector2(200, 80));
    // The button covers the whole switch and lies at the canvas centre, so a tap at zero lands on
    // it wherever the knob stands.
    AddButton("Btn", root.get(), Vector2::zero(), Vector2(200, 80), nullptr);
    AddRect("Knob", root.get(), Vector2::zero(), Vector2(60, 60));
    AddRect("PosOff", root.get(), Vector2(-40, 0), Vector2(1, 1));
    AddRect("PosOn", root.get(), Vector2(40, 0), Vector2(1, 1));
    AddRect("On", root.get(), Vector2::zero(), Vector2(10, 10));
    AddRect("Off", root.get(), Vector2::zero(), Vector2(10, 10));
    return root;
  }
  // The names match the children made by BuildSwitch. The callback keeps the bare pointer, so the
  // vector has to outlive the toggle.
  UIToggleButton::InitInfo Info(bool isOn, std::vector<bool>* calls) {
    UIToggleButton::InitInfo info;
    info.btnName = "Btn";
    info.goAnimName = "Knob";
    info.goPosOff = "PosOff";
    info.goPosOn = "PosOn";
    info.goStateOnName = "On";
    info.goStateOffName = "Off";
    info.isOn = isOn;
    info.onToggle = [calls](bool v) { calls->push_back(v); };
    return info;
  }
  // The knob and its two markers share a parent, so their local x values compare directly: -40 is
  // off, 40 is on.
  static float X(const Ref<RectTransform>& root, const char* path) {
    return root->transform()->Find(path)->localPosition().x;
  }
  static bool Active(const Ref<RectTransform>& root, const char* path) {
    return root->transform()->Find(path)->gameObject()->activeSelf();
  }
};

TEST_F(HelpersTest, ToggleStartsInPlaceAndSlidesOnTap) {
  auto root = BuildSwitch();
  std::vector<bool> calls;
  UIToggleButton toggle(root->gameObject(), Info(true, &calls));
  EXPECT_FLOAT_EQ(X(root, "Knob"), 40.0f) << "no animation at start";
  EXPECT_TRUE(Active(root, "On"));
  EXPECT_FALSE(Active(root, "Off"));

  toggle.Toggle(true);
  EXPECT_TRUE(calls.empty()) << "the current state changes nothing";

  events->Tap(ScreenOf(Vector2::zero()));
  // The callback and the state come with the tap itself, before any frame has run; the knob
  // catches up afterwards.
  EXPECT_EQ(calls, std::vector<bool>{false});
  EXPECT_FALSE(toggle.On());
  EXPECT_TRUE(Active(root, "Off"));
  // Three frames are about 0.05 s, too short for the slide to finish, so the knob must still be
  // right of -40. A knob that jumped would fail here.
  RunFrames(3);
  EXPECT_GT(X(root, "Knob"), -40.0f);
  RunSeconds(0.3f);
  EXPECT_FLOAT_EQ(X(root, "Knob"), -40.0f);
}

TEST_F(HelpersTest, ToggleWithoutStateElementsSkipsThem) {
  auto root = BuildSwitch();
  std::vector<bool> calls;
  auto info = Info(false, &calls);
  // Covers two ways of having no state element: a name left out and a name that matches no child.
  // Neither may stop the toggle from reaching its callback.
  info.goStateOnName.clear();
  info.goStateOffName = "Missing";
  UIToggleButton toggle(root->gameObject(), info);
  toggle.Toggle(true);
  EXPECT_EQ(calls, std::vector<bool>{true});
}

TEST_F(HelpersTest, WatcherAndFollowerTrackTheirReference) {
  auto lone = GameObject::Create("Lone");
  lone->AddComponent<DistanceWatcher>();
  RunFrames(1);
  EXPECT_FALSE(lone->activeSelf()) << "no reference: off in the first frame";

  auto ref = GameObject::Create("Ref");
  ref->transform()->SetPosition(Vector3(5, 0, 0));
  auto walker = GameObject::Create("Walker");
  walker->AddComponent<DistanceWatcher>()->reference = ref->transform();
  // The walker is still at the origin, 5 units from the reference (distance² 25), and stays on.
  // The watcher switches its object off when it comes near, not when it goes far: the next
  // position, at 1² + 0.5² = 1.25, is close enough.
  RunFrames(1);
  EXPECT_TRUE(walker->activeSelf());
  walker->transform()->SetPosition(Vector3(4, 0.5f, 0));  // distance² 1.25
  RunFrames(1);
  EXPECT_FALSE(walker->activeSelf());

  auto follower = GameObject::Create("Follower");
  follower->AddComponent<PositionFollower>()->reference = ref->transform();
  ref->transform()->SetPosition(Vector3(1, 2, 3));
  // One frame is enough to take over the whole position, so the follower does not ease towards its
  // reference.
  RunFrames(1);
  EXPECT_EQ(follower->transform()->position(), Vector3(1, 2, 3));
}

TEST_F(HelpersTest, CurvePlayerRunsToTargetAndStops) {
  auto target = GameObject::Create("Target");
  target->transform()->SetPosition(Vector3(10, 0, 0));
  auto mover = GameObject::Create("Mover");
  auto player = mover->AddComponent<AnimCurvePlayer>();
  // Rises from 0 to 1 over one second, so the share of the way covered equals the time played.
  player->TimeAnimationCurve = AnimationCurve::Linear(0, 0, 1, 1);
  player->targetTransform = target->transform();
  RunFrames(1);
  // isPlay is what the caller sets to ask for a run, while isPlaying shows that one is under way.
  // The player clears both itself when the curve ends.
  player->isPlay = true;
  RunSeconds(0.5f);
  EXPECT_TRUE(player->isPlaying);
  // Half of the way from 0 to 10. One frame of 1/60 s moves about 0.17 units, so the tolerance of
  // 0.3 forgives a start that is one frame late but not two.
  EXPECT_NEAR(mover->transform()->position().x, 5.0f, 0.3f);
  // 1.1 s in all, past the end of the curve: the mover must stand exactly on the target, not
  // beyond it.
  RunSeconds(0.6f);
  EXPECT_FLOAT_EQ(mover->transform()->position().x, 10.0f);
  EXPECT_FALSE(player->isPlay);
  EXPECT_FALSE(player->isPlaying);
  EXPECT_FLOAT_EQ(player->playTimer, 0.0f);
}

TEST_F(HelpersTest, RenderersDrawRelativeToTheirCanvas) {
  auto window = AddRect("Window", canvas->transform(), Vector2::zero(), Vector2(400, 400));
  auto windowCanvas = window->gameObject()->AddComponent<Canvas>();
  windowCanvas->SetSortingOrder(10);
  auto effect = GameObject::Create("Effect");
  effect->transform()->SetParent(window.get(), false);
  auto below = GameObject::Create("Below");
  below->transform()->SetParent(effect->transform(), false);
  auto r = below->AddComponent<SpriteRenderer>();
  // The order set here is an offset to the canvas. It has to be set before ParticalOrderInLayer is
  // added, because that component writes the sum back into the same field.
  r->sortingOrder = -1;
  below->SetActive(false);  // inactive renderers are managed too
  effect->AddComponent<ParticalOrderInLayer>();
  // Already applied when the component is added, without a frame: 10 + (-1) = 9.
  EXPECT_EQ(r->sortingOrder, 9);
  windowCanvas->SetSortingOrder(20);
  RunFrames(1);
  // Worked out from the first offset again, 20 + (-1) = 19. Adding to the value already written
  // would give 20 + 9 = 29.
  EXPECT_EQ(r->sortingOrder, 19);
}

}  // namespace

namespace {

// Sets up a UIRoot with its own camera and an element whose collider decides whether its child
// node is shown. The element itself stays active, so its check keeps running while the child is
// off.
class RenderVisibleTest : public engine::testing::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    Camera::SetScreenSize(1000, 1000);
    auto rootGo = GameObject::Create("UIRoot");
    auto root = rootGo->AddComponent<UIRoot>();
    auto camGo = GameObject::Create("UICamera");
    camGo->transform()->SetPosition(Vector3(0, 0, -10));
    auto camera = camGo->AddComponent<Camera>();
    camera->orthographic = true;
    // Half the height of the view. With a square screen the camera at the origin therefore sees x
    // and y from -5 to 5, which decides the positions used in the test.
    camera->orthographicSize = 5.0f;
    root->mUICamera = camera;
    // A fatal failure in SetUp skips the test body, so the test does not run against a different
    // root and camera.
    ASSERT_EQ(UIRoot::Instance(), root.get());
    element = GameObject::Create("Element");
    element->AddComponent<BoxCollider2D>();
    node = GameObject::Create("RenderNode");
    node->transform()->SetParent(element->transform(), false);
    // Added last, when the collider and the child it works with are in place.
    visible = element->AddComponent<UIRenderVisible>();
  }
  Ref<GameObject> element, node;
  Ref<UIRenderVisible> visible;
};

TEST_F(RenderVisibleTest, ChildShowsOnlyWhileTheColliderIsInView) {
  RunFrames(3);
  EXPECT_TRUE(node->activeSelf());
  // x = 20 is far outside the visible -5 to 5; the later y = 4 is inside it.
  element->transform()->SetPosition(Vector3(20, 0, 0));
  RunFrames(1);
  EXPECT_FALSE(node->activeSelf());

  // Forced visible for 5 s although off-screen, then checked again.
  visible->ForceActive();
  EXPECT_TRUE(node->activeSelf());
  RunSeconds(4.9f);
  EXPECT_TRUE(node->activeSelf());
  // Brings the total to 5.2 s, past the forced 5 s. The element has not moved, so the check hides
  // the child again.
  RunSeconds(0.3f);
  EXPECT_FALSE(node->activeSelf());
  element->transform()->SetPosition(Vector3(0, 4, 0));
  RunFrames(1);
  EXPECT_TRUE(node->activeSelf());

  // The check ends quietly once the child is gone.
  Destroy(node);
  RunFrames(2);
  EXPECT_FALSE(node);
  EXPECT_EQ(CountLog(LogType::Exception), 0u);
}

}  // namespace
