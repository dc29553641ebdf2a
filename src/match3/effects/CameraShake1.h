// Shakes a node about its resting place with Perlin noise for a while: the board camera when a bomb goes off.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

class CameraShake1 : public engine::Behaviour {
 public:
  // Adds the component when the node has none. A shake starting from rest takes the node's place at that
  // moment as its rest, so moves between shakes are kept; a shake while one runs replaces its time, magnitude
  // and frequency. A missing node logs "Shake1 null obj".
  static void DoShake(engine::Transform* node, float time, float mag, float freq);
  // Two-dimensional gradient noise in [0, 1], 0.5 on whole coordinates.
  static float PerlinNoise(float x, float y);

  float shakeDuration = 0;
  float magnitude = 2;
  float frequency = 10;
  engine::Vector3 originalPos;

 protected:
  void Awake() override { originalPos = transform()->localPosition(); }
  void Update() override;

 private:
  bool shaking_ = false;
};
