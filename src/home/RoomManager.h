// The room manager: the home's progress at run time, unlocking, preparing and leaving rooms.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/SubSystem.h"
#include "home/Room.h"
#include "home/resources/ResourceUpdateSubSystem.h"

class RoomManager : public Framework::GlobalSystem<RoomManager> {
 public:
  // How long PrepareRoom waits for a room's art before it shows the room as it is.
  static constexpr float kReadyTimeoutSeconds = 10.0f;

  static inline int32_t PlayingChapterId = 0;
  static inline int32_t PlayimgRoomId = 0;

  int32_t GetCurrentChapterId() const;
  int32_t GetMaxUnlockChapterId() const;
  int32_t GetCurrentUnlockedRoomId() const;
  Room* CurrentInRoom() const { return _currentInRoom.get(); }
  Room* MaxUnlockedRoom();
  // The room entered, else the highest unlocked room; null when neither exists.
  Room* CurrentInOrMaxUnLockedRoom() { return _currentInRoom ? _currentInRoom.get() : MaxUnlockedRoom(); }
  bool Inited() const { return _storage != nullptr; }
  bool IsInited() const { return Inited(); }
  Room* GetRoom(int32_t roomId);
  bool IsRoomUnlocked(int32_t roomId) const;
  int32_t GetRoomResID(int32_t roomId);
  int32_t GetUnlockRoomByResID(int32_t resId) const;
  void InitStorage();
  void UnLockRoom(int32_t roomId);
  void CheckExistRoomRes();
  // Makes the room current and calls back three frames after it is ready; a room whose art does not
  // arrive within kReadyTimeoutSeconds is reported once and called back as it is, so home always opens.
  void PrepareRoom(int32_t roomId, std::function<void()> callback);
  void ExitRoom();
  void Release();
  std::shared_ptr<engine::Sprite> GetNodeIcon4Chest(int32_t roomId, int32_t nodeId);
  std::shared_ptr<engine::Sprite> GetItemIcon4Chest(int32_t roomId, const std::string& itemId);
  void PlayRoomZoom(std::function<void()> callback);

 private:
  QuenlowSDK::Storage::StorageHome* _storage = nullptr;
  std::map<int32_t, std::shared_ptr<Room>> _roomsDic;
  std::shared_ptr<Room> _currentInRoom;
};
