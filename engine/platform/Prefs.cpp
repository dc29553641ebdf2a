// The settings store over SQLite: held changes, commits on Save, moving a damaged file aside,
// reading a file that cannot be written.
#include "engine/platform/Prefs.h"
#include "engine/platform/PrefsLoss.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

using Value = std::variant<std::string, int32_t, float>;

// Stored in the kind column; the value column has no affinity, so SQLite keeps it as bound.
enum Kind : int { kString = 1, kInt = 2, kFloat = 3 };

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID";

constexpr const char* kInMemory = ":memory:";
constexpr const char* kInMemoryOnly = "settings are kept in memory for this run only; progress will not be kept";
constexpr const char* kReadOnly = "its settings are read, changes last this run only; progress will not be kept";
constexpr const char* kReadOnlyForRoom = "its settings are read, changes are held and saved once there is room";

// How a file is opened: for writing, read-only with locks (sees a log left by a crash), or as an
// immutable file (no locks and no log files, so a folder where nothing can be made still reads).
enum class Access { kWrite, kRead, kImmutable };

struct Found {
  bool present = false;
  std::optional<Value> value;  // empty when the row holds a kind this store does not write
};

using Entries = std::map<std::string, std::optional<Value>>;

// Emptied map nodes kept for the next changes, so that a key set again and again (a heartbeat) allocates
// nothing once warm: a node keeps its key's and its string's buffers. Each key has at most one kept node and a
// key only ever takes its own: taking another key's would leave that key to allocate at its next change, and
// which node is free at a given moment depends on when the writer thread ran.
class SpareNodes {
 public:
  static constexpr size_t kKept = 32;
  SpareNodes() { nodes_.reserve(kKept); }
  void Keep(Entries& entries) {
    while (!entries.empty()) Keep(entries.extract(entries.begin()));
  }
  // The newest are kept: a key set again and again finds its own node, however many others went by.
  void Keep(Entries::node_type node) {
    auto same = Find(node.key());
    if (same != nodes_.end()) {
      nodes_.erase(same);
    } else if (nodes_.size() == kKept) {
      nodes_.erase(nodes_.begin());
    }
    nodes_.push_back(std::move(node));
  }
  // The entry of `key` in `entries`, made from the key's kept node when there is one; its value is stale.
  std::optional<Value>& Slot(Entries& entries, const std::string& key) {
    if (auto it = entries.find(key); it != entries.end()) return it->second;
    auto same = Find(key);
    if (same == nodes_.end()) return entries[key];
    Entries::node_type node = std::move(*same);
    nodes_.erase(same);
    return entries.insert(std::move(node)).position->second;
  }

 private:
  std::vector<Entries::node_type>::iterator Find(const std::string& key) {
    return std::find_if(nodes_.begin(), nodes_.end(), [&](const Entries::node_type& n) { return n.key() == key; });
  }
  std::vector<Entries::node_type> nodes_;
};

// Changes not yet committed: a value, or nothing for a deleted key; `clearAll` drops every row first.
struct Changes {
  Entries values;
  bool clearAll = false;
  bool empty() const { return values.empty() && !clearAll; }
  void clear(SpareNodes& spare) {
    spare.Keep(values);
    clearAll = false;
  }
  // Lays `newer` over these changes; `newer` is left empty. Nodes move across rather than being copied.
  void TakeNewer(Changes& newer, SpareNodes& spare) {
    if (newer.clearAll) {
      std::swap(*this, newer);
    } else {
      while (!newer.values.empty()) {
        Entries::node_type node = newer.values.extract(newer.values.begin());
        if (auto it = values.find(node.key()); it != values.end()) {
          it->second = std::move(node.mapped());
          spare.Keep(std::move(node));
        } else {
          values.insert(std::move(node));
        }
      }
    }
    newer.clear(spare);
  }
  // Puts `older` (a commit that failed) back under these changes; `older` is left empty.
  void TakeOlder(Changes& older, SpareNodes& spare) {
    if (!clearAll) {
      values.merge(older.values);  // a key changed since keeps its newer value
      clearAll = older.clearAll;
    }
    older.clear(spare);
  }
};

