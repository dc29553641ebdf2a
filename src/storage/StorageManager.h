// The owner of the player's save: the record registry, the version counters, local persistence, the timers,
// profile sync and the common record's refresh (one implementation file for each).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Event.h"
#include "framework/core/Manager.h"
#include "storage/StorageBase.h"

namespace QuenlowSDK::Network::API::Protocol {
class Profile;
}

namespace QuenlowSDK::Storage {

class StorageManager : public Framework::Manager<StorageManager> {
 public:
  using Profile = Network::API::Protocol::Profile;

  static constexpr const char* storageKey = "StorageData";
  static constexpr const char* localVersionKey = "StorageVersion";
  static constexpr const char* remoteVersionAckKey = "RemoteStorageVersion";
  static constexpr const char* remoteVersionLocalKey = "RemoteVersionLocal";
  static constexpr const char* runOnceKey = "RunOnce";
  // What the player reads when progress cannot be saved for want of room on the disk.
  static constexpr const char* diskFullNoticeKey = "&key.UI_progress_unsaved_disk_full";

  // Invoked after every load of JSON into the records.
  static engine::Event<>& onRebuild();

  bool uploadEnable = true;

  void InitImmediately() override;
  void Update() override;
  // Going to the background, quitting and being destroyed save what is not yet saved.
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  // Registers the records under their class names and reads the stored save; only the first call acts.
  void Init(const std::vector<std::shared_ptr<StorageBase>>& storages);
  // Throws std::out_of_range when T is not registered.
  template <typename T>
  T* GetStorage() {
    auto it = index_.find(T::kClassName);
    if (it == index_.end())
      throw std::out_of_range(std::string("The given key '") + T::kClassName + "' was not present in the dictionary.");
    return static_cast<T*>(registry_[it->second].second.get());
  }

  // Writes the save and the three counters into the store, which serves them at once, and
  // starts their commit (one for all four) beside the frame. False when the store cannot keep
  // them; a commit that fails later shows in Unsaved(). Either way the next save tries again.
  bool SaveToLocal();
  // Blocks until every save handed to the store is committed; false when the last commit failed.
  bool WaitForSaves();
  // The save with unset members written as null (the server's copy).
  std::string ToJson() const;
  // Fills the records from save JSON, then invokes onRebuild. Throws StorageFormatError,
  // having changed nothing, when the text is not save JSON that fits the records.
  void FromJson(const std::string& jsonData);
  void ReadFromLocal();
  void Clear();
  void ClearAll();
  void Reload();
  void Release();
  // Runs cb unless "RunOnce" is stored, then stores it; once inited, the records cb changed are saved in the
  // same commit as the mark. A save reset for damage drops the mark, so a new player's start runs again.
  bool RunOnce(const std::function<void()>& cb);

  void UploadProfile();
  void GetOrCreateProfile(std::function<void(bool)> cb);
  // The profile exchange of an account switch: the server's copy replaces the local save whole, as for a
  // damaged one.
  void TakeServerProfile(std::function<void(bool)> cb);
  void CreateProfile(std::function<void(bool)> cb);
  void OnServerProfileConfict(const Profile& serverProfile, std::function<void(bool)> callback);
  void ResolveProfileConfict(const Profile& serverProfile, bool useServer);
  void ResolveProfileConfictWithServer();
  // StorageManagerCommonRefresh.cpp.
  void UpdateStorageCommon();

  float LocalTickTime() const { return localTickTime_; }
  void SetLocalTickTime(float v) { localTickTime_ = v; }
  float RemoteTickTime() const { return remoteTickTime_; }
  void SetRemoteTickTime(float v) { remoteTickTime_ = v; }
  bool SyncForce() const { return syncForce_; }
  void SetSyncForce(bool v) { syncForce_ = v; }
  bool SyncForceRemote() const { return syncForceRemote_; }
  void SetSyncForceRemote(bool v) { syncForceRemote_ = v; }
  // A profile request is in flight; only the requests themselves take and release it.
  bool syncLock() const { return !syncTickets_.empty(); }
  bool Inited() const { return inited_; }
  void SetInited(bool v) { inited_ = v; }
  bool InConflict() const { return inConflict_; }
  const std::shared_ptr<const Profile>& InConflictProfile() const { return inConflictProfile_; }
  uint64_t lastSavedLocalVersion() const { return lastSavedLocalVersion_; }
  // The records hold changes that are neither stored nor on their way to the disk.
  bool Unsaved() const;
  // Saves fail for want of room on the disk. Raised at the first such failure, with one error line and a notice
  // where the player is, and cleared by the next save that reaches the disk; what is held meanwhile is saved then.
  bool DiskFull() const { return diskFull_; }

