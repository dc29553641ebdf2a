// The storage manager's registry of save records, its reset, erase and reload, and the one-time action.
#include "storage/StorageManager.h"

#include "engine/core/Application.h"
#include "engine/platform/Prefs.h"
#include "network/proto/profile.pb.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageDictionary.h"  // declares the warnings defined here

namespace QuenlowSDK::Storage {

namespace Protocol = Network::API::Protocol;

namespace detail {

// The extern declarations in the included header give these constants external linkage; without
// them a const would be local to this file and the collection templates could not link to it.
const char* const kDeletingWarning =
    "You are deleting some of the contents of the storage, please double check if you really want to do this";
const char* const kChangingWarning =
    "You are changing some structures of the storage, please double check if you really want to do this";

void LogStorageWarning(const char* text) { DebugUtil::LogWarning(text); }

// The flags are only raised here, so a later change with false does not cancel a sync already
// asked for.
void OnStorageChanged(bool syncForce, bool syncForceRemote) {
  auto* m = StorageManager::Instance();
  m->SetLocalVersion(m->LocalVersion() + 1);
  if (syncForce) m->SetSyncForce(true);
  if (syncForceRemote) m->SetSyncForceRemote(true);
}

}  // namespace detail

// The event and its reset hook are made on the first call, and the hook once only; a reset drops
// the subscribers, not the event.
engine::Event<>& StorageManager::onRebuild() {
  static engine::Event<> event;
  static bool hooked = (engine::Application::AddResetHook([] { event.RemoveAll(); }), true);
  (void)hooked;
  return event;
}

void StorageManager::InitImmediately() { onRebuild(); }

void StorageManager::Init(const std::vector<std::shared_ptr<StorageBase>>& storages) {
  if (inited_) return;
  registry_.clear();
  index_.clear();
  for (auto& s : storages) {
    if (!s) continue;
    std::string name = s->ClassName();
    auto it = index_.find(name);
    if (it != index_.end()) {
      // A later record of the same class takes over the earlier slot: A, B, A2 are registered as
      // A2, B.
      registry_[it->second].second = s;
    } else {
      index_[name] = registry_.size();
      registry_.emplace_back(name, s);
    }
  }
  inited_ = true;
  ReadFromLocal();
}

// The registry keeps ownership; null means no record has that class name.
StorageBase* StorageManager::Find(const char* name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : registry_[it->second].second.get();
}

void StorageManager::Clear() {
  for (auto& [name, record] : registry_)
    if (record) record->Clear();
}

void StorageManager::ClearAll() {
  engine::Prefs::DeleteAll();
  Clear();
  Protocol::Profile reset;
  // Taken after Clear, so the profile carries the cleared values.
  reset.set_json(ToJson());
  reset.set_version(0);
  reset.set_force(true);
  OnServerProfileConfict(reset, nullptr);
}

void StorageManager::Reload() {
  if (inited_) return;
  inited_ = true;
  // Filling in place appends to lists and keeps absent members, so old contents must go first.
  Clear();
  ReadFromLocal();
}

void StorageManager::Release() {
  if (!inited_) return;
  // Saving and waiting come before the flag drops, which lets Init or Reload run again.
  SaveToLocal();
  WaitForSaves();
  inited_ = false;
}

bool StorageManager::RunOnce(const std::function<void()>& cb) {
  if (engine::Prefs::HasKey(runOnceKey)) return false;
  if (cb) cb();
  // Marked after the action, so one that throws will run again next time.
  engine::Prefs::SetString(runOnceKey, "True");
  // What the action changed in the records lands in the same commit as its mark.
  if (inited_)
    SaveToLocal();
  else
    RequestCommit();
  return true;
}

}  // namespace QuenlowSDK::Storage
