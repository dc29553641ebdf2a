// Safe-area fitting of window elements: horizontal insets (UISafeArea) and the triple-match top inset (UITMatchSafeArea).
#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/assets/Serialization.h"

class UISafeArea : public engine::Behaviour {
 public:
  int32_t fixOffset = 60;
  ENGINE_SERIALIZE(UISafeArea, fixOffset);
  void FixSafeArea();
  void CloseSafeArea();

 protected:
  void Awake() override { FixSafeArea(); }
};

class UITMatchSafeArea : public engine::Behaviour {
 public:
  int32_t fixOffset = 0;
  ENGINE_SERIALIZE(UITMatchSafeArea, fixOffset);
  void FixSafeArea();
  void CloseSafeArea();

 protected:
  void Awake() override { FixSafeArea(); }
};
