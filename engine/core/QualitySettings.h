// The engine's quality level and vertical-sync count; a back end with a display applies the count.
#pragma once
#include <cstdint>

namespace engine {

class QualitySettings {
 public:
  static int32_t GetQualityLevel();
  static void SetQualityLevel(int32_t level);
  // 0: frames are not tied to the display's refresh; 1 or more: each frame waits for a refresh.
  static int32_t vSyncCount();
  static void SetVSyncCount(int32_t count);
};

}  // namespace engine
