// The haptics entry point: switched on once at start-up, it forwards vibrations and patterns to its handler.
#pragma once
#include <memory>

#include "services/HapticsBase.h"

class HapticsManager {
 public:
  static void Init();
  static void Release();
  // Nothing while not Active.
  static void Vibrate(int64_t milliseconds);
  static void Haptics(HapticTypes type);
  // Neither makes the handler.
  static bool IsHapticsSupported();
  static bool Avaiable();
  static bool Active();
  static void SetActive(bool value);
  // Made on first use: the Android handler.
  static HapticsBase* Handler();
};
