// The guide window and its arrow, finger and bubble views.
#include "ui/triplematch/UIGuideController.h"

#include <optional>

#include "engine/assets/Prefab.h"
#include "engine/assets/SpriteAtlas.h"
#include "sdk/asset/ResourcesManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/routines/TweenShortcuts.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/core/UINameConst.h"
#include "services/AudioManager.h"
#include "services/LocalizationManager.h"
#include "triplematch/TMatchGuideSubSystem.h"
#include "triplematch/level/TMatchEnvSystem.h"
#include "ui/CameraManager.h"
#include "ui/UIManager.h"
#include "ui/UIRoot.h"
#include "ui/triplematch/TutorialMask.h"
#include "ui/widgets/helpers/NodeViews.h"

namespace {
std::shared_ptr<engine::Sprite> Atlas(const std::string& atlas, const std::string& name) {
  return QuenlowSDK::Asset::ResourcesManager::Instance()->GetSpriteVariant(atlas, name);
}
using Guide = Quenlow::Config::TMGuide::Guide;
// The largest 32-bit count, in practice endless: a tween looping this often stops only when it is
// killed, so each view has to keep its tweens and kill them.
constexpr int32_t kForever = 2147483647;

// An index past the types gives null, while one past the params is looked up with an empty key.
// With two types and one param, index 1 still asks for the second type.
engine::Transform* TargetAt(const Guide& config, size_t index) {
  if (index >= config.TargetTypes.size()) return nullptr;
  std::string key = index < config.TargetParams.size() ? config.TargetParams[index] : std::string();
  return TMatchGuideSubSystem::Instance()->GetTarget(static_cast<GuideTargetType>(config.TargetTypes[index]), key);
}

engine::RectTransform* RectOf(engine::Transform* t) { return t ? dynamic_cast<engine::RectTransform*>(t) : nullptr; }

// Replaces the view left on the object by the previous guide. The old one is destroyed
// immediately, so its OnDestroy stops its tweens before the new one starts and the two never share
// the object.
template <typename T>
engine::Ref<T> Fresh(engine::GameObject* go) {
  if (!go) return {};
  if (auto old = go->GetComponent<T>()) engine::DestroyImmediate(old.get());
  return go->AddComponent<T>();
}
}  // namespace

// The guide is copied into the window's data, so the caller's object may go away while the window
// is open.
UIGuideController* UIGuideController::Open(const Guide& config) {
  auto data = std::make_shared<Data>();
  data->GuideConfig = std::make_shared<Guide>(config);
  return UIManager::Instance()->OpenWindowWithType<UIGuideController>(UINameConst::UITMGuide, data, UIWindowType::Fixed,
                                                                      UIWindowLayer::Guide);
}

UIGuideController* UIGuideController::Get() {
  if (!UIManager::HasInstance()) return nullptr;
  // Close keeps the window object in memory, so finding one is not enough; the check below also
  // asks whether it is open.
  auto* window = UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UITMGuide);
  auto* guide = dynamic_cast<UIGuideController*>(window);
  return guide && guide->IsWindowOpened() ? guide : nullptr;
}

void UIGuideController::Close() {
  if (UIManager::HasInstance()) UIManager::Instance()->CloseWindow(UINameConst::UITMGuide, false);
}

void UIGuideController::PrivateAwake() {
  NPCText = engine::Ref<engine::GameObject>(FindObj("NPCText"));
  Arrow = engine::Ref<engine::GameObject>(FindObj("Arrow"));
  Finger = engine::Ref<engine::GameObject>(FindObj("Finger"));
}

void UIGuideController::OnOpenWindow(const WindowArgs& args) { UIWindowController::OnOpenWindow(args); }

