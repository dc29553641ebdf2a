// The win streak: at a level's start it drops the streak's bonus items (and, on the two levels before the
// feature opens, its tutorial items) and stores the streak as 0; a win stores it raised by one.
#pragma once
#include <cstdint>

#include "framework/core/EventDispatcher.h"
#include "framework/core/SubSystem.h"

class TMatchGoldenHatterSystem : public Framework::GlobalSystem<TMatchGoldenHatterSystem>,
                                 public Framework::IInitable {
 public:
  static constexpr int32_t LightingItemId = 50022;
  static constexpr int32_t ClockItemId = 50023;
  static constexpr int32_t kDelayMs = 1000;

  void Init() override;
  void Release() override;
  void GuideDrop();
  void StreakDrop();
  void OnWin();

  int32_t GoldenHatterMarkValue = 0;

 private:
  // Creates one item standing for the economy item, pushes the pile from it; false without a scene kind.
  bool Drop(int32_t economyItemId, bool tutorial);
  Framework::EventListener onStart_, onWin_;
  bool listening_ = false;
};
