// Turns its object about the vertical axis at 100 degrees a second.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

class Rotate : public engine::Behaviour {
 public:
  engine::Vector3 angle;

 protected:
  void Start() override { angle = transform()->eulerAngles(); }
  void Update() override;
};

// A marker on particle objects; it does nothing.
class ParticleActive : public engine::Behaviour {};