  uint64_t LocalVersion() const { return _localVersion; }
  void SetLocalVersion(uint64_t v) { _localVersion = v; }
  uint64_t RemoteVersionACK() const { return _remoteVersionACK; }
  void SetRemoteVersionACK(uint64_t v);
  uint64_t RemoteVersionSYN() const { return _remoteVersionSYN; }
  void SetRemoteVersionSYN(uint64_t v);
  float LocalInterval() const { return localInterval_; }
  void SetLocalInterval(float v) {
    if (v > 0) localInterval_ = v;
  }
  float RemoteInterval() const { return remoteInterval_; }
  void SetRemoteInterval(float v) {
    if (v > 0) remoteInterval_ = v;
  }
  // The stored save was found damaged at start-up: the next server copy seen is taken as is.
  bool RecoveringDamagedSave() const { return recovering_; }

 private:
  using Done = std::function<void(bool)>;

  // Registry (StorageManager.cpp).
  StorageBase* Find(const char* name) const;

  // Persistence and recovery (StorageManagerPersistence.cpp).
  // The registry as one JSON object.
  void WriteSave(SaveJsonWriter& out) const;
  // Also writes the server's copy of the same save into serverCopy, when given.
  bool SaveToLocal(std::string* serverCopy);
  // Fills the records from save JSON (cleared first if asked), whole or not at all; false and why when refused.
  bool LoadRecords(const std::string& text, bool clearFirst, std::string& why);
  void MoveAside(const std::string& key, const std::string& raw, const std::string& why, const char* consequence);
  // Commits what is set in the store so far, beside the frame.
  void RequestCommit();
  // Follows the store's last commit into DiskFull; the notice is opened only when `tell`.
  void NoteDiskRoom(bool tell);
  // ACK and SYN in memory only: the next SaveToLocal commits them with the save.
  void NoteAck(uint64_t v);
  void NoteSyn(uint64_t v);

  // Timers and leaving the frame loop (StorageManagerTimers.cpp). `ending`: the run ends after it.
  void SaveIfUnsaved(bool ending);

  // Profile synchronisation (StorageManagerSync.cpp).
  // Each request holds its own ticket; the lock is held while any ticket is.
  uint64_t TakeSyncLock();
  void ReleaseSyncLock(uint64_t ticket);
  bool HoldsSyncLock(uint64_t ticket) const;
  // Wraps a reply handler: dropped when the manager is gone or the request is over.
  template <typename F>
  auto OnReply(uint64_t ticket, F handler);
  void Fetch(Done cb);
  void CallHeldCallback(bool ok);

  std::vector<std::pair<std::string, std::shared_ptr<StorageBase>>> registry_;
  std::unordered_map<std::string, size_t> index_;
  float localTickTime_ = 0;
  float remoteTickTime_ = 0;
  bool inConflict_ = false;
  std::shared_ptr<const Profile> inConflictProfile_;
  Done conflictResolvedCallback_;
  uint64_t lastSavedLocalVersion_ = 0;
  bool syncForce_ = false;
  bool syncForceRemote_ = false;
  float localInterval_ = 1;
  float refreshIntervalMax_ = 64;
  float refreshInterval_ = 1;
  float refreshTick_ = 0;
  float remoteInterval_ = 30;
  uint64_t _remoteVersionACK = 0;
  uint64_t _remoteVersionSYN = 0;
  uint64_t _localVersion = 0;
  bool saveFailed_ = false;
  bool diskFull_ = false;
  bool endLossSaid_ = false;
  size_t lastSaveSize_ = 0;  // room to reserve for the next save's text
  std::vector<uint64_t> syncTickets_;
  uint64_t lastSyncTicket_ = 0;
  bool inited_ = false;
  bool recovering_ = false;
  // Replies that arrive after this manager is gone find this expired.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace QuenlowSDK::Storage
