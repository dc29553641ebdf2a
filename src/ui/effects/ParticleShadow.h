// A drop shadow for a particle system: a copy of the system drawn just beneath it, whose particles are the
// system's own moved by `direction` and tinted `shadowColor`.
#pragma once
#include <string>
#include <vector>

#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/media/ParticleSystem.h"

class ParticleShadow : public engine::Behaviour {
 public:
  std::string shadowMaterial;  // the shadow copy's material, by name as particle renderers keep theirs
  engine::Color shadowColor = engine::Color(0.0f, 0.0f, 0.0f, 0.5f);
  engine::Vector3 direction = engine::Vector3(0.05f, -0.05f, 0.0f);
  engine::Ref<engine::ParticleSystem> particleSys;

  engine::ParticleSystem* ShadowSystem() const { return mShadowSys.get(); }
  ENGINE_SERIALIZE(ParticleShadow, shadowMaterial, shadowColor, direction);

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  engine::Ref<engine::ParticleSystem> mShadowSys;
  std::vector<engine::ParticleLook> mShadowParticles;
  bool mInit = false;
  float elapsed = 0.0f;  // play time, s
};
