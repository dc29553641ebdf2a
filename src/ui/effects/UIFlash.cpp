// The swelling, fading flash.
#include "ui/effects/UIFlash.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/routines/Sequence.h"
#include "engine/routines/Tween.h"
#include "engine/routines/TweenShortcuts.h"
#include "engine/ui/Graphic.h"

ENGINE_REGISTER_COMPONENT(UIFlash);

void UIFlash::Awake() {
  // Read once here, so that later plays restore this colour and do not pick up one that a fade has
  // partly changed.
  if (auto image = GetComponent<engine::Image>()) shown_ = image->color();
}

void UIFlash::Play() {
  // Ends a run still in progress, so two sequences never drive the same scale and colour;
  // SetTarget(this) below ties the sequence to this key.
  engine::Tween::Kill(this);
  engine::Transform* t = transform();
  auto image = GetComponent<engine::Image>();
  t->SetLocalScale(engine::Vector3(fromScale, fromScale, 1.0f));
  if (image) image->SetColor(shown_);
  playing_ = true;
  const float time = std::max(duration, 0.01f);
  engine::Ref<UIFlash> self(this);
  auto seq = engine::Sequence::Create();
  seq->Append(engine::tween::DOScale(t, engine::Vector3(toScale, toScale, 1.0f), time)->SetEase(engine::Ease::OutQuad));
  if (image) seq->Join(engine::tween::DOFade(image.get(), 0.0f, time)->SetEase(engine::Ease::InQuad));
  seq->SetTarget(this);
  seq->OnComplete([self] {
    if (!self) return;
    // Cleared before the object hides, so the OnDisable that follows returns early. Past that
    // check, OnDisable handles only a flash cut short.
    self->playing_ = false;
    self->gameObject()->SetActive(false);
  });
}

void UIFlash::OnDisable() {
  if (!playing_) return;
  playing_ = false;
  engine::Tween::Kill(this);
  if (auto image = GetComponent<engine::Image>()) image->SetColor(shown_);
}