struct Store {
  std::mutex mutex;
  sqlite3* db = nullptr;
  std::string folder;  // the persistent folder the store was opened for
  std::string path;
  bool readOnly = false;     // the file is read but takes no commits
  bool readOnlyForRoom = false;  // read-only because the disk had no room to open it for writing
  std::string failedSave;    // the last Save error, not repeated while it lasts
  bool noRoom = false;       // the last finished commit failed for want of room on the disk
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  Changes pending;  // since the last save
  SpareNodes spare;
  std::vector<std::string> errors;  // logged by the next caller once the lock is released
  std::vector<std::string> warnings;

  // The writer thread of SaveInBackground. While `committing` is set it uses the connection and
  // reads `inCommit` without the lock; nobody else touches either meanwhile.
  std::thread writer;
  std::condition_variable wake, idle;
  bool commitWanted = false;
  bool committing = false;
  bool stopWriter = false;
  Changes queued;    // handed to the writer by SaveInBackground, not yet taken
  Changes inCommit;  // being committed by the writer

  ~Store();
};

Store& store() {
  static Store s;
  return s;
}

std::string ErrorText(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// Takes the store's lock; error lines are written after it is released, so that a log
// handler may use the store.
class Locked {
 public:
  Locked() : store_(store()), lock_(store_.mutex) {}
  ~Locked() {
    std::vector<std::string> errors, warnings;
    errors.swap(store_.errors);
    warnings.swap(store_.warnings);
    lock_.unlock();
    for (auto& e : errors) Debug::LogError(e);
    for (auto& w : warnings) Debug::LogWarning(w);
  }
  Store* operator->() { return &store_; }
  Store& get() { return store_; }
  std::unique_lock<std::mutex>& lock() { return lock_; }

 private:
  Store& store_;
  std::unique_lock<std::mutex> lock_;
};

void Finalize(sqlite3_stmt*& stmt) {
  sqlite3_finalize(stmt);
  stmt = nullptr;
}

void CloseDb(Store& s) {
  Finalize(s.select);
  Finalize(s.upsert);
  Finalize(s.remove);
  Finalize(s.removeAll);
  Finalize(s.begin);
  Finalize(s.commit);
  Finalize(s.rollback);
  if (s.db) sqlite3_close_v2(s.db);
  s.db = nullptr;
  s.readOnly = false;
  s.readOnlyForRoom = false;
  s.failedSave.clear();
  s.noRoom = false;
}

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// "file:" names the file for SQLite's URI parameters; every byte but the plain ones is escaped.
std::string ImmutableUri(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  std::string uri = "file://";
  for (unsigned char c : ec ? path : absolute.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    }
  }
  return uri + "?immutable=1";
}

// The columns of the settings table, in order.
constexpr const char* kColumns[] = {"key", "kind", "value"};

// What the file holds of the settings table: none in a new or emptied file (nothing else in it either),
// or exactly the columns this store writes. Anything else is not a settings store.
enum class Table { kOk, kNone, kWrong };

Table CheckTable(sqlite3* db, std::string& why, bool* emptied) {
  sqlite3_stmt* q = nullptr;
  std::vector<std::string> columns;
  if (sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &q, nullptr) == SQLITE_OK)
    while (sqlite3_step(q) == SQLITE_ROW) columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 1)));
  sqlite3_finalize(q);
  if (columns.empty()) {
    int objects = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &q, nullptr) == SQLITE_OK &&
        sqlite3_step(q) == SQLITE_ROW)
      objects = sqlite3_column_int(q, 0);
    sqlite3_finalize(q);
    q = nullptr;
    if (objects == 0) {
      // More than the header page: it held something once (a dropped table), not just a file never saved to.
      if (emptied && sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &q, nullptr) == SQLITE_OK &&
          sqlite3_step(q) == SQLITE_ROW)
        *emptied = sqlite3_column_int64(q, 0) > 1;
      sqlite3_finalize(q);
      return Table::kNone;
    }
    why = "it holds no \"prefs\" table";
    return Table::kWrong;
  }
  bool same = columns.size() == std::size(kColumns);
  for (size_t i = 0; same && i < columns.size(); ++i) same = columns[i] == kColumns[i];
  if (same) return Table::kOk;
  why = "its \"prefs\" table has the columns (";
  for (size_t i = 0; i < columns.size(); ++i) why += (i ? ", " : "") + columns[i];
  why += "), not (key, kind, value)";
  return Table::kWrong;
}

