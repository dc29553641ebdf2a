// The guide mask's hole, touch filter and finishing taps.
#include "ui/triplematch/TutorialMask.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "sdk/util/DebugUtil.h"
#include "triplematch/TMatchGuideSubSystem.h"
#include "triplematch/level/TMatchPlayState.h"
#include "triplematch/level/TMatchEnvSystem.h"
#include "ui/CameraManager.h"
#include "ui/UIRoot.h"
#include "ui/widgets/helpers/NodeViews.h"

namespace {
const engine::Camera* UiCamera() { return Framework::CameraManager::UICamera(); }
// Null outside a level; Measure then takes the target's own position instead of a projected one.
engine::Camera* SceneCamera() {
  return TMatchEnvSystem::HasInstance() ? TMatchEnvSystem::Instance()->tMatchCamera.get() : nullptr;
}
// Null both for a null transform and for one that is no RectTransform; callers use this to tell
// widgets from objects of the level's scene.
engine::RectTransform* RectOf(engine::Transform* t) { return t ? dynamic_cast<engine::RectTransform*>(t) : nullptr; }
}  // namespace

void TutorialMask::Awake() {
  if (UIRoot::HasInstance()) _canvas = UIRoot::Instance()->mRootCanvas;
  _image = gameObject()->GetComponent<engine::Image>();
  if (_image) {
    _material = _image->material();
    // The starting colour is kept because SetConfig may set the image's alpha to zero for one
    // guide and must bring the dimming back for another.
    _dimColor = _image->color();
  }
  _circleImage = NodeViews::ComponentAt<engine::Image>(gameObject(), "CircleImage");
  _rectangleImage = NodeViews::ComponentAt<engine::Image>(gameObject(), "RectangleImage");
}

// Copies the guide, so the caller's object need not outlive the call, and looks its targets up
// once. The hole is placed before returning instead of waiting for the first FixedUpdate. A null
// guide leaves the previous one in force.
void TutorialMask::SetConfig(const Guide* config) {
  if (!config) {
    QuenlowSDK::DebugUtil::LogError("tutorial Mask setConfig config is null");
    return;
  }
  _config = std::make_shared<Guide>(*config);
  _targets.clear();
  if (!config->TargetTypes.empty()) {
    // The count follows the params, not the types. One type without params still gives one target,
    // looked up with an empty key; one type with three params gives three entries, the last two
    // null.
    size_t count = config->TargetParams.empty() ? 1 : config->TargetParams.size();
    for (size_t i = 0; i < count; ++i) {
      engine::Transform* t = nullptr;
      if (i < config->TargetTypes.size())
        t = TMatchGuideSubSystem::Instance()->GetTarget(static_cast<GuideTargetType>(config->TargetTypes[i]),
                                                       config->TargetParams.empty() ? "" : config->TargetParams[i]);
      _targets.emplace_back(t);
    }
  }
  // Shape 3 is the rectangle; every other value is drawn as a circle.
  bool rect = config->MaskShape == 3;
  if (config->MaskColor) {
    if (_material) _material->SetColor(engine::Color::white());
    if (_image) _image->SetColor(_dimColor);
    if (_circleImage) _circleImage->gameObject()->SetActive(!rect);
    if (_rectangleImage) _rectangleImage->gameObject()->SetActive(rect);
  } else {
    // Without a mask colour only the drawing disappears: the hole is still measured and the touch
    // rules below do not look at MaskColor.
    if (_material) _material->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    if (_image) _image->SetColor(engine::Color(_dimColor.r, _dimColor.g, _dimColor.b, 0.0f));
    if (_circleImage) _circleImage->gameObject()->SetActive(false);
    if (_rectangleImage) _rectangleImage->gameObject()->SetActive(false);
  }
  UpdateHole();
}

