// Process-wide debug flags and commands of a debug build: quitting, wiping the save, the ad buffers' status,
// the render textures' anti-aliasing and a test notification.
#pragma once
#include <cstdint>
#include <string>

class DebugCmdExecute {
 public:
  static inline bool ShowDebugInfo = false;
  static inline bool isFBVersion = false;
  static inline bool isFBFriendVersion = true;

  static void QuitApp();
  // Clears the records StorageCommon, StorageMain, StorageTarv and StorageM3Game, then the stored "RunOnce".
  // Only in a debug build.
  static void ClearStorage();
  static std::string GetAdBufferStatus();
  static void SetRenderTextureAntiAliasing(int32_t level);
  static void SendNotification();
  // The flags back to their start (a test reset).
  static void Reset();
};