// Sets up the whole window for one guide: image and material, then the mask, then the three views.
// As the window is reused, each opening must replace what the last guide left. Data of another
// type, or without a guide, closes the window.
void UIGuideController::OnOpenWindow(const std::shared_ptr<UIWindowData>& data) {
  auto* d = dynamic_cast<Data*>(data.get());
  if (!d || !d->GuideConfig) {
    CloseWindowWithinUIMgr(true);
    return;
  }
  const Guide& config = *d->GuideConfig;
  auto image = gameObject()->GetComponent<engine::Image>();
  if (image) {
    image->SetEnabled(config.MaskEnable);
    // The material must be in place before the mask is added, because TutorialMask::Awake takes
    // the material from the image and writes the hole into that one. The shape test is the same as
    // the mask's own.
    image->SetMaterial(std::make_shared<engine::Material>(engine::Shader::Register(
        config.MaskShape == 3 ? "UI/TutorialRectangleMask" : "UI/TutorialCircleMask")));
  }
  // Closing removes the mask too; this covers an opening that follows another without a close,
  // which would otherwise leave two masks filtering touches.
  if (curTutorialMask) engine::DestroyImmediate(curTutorialMask.get());
  curTutorialMask = gameObject()->AddComponent<TutorialMask>();
  curTutorialMask->SetConfig(&config);
  // Fresh gives an empty reference when the window lacks the object, so a missing part is skipped
  // and the others still show.
  if (auto view = Fresh<GuideNPCTextView>(NPCText.get())) view->Init(config);
  if (auto view = Fresh<GuideArrowView>(Arrow.get())) view->Init(config);
  if (auto view = Fresh<GuideFingerView>(Finger.get())) view->Init(config);
  Quenlow::AudioManager::PlaySound("sxf_ui_common_guide");
}

// The mask goes even though the window itself may stay in memory. The bubble, arrow and finger
// views remain until the next opening replaces them.
void UIGuideController::OnCloseWindow(bool) {
  if (curTutorialMask) engine::DestroyImmediate(curTutorialMask.get());
  curTutorialMask = nullptr;
}

// The object with this view is only the template and stays hidden; the arrows the player sees are
// the copies made by Place.
void GuideArrowView::Awake() {
  if (!_config) gameObject()->SetActive(false);
}

// The tweens move copies that stand beside this object, not beneath it, and loop without end, so
// they have to be stopped by hand.
void GuideArrowView::OnDestroy() {
  for (auto& t : _tweens)
    if (t) t->Kill();
  _tweens.clear();
}

void GuideArrowView::Init(const Guide& config) {
  _config = std::make_shared<Guide>(config);
  if (!config.ArrowEnable.empty()) Place();
}

namespace {
// Where a guide's target stands on the interface: a widget where it is; an item of the level's scene where the
// level's camera shows it, on the plane of `plane`.
engine::Vector3 PointOnInterface(engine::Transform* target, engine::Transform* plane) {
  // A widget already stands on the interface and needs no projection; a null target gives the zero
  // vector.
  if (!target || RectOf(target)) return target ? target->position() : engine::Vector3();
  engine::Camera* scene = TMatchEnvSystem::HasInstance() ? TMatchEnvSystem::Instance()->tMatchCamera.get() : nullptr;
  auto* rect = RectOf(plane);
  if (!scene || !rect) return target->position();
  // The point goes from the scene to the screen through the level's camera, then from the screen
  // onto the plane through the interface camera. If a camera, the plane or the projection is
  // missing, the target's own position is returned.
  const engine::Vector3 screen = scene->WorldToScreenPoint(target->position());
  engine::Vector3 world;
  if (!engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(rect, engine::Vector2(screen.x, screen.y),
                                                                      Framework::CameraManager::UICamera(), world))
    return target->position();
  return engine::Vector3(world.x, world.y, 0);
}
}  // namespace

