// The guide overlay as the window layer draws it: the four overlay parts under the guide root, the touch
// blocker, receiver windows and hint windows. Installed into the guide sub-system at start.
#include "ui/guide/GuideOverlayView.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "framework/core/ServiceHooks.h"
#include "framework/core/UINameConst.h"
#include "framework/scene/PathManager.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsScreen.h"
#include "home/story/StorySubSystem.h"
#include "progress/guide/GuideSubSystem.h"
#include "sdk/asset/ResourcesManager.h"
#include "ui/UIManager.h"
#include "ui/UIRoot.h"
#include "ui/UIWindow.h"
#include "ui/guide/GuideArrow.h"
#include "ui/guide/GuideMask.h"
#include "ui/guide/GuideNpcSay.h"
#include "ui/widgets/UICustomeGuideBase.h"
#include "ui/windows/UITouchMaskController.h"

namespace {

// Draws the guide's steps with four prefab parts under the guide root, and answers the guide's
// questions about windows, cameras and the screen. The view creates the parts once, in its
// constructor, then shows, moves or hides them until Release destroys them. Touches run the other
// way: the mask and the touch catcher report them through one handler to GuideSubSystem. A part
// that could not be created leaves an empty Ref, which the methods test, so the rest of the
// overlay still works.
template <typename T>
engine::Ref<T> Create(const char* name) {
  auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(PathManager::StoryUIPrefab(name));
  engine::GameObject* root = UIRoot::Instance()->guideRoot.get();
  if (!prefab || !root) {
    CommonUtils::LogError(std::string("Guide overlay part missing: ") + name);
    return {};
  }
  auto go = engine::Instantiate(prefab, root->transform(), false);
  if (!go) return {};
  auto part = go->GetComponent<T>();
  if (!part) part = go->AddComponent<T>();
  // Parts start hidden; the step that needs one shows it.
  go->SetActive(false);
  return part;
}

class GuideOverlayView : public Quenlow::GuideOverlay {
 public:
  // ReadyFor looks this class up by name for steps on the board, so it must match the registered
  // class name exactly.
  static constexpr const char* kBoardWindowClass = "UIMatchGameMainController";
  GuideOverlayView() {
    mask = Create<GuideMask>("GuideMask");
    npc = Create<GuideNpcSay>("GuideNpc");
    arrow = Create<GuideArrow>("GuideArrow");
    touch = Create<GuideTouchAnywhere>("GuideTouchAnywhere");
    // Captures nothing and looks the guide up at the moment of the touch, so the handler does not
    // tie the parts to this view's lifetime.
    auto forward = [](bool inside, engine::Vector2 pos) { GuideSubSystem::Instance()->OnTouchMaskEvent(inside, pos); };
    if (mask) mask->OnTouchMaskEvent.Add(forward);
    if (touch) touch->OnTouchMaskEvent.Add(forward);
    if (npc) {
      // The panel shrinks by the same 0.75 that GuideNpcSay::NpcSay applies to its position, so
      // the two must change together: on such a screen the point (400, 200) becomes (300, 150).
      const float s = CommonUtils::IsLE_16_9() ? 0.75f : 1.0f;
      npc->transform()->SetLocalScale(engine::Vector3(s, s, s));
    }
  }
  // Covers the four parts only. A blocker raised by ShowTouchBlocker stays up until
  // HideTouchBlocker is called.
  void HideAll() override {
    if (mask) mask->Hide();
    if (npc) npc->Hide();
    if (arrow) arrow->Hide();
    if (touch) touch->Hide();
  }
  void ShowTouchAnywhere() override {
    if (touch) touch->SetActive(true);
  }
  void HideMask() override {
    if (mask) mask->Hide();
  }
  void MaskRect(engine::Vector3 world, engine::Vector2 extent, engine::Vector2 gradient) override {
    // The mask reports touches itself, so the full-screen catcher gives way to it. This happens
    // even when the mask is missing.
    if (touch) touch->Hide();
    if (!mask) return;
    mask->ChangeRectTarget(world, extent, gradient, false);
    mask->SetCircleVisible(false);
  }
  void MaskRound(engine::Vector3 world, float radius, float gradient) override {
    if (touch) touch->Hide();
    if (!mask) return;
    mask->ChangeTarget(world, radius, gradient, false);
    mask->SetCircleVisible(false);
  }
  void PointTo(engine::Vector3 world, engine::Vector2 offset, bool mirrored, float rotation) override {
    if (!arrow) return;
    arrow->PointTo(world, offset, mirrored);
    arrow->Rotate(rotation);
  }
  void Drag(engine::Vector2 offset) override {
    if (arrow) arrow->Drag(offset);
  }
  void HideArrow() override {
    if (arrow) arrow->Hide();
  }
  void NpcSay(const std::string& key, engine::Vector2 point, bool showNext, int32_t npcType) override {
    if (!npc) return;
    npc->NpcSay(key, point, showNext, npcType);
  }
  void HideNpc() override {
    if (npc) npc->Hide();
  }
  void ShowTouchBlocker() override { UITouchMaskController::ShowMask(20); }
  void HideTouchBlocker() override { UITouchMaskController::HideMask(); }
  bool WindowClassExists(const std::string& className) const override {
    return engine::ComponentRegistry::Has(className);
  }
  // Searches the layers from the lowest up and returns the first match. The name comes from the
  // window's dynamic type, so a window of a derived class is not found under its base's name.
  engine::Component* OpenedWindow(const std::string& className) const override {
    for (int32_t layer = 0; layer < static_cast<int32_t>(UIWindowLayer::Max); ++layer)
      for (UIWindow* w : UIManager::Instance()->LayerWindows(static_cast<UIWindowLayer>(layer)))
        if (w && engine::ComponentRegistry::NameOf(typeid(*w)) == className) return w;
    return nullptr;
  }
  bool OpenHintWindow(const std::string& name, const GuideStepJson& step) override {
    UIWindow* w = UIManager::Instance()->OpenTarvelWindow("Story/" + name, UIWindowLayer::Guide, UIWindowType::PopupTip, {});
    // The cast gives null both for a window that did not open and for one that is no guide hint,
    // so one test covers both.
    auto* hint = dynamic_cast<UICustomeGuideBase*>(w);
    if (!hint) return false;
    hint->SetGuideStep(step);
    return true;
  }
  // Tells whether the step can be shown now. Outstanding touch blocks, a running story and the
  // story's name window hold it back first; then the receiver window must be open, uncovered and
  // hold an active target.
  bool ReadyFor(const GuideStepJson& step) const override {
    if (UITouchMaskController::OutstandingRequests() > 0) return false;
    auto* stories = StorySubSystem::Instance();
    if (stories->IsShowing() || UIManager::Instance()->GetOpenedWindowByPath(StorySubSystem::kNameWindow)) return false;
    // A step that lacks either the window or the path has no target to wait for.
    if (step.actionParam1.empty() || step.actionParam2.empty()) return true;
    // A step on the board points into the level's window, which shows the board.
    const bool onBoard = step.actionParam2.rfind(GuideSubSystem::SceneFindKey, 0) == 0;
    // The board is recognised by the key at the very start of the path. Otherwise the class name
    // is built from the step: "UIBag" gives "UIBagController".
    const std::string windowClass = onBoard ? std::string(kBoardWindowClass) : step.actionParam1 + "Controller";
    // No window of an unregistered class can ever be found, so waiting for one would hold the step
    // back for good.
    if (!WindowClassExists(windowClass)) return true;
    auto* window = dynamic_cast<UIWindow*>(OpenedWindow(windowClass));
    // A board step may go ahead without the level's window; another step waits until its receiver
    // opens.
    if (!window) return onBoard;
    // A window opened over the receiver (the back stack's top) is dealt with first; the currency bar, over
    // every screen, covers none.
    const auto& stack = UIManager::Instance()->StackWindows();
    // Walks down from the top to the first window that counts. With receiver, popup and currency
    // bar stacked in that order, the bar is skipped and the popup answers false. If no window
    // counts, the receiver is taken as uncovered.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
      if (!*it || !(*it)->gameObject()->activeInHierarchy() || (*it)->WindowName() == UINameConst::UICurrencyGroup ||
          (*it)->uiWindowLayer >= UIWindowLayer::Guide)
        continue;
      if (it->get() != window) return false;
      break;
    }
    // The path of a board step starts with the key and is no child path of the window, so it is
    // not looked up there.
    if (onBoard) return true;
    engine::Transform* target = window->transform()->Find(step.actionParam2);
    return target && target->gameObject()->activeInHierarchy();
  }
  // Carries a point from the scene camera's world to the UI's by way of the screen. If several
  // cameras sit on objects of that name, the last one found is used.
  engine::Vector3 ToUiWorld(const std::string& cameraObject, engine::Vector3 world) const override {
    // The scene may hold other objects of that name; the one with a camera is meant.
    engine::Ref<engine::Camera> camera;
    for (auto& c : engine::FindObjectsOfType<engine::Camera>())
      if (c && c->gameObject()->name == cameraObject) camera = c;
    // Callers must expect this exception when the scene has no such camera.
    if (!camera) throw std::runtime_error("no camera on " + cameraObject);
    const engine::Vector3 screen = camera->WorldToScreenPoint(world);
    // An overlay canvas has no camera: its world is the screen.
    engine::Camera* ui = Framework::ServiceHooks::UICamera();
    return ui ? ui->ScreenToWorldPoint(screen) : screen;
  }
  engine::Vector2 ScreenSize() const override {
    return engine::Vector2(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
  }
  void Release() override {
    // Each part's whole object goes, not just its component; parts that were never created are
    // passed over.
    for (engine::GameObject* go : {mask ? mask->gameObject() : nullptr, npc ? npc->gameObject() : nullptr,
                                   arrow ? arrow->gameObject() : nullptr, touch ? touch->gameObject() : nullptr})
      if (go) engine::Destroy(engine::Ref<engine::GameObject>(go));
  }

  engine::Ref<GuideMask> mask;
  engine::Ref<GuideNpcSay> npc;
  engine::Ref<GuideArrow> arrow;
  engine::Ref<GuideTouchAnywhere> touch;
};

}  // namespace

std::unique_ptr<Quenlow::GuideOverlay> MakeGuideOverlayView() { return std::make_unique<GuideOverlayView>(); }
