// Every way the settings store can fail to give the save: the one line that says so, what the player has
// after it, and whether the file was moved aside or left for a later start to read.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Application.h"
#include "engine/platform/Prefs.h"
#include "storage/records/StorageTarv.h"
#include "tests/storage/StorageTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace storage_testing;
using engine::Prefs;

// The default file system with every write refused as a full disk would, while `full` is set.
class FullDisk {
 public:
  // Kept for the whole process: a connection opened through it may outlive a case.
  static FullDisk& Get() {
    static FullDisk* disk = new FullDisk();
    return *disk;
  }
  // The next stores open on a full disk.
  void Fill() {
    full = true;
    sqlite3_vfs_register(&vfs_, 1);
  }
  // Room again, and the real file system the default.
  void Empty() {
    full = false;
    sqlite3_vfs_register(real_, 1);
  }

 private:
  FullDisk() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "full-disk";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = Open;
  }
  std::atomic<bool> full{false};
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
    FullDisk* disk;
  };
  static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* disk = static_cast<FullDisk*>(vfs->pAppData);
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->disk = disk;
    file->base.pMethods = nullptr;
    int rc = disk->real_->xOpen(disk->real_, name, file->real, flags, outFlags);
    if (file->real->pMethods) {
      disk->methods_ = *file->real->pMethods;
      disk->methods_.xClose = [](sqlite3_file* f) {
        sqlite3_file* r = Real(f);
        return r->pMethods->xClose(r);
      };
      disk->methods_.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) {
        return Real(f)->pMethods->xRead(Real(f), b, n, at);
      };
      disk->methods_.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
        if (reinterpret_cast<File*>(f)->disk->full) return SQLITE_FULL;
        return Real(f)->pMethods->xWrite(Real(f), b, n, at);
      };
      disk->methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return Real(f)->pMethods->xTruncate(Real(f), n); };
      disk->methods_.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
      disk->methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return Real(f)->pMethods->xFileSize(Real(f), n); };
      disk->methods_.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
      disk->methods_.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
      disk->methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
      };
      disk->methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
      };
      disk->methods_.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
      disk->methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
        return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
      };
      disk->methods_.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
      };
      disk->methods_.xShmLock = [](sqlite3_file* f, int at, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), at, n, flags);
      };
      disk->methods_.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
      disk->methods_.xShmUnmap = [](sqlite3_file* f, int del) { return Real(f)->pMethods->xShmUnmap(Real(f), del); };
      // Memory-mapped reads would bypass xRead only; writes always go through xWrite.
      disk->methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
        return Real(f)->pMethods->xFetch(Real(f), at, n, out);
      };
      disk->methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
        return Real(f)->pMethods->xUnfetch(Real(f), at, p);
      };
      file->base.pMethods = &disk->methods_;
    }
    return rc;
  }

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_{};
};

void Sql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// A case: what is done to the store between two runs, what the next run says, and what it gives.
struct Failure {
  const char* name;
  std::function<void(const std::string& store)> damage;
  const char* says;    // in the one error line, besides the file's name
  bool saveRead;       // the player's save is there in the run that meets the failure
  bool keptAside;      // the file was moved to ".broken-1" (damage), or left as it is
  bool writable;       // the run's store takes commits (it may still fail them)
  std::function<void(const std::string& store)> repair;  // undone before a later start, if it can be
  bool progressKept;   // a later start finds that run's progress; else the save from before the failure
  friend void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }
};

class StoreFailureTest : public StorageTest, public ::testing::WithParamInterface<Failure> {
 protected:
  std::string Store() const { return engine::Application::persistentDataPath() + "/" + Prefs::kFileName; }
  StorageTarv* Tarv() { return Get<StorageTarv>(); }
  void SaveAPlayer() {
    InitManager();
    Tarv()->SetEnergy(4);
    Tarv()->SetDiamondValue(25);
    ASSERT_TRUE(Manager()->SaveToLocal());
    ASSERT_TRUE(Manager()->WaitForSaves());
  }
  bool HasThePlayer() { return Tarv()->Energy() == 4 && Tarv()->DiamondValue() == 25; }
};

sqlite3* heldLock = nullptr;

TEST_P(StoreFailureTest, SaysSoOnceAndLeavesAnIntactStoreWhereItIs) {
  const Failure& c = GetParam();
  SaveAPlayer();
  engine::Application::ResetForTests();  // closes the store
  c.damage(Store());
  if (HasFatalFailure() || IsSkipped()) return;
  ReopenAsNewRun();

  // The run goes on with a save it can play: the player's own, or a new player's.
  EXPECT_EQ(HasThePlayer(), c.saveRead);
  if (!c.saveRead) { EXPECT_EQ(Tarv()->Energy(), 0); }
  Tarv()->SetEnergy(3);
  Manager()->SaveToLocal();
  Manager()->WaitForSaves();
  Manager()->SaveToLocal();  // a failure lasting is not said again
  Manager()->WaitForSaves();
  // A 0-byte file is also what a first start killed before its first save leaves, so it is a warning.
  const bool cut = std::string(c.name) == "ZeroBytes";
  ASSERT_EQ(CountLog(engine::LogType::Error), cut ? 0u : 1u) << (log.empty() ? "" : log.back().text);
  if (cut) { EXPECT_EQ(CountLog(engine::LogType::Warning), 1u); }
  EXPECT_TRUE(LogContains(Store())) << log.back().text;
  EXPECT_TRUE(LogContains(c.says)) << log.back().text;
  EXPECT_EQ(fs::exists(Store() + ".broken-1"), c.keptAside);
  if (std::string(c.name) == "ZeroBytesBesideALogWithPages" || std::string(c.name) == "DeletedBesideItsLog") {
    EXPECT_TRUE(fs::exists(Store() + ".broken-1-wal")) << "the log is kept with its file";
    EXPECT_TRUE(LogContains(Store() + ".broken-1-wal")) << log.back().text;
  }
  EXPECT_EQ(engine::Prefs::IsWritable(), c.writable);

  engine::Application::ResetForTests();
  if (c.repair) c.repair(Store());
  ReopenAsNewRun();
  if (c.progressKept) {
    EXPECT_EQ(Tarv()->Energy(), 3) << "the run's progress was kept";
  } else {
    EXPECT_TRUE(HasThePlayer()) << "a later start reads the save left where it was";
  }
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u) << (log.empty() ? "" : log.back().text);
}

