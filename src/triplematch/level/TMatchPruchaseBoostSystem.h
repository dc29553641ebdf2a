// The continues taken within the running level: zero at every level's entry, raised by the revive windows.
#pragma once
#include <cstdint>

#include "framework/core/EventDispatcher.h"
#include "framework/core/SubSystem.h"

class TMatchPruchaseBoostSystem : public Framework::GlobalSystem<TMatchPruchaseBoostSystem>,
                                  public Framework::IInitable {
 public:
  void Init() override;
  void Release() override;
  int32_t RetainPurchaseCntInSingleLevel = 0;

 private:
  Framework::EventListener onEnter_;
  bool listening_ = false;
};
