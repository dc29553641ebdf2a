// The features that grant a purchased product by its catalogue type and may refuse: one that cannot grant now
// answers why, and the purchase then stays open at the store, said once, until it can be granted.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "monetisation/PurchaseSubSystem.h"

namespace ProductGranters {

// Grants and answers none, or grants nothing at all and answers why.
using CheckedGrant = std::function<std::optional<std::string>(const ::PurchaseItem&)>;
void Register(PurchaseSubSystem::eProductType type, CheckedGrant grant);
// Whether a catalogue `productType` names a feature that grants (or is `None`).
bool KnownProductType(int32_t productType);

}  // namespace ProductGranters
