// The storage manager's local persistence: the save JSON, the enciphered values in the settings
// store, their commit beside the frame, reading them back and recovering from damaged ones.
#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "framework/core/WindowPort.h"
#include "network/APIManager.h"
#include "sdk/util/DamagedSetting.h"
#include "sdk/platform/DeviceHelper.h"
#include "sdk/util/DebugUtil.h"
#include "storage/RijndaelManager.h"
#include "storage/SaveJsonParser.h"
#include "storage/SaveJsonWriter.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageCommon.h"

namespace QuenlowSDK::Storage {

namespace {

// A counter's text: plain decimal digits of an unsigned 64-bit number.
bool ParseCounter(const std::string& text, uint64_t& out) {
  if (text.empty()) return false;
  auto res = std::from_chars(text.data(), text.data() + text.size(), out);
  return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

void WriteCounter(const char* key, uint64_t value) {
  engine::Prefs::SetString(key, Util::RijndaelManager::Instance()->EncryptToBase64(std::to_string(value)));
}

}  // namespace

void StorageManager::WriteSave(SaveJsonWriter& out) const {
  out.Open('{');
  for (auto& [name, record] : registry_) {
    out.Name(name.c_str());
    if (record)
      record->WriteJson(out);
    else
      out.Null();
  }
  out.Close('}');
  out.Finish();
}

std::string StorageManager::ToJson() const {
  std::string text;
  SaveJsonWriter out(nullptr, &text);
  WriteSave(out);
  return text;
}

bool StorageManager::SaveToLocal() { return SaveToLocal(nullptr); }

bool StorageManager::SaveToLocal(std::string* serverCopy) {
  if (auto* common = static_cast<StorageCommon*>(Find(StorageCommon::kClassName)))
    common->StampUpdatedAt(DeviceHelper::CurrentTimeMillis());
  // The save's text only passes through on its way to the cipher: kept at its size from save to save.
  thread_local std::string text;
  text.clear();
  text.reserve(lastSaveSize_ + lastSaveSize_ / 8);
  if (serverCopy) serverCopy->reserve(text.capacity());
  // One walk over the records writes the stored copy and, for an upload, the server's.
  SaveJsonWriter out(&text, serverCopy);
  WriteSave(out);
  lastSaveSize_ = text.size();
  std::string stored = Util::RijndaelManager::Instance()->EncryptToBase64(text);
  // The four values are set together and then handed to the store's writer, which commits exactly
  // what was set before the hand-over: a crash keeps either all of the old or all of the new ones.
  engine::Prefs::SetString(storageKey, std::move(stored));
  WriteCounter(localVersionKey, _localVersion);
  WriteCounter(remoteVersionAckKey, _remoteVersionACK);
  WriteCounter(remoteVersionLocalKey, _remoteVersionSYN);
  if (!engine::Prefs::IsWritable()) {
    saveFailed_ = true;
    return false;
  }
  RequestCommit();
  lastSavedLocalVersion_ = _localVersion;
  saveFailed_ = false;
  return true;
}

// Saving waits for the writer's commit and commits what is left.
bool StorageManager::WaitForSaves() { return engine::Prefs::Save(); }

void StorageManager::RequestCommit() { engine::Prefs::SaveInBackground(); }

void StorageManager::NoteDiskRoom(bool tell) {
  const bool full = engine::Prefs::LastCommitFoundNoRoom();
  if (full == diskFull_) return;
  diskFull_ = full;
  if (!full) {
    DebugUtil::Log("[storage] saved again: there is room on the disk");
    return;
  }
  engine::Debug::LogError(
      "[storage] the disk is full: progress cannot be saved; it is held and saved as soon as there is room");
  if (tell) Framework::WindowPort::Alert(diskFullNoticeKey);
}

bool StorageManager::Unsaved() const {
  return _localVersion > lastSavedLocalVersion_ || saveFailed_ || engine::Prefs::LastCommitFailed();
}

bool StorageManager::LoadRecords(const std::string& text, bool clearFirst, std::string& why) {
  SaveDom doc;
  if (!SaveJsonParser::Parse(text, doc, why)) return false;
  if (!doc.is_object()) {
    why = "not a JSON object";
    return false;
  }
  // Copies are filled and moved in only when every record took its member, so a refused
  // save changes nothing, not even the counters that clearing the copies raised.
  uint64_t version = _localVersion;
  bool force = syncForce_, forceRemote = syncForceRemote_;
  std::vector<std::unique_ptr<StorageBase>> filled(registry_.size());
  for (size_t i = 0; i < registry_.size(); ++i) {
    auto& [name, record] = registry_[i];
    if (!record) continue;
    auto it = doc.find(name);
    bool member = it != doc.end() && !it->is_null();
    if (!member && !clearFirst) continue;
    filled[i] = record->Clone();
    // Clear also resets the masked counters, which have no property: a save taken over this one that lacks
    // them must not keep this device's coins or diamonds beside its own.
    if (clearFirst) filled[i]->Clear();
    if (!member) continue;
    try {
      filled[i]->FillJson(*it);
    } catch (const StorageFormatError& e) {
      why = name + ": " + e.what();
      _localVersion = version;
      syncForce_ = force;
      syncForceRemote_ = forceRemote;
      return false;
    }
  }
  for (size_t i = 0; i < registry_.size(); ++i)
    if (filled[i]) registry_[i].second->Assign(std::move(*filled[i]));
  onRebuild().Invoke();
  return true;
}

void StorageManager::FromJson(const std::string& jsonData) {
  std::string why;
  if (!LoadRecords(jsonData, false, why)) throw StorageFormatError("save JSON refused: " + why);
}

void StorageManager::MoveAside(const std::string& key, const std::string& raw, const std::string& why,
                               const char* consequence) {
  // Committed by the caller, with the values that replace the damaged one.
  std::string backup = QuenlowSDK::KeepDamagedCopy(key, raw);
  engine::Debug::LogError("[storage] stored \"" + key + "\" is damaged (" + why + ", " + std::to_string(raw.size()) +
                          " bytes); kept as \"" + backup + "\"; " + consequence);
}

void StorageManager::ReadFromLocal() {
  auto* cipher = Util::RijndaelManager::Instance();
  // Deciphers a stored value; on failure says why without quoting it.
  auto decipher = [&](const std::string& raw, std::string& text, std::string& why) {
    try {
      text = cipher->DecryptFromBase64(raw);
      return true;
    } catch (const std::exception& e) {
      why = raw.empty() ? "empty" : e.what();
      return false;
    }
  };

  // Offline no server copy ever comes, so the line promises one only when there is a network.
  auto startsOver = [] {
    std::string consequence =
        "the save starts over as a new player's: no level passed, the starting coins, diamonds and energy given "
        "again";
    if (Network::API::APIManager::Instance()->HasNetwork())
      consequence += "; the server's copy replaces it if the server has one";
    return consequence;
  };
  bool dataDamaged = false;
  if (engine::Prefs::HasKey(storageKey)) {
    std::string raw = engine::Prefs::GetString(storageKey), text, why;
    if (decipher(raw, text, why) && LoadRecords(text, false, why)) {
      // The size, not the save itself: a whole save never goes to the log.
      DebugUtil::Log(" read storage json from local : {0} bytes", text.size());
      lastSaveSize_ = text.size();
    } else {
      dataDamaged = true;
      MoveAside(storageKey, raw, why, startsOver().c_str());
    }
  } else if (engine::Prefs::HasKey(runOnceKey)) {
    // The first-run mark says a save was made: one that is gone is damaged, not a new install's.
    dataDamaged = true;
    engine::Debug::LogError(std::string("[storage] stored \"") + storageKey + "\" is missing beside the first-run mark \"" +
                            runOnceKey + "\"; " + startsOver());
  } else {
    DebugUtil::Log("No local storage data can read! ");
  }

  // Reads one counter; a damaged one is moved aside and reads as missing.
  auto readCounter = [&](const char* key, uint64_t& value, bool& damaged) {
    if (!engine::Prefs::HasKey(key)) return false;
    std::string raw = engine::Prefs::GetString(key), text, why;
    if (decipher(raw, text, why)) {
      if (ParseCounter(text, value)) return true;
      why = "not an unsigned number";
    }
    damaged = true;
    MoveAside(key, raw, why, "the counter is rebuilt");
    return false;
  };

  // ACK and SYN go back into the store only where it does not hold their value (missing,
  // damaged, or reset below); that and the backups make at most one commit.
  bool localDamaged = false, ackDamaged = false, synDamaged = false;
  bool writeAck = false, writeSyn = false;
  uint64_t value = 0;
  if (readCounter(localVersionKey, value, localDamaged)) {
    _localVersion = value;
    DebugUtil::Log(" read local version : {0}", value);
  } else {
    _localVersion = 0;
    if (!localDamaged) DebugUtil::Log("No local storage version can read! ");
  }
  if (readCounter(remoteVersionAckKey, value, ackDamaged)) {
    NoteAck(value);
    DebugUtil::Log(" read remote version : {0}", value);
  } else {
    NoteAck(0);
    writeAck = true;
    if (!ackDamaged) DebugUtil::Log("No remote storage version can read! ");
  }
  if (readCounter(remoteVersionLocalKey, value, synDamaged)) {
    NoteSyn(value);
    DebugUtil::Log(" read last upload version : {0}", value);
  } else {
    NoteSyn(0);
    writeSyn = true;
    if (!synDamaged) DebugUtil::Log("No remote storage version can read! ");
  }

  if (dataDamaged) {
    // Nothing half-loaded: every record back to its constructor's values. With all counters
    // at 0 the server sees a version it does not hold and answers with its copy instead of
    // taking the defaults over it.
    for (auto& [name, record] : registry_)
      if (record) record->ResetToDefaults();
    _localVersion = 0;
    writeAck = writeAck || _remoteVersionACK != 0;
    writeSyn = writeSyn || _remoteVersionSYN != 0;
    NoteAck(0);
    NoteSyn(0);
    recovering_ = true;
    // A new player's starting grants come again: their run-once mark goes in the commit that keeps the
    // damaged copy, and the grant lands with its mark and the save (RunOnce), so a kill never loses or doubles it.
    engine::Prefs::DeleteKey(runOnceKey);
  } else if (localDamaged) {
    // The records are intact and newer than anything sent: make sure they are uploaded.
    _localVersion = std::max(_remoteVersionACK, _remoteVersionSYN) + 1;
  }
  lastSavedLocalVersion_ = _localVersion;
  if (writeAck) WriteCounter(remoteVersionAckKey, _remoteVersionACK);
  if (writeSyn) WriteCounter(remoteVersionLocalKey, _remoteVersionSYN);
  if (writeAck || writeSyn || dataDamaged || localDamaged) RequestCommit();
}

void StorageManager::NoteAck(uint64_t v) {
  _remoteVersionACK = v;
  DebugUtil::Log("[storage] changed remote_verion_ack to {0}", v);
}

void StorageManager::NoteSyn(uint64_t v) {
  _remoteVersionSYN = v;
  DebugUtil::Log("[storage] changed remote_verion_syn to {0}", v);
}

void StorageManager::SetRemoteVersionACK(uint64_t v) {
  NoteAck(v);
  WriteCounter(remoteVersionAckKey, v);
  RequestCommit();
}

void StorageManager::SetRemoteVersionSYN(uint64_t v) {
  NoteSyn(v);
  WriteCounter(remoteVersionLocalKey, v);
  RequestCommit();
}

}  // namespace QuenlowSDK::Storage
