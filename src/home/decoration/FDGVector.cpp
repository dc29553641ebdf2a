// The layout's random vectors and its random source.
#include "home/decoration/FDGVector.h"

#include "engine/core/Random.h"

namespace Home::Story {

// Keeps 24 random bits, which a float holds exactly, so the scaled result stays below 1.
float Util::Random() { return static_cast<float>(engine::Random::NextUInt() >> 8) * (1.0f / 16777216.0f); }

// Each component lands in [-5, 5): a draw of 0.75 gives 2.5.
FDGVector2 FDGVector2::Random() {
  float a = Util::Random(), b = Util::Random();
  return {(a - 0.5f) * 10, (b - 0.5f) * 10};
}

FDGVector3 FDGVector3::Random() {
  float a = Util::Random(), b = Util::Random(), c = Util::Random();
  return {(a - 0.5f) * 10, (b - 0.5f) * 10, (c - 0.5f) * 10};
}

}  // namespace Home::Story
