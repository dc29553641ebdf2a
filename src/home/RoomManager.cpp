// The room manager.
#include "home/RoomManager.h"

#include <exception>

#include "engine/core/Transform.h"
#include "engine/routines/TweenShortcuts.h"
#include "engine/routines/Wait.h"
#include "framework/core/CoroutineManager.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "home/model/HomeDataConfigManager.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"

using QuenlowSDK::Storage::StorageRoom;

namespace {
// Ties the saved home progress to the live Room objects. InitStorage binds the save's home record
// and repairs it; until then the unlock methods fall back to RoomSave::Home() if a main save
// exists. UnLockRoom writes a room's record, GetRoom builds a Room on first request for an
// unlocked record and keeps it in a map, and PrepareRoom makes one of those rooms current.
// PrepareRoom then leaves the callback to a coroutine that polls until the art is there or time
// runs out.
HomeDataConfigManager* Tables() { return HomeDataConfigManager::Instance(); }

// The flag exists for its initializer, which registers the hook once at static initialization. The
// two ids are class statics, so they would otherwise carry over an application reset.
[[maybe_unused]] const bool kStaticsReset = [] {
  engine::Application::AddResetHook([] {
    RoomManager::PlayingChapterId = 0;
    RoomManager::PlayimgRoomId = 0;
  });
  return true;
}();

// With the 10 s timeout this gives 10 * 10 = 100 checks, 0.1 s apart.
constexpr int kReadyChecksPerSecond = 10;
}  // namespace

// Zero stands for no chapter in play. ExitRoom leaves PlayingChapterId set, so the chapter of the
// last prepared room still counts after that room is left.
int32_t RoomManager::GetCurrentChapterId() const {
  return PlayingChapterId != 0 ? PlayingChapterId : GetMaxUnlockChapterId();
}

int32_t RoomManager::GetMaxUnlockChapterId() const { return _storage ? _storage->CurrentChapter() : 1001; }

// Returns -1 both before InitStorage and when the save holds no positive room id, so callers test
// for > 0 as MaxUnlockedRoom does.
int32_t RoomManager::GetCurrentUnlockedRoomId() const {
  if (_storage && _storage->CurrentRoom() > 0) return _storage->CurrentRoom();
  CommonUtils::LogError("RoomManager.GetCurrentUnlockedRoomId error, please init storage first!", false);
  return -1;
}

Room* RoomManager::MaxUnlockedRoom() {
  const int32_t id = GetCurrentUnlockedRoomId();
  return id > 0 ? GetRoom(id) : nullptr;
}

bool RoomManager::IsRoomUnlocked(int32_t roomId) const {
  if (!_storage && !RoomSave::Main()) return false;
  const auto& home = _storage ? *_storage : RoomSave::Home();
  std::shared_ptr<StorageRoom> room;
  return home.Rooms().TryGetValue(roomId, room) && room && room->Unlocked();
}

// The map owns the room and the caller gets a plain pointer, so don't keep it past Release. Null
// means an invalid id, a locked room or a constructor that threw.
Room* RoomManager::GetRoom(int32_t roomId) {
  if (roomId <= 0) {
    CommonUtils::LogError("获取房间错误，ID非法:" + std::to_string(roomId), false);
    return nullptr;
  }
  if (!IsRoomUnlocked(roomId)) {
    CommonUtils::LogWarning(TextFormat::Format("room {0} not unlocked", roomId));
    return nullptr;
  }
  Room* found = nullptr;
  try {
    // operator[] inserts an empty slot before the Room is built; if the constructor throws, the
    // handler below erases that slot again.
    auto& room = _roomsDic[roomId];
    if (!room) room = std::make_shared<Room>(roomId);
    found = room.get();
  } catch (const std::exception& e) {
    _roomsDic.erase(roomId);
    CommonUtils::LogError("roomid = " + std::to_string(roomId) + ",exception" + e.what(), false);
  }
  return found;
}

// An unlocked room answers with the id its own data holds. A locked one, or one that can't be
// built, gets the id of its highest priority table row, or 0 without a row.
int32_t RoomManager::GetRoomResID(int32_t roomId) {
  if (IsRoomUnlocked(roomId))
    if (Room* room = GetRoom(roomId)) return room->Data()->GetRoomResID();
  const RoomDataJson* row = Tables()->GetHighestPriorityRoom(roomId);
  return row ? row->prefabPath_ID : 0;
}

int32_t RoomManager::GetUnlockRoomByResID(int32_t resId) const {
  if (!_storage && !RoomSave::Main()) return 0;
  const auto& home = _storage ? *_storage : RoomSave::Home();
  for (const auto& [id, room] : home.Rooms())
    if (room && room->RoomResID() == resId) return id;
  CommonUtils::LogWarning(TextFormat::Format("Has No Room By Res {0}", resId));
  return 0;
}

