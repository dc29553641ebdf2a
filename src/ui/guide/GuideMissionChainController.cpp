// The two-page mission-chain hint.
#include "ui/guide/GuideMissionChainController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "framework/utils/CommonUtilsScreen.h"

// Hands the first page, the node at Root/1, to the notch alignment on awake; without that node or
// its RectTransform nothing moves.
void GuideMissionChainController::PrivateAwake() {
  if (auto* rt = dynamic_cast<engine::RectTransform*>(transform()->Find("Root/1"))) CommonUtils::AlignWithNotch(rt);
}

ENGINE_REGISTER_COMPONENT(GuideMissionChainController, UIWindow);