// Opens and checks the file; on failure nothing stays open and `code`/`error` say why. `emptied` tells
// that the file holds no settings table and nothing else, though it once held something (a dropped table).
bool OpenAt(Store& s, const std::string& path, Access access, int& code, std::string& error, bool* emptied = nullptr) {
  bool write = access == Access::kWrite;
  std::string name = access == Access::kImmutable ? ImmutableUri(path) : path;
  // One connection, shared with the writer thread: SQLite serialises calls on it.
  int flags = (write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_FULLMUTEX;
  if (access == Access::kImmutable) flags |= SQLITE_OPEN_URI;
  code = sqlite3_open_v2(name.c_str(), &s.db, flags, nullptr);
  auto fail = [&] {
    if (code == SQLITE_OK) code = s.db ? sqlite3_errcode(s.db) : SQLITE_NOMEM;
    if (code == SQLITE_OK) code = SQLITE_ERROR;
    error = ErrorText(s.db);
    // The system's reason (no permission, a folder in its place) says what to fix.
    if (int sys = s.db ? sqlite3_system_errno(s.db) : 0; sys != 0 && (code == SQLITE_CANTOPEN || code == SQLITE_IOERR)) {
      error += std::string(": ") + std::strerror(sys);
      // No room for the log or its index: told as a full disk.
      if (code == SQLITE_IOERR && (sys == ENOSPC || sys == EDQUOT)) code = SQLITE_FULL;
    }
    CloseDb(s);
    return false;
  };
  if (code != SQLITE_OK) return fail();
  sqlite3_extended_result_codes(s.db, 0);
  sqlite3_busy_timeout(s.db, 2000);
  // FULL makes each commit sync the log, so a saved change survives a power cut too.
  if (write && (!Exec(s.db, "PRAGMA journal_mode=WAL") || !Exec(s.db, "PRAGMA synchronous=FULL"))) return fail();
  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(s.db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return fail();
  int rc = sqlite3_step(check);
  bool healthy = rc == SQLITE_ROW && std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  sqlite3_finalize(check);
  if (!healthy) {
    if (rc == SQLITE_ROW) {
      code = SQLITE_CORRUPT;
      error = "the integrity check failed";
      CloseDb(s);
      return false;
    }
    return fail();
  }
  std::string why;
  if (emptied) *emptied = false;
  Table table = CheckTable(s.db, why, emptied);
  if (table == Table::kWrong) {
    code = SQLITE_NOTADB;
    error = why;
    CloseDb(s);
    return false;
  }
  // A file the system will not let us write (sqlite falls back to reading it) keeps its schema.
  bool readOnly = !write || sqlite3_db_readonly(s.db, "main") == 1;
  if (!readOnly && !Exec(s.db, kSchema)) return fail();
  auto prepare = [&](const char* sql, sqlite3_stmt*& out) {
    return sqlite3_prepare_v3(s.db, sql, -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr) == SQLITE_OK;
  };
  // A read-only file without the table reads as empty.
  if ((!readOnly || table == Table::kOk) && !prepare("SELECT kind, value FROM prefs WHERE key = ?1", s.select))
    return fail();
  if (!readOnly && (!prepare("INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", s.upsert) ||
                    !prepare("DELETE FROM prefs WHERE key = ?1", s.remove) ||
                    !prepare("DELETE FROM prefs", s.removeAll) || !prepare("BEGIN IMMEDIATE", s.begin) ||
                    !prepare("COMMIT", s.commit) || !prepare("ROLLBACK", s.rollback)))
    return fail();
  s.path = path;
  s.readOnly = readOnly;
  return true;
}

void OpenInMemory(Store& s) {
  int code = 0;
  std::string error;
  if (!OpenAt(s, kInMemory, Access::kWrite, code, error))
    s.errors.push_back("Prefs: cannot make a store in memory: " + error);
}

// For a file that opened for writing only in name, or not at all, though it may be healthy: a
// folder where the log files cannot be made, a read-only file or disk, a full disk.
bool OpenReadOnly(Store& s, const std::string& path, int writeCode, std::string& note, bool& empty) {
  int code = 0;
  std::string error;
  if (OpenAt(s, path, Access::kRead, code, error, &empty)) return true;
  // Another process writing it: without locks a half-written page could be read.
  if (writeCode == SQLITE_BUSY || writeCode == SQLITE_LOCKED || code == SQLITE_BUSY || code == SQLITE_LOCKED)
    return false;
  if (!OpenAt(s, path, Access::kImmutable, code, error, &empty)) return false;
  std::error_code ec;
  auto logSize = std::filesystem::file_size(path + "-wal", ec);
  if (!ec && logSize > 0) note = " (changes still in its log file " + path + "-wal cannot be read)";
  return true;
}

// Renames the file and its log files to the first free "<file>.broken-N" name. Without the file its log
// alone goes (its first rename must succeed).
std::optional<std::string> MoveAside(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const bool file = fs::exists(path, ec) || fs::is_symlink(path, ec);
  for (int n = 1; n < 10000; ++n) {
    std::string aside = path + ".broken-" + std::to_string(n);
    if (fs::exists(aside, ec) || fs::exists(aside + "-wal", ec) || fs::exists(aside + "-shm", ec)) continue;
    if (file) {
      fs::rename(path, aside, ec);
      if (ec) return std::nullopt;
    } else {
      fs::rename(path + "-wal", aside + "-wal", ec);
      if (ec) return std::nullopt;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
      if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, aside + suffix, ec);
    }
    return aside;
  }
  return std::nullopt;
}

// A write-ahead log with at least one whole page frame after its header: content a checkpoint had not yet
// moved into the store file.
bool LogHoldsPages(const std::string& logPath) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(logPath, ec);
  if (ec || size < 32) return false;
  std::FILE* f = std::fopen(logPath.c_str(), "rb");
  if (!f) return false;
  unsigned char h[32];
  const bool read = std::fread(h, 1, sizeof h, f) == sizeof h;
  std::fclose(f);
  if (!read) return false;
  auto word = [&](size_t at) {
    return static_cast<uint32_t>(h[at]) << 24 | static_cast<uint32_t>(h[at + 1]) << 16 |
           static_cast<uint32_t>(h[at + 2]) << 8 | static_cast<uint32_t>(h[at + 3]);
  };
  const uint32_t magic = word(0), pageSize = word(8);
  if (magic != 0x377f0682 && magic != 0x377f0683) return false;
  return pageSize >= 512 && size >= 32u + 24u + pageSize;
}