bool RootReads(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreFailureTest,
    ::testing::Values(
        Failure{"ZeroBytes", [](const std::string& s) { fs::resize_file(s, 0); }, "holds no settings (0 bytes)",
                false, false, true, nullptr, true},
        // An unclean exit leaves the content in the log, and then the file is lost: both are kept as damaged.
        Failure{"ZeroBytesBesideALogWithPages",
                [](const std::string& s) {
                  // The log as an open store holds it before its checkpoint.
                  sqlite3* db = nullptr;
                  ASSERT_EQ(sqlite3_open(s.c_str(), &db), SQLITE_OK);
                  EXPECT_EQ(sqlite3_exec(db,
                                         "PRAGMA wal_autocheckpoint=0; "
                                         "INSERT INTO prefs VALUES ('later', 0, randomblob(9000))",
                                         nullptr, nullptr, nullptr),
                            SQLITE_OK);
                  EXPECT_GT(sqlite3_changes(db), 0);
                  fs::copy_file(s + "-wal", s + "-wal.kept", fs::copy_options::overwrite_existing);
                  sqlite3_close(db);
                  fs::resize_file(s, 0);
                  fs::rename(s + "-wal.kept", s + "-wal");
                  ASSERT_GT(fs::file_size(s + "-wal"), 4096u) << "the log holds the pages";
                },
                "holds no settings (0 bytes) beside its log", false, true, true, nullptr, true},
        // The file deleted, its log and index left beside it: the player's progress is gone, which is said.
        Failure{"DeletedBesideItsLog",
                [](const std::string& s) {
                  sqlite3* db = nullptr;
                  ASSERT_EQ(sqlite3_open(s.c_str(), &db), SQLITE_OK);
                  EXPECT_EQ(sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0; INSERT INTO prefs VALUES ('later', 0, 'x')",
                                         nullptr, nullptr, nullptr),
                            SQLITE_OK);
                  fs::copy_file(s + "-wal", s + "-wal.kept", fs::copy_options::overwrite_existing);
                  fs::copy_file(s + "-shm", s + "-shm.kept", fs::copy_options::overwrite_existing);
                  sqlite3_close(db);
                  fs::remove(s);
                  fs::rename(s + "-wal.kept", s + "-wal");
                  fs::rename(s + "-shm.kept", s + "-shm");
                },
                "is missing beside its log", false, false, true, nullptr, true},
        Failure{"DroppedTable", [](const std::string& s) { Sql(s, "DROP TABLE prefs"); }, "holds no settings", false,
                false, true, nullptr, true},
        Failure{"WrongSchema",
                [](const std::string& s) {
                  Sql(s, "DROP TABLE prefs; CREATE TABLE prefs (key TEXT, value TEXT); INSERT INTO prefs VALUES ('a', 'b')");
                },
                "its \"prefs\" table has the columns (key, value), not (key, kind, value)); moved it to", false, true,
                true, nullptr, true},
        Failure{"NotADatabase",
                [](const std::string& s) { std::ofstream(s, std::ios::binary | std::ios::trunc) << std::string(8192, 'x'); },
                "moved it to", false, true, true, nullptr, true},
        Failure{"Mode000",
                [](const std::string& s) {
                  fs::permissions(s, fs::perms::none);
                  if (RootReads(s)) {
                    fs::permissions(s, fs::perms::owner_read | fs::perms::owner_write);
                    GTEST_SKIP() << "this user reads a file of mode 000 (root); the folder case stands in for it";
                  }
                },
                "Permission denied); settings are kept in memory for this run only; progress will not be kept; the "
                "file is left as it is",
                false, false, false,
                [](const std::string& s) { fs::permissions(s, fs::perms::owner_read | fs::perms::owner_write); }, false},
        Failure{"FolderInItsPlace",
                [](const std::string& s) {
                  fs::rename(s, s + ".away");
                  fs::create_directory(s);
                },
                "Is a directory); settings are kept in memory for this run only; progress will not be kept; the file "
                "is left as it is",
                false, false, false,
                [](const std::string& s) {
                  fs::remove(s);
                  fs::rename(s + ".away", s);
                },
                false},
        Failure{"HeldLock",
                [](const std::string& s) {
                  ASSERT_EQ(sqlite3_open(s.c_str(), &heldLock), SQLITE_OK);
                  ASSERT_EQ(sqlite3_exec(heldLock, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT 1 FROM prefs",
                                         nullptr, nullptr, nullptr),
                            SQLITE_OK);
                },
                "database is locked); settings are kept in memory for this run only; progress will not be kept; the "
                "file is left as it is",
                false, false, false,
                [](const std::string&) {
                  sqlite3_exec(heldLock, "COMMIT", nullptr, nullptr, nullptr);
                  sqlite3_close(heldLock);
                  heldLock = nullptr;
                },
                false},
        Failure{"DiskFull", [](const std::string&) { FullDisk::Get().Fill(); },
                "database or disk is full; the changes are held for this run and the next save tries again", true, false, true,
                [](const std::string&) {
                  Prefs::Close();
                  FullDisk::Get().Empty();
                },
                false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
