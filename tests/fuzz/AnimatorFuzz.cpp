// Animator controllers and animation clips read from JSON text.
#include "FuzzSupport.h"

#include <exception>

#include "engine/assets/JsonText.h"
#include "engine/media/AnimationClip.h"
#include "engine/media/RuntimeAnimatorController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  std::string why;
  auto json = engine::TryParseJsonText(fuzzing::Text(data, size), why);
  if (!json) return 0;
  // Both readers refuse a malformed document by throwing; the asset loader turns that into its error line.
  try {
    engine::RuntimeAnimatorController::FromJson(*json, "Fuzz");
  } catch (const std::exception&) {
  }
  try {
    engine::AnimationClip::FromJson(*json, "Fuzz");
  } catch (const std::exception&) {
  }
  return 0;
}
