// The triple-match mode model; levels and the lobby come with the triple-match area.
#pragma once
#include "framework/core/Manager.h"

class TMatchModel : public Framework::Singleton<TMatchModel> {
 public:
  void Init() { inited = true; }
  void Release() { inited = false; }
  bool inited = false;
};
