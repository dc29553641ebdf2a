// Room readiness and preparation.
#include "home/RoomManager.h"

#include "engine/routines/Wait.h"
#include "framework/core/CoroutineManager.h"
#include "sdk/util/DebugUtil.h"

bool ResourceUpdateSubSystem::IsResReady4Room(int32_t roomId) const {
  auto it = pending_.find(roomId);
  return it != pending_.end() && it->second.empty();
}

Room* RoomManager::GetRoom(int32_t roomId) {
  if (roomId <= 0) return nullptr;
  auto& room = rooms_[roomId];
  if (!room) room = std::make_shared<Room>(RoomData{roomId});
  return room.get();
}

namespace {
engine::Routine WaitReady(std::shared_ptr<Room> room, std::function<void()> callback) {
  while (!room->IsReady()) co_await engine::WaitForSeconds{0.1f};
  co_await engine::WaitFrames{3};
  if (callback) callback();
}
}  // namespace

void RoomManager::PrepareRoom(int32_t roomId, std::function<void()> callback) {
  Room* room = GetRoom(roomId);
  if (!room) {
    QuenlowSDK::DebugUtil::LogError("RoomManager.PrepareRoom: invalid room id {0}", roomId);
    return;
  }
  current_ = rooms_[roomId];
  currentRoomId_ = roomId;
  Framework::CoroutineManager::Instance()->StartCoroutine(WaitReady(current_, std::move(callback)));
}
