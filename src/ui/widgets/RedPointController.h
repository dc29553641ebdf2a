// A red-point badge: shows its object while its node's value is positive, with the value as a number.
#pragma once
#include <cstdint>
#include <string>

#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"
#include "framework/core/EventDispatcher.h"
#include "services/RedPointConfig.h"

class RedPointController : public engine::Behaviour {
 public:
  std::string RedPointKey;
  engine::Ref<engine::Text> NumText;
  ENGINE_SERIALIZE(RedPointController, RedPointKey);

  void SetData(const std::string& key, engine::Text* numText) {
    RedPointKey = key;
    NumText = numText;
  }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnRedPoint(Framework::BaseEvent& e);

  engine::Ref<engine::Text> numLabel;
  int32_t Index = 0;
  RedPointConfig* Cfg = nullptr;
  Framework::EventListener _listener;
};