void RoomManager::InitStorage() {
  CommonUtils::Log("Room Manager InitStorage", ColorOfLog::magenta);
  try {
    if (!RoomSave::Main()) throw std::runtime_error("the save is not set up");
    // Bound before the tables are checked, so saved progress stays readable even when the tables
    // failed to load.
    _storage = &RoomSave::Home();
    // Without the home tables (their reader has said why) there is nothing to set up or repair.
    if (!Tables()->IsLoaded()) return;
    // No current room marks a fresh save: it starts in the first world's first room.
    if (_storage->CurrentRoom() <= 0) {
      const WorldDataJson* world = Tables()->GetFirstWorld();
      if (!world || world->roomID.empty()) throw std::runtime_error("the home tables have no first world with rooms");
      _storage->SetCurrentChapter(world->worldID);
      // Set before UnLockRoom, which moves the current room only under conditions of its own; this
      // way the first room is current whatever its table row says.
      _storage->SetCurrentRoom(world->roomID.front());
      UnLockRoom(_storage->CurrentRoom());
    }
    CheckExistRoomRes();
  } catch (const std::exception& e) {
    CommonUtils::LogError(std::string("RoomManager.InitStorage: ") + e.what(), false);
  }
}

void RoomManager::UnLockRoom(int32_t roomId) {
  if (!_storage && !RoomSave::Main()) {
    CommonUtils::LogWarning(TextFormat::Format("unlock {0} Error", roomId));
    return;
  }
  auto& home = _storage ? *_storage : RoomSave::Home();
  std::shared_ptr<StorageRoom> record;
  if (!home.Rooms().TryGetValue(roomId, record) || !record) {
    CommonUtils::Log(TextFormat::Format("Gen StorageRoom RoomData {0}", roomId), ColorOfLog::magenta);
    record = std::make_shared<StorageRoom>();
    record->SetId(roomId);
    home.Rooms().Set(roomId, record);
  }
  // Returns before SetUnlocked, so such a room may gain a record here but isn't unlocked by it.
  if (Tables()->IsToBeContinuedRoom(roomId)) {
    CommonUtils::LogWarning(TextFormat::Format("unlock {0} Error", roomId));
    return;
  }
  const RoomDataJson* best = Tables()->GetHighestPriorityRoom(roomId);
  const int32_t resId = best ? best->prefabPath_ID : 0;
  // Has to come before GetRoom below, which refuses a room whose record is still locked.
  record->SetUnlocked(true);
  record->SetRoomResID(resId);
  CommonUtils::Log(TextFormat::Format("Init room {0} res id to {1}", roomId, resId), ColorOfLog::lightblue);
  if (Room* room = GetRoom(roomId)) room->Data()->Open();
  const RoomDataJson* row = Tables()->GetRoomData(roomId, resId);
  // The current room only moves forward: with room 5 current, unlocking 3 leaves it at 5. A row
  // with a negative unlock_Type unlocks its room without making it current.
  if (home.CurrentRoom() < roomId && row && row->unlock_Type >= 0) home.SetCurrentRoom(roomId);
}

// Repairs saved rooms in two passes: the first fills in missing resource ids, the second reopens
// rooms that lack one of their first nodes. The order matters because the second pass looks up
// first nodes by resource id.
void RoomManager::CheckExistRoomRes() {
  if (!_storage && !RoomSave::Main()) return;
  auto& home = _storage ? *_storage : RoomSave::Home();
  for (const auto& [id, record] : home.Rooms()) {
    if (!record || !record->Unlocked() || record->RoomResID() != 0) continue;
    try {
      if (record->Nodes().Count() > 0) {
        const std::string first = std::to_string(record->Nodes().begin()->first);
        // The resource id is the first four digits of a node id: node 10020003 gives 1002. A
        // prefix of 4001 is stored as 4901 instead. A failed parse is caught per room, so the
        // other rooms are still repaired.
        int32_t resId = std::stoi(first.substr(0, 4));
        if (resId == 4001) resId = 4901;
        record->SetRoomResID(resId);
      } else {
        // The record already exists, so UnLockRoom doesn't insert into Rooms() while this loop is
        // walking it.
        UnLockRoom(id);
      }
    } catch (const std::exception& e) {
      CommonUtils::LogError(TextFormat::Format("CheckExistRoomRes room {0}: {1}", id, e.what()), false);
    }
  }
  for (const auto& [id, record] : home.Rooms()) {
    if (!record || !record->Unlocked()) continue;
    const auto first = Tables()->GetFirstNodes(record->RoomResID());
    if (!first) continue;
    bool missing = false;
    // One absent node is enough to reopen the room: with first nodes 1, 2, 3 and only 1 and 3
    // saved, missing becomes true.
    for (int32_t node : *first) missing = missing || !record->Nodes().ContainsKey(node);
    if (!missing) continue;
    if (Room* room = GetRoom(id)) room->Data()->Open();
    CommonUtils::Log(TextFormat::Format("Reopen room {0} res {1}", id, record->RoomResID()), ColorOfLog::red);
  }
}

