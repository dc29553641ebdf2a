// The guide's pointing hand.
#include "ui/guide/GuideArrow.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/Animator.h"
#include "engine/routines/TweenShortcuts.h"
#include "engine/ui/RectTransform.h"

// Drives the guide's hand. Awake looks up the circle image and the animator, and both may be
// absent. PointTo places the hand, shows it and plays the tap clip, while Drag plays the normal
// clip and slides the hand in a loop through `tweener`, which Hide stops.
void GuideArrow::Awake() {
  if (engine::Transform* t = transform()->Find("Circle")) m_Circle = t->gameObject()->GetComponent<engine::Image>();
  SetCircleVisible(false);
  m_Animator = GetComponent<engine::Animator>();
}

void GuideArrow::Show() {
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
}

void GuideArrow::Hide() {
  if (!gameObject()->activeSelf()) return;
  if (tweener) tweener->Kill();
  tweener.reset();
  gameObject()->SetActive(false);
}

void GuideArrow::PointTo(engine::Vector3 wpos, engine::Vector2 offset, bool arrowPointFromLeft2Right) {
  engine::Transform* parent = transform()->parent();
  // The local position is relative to the parent, so the world point is converted first.
  const engine::Vector3 p = parent ? parent->InverseTransformPoint(wpos) : wpos;
  // A scale of -1 in x mirrors the hand.
  transform()->SetLocalScale(arrowPointFromLeft2Right ? engine::Vector3(-1, 1, 1) : engine::Vector3(1, 1, 1));
  transform()->SetLocalPosition(engine::Vector3(p.x, p.y, transform()->localPosition().z));
  // The offset is in anchored units and is added after the position is set, or that would
  // overwrite it.
  if (auto* rt = dynamic_cast<engine::RectTransform*>(transform()))
    rt->SetAnchoredPosition(rt->anchoredPosition() + offset);
  Show();
  PlayAni(TapAni);
}

void GuideArrow::Rotate(float r) {
  const engine::Vector3 e = transform()->localEulerAngles();
  transform()->SetLocalEulerAngles(engine::Vector3(e.x, e.y, r));
}

void GuideArrow::Drag(engine::Vector2 offset) {
  PlayAni(NormalAni);
  // The old slide is stopped before the start is read, so two tweens do not move the hand
  // together.
  if (tweener) tweener->Kill();
  const engine::Vector3 from = transform()->localPosition();
  tweener = engine::tween::DOLocalMove(transform(), engine::Vector3(from.x + offset.x, from.y + offset.y, 0.0f), 1.0f);
  // Endless; Restart jumps back to the start after each one-second slide.
  tweener->SetEase(engine::Ease::Linear)->SetLoops(-1, engine::LoopType::Restart);
}

void GuideArrow::PlayAni(const std::string& ani) {
  if (m_Animator) m_Animator->Play(ani);
}

void GuideArrow::SetCircleVisible(bool visible) {
  if (m_Circle) m_Circle->gameObject()->SetActive(visible);
}

ENGINE_REGISTER_COMPONENT(GuideArrow);
