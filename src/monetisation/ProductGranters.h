// The features that grant a purchased product by its catalogue type and may refuse: one that cannot grant now
// answers why, and the purchase then stays open at the store, said once, until it can be granted.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/utils/ResData.h"
#include "monetisation/PurchaseSubSystem.h"

namespace ProductGranters {

// Grants and answers none, or grants nothing at all and answers why.
using CheckedGrant = std::function<std::optional<std::string>(const ::PurchaseItem&)>;
void Register(PurchaseSubSystem::eProductType type, CheckedGrant grant);
// A catalogue row of type `None` that names no items of its own (an endless-shop step, a strategy bundle): the
// feature that sells it knows what it holds, and grants it whether or not a window waits for the purchase.
struct RowGrant {
  std::optional<std::string> refused;  // why nothing was granted
  std::vector<ResData> granted;        // what to show
};
struct RowGranter {
  std::function<bool(const ::PurchaseItem&)> sells;
  std::function<RowGrant(const ::PurchaseItem&, const std::string& transactionId)> grant;
};
// One granter per feature; registering again replaces it, an empty one removes it.
void RegisterRowGranter(const std::string& feature, RowGranter granter);
// Whether a catalogue `productType` names a feature that grants (or is `None`).
bool KnownProductType(int32_t productType);

}  // namespace ProductGranters