// An open met the player's data lost (PrefsLoss).
std::atomic<bool> lostOnOpen{false};

void OpenFresh(Store& s, const std::string& path) {
  int code = 0;
  std::string error;
  if (OpenAt(s, path, Access::kWrite, code, error) && !s.readOnly) return;
  if (s.db) {
    error = "the file cannot be written";
    CloseDb(s);
  }
  s.errors.push_back("Prefs: cannot make a settings store at " + path + " (" + error + "); " + kInMemoryOnly);
  OpenInMemory(s);
}

void OpenFor(Store& s, const std::string& folder) {
  namespace fs = std::filesystem;
  s.folder = folder;
  std::string path = (fs::path(folder) / Prefs::kFileName).string();
  std::error_code ec;
  const bool existed = fs::exists(path, ec) || fs::is_symlink(path, ec);
  const auto size = existed ? fs::file_size(path, ec) : 0;
  // An empty file beside a log with no pages, like a bare header, is a start killed before its first save,
  // which lost nothing. Without a log it was cut.
  const bool cut = existed && !ec && size == 0 && !fs::exists(path + "-wal", ec);
  // A file that held settings and holds none now: the player's data is gone, which is said once.
  auto noSettings = [&](bool emptied) {
    if (!existed || !(emptied || cut)) return std::string();
    return ec ? std::string(" and holds no settings") : " and holds no settings (" + std::to_string(size) + " bytes)";
  };
  // No file beside its log: the file was deleted, and what the log holds cannot be read without it (opening
  // would drop the log). A returning player's progress is gone: the log is kept aside and that is said.
  if (!existed && (fs::exists(path + "-wal", ec) || fs::is_symlink(path + "-wal", ec))) {
    const std::string what = "the settings store " + path + " is missing beside its log " + path + "-wal";
    auto aside = MoveAside(path);
    if (!aside) {
      s.errors.push_back("Prefs: " + what + ", which cannot be moved aside; " + kInMemoryOnly);
      OpenInMemory(s);
      return;
    }
    s.errors.push_back("Prefs: " + what + "; moved it to " + *aside + "-wal as damaged and started a fresh store");
    lostOnOpen = true;
    OpenFresh(s, path);
    return;
  }
  // An empty file beside a log that holds pages lost its content (the log alone cannot be read: opening would
  // drop it): both are kept aside as damaged.
  if (existed && !ec && size == 0 && LogHoldsPages(path + "-wal")) {
    const std::string what = "the settings store " + path + " holds no settings (0 bytes) beside its log " + path +
                             "-wal, which holds pages";
    auto aside = MoveAside(path);
    if (!aside) {
      s.errors.push_back("Prefs: " + what + ", and they cannot be moved aside; " + kInMemoryOnly);
      OpenInMemory(s);
      return;
    }
    s.errors.push_back("Prefs: " + what + "; moved them to " + *aside + " and " + *aside +
                       "-wal as damaged and started a fresh store");
    lostOnOpen = true;
    OpenFresh(s, path);
    return;
  }
  int code = 0;
  std::string error;
  bool empty = false;
  if (OpenAt(s, path, Access::kWrite, code, error, &empty)) {
    std::string lost = noSettings(empty);
    if (s.readOnly)
      s.errors.push_back("Prefs: the settings store " + path + " is read-only" + lost + "; " + kReadOnly);
    else if (!lost.empty()) {
      // A 0-byte file is also what a first start killed before its first save leaves: a warning only.
      (cut ? s.warnings : s.errors).push_back("Prefs: the settings store " + path + lost.substr(4) + "; started afresh in it");
      if (!cut) lostOnOpen = true;
    }
    return;
  }
  bool exists = fs::exists(path, ec) || fs::is_symlink(path, ec);
  bool damaged = code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
  std::string note;
  if (exists && !damaged && OpenReadOnly(s, path, code, note, empty)) {
    // Out of room, it opens for writing as soon as there is room (ReopenIfRoom).
    s.readOnlyForRoom = code == SQLITE_FULL;
    s.errors.push_back("Prefs: the settings store " + path + " cannot be written (" + error + ")" + note +
                       noSettings(empty) + "; " + (s.readOnlyForRoom ? kReadOnlyForRoom : kReadOnly));
    return;
  }
  if (!damaged || !exists) {
    // Held by another process, out of room or rights, a folder in its place, or no file to blame: an
    // intact store stays where it is, for a later start to read.
    s.errors.push_back("Prefs: cannot open the settings store " + path + " (" + error + "); " + kInMemoryOnly +
                       (exists ? "; the file is left as it is" : ""));
    OpenInMemory(s);
    return;
  }
  auto aside = MoveAside(path);
  if (!aside) {
    s.errors.push_back("Prefs: cannot open the settings store " + path + " (" + error + ") and cannot move it aside; " +
                       kInMemoryOnly);
    OpenInMemory(s);
    return;
  }
  s.errors.push_back("Prefs: cannot open the settings store " + path + " (" + error + "); moved it to " + *aside +
                     " and started a fresh store");
  lostOnOpen = true;
  OpenFresh(s, path);
}

