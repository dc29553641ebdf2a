// Scene files: parsed, checked, and when accepted built into the active scene and destroyed again.
#include "FuzzSupport.h"

#include "engine/assets/SceneFile.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  auto build = engine::ParseSceneFile(fuzzing::Text(data, size), "Scene 'Scenes/Fuzz.scene.json'");
  if (!build) return 0;
  build();
  // A scene may start the whole game (its roots outlive scene loads): reset everything it made.
  engine::Application::ResetForTests();
  return 0;
}
