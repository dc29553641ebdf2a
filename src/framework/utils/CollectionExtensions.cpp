// The shared generator of the float-weighted selection.
#include "framework/utils/CollectionExtensions.h"

#include "engine/core/Clock.h"

namespace SomeWhere {

std::mt19937_64& IListExtensions::SharedRandom() {
  static std::mt19937_64 generator(static_cast<uint64_t>(engine::WallClock::NowUtcMs()));
  return generator;
}

}  // namespace SomeWhere
