// Sprite atlases: sprite entries with rectangles, borders, placeholder colours and shapes.
#include <stdexcept>

#include "FuzzSupport.h"

#include "engine/assets/SpriteAtlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  try {
    engine::SpriteAtlas::FromJson(fuzzing::Text(data, size), "SpriteAtlas/Fuzz");
  } catch (const std::exception&) {
    // Refused with a reason: what a malformed atlas must give.
  }
  return 0;
}
