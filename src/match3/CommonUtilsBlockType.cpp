// Block types from table numbers, and the board's layers in order.
#include "match3/CommonUtilsBlockType.h"

#include <algorithm>

namespace CommonUtils {

std::vector<BlockType> ToBlockType(const std::vector<int32_t>& list) {
  std::vector<BlockType> out;
  for (int32_t v : list) out.push_back(static_cast<BlockType>(v));
  return out;
}

std::vector<BlockType> GetBlockTypeLayers(bool from_top) {
  std::vector<BlockType> layers = {BlockType::UnderLayer, BlockType::MatchLayer, BlockType::LockLayer,
                                   BlockType::CoverLayer, BlockType::TopLayer};
  if (from_top) std::reverse(layers.begin(), layers.end());
  return layers;
}

}  // namespace CommonUtils
