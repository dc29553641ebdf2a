// The hidden tap series that opens the asset check.
#include "debug/EnterAssetCheck.h"

#include "debug/AssetCheck.h"
#include "engine/core/ComponentRegistry.h"

namespace QuenlowSDK::Asset {

ENGINE_REGISTER_COMPONENT(EnterAssetCheck);

void EnterAssetCheck::LeftOnClick() {
  ++leftCnt;
  Enter();
}

void EnterAssetCheck::RightOnClick() {
  ++rightCnt;
  Enter();
}

void EnterAssetCheck::Enter() {
  if (enter || leftCnt != kTapTarget || rightCnt != kTapTarget) return;
  if (loopTime < 1) {
    enter = true;
    AssetCheck::CheckStart();
    return;
  }
  --loopTime;
  leftCnt = rightCnt = 0;
}

}  // namespace QuenlowSDK::Asset
