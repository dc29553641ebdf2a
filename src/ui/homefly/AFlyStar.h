// A small star thrown along a throw curve with its axes swapped (pulled sideways, moving linearly up or down),
// stepped 60 times a second of frame time.
#pragma once
#include <functional>
#include <cstdint>
#include <memory>

#include "framework/scene/ThrowCurve.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "framework/utils/TargetFramerateUpdater.h"

class AFlyStar {
 public:
  static constexpr int32_t FrameRate = 60;
  AFlyStar() = default;
  // Its stepper calls back into this star, so a star stays where it was made.
  AFlyStar(const AFlyStar&) = delete;
  AFlyStar& operator=(const AFlyStar&) = delete;

  // Creates the star under `root` at `start` and launches it towards `end`; `cb` runs once on arrival.
  void Init(engine::RectTransform* root, engine::Vector2 start, engine::Vector2 end, std::function<void()> cb);
  // Advances the star by the frame's time; its owner calls it every frame.
  void Update();
  // One fixed-rate step.
  void OnUpdate();
  bool Finished() const { return m_Finished; }
  engine::RectTransform* StarRect() const { return m_StarRect.get(); }

 private:
  std::function<void()> m_CB;
  std::unique_ptr<ThrowCurve> m_TC;
  TargetFramerateUpdater m_Stepper;
  engine::Ref<engine::GameObject> m_Star;
  engine::Ref<engine::RectTransform> m_StarRect;
  bool m_Finished = false;
};
