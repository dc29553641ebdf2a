// The remove-ads offer's model; the offer comes with the monetisation area.
#pragma once
#include "framework/core/Manager.h"

namespace RemoveAds {
class Model : public Framework::Singleton<Model> {
 public:
  void Init() { inited = true; }
  bool inited = false;
};
}  // namespace RemoveAds
