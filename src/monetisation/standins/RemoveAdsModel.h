// Stand-in for the remove-ads offer's model: no remove-ads offer is made.
#pragma once
#include "framework/core/Manager.h"
#include "framework/core/StandInCalls.h"

namespace RemoveAds {
class Model : public Framework::Singleton<Model> {
 public:
  void Init() { Framework::StandInCalls::Note("RemoveAds.Model.Init"); }
};
}  // namespace RemoveAds
