// Prefab documents: parsed, checked, and when accepted built and destroyed again.
#include "FuzzSupport.h"

#include "engine/assets/Prefab.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  auto prefab = engine::Prefab::Parse(fuzzing::Text(data, size), "Prefabs/Fuzz.prefab.json");
  if (!prefab) return 0;
  auto root = engine::Instantiate(prefab);
  if (root) engine::DestroyImmediate(root);
  return 0;
}