// Hands the open connection and its statements of `from` to `to`, whose own are closed first.
void MoveConnection(Store& from, Store& to) {
  CloseDb(to);
  to.db = std::exchange(from.db, nullptr);
  for (auto member : {&Store::select, &Store::upsert, &Store::remove, &Store::removeAll, &Store::begin, &Store::commit,
                      &Store::rollback})
    to.*member = std::exchange(from.*member, nullptr);
  to.path = from.path;
  to.readOnly = from.readOnly;
}

// A store read-only for want of room opens for writing once there is room; the changes it holds stay held, for
// the next commit. Until then its read-only connection goes on serving reads.
void ReopenIfRoom(Store& s) {
  if (!s.readOnlyForRoom) return;
  Store fresh;
  int code = 0;
  std::string error;
  if (!OpenAt(fresh, s.path, Access::kWrite, code, error) || fresh.readOnly) return;
  MoveConnection(fresh, s);
  s.warnings.push_back("Prefs: the settings store " + s.path + " can be written again; the changes held are saved");
}

void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
  sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

bool Step(sqlite3_stmt* stmt) {
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

Found Read(Store& s, const std::string& key) {
  // The newest change first, then one being committed, then the file.
  for (const Changes* changes : {&s.pending, &s.queued, &s.inCommit}) {
    auto it = changes->values.find(key);
    if (it != changes->values.end()) return {it->second.has_value(), it->second};
    if (changes->clearAll) return {};
  }
  if (!s.db || !s.select) return {};
  sqlite3_stmt* q = s.select;
  BindText(q, 1, key);
  Found found;
  int rc = sqlite3_step(q);
  if (rc == SQLITE_ROW) {
    found.present = true;
    switch (sqlite3_column_int(q, 0)) {
      case kString: {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(q, 1));
        found.value = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(q, 1)));
        break;
      }
      case kInt: {
        int64_t v = sqlite3_column_int64(q, 1);
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
          found.value = static_cast<int32_t>(v);
        break;
      }
      case kFloat:
        found.value = static_cast<float>(sqlite3_column_double(q, 1));
        break;
      default:
        break;
    }
  } else if (rc != SQLITE_DONE) {
    s.errors.push_back("Prefs: cannot read \"" + key + "\" from " + s.path + ": " + ErrorText(s.db));
  }
  sqlite3_reset(q);
  sqlite3_clear_bindings(q);
  return found;
}