// Finds the hole's half extents and its centre in three spaces: world for the outlines, screen for
// hit tests, local for the cutout. Only the first target counts. If it is gone, nothing changes
// and the last hole stays.
void TutorialMask::Measure() {
  if (_targets.empty() || !_targets[0] || !_config) return;
  engine::Transform* target = _targets[0].get();
  if (auto* rect = RectOf(target)) {
    engine::Rect r = rect->rect();
    // These are half extents: a widget of 200 by 120 gives 100 and 60. Shape 1 takes the larger
    // for both, so its circle has a radius of 100.
    _width = r.width * 0.5f;
    _height = r.height * 0.5f;
    if (_config->MaskShape == 1) _width = _height = std::max(_width, _height);
    rect->GetWorldCorners(_tempWorldCorners);
    // The mean of two opposite corners is the middle of the rectangle wherever its pivot lies.
    _worldCenter = (_tempWorldCorners[0] + _tempWorldCorners[2]) * 0.5f;
    _centerScreenPos = engine::RectTransformUtility::WorldToScreenPoint(
        UiCamera(), engine::Vector3(_worldCenter.x, _worldCenter.y, 0.0f));
  } else {
    // An object of the scene has no rectangle to measure, so its half extents are fixed.
    _width = _height = 100.0f;
    engine::Camera* scene = SceneCamera();
    engine::Vector3 screen = scene ? scene->WorldToScreenPoint(target->position()) : target->position();
    _centerScreenPos = engine::Vector2(screen.x, screen.y);
    engine::Vector3 world;
    auto* own = RectOf(transform());
    // The screen point is brought back onto the mask's own plane, because the outlines are placed
    // in the interface's world space. If that fails, the earlier world centre remains.
    if (own && engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(own, _centerScreenPos, UiCamera(), world))
      _worldCenter = engine::Vector3(world.x, world.y, 0.0f);
  }
  auto* own = RectOf(transform());
  engine::Vector2 local;
  if (own && engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(own, _centerScreenPos, UiCamera(), local))
    _center = local;
  // The hole is drawn a fifth larger than the target: a half width of 100 is cut out as 120.
  _current = 1.2f;
}

// Runs on each FixedUpdate, so the hole and its outline follow a target that moves. The measuring
// must come first, as everything below reads its results.
void TutorialMask::UpdateHole() {
  Measure();
  if (_material) {
    _material->SetVector("_Center", engine::Vector4(_center.x, _center.y, 0.0f, 0.0f));
    _material->SetFloat("_width", _width * _current);
    _material->SetFloat("_height", _height * _current);
  }
  // The image draws the hole the shader values describe.
  if (_image && _config) {
    _image->cutout = _config->MaskShape == 3 ? engine::Image::Cutout::Rectangle : engine::Image::Cutout::Circle;
    _image->cutoutCenter = _center;
    _image->cutoutExtents = engine::Vector2(_width * _current, _height * _current);
  }
  for (auto* outline : {&_circleImage, &_rectangleImage}) {
    if (!*outline) continue;
    auto* t = (*outline)->rectTransform();
    // The full size is given without the margin, since the scale below adds it: a half width of
    // 100 gives 200 here and 240 on screen.
    t->SetSizeDelta(engine::Vector2(2.0f * _width, 2.0f * _height));
    t->SetPosition(_worldCenter);
    t->SetLocalScale(engine::Vector3(_current, _current, _current));
  }
}

// Widgets are tested against their real rectangle, not the larger hole, so the margin around them
// is no hit.
bool TutorialMask::HitsTarget(engine::Vector2 screenPoint, float radius) const {
  for (const auto& target : _targets) {
    if (auto* rect = RectOf(target.get())) {
      if (engine::RectTransformUtility::RectangleContainsScreenPoint(rect, screenPoint, UiCamera())) return true;
    } else if ((screenPoint - _centerScreenPos).magnitude() < radius) {
      return true;
    }
  }
  return false;
}

// Only finish type 1 lets touches through, and only on a target, so the player presses the real
// widget or item. With other types the mask keeps every touch and ends the step from its own
// handlers below.
bool TutorialMask::IsRaycastLocationValid(engine::Vector2 screenPoint, const engine::Camera*) const {
  if (!_config || _config->ClickToFinishType != 1 || _targets.empty()) return true;
  // For an object of the scene the half height is 100, so GetRadius gives 200 and touches pass
  // within 100 pixels of the centre. OnPointerClick accepts the full 200.
  return !HitsTarget(screenPoint, GetRadius() * 0.5f);
}

namespace {
// A tap that answers the step changes play in a level: it is served at the next logic frame, as the board's
// touches and the bar's taps are; outside a level's play it answers at once.
void AnswerStep() {
  // The step is finished here only when TapGuide returns false, so one tap is not answered along
  // both paths.
  if (!TMatch::TMatchPlayState::TapGuide()) TMatchGuideSubSystem::Instance()->FinishCurrent(GuideTargetType::None);
}
}  // namespace

// Finish type 2: a click must land on a target; clicks elsewhere on the mask are swallowed.
void TutorialMask::OnPointerClick(engine::PointerEventData& eventData) {
  if (!_config || _config->ClickToFinishType != 2) return;
  if (HitsTarget(eventData.position, GetRadius())) AnswerStep();
}

// Finish type 3: a press anywhere on the mask ends the step, so there is no hit test.
void TutorialMask::OnPointerDown(engine::PointerEventData&) {
  if (_config && _config->ClickToFinishType == 3) AnswerStep();
}

ENGINE_REGISTER_COMPONENT(TutorialMask);
