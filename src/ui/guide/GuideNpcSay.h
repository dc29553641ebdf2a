// The guide's NPC speech panel and its full-screen touch catcher for steps without a mask.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventSystem.h"

class GuideNpcSay : public engine::Behaviour {
 public:
  void Show();
  void Hide();
  // The localised line of `key` at the canvas point (0.75 of it on screens at most 1.7 long to short).
  void NpcSay(const std::string& key, engine::Vector2 canvasPoint, bool showNext, int32_t npc_type);
};

class GuideTouchAnywhere : public engine::Behaviour, public engine::IPointerDownHandler {
 public:
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void SetActive(bool b);
  void Hide();
  engine::Event<bool, engine::Vector2> OnTouchMaskEvent;
};