bool Write(Store& s, const std::string& key, const std::optional<Value>& value) {
  if (!value) {
    BindText(s.remove, 1, key);
    return Step(s.remove);
  }
  sqlite3_stmt* u = s.upsert;
  BindText(u, 1, key);
  if (auto* text = std::get_if<std::string>(&*value)) {
    sqlite3_bind_int(u, 2, kString);
    BindText(u, 3, *text);
  } else if (auto* i = std::get_if<int32_t>(&*value)) {
    sqlite3_bind_int(u, 2, kInt);
    sqlite3_bind_int(u, 3, *i);
  } else {
    sqlite3_bind_int(u, 2, kFloat);
    sqlite3_bind_double(u, 3, std::get<float>(*value));
  }
  return Step(u);
}

// Whether the connection's last failure was for want of room: the disk full, or a write or sync that the
// system refused as out of space or over the user's quota.
bool OutOfRoom(sqlite3* db) {
  int code = sqlite3_errcode(db);
  if (code == SQLITE_FULL) return true;
  int sys = sqlite3_system_errno(db);
  return code == SQLITE_IOERR && (sys == ENOSPC || sys == EDQUOT);
}

// Why a commit wrote nothing of its changes.
struct CommitError {
  std::string text;
  bool noRoom = false;
};

