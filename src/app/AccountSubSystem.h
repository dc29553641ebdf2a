// Brings the account manager and the interface language up in their place of the start-up order.
#pragma once
#include "framework/core/SubSystem.h"

class AccountSubSystem : public Framework::SubSystem, public Framework::IInitable {
 public:
  void Init() override;
  void Release() override {}
};
