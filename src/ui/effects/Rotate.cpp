// The turning and marker components.
#include "ui/effects/Rotate.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"

ENGINE_REGISTER_COMPONENT(Rotate);
ENGINE_REGISTER_COMPONENT(ParticleActive);

void Rotate::Update() {
  // Frame time makes the speed independent of frame rate: a 0.02 s frame adds 2 degrees.
  angle.y += 100.0f * engine::Time::deltaTime();
  transform()->SetEulerAngles(angle);
}