// Commits changes in one transaction; false with the reason when nothing of them was written.
bool Commit(Store& s, const Changes& changes, CommitError& error) {
  if (changes.empty()) return true;
  if (!s.db || s.readOnly) {
    error.text = s.db ? "the store is read-only" : "the store is not open";
    return false;
  }
  bool ok = Step(s.begin);
  if (ok && changes.clearAll) ok = Step(s.removeAll);
  for (auto it = changes.values.begin(); ok && it != changes.values.end(); ++it) ok = Write(s, it->first, it->second);
  if (ok) ok = Step(s.commit);
  if (!ok) {
    error.text = ErrorText(s.db);
    error.noRoom = OutOfRoom(s.db);
    if (!sqlite3_get_autocommit(s.db)) Step(s.rollback);
    return false;
  }
  return true;
}

// Records how a commit went; a save that keeps failing the same way (a full disk, say) is reported
// once, not every time.
void NoteCommit(Store& s, bool ok, const CommitError& failure) {
  s.noRoom = !ok && failure.noRoom;
  if (ok) {
    s.failedSave.clear();
    return;
  }
  const std::string& error = failure.text;
  if (error != s.failedSave)
    s.errors.push_back("Prefs: cannot save the settings store " + s.path + ": " + error +
                       "; the changes are held for this run and the next save tries again");
  s.failedSave = error;
}

// Until the writer thread has finished its commit (which may take the disk's sync time).
void WaitForWriter(Locked& s) {
  s->idle.wait(s.lock(), [&] { return !s->committing; });
}

bool SaveLocked(Locked& s) {
  WaitForWriter(s);
  ReopenIfRoom(s.get());
  s->commitWanted = false;  // this save takes everything the writer would have
  s->queued.TakeNewer(s->pending, s->spare);
  std::swap(s->queued, s->pending);
  // A read-only store holds the changes for the run; its open said so once.
  if (s->readOnly) return false;
  CommitError error;
  bool ok = Commit(s.get(), s->pending, error);
  NoteCommit(s.get(), ok, error);
  if (!ok) return false;
  s->pending.clear(s->spare);
  // A store in memory (its open already logged why) takes the changes but keeps nothing.
  return s->path != kInMemory;
}

void StopWriter(Locked& s) {
  if (!s->writer.joinable()) return;
  s->stopWriter = true;
  s->wake.notify_all();
  std::thread writer = std::move(s->writer);
  s.lock().unlock();
  writer.join();
  s.lock().lock();
  s->stopWriter = false;
}

void CloseLocked(Locked& s) {
  StopWriter(s);
  if (s->db) SaveLocked(s);
  CloseDb(s.get());
  // Changes that could not be written (an error line says so) belong to the closed file.
  s->pending.clear(s->spare);
  s->queued.clear(s->spare);
  s->folder.clear();
  s->path.clear();
}

// The writer thread: commits what was held when it was woken, without holding the lock, so that
// calls from other threads go on meanwhile. A failed commit puts its changes back under the newer ones.
void WriterLoop(Store& s) {
#if defined(__linux__)
  // Woken by a hand-over, the commit must not take the frame's own core from it: as a batch thread it
  // waits for a free core or the frame's next pause instead of preempting the thread that woke it.
  sched_param batch{};
  pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
#endif
  std::unique_lock<std::mutex> lock(s.mutex);
  for (;;) {
    s.wake.wait(lock, [&] { return s.commitWanted || s.stopWriter; });
    if (!s.commitWanted) return;
    s.commitWanted = false;
    if (s.queued.empty() || !s.db || s.readOnly) continue;
    std::swap(s.inCommit, s.queued);
    s.committing = true;
    lock.unlock();
    CommitError error;
    bool ok = Commit(s, s.inCommit, error);
    lock.lock();
    NoteCommit(s, ok, error);
    if (ok) {
      s.inCommit.clear(s.spare);
    } else {
      s.queued.TakeOlder(s.inCommit, s.spare);
    }
    s.committing = false;
    s.idle.notify_all();
  }
}

void EnsureOpen(Locked& s) {
  const std::string& folder = Application::persistentDataPath();
  if (s->db && s->folder == folder) return;
  // A moved persistent folder: finish with the old file first.
  CloseLocked(s);
  OpenFor(s.get(), folder);
}