// Rebuilds the arrows from nothing: one copy of the template for each target whose ArrowEnable
// entry is 1. Each copy is placed beside its target and bobs along one axis while a callback keeps
// it level with the target on the other.
void GuideArrowView::Place() {
  engine::Transform* parent = transform()->parent();
  if (!parent) return;
  // The root is a sibling of the template, since children of the hidden template would be hidden
  // with it. It is found by name, so later guides reuse it.
  engine::Transform* root = parent->Find(TARGET_ARROW_ROOT);
  if (!root) {
    auto go = engine::GameObject::Create(TARGET_ARROW_ROOT);
    go->AddComponent<engine::RectTransform>();
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(engine::Vector3(0, 0, 0));
    go->transform()->SetLocalScale(engine::Vector3(1, 1, 1));
    root = go->transform();
  }
  // Counts down because each immediate destruction shifts the indexes of the children after it.
  for (int32_t i = root->childCount(); i-- > 0;) engine::DestroyImmediate(root->GetChild(i)->gameObject());
  for (auto& t : _tweens)
    if (t) t->Kill();
  _tweens.clear();
  if (_config->TargetTypes.empty()) return;
  size_t count = _config->TargetParams.empty() ? 1 : _config->TargetParams.size();
  // A tween's slot is its target's index. Slots of skipped targets stay null, which is why the
  // loops that kill tweens test each one.
  _tweens.resize(count);
  for (size_t index = 0; index < count; ++index) {
    // A list shorter than the targets counts as off for the rest.
    if (index >= _config->ArrowEnable.size() || _config->ArrowEnable[index] != 1) continue;
    engine::Ref<engine::Transform> target(TargetAt(*_config, index));
    if (!target) continue;
    auto copy = engine::Instantiate(gameObject(), root, false);
    // The copied view is removed before the copy is shown: its Awake could hide the arrow again,
    // and only the template's view is to own the tweens.
    if (auto view = copy->GetComponent<GuideArrowView>()) engine::DestroyImmediate(view.get());
    copy->transform()->SetLocalPosition(engine::Vector3(0, 0, 0));
    copy->transform()->SetLocalScale(engine::Vector3(1, 1, 1));
    copy->SetActive(true);
    int32_t pos = index < _config->ArrowPos.size() ? _config->ArrowPos[index] : 0;
    engine::Vector3 offset;
    float angle = 0.0f, delta = 0.0f;
    bool onX = false;
    // Places 1 and 2 put the arrow at the target's sides and bob it along x; 3 and 4 put it above
    // and below and bob it along y. The delta repeats the offset on the bobbing axis and must be
    // changed together with it.
    switch (pos) {
      case 1: offset = {-1, 0, 0}, angle = 90, onX = true, delta = -1; break;
      case 2: offset = {1, 0, 0}, angle = -90, onX = true, delta = 1; break;
      case 3: offset = {0, 2, 0}, angle = 0, delta = 2; break;
      case 4: offset = {0, -2, 0}, angle = 180, delta = -2; break;
      default: continue;
    }
    auto* arrow = copy->transform();
    const engine::Vector3 at = PointOnInterface(target.get(), root);
    arrow->SetPosition(at + offset);
    arrow->SetLocalEulerAngles(engine::Vector3(0, 0, angle));
    engine::Ref<engine::Transform> arrowRef(arrow);
    engine::Ref<engine::Transform> plane(root);
    // The start is the arrow's own coordinate on the bobbing axis. For place 1 and a target at x =
    // 5 it is 4, and the arrow swings between 4 and 3.5; for place 2 it is 6, and the arrow swings
    // between 6 and 5.5.
    float start = (onX ? at.x : at.y) + delta;
    // Runs on each tween update and sets only the axis the tween leaves alone; writing both would
    // undo the bobbing. It holds references, not raw pointers, because the arrow or the target may
    // be destroyed while the tween still loops.
    auto follow = [arrowRef, target, plane, onX] {
      if (!arrowRef) return;
      engine::Vector3 centre;
      if (auto* rect = RectOf(target.get())) {
        engine::Vector3 corners[4] = {};
        rect->GetWorldCorners(corners);
        // A widget's centre is taken from its corners, as its position is that of the pivot, which
        // need not be in the middle.
        centre = (corners[0] + corners[2]) * 0.5f;
      } else if (target) {
        centre = PointOnInterface(target.get(), plane.get());
      }
      engine::Vector3 p = arrowRef->position();
      if (onX)
        p.y = centre.y;
      else
        p.x = centre.x;
      arrowRef->SetPosition(p);
    };
    auto tween = onX ? engine::tween::DOMoveX(arrow, start - 0.5f, 0.5f) : engine::tween::DOMoveY(arrow, start - 0.5f, 0.5f);
    tween->SetEase(engine::Ease::OutQuad)->SetLoops(kForever, engine::LoopType::Yoyo)->OnUpdate(follow);
    _tweens[index] = tween;
  }
}

// An inactive finger wakes only when Init shows it; it must not hide itself then.
void GuideFingerView::Awake() {
  if (!_config) gameObject()->SetActive(false);
}

// The pulse loops without end, so it is killed here before its transform goes away.
void GuideFingerView::OnDestroy() {
  if (_tween) _tween->Kill();
  _tween = nullptr;
}

void GuideFingerView::Init(const Guide& config) {
  // The guide must be stored before the object is activated below, because Awake hides a finger
  // that has none.
  _config = std::make_shared<Guide>(config);
  if (!config.FingerEnable) return;
  gameObject()->SetActive(true);
  Place();
}

// Looked up anew on each call, so a target that appears or is replaced after Init is still found.
engine::Transform* GuideFingerView::MainTarget() const {
  return _config && !_config->TargetTypes.empty() ? TargetAt(*_config, 0) : nullptr;
}

