// The two-page mission-chain hint; its first page sits below the notch.
#pragma once
#include "ui/guide/GuidePagedHint.h"

class GuideMissionChainController : public GuidePagedHint<2> {
 protected:
  void PrivateAwake() override;
};
