// Material files: shader, render queue, colour and properties.
#include <stdexcept>

#include "FuzzSupport.h"

#include "engine/assets/Material.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  try {
    engine::Material::FromJson(fuzzing::Text(data, size), "RoomRes/Materials/Fuzz");
  } catch (const std::exception&) {
    // Refused with a reason: what a malformed material must give.
  }
  return 0;
}
