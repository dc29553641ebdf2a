// Rooms of the home as far as the framework needs them: readiness of a room's files and preparing a room.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/StandInCalls.h"
#include "framework/core/SubSystem.h"

struct RoomData {
  int32_t id = 0;
  // The id of the room's resources: the room's own id, as no room rows are read.
  int32_t GetRoomResID() const { return id; }
};

class Room {
 public:
  explicit Room(RoomData data) : Data(data) {}
  RoomData Data;
  bool IsReady() const { return true; }
  // Brings the parts driven by owned decoration nodes in line with them.
  void CheckNodePartAlong() {}
  // Marks the current (or highest unlocked) room as left; rooms keep no status.
  static void OutStatus() { Framework::StandInCalls::Note("Room.OutStatus"); }
};

class ResourceUpdateSubSystem : public Framework::GlobalSystem<ResourceUpdateSubSystem>, public Framework::IUpdatable {
 public:
  // True when the room's list of files still to download is known and empty.
  bool IsResReady4Room(int32_t roomId) const;
  void SetPendingFiles(int32_t roomId, std::vector<std::string> files) { pending_[roomId] = std::move(files); }
  // Starts the room's download. Rooms have no downloadable files, so a room nobody listed files
  // for is ready at once.
  void DownloadRoomRes(int32_t roomId) { pending_.try_emplace(roomId); }
  void Update(float) override {}
  using SubSystem::Update;
  // The check of every room near the player's: rooms have no downloadable files, so none misses any.
  bool IsDownloadingRoomRes() const { return false; }
  void CheckAllRoomRes() { Framework::StandInCalls::Note("ResourceUpdateSubSystem.CheckAllRoomRes"); }
  bool HasRoomResToDownLoad() const { return false; }

 private:
  std::map<int32_t, std::vector<std::string>> pending_;
};

class RoomManager : public Framework::GlobalSystem<RoomManager> {
 public:
  // Makes the room current and calls back three frames after it reports itself ready;
  // an invalid id is reported and the callback never runs.
  void PrepareRoom(int32_t roomId, std::function<void()> callback);
  Room* CurrentInRoom() const { return current_.get(); }
  // The room the player is in, else the highest unlocked room; null when neither exists yet.
  Room* CurrentInOrMaxUnLockedRoom() { return current_ ? current_.get() : GetRoom(GetCurrentUnlockedRoomId()); }
  // Leaves the room the player is in.
  void ExitRoom() { Framework::StandInCalls::Note("RoomManager.ExitRoom"); }
  Room* GetRoom(int32_t roomId);
  int32_t CurrentRoomId() const { return currentRoomId_; }
  // Room unlocking is not kept in the save, so the first room is the unlocked one.
  int32_t GetCurrentUnlockedRoomId() const { return currentRoomId_ > 0 ? currentRoomId_ : 1; }

 private:
  std::shared_ptr<Room> current_;
  std::map<int32_t, std::shared_ptr<Room>> rooms_;
  int32_t currentRoomId_ = 0;
};