namespace {
// Both parameters are taken by value because the coroutine runs on after PrepareRoom has returned.
// roomId only serves the log message; readiness is read from the manager's current room at each
// check.
engine::Routine WaitReady(std::function<void()> callback, int32_t roomId) {
  const int kMaxChecks = static_cast<int>(RoomManager::kReadyTimeoutSeconds * kReadyChecksPerSecond);
  int checks = 0;
  auto ready = [] {
    Room* room = RoomManager::Instance()->CurrentInRoom();
    return room && room->IsCurrentRoomReady();
  };
  while (!ready() && checks < kMaxChecks) {
    co_await engine::WaitForSeconds{1.0f / kReadyChecksPerSecond};
    ++checks;
  }
  // The loop ends on success or on timeout, and this second test tells them apart.
  if (!ready())
    CommonUtils::LogError(TextFormat::Format("Room {0} is not ready after {1} s; it is shown as it is", roomId,
                                             RoomManager::kReadyTimeoutSeconds), false);
  co_await engine::WaitFrames{3};
  if (callback) callback();
}
}  // namespace

void RoomManager::PrepareRoom(int32_t roomId, std::function<void()> callback) {
  CommonUtils::Log("[Room]准备房间数据");
  CommonUtils::Log(TextFormat::Format("PrepareRoom {0},currentRoomID = {1}", roomId,
                                      _currentInRoom ? std::to_string(_currentInRoom->Id()) : std::string()),
                   ColorOfLog::magenta);
  try {
    // Rejected before anything is torn down, so an invalid id leaves the current room in place.
    if (roomId <= 0) {
      CommonUtils::LogError("Enter room id Invalid:" + std::to_string(roomId), false);
      return;
    }
    // The old art goes first, even when the same room is entered again. The map still holds the
    // Room, so the reset drops only the current reference.
    if (_currentInRoom) {
      _currentInRoom->ClearGraphic();
      _currentInRoom.reset();
    }
    Room* room = GetRoom(roomId);
    // The previous room is gone by now, so a failure here leaves no current room, and the callback
    // isn't called.
    if (!room) throw std::runtime_error(TextFormat::Format("room {0} cannot be built", roomId));
    _currentInRoom = _roomsDic[roomId];
    room->InitGraphic();
    room->ResetHostLayer();
    PlayimgRoomId = roomId;
    PlayingChapterId = Tables()->GetWorldIdByRoomId(roomId);
    CommonUtils::Log(TextFormat::Format("currentChapterid = {0},current roomid = {1},", PlayingChapterId, roomId));
    // Started last because the coroutine asks for the current room, which must be set and have its
    // graphic begun.
    Framework::CoroutineManager::Instance()->StartCoroutine(WaitReady(std::move(callback), roomId));
  } catch (const std::exception& e) {
    CommonUtils::LogError(std::string("RoomManager.PrepareRoom: ") + e.what(), false);
  }
}

// Only the art and the current reference go; the Room stays in the map and is reused by the next
// PrepareRoom.
void RoomManager::ExitRoom() {
  try {
    if (_currentInRoom) _currentInRoom->ClearGraphic();
    _currentInRoom.reset();
  } catch (const std::exception& e) {
    CommonUtils::LogError(e.what(), false);
  }
}

void RoomManager::Release() {
  _storage = nullptr;
  if (_currentInRoom) _currentInRoom->ClearGraphic();
  _roomsDic.clear();
}

// The first configured item stands for the whole node. A locked room, an unknown node or an empty
// item list gives null.
std::shared_ptr<engine::Sprite> RoomManager::GetNodeIcon4Chest(int32_t roomId, int32_t nodeId) {
  Room* room = GetRoom(roomId);
  if (!room) return nullptr;
  const auto* cfg = Tables()->GetNodeRawData(room->ResId(), nodeId);
  if (!cfg || cfg->ItemCfgs.empty()) return nullptr;
  return RoomItem::GetItemIcon(cfg->ItemCfgs.front().id, room->ResId());
}

std::shared_ptr<engine::Sprite> RoomManager::GetItemIcon4Chest(int32_t roomId, const std::string& itemId) {
  Room* room = GetRoom(roomId);
  return room ? RoomItem::GetItemIcon(itemId, room->ResId()) : nullptr;
}

// Starts at double size and shrinks to normal over 2 s, then waits 0.5 s, so the callback comes
// about 2.5 s after the call. Without a current room it comes at once.
void RoomManager::PlayRoomZoom(std::function<void()> callback) {
  engine::Transform* root = _currentInRoom ? _currentInRoom->transform() : nullptr;
  if (!root) {
    CommonUtils::LogWarning("PlayRoomZoom Current not in Room");
    if (callback) callback();
    return;
  }
  root->SetLocalScale(engine::Vector3(2.0f, 2.0f, 1.0f));
  engine::tween::DOScale(root, engine::Vector3::one(), 2.0f)->OnComplete([callback] {
    // The callback is passed as a parameter and not captured: parameters are copied into the
    // coroutine frame, while captures would die with this lambda at the first wait.
    auto later = [](std::function<void()> cb) -> engine::Routine {
      co_await engine::WaitForSeconds{0.5f};
      if (cb) cb();
    };
    Framework::CoroutineManager::Instance()->StartCoroutine(later(callback));
  });
}
