// The currency bar as far as the framework needs it: its rectangle, read by the room camera's slide companion.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/RectTransform.h"

class UICurrencyGroupController : public engine::Behaviour {
 public:
  engine::RectTransform* rectTransform() const { return dynamic_cast<engine::RectTransform*>(transform()); }
};

class CurrencyUtils {
 public:
  // The open currency bar, or null while it is not open.
  static inline engine::Ref<UICurrencyGroupController> InsUi;
};