void GuideFingerView::Place() {
  engine::Transform* target = MainTarget();
  if (!target) return;
  // Remembered so that Update can tell when the target has moved.
  _targetInitPos = target->position();
  if (RectOf(target)) {
    // The finger stands 50 to the right and 50 below the target, so it does not cover it. For a
    // widget the shift is made in world units, for an object of the scene in screen pixels before
    // projecting.
    transform()->SetPosition(target->position() + engine::Vector3(50, -50, 0));
  } else {
    engine::Camera* scene = TMatchEnvSystem::HasInstance() ? TMatchEnvSystem::Instance()->tMatchCamera.get() : nullptr;
    engine::Vector3 screen = scene ? scene->WorldToScreenPoint(target->position()) : target->position();
    engine::Vector2 point(screen.x + 50, screen.y - 50);
    engine::Vector3 world;
    auto* parentRect = RectOf(transform()->parent());
    if (parentRect && engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(parentRect, point,
                                                                                      Framework::CameraManager::UICamera(), world))
      transform()->SetPosition(engine::Vector3(world.x, world.y, 0));
  }
  // The old pulse is stopped and the scale reset before a new one starts. Begun at a scale of 0.9,
  // the new pulse would swing between 0.9 and 0.8 instead of 1 and 0.8.
  if (_tween) _tween->Kill();
  transform()->SetLocalScale(engine::Vector3(1, 1, 1));
  _tween = engine::tween::DOScale(transform(), 0.8f, 0.5f);
  _tween->SetLoops(kForever, engine::LoopType::Yoyo);
}

// Places the finger again only when the target has moved, since Place restarts the pulse and doing
// so each frame would freeze it at full size. The target is looked up each frame.
void GuideFingerView::Update() {
  if (!_config || !_config->FingerEnable) return;
  engine::Transform* target = MainTarget();
  if (target && target->position() != _targetInitPos) Place();
}

void GuideNPCTextView::Awake() {
  text = engine::Ref<engine::GameObject>(NodeViews::Node(gameObject(), "BgImage/Text"));
  avatarImage = engine::Ref<engine::GameObject>(NodeViews::Node(gameObject(), "BgImage/NPCAvater/AvatarImage"));
}

void GuideNPCTextView::Init(const Guide& config) {
  // On an inactive object Awake has not run yet, so the nodes are found here by hand; running it
  // again later finds the same ones.
  if (!text) Awake();
  gameObject()->SetActive(config.NPCTextEnable);
  if (!config.NPCTextEnable) return;
  if (text) NodeViews::SetText(text.get(), "", LocalizationManager::Instance()->GetLocalizedString(config.TextGuide));
  auto* canvas = UIRoot::HasInstance() && UIRoot::Instance()->mRootCanvas ? RectOf(UIRoot::Instance()->mRootCanvas->transform()) : nullptr;
  auto* own = RectOf(transform());
  float canvasHeight = canvas ? canvas->rect().height : 1920.0f;
  float bubbleHeight = own ? own->rect().height : 0.0f;
  // The height of the topmost place, one bubble height below the canvas edge if the pivot is
  // central. A canvas of 1920 and a bubble of 200 give 960 - 300 = 660; place 2 is then at 330,
  // place 3 at 0, place 41 at -495 and place 5 at -660.
  float x = canvasHeight * 0.5f + bubbleHeight * -1.5f;
  std::optional<float> y;  // any other place leaves the bubble where its layout put it
  switch (config.NPCTextPos) {
    case 1: y = x; break;
    case 2: y = 0.5f * x; break;
    case 3: y = 0.0f; break;
    case 4: y = -0.5f * x; break;
    case 5: y = -x; break;
    case 41: y = -0.75f * x; break;
    default: break;
  }
  // A known place also centres the bubble horizontally, as x is set to zero with it.
  if (y) transform()->SetLocalPosition(engine::Vector3(0, *y, 0));
  if (!config.NPCTextAvatar.empty() && avatarImage)
    if (auto sprite = Atlas("Guide", config.NPCTextAvatar)) {
      if (auto image = avatarImage->GetComponent<engine::Image>()) image->SetSprite(sprite);
    }
}

ENGINE_REGISTER_COMPONENT(UIGuideController, UIWindowController);
ENGINE_REGISTER_COMPONENT(GuideArrowView);
ENGINE_REGISTER_COMPONENT(GuideFingerView);
ENGINE_REGISTER_COMPONENT(GuideNPCTextView);
