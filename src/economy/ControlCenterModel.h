// The control centre's switches of the home screen; its table comes with the economy area.
#pragma once
#include "framework/core/Manager.h"

class ControlCenterModel : public Framework::Singleton<ControlCenterModel> {
 public:
  void Init() { inited = true; }
  void Release() { inited = false; }
  bool inited = false;
};