Store::~Store() {
  // At exit: the writer finishes what it was given, then the rest is committed here. The engine's
  // log may already be gone, so a failure goes straight to stderr.
  {
    std::unique_lock<std::mutex> lock(mutex);
    stopWriter = true;
    wake.notify_all();
  }
  if (writer.joinable()) writer.join();
  CommitError error;
  queued.TakeNewer(pending, spare);
  if (db && !readOnly && !Commit(*this, queued, error))
    std::fprintf(stderr, "Prefs: cannot save the settings store %s: %s\n", path.c_str(), error.text.c_str());
  CloseDb(*this);
}

// A copied string goes into the buffer the held entry already has, so a key set again allocates nothing.
template <typename T>
void Set(const std::string& key, T&& value) {
  Locked s;
  EnsureOpen(s);
  std::optional<Value>& slot = s->spare.Slot(s->pending.values, key);
  if constexpr (std::is_same_v<T, const std::string&>) {
    if (auto* text = slot ? std::get_if<std::string>(&*slot) : nullptr) {
      *text = value;
      return;
    }
  }
  slot = std::forward<T>(value);
}

template <typename T>
T Get(const std::string& key, T defaultValue) {
  Locked s;
  EnsureOpen(s);
  Found found = Read(s.get(), key);
  if (found.value)
    if (auto* v = std::get_if<T>(&*found.value)) return *v;
  return defaultValue;
}

const bool resetHooked = [] {
  Application::AddResetHook([] {
    Prefs::Close();
    lostOnOpen = false;
  });
  return true;
}();

}  // namespace

bool Prefs::HasKey(const std::string& key) {
  Locked s;
  EnsureOpen(s);
  return Read(s.get(), key).present;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Get<std::string>(key, defaultValue);
}
void Prefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }
void Prefs::SetString(const std::string& key, std::string&& value) { Set(key, std::move(value)); }
int32_t Prefs::GetInt(const std::string& key, int32_t defaultValue) { return Get<int32_t>(key, defaultValue); }
void Prefs::SetInt(const std::string& key, int32_t value) { Set(key, value); }
float Prefs::GetFloat(const std::string& key, float defaultValue) { return Get<float>(key, defaultValue); }
void Prefs::SetFloat(const std::string& key, float value) { Set(key, value); }

void Prefs::DeleteKey(const std::string& key) {
  Locked s;
  EnsureOpen(s);
  s->pending.values[key] = std::nullopt;
}

void Prefs::DeleteAll() {
  Locked s;
  EnsureOpen(s);
  s->spare.Keep(s->pending.values);
  s->pending.clearAll = true;
}

bool Prefs::Save() {
  Locked s;
  EnsureOpen(s);
  return SaveLocked(s);
}

void Prefs::SaveInBackground() {
  Locked s;
  EnsureOpen(s);
  ReopenIfRoom(s.get());
  // A closing store commits everything itself.
  if (s->readOnly || s->pending.empty() || s->stopWriter) return;
  // Only what was set before this call goes: a group of keys set together, then handed over, is
  // committed whole, whatever is set while the writer runs.
  s->queued.TakeNewer(s->pending, s->spare);
  if (!s->writer.joinable()) s->writer = std::thread(WriterLoop, std::ref(s.get()));
  s->commitWanted = true;
  s->wake.notify_all();
}

void Prefs::Close() {
  Locked s;
  CloseLocked(s);
}

bool Prefs::LastCommitFailed() {
  Locked s;
  return !s->failedSave.empty();
}

bool Prefs::LastCommitFoundNoRoom() {
  Locked s;
  return s->noRoom || s->readOnlyForRoom;
}

bool Prefs::IsWritable() {
  Locked s;
  EnsureOpen(s);
  ReopenIfRoom(s.get());
  return s->db && !s->readOnly && s->path != kInMemory;
}

std::string Prefs::storePath() {
  Locked s;
  return s->path;
}

bool PrefsLoss::Take() { return lostOnOpen.exchange(false); }

}  // namespace engine
