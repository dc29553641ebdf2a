// The board's block-type helpers of CommonUtils.
#pragma once
#include <cstdint>
#include <vector>

#include "match3/BlockType.h"

namespace CommonUtils {
std::vector<BlockType> ToBlockType(const std::vector<int32_t>& list);
std::vector<BlockType> GetBlockTypeLayers(bool from_top);
}  // namespace CommonUtils
