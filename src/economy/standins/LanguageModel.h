// Stand-in for the language list and the player's chosen language: the interface keeps its locale.
#pragma once
#include "framework/core/Manager.h"
#include "framework/core/StandInCalls.h"

class LanguageModel : public Framework::Singleton<LanguageModel> {
 public:
  void Init() { Framework::StandInCalls::Note("LanguageModel.Init"); }
};
