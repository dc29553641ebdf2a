// A flash over a counter or a mark: each time its object is shown (or Play is called) its picture swells from
// `fromScale` to `toScale` of its size while it fades out over `duration` seconds, then the object hides again,
// so a flash shown once never stays on as a tinted box.
#pragma once
#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

class UIFlash : public engine::Behaviour {
 public:
  float duration = 0.4f;
  float fromScale = 0.6f;
  float toScale = 1.3f;
  ENGINE_SERIALIZE(UIFlash, duration, fromScale, toScale);

  // Starts the flash again from its beginning.
  void Play();

 protected:
  void Awake() override;
  void OnEnable() override { Play(); }
  void OnDisable() override;

 private:
  engine::Color shown_;  // the picture's colour at full strength, as the layout gives it
  bool playing_ = false;
};
