// A clickable control of the main screen: shown once created, its button (if any) runs `OnClickButton`.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

class UIMainControlBase : public engine::Behaviour {
 public:
  virtual const std::string& MainControlType() const { return mainControlType; }
  virtual void SetMainControlType(const std::string& v) { mainControlType = v; }
  void Awake() override;
  virtual void OnClickButton() {}

  bool isUnlock = false;
  bool isShow = false;
  engine::Ref<engine::Button> btn;

 protected:
  std::string mainControlType;
};
