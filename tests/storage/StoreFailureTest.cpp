// Every way the settings store can fail to give the save: the one line that says so, what the player has
// after it, and whether the file was moved aside or left for a later start to read.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/platform/Prefs.h"
#include "framework/core/WindowPort.h"
#include "storage/records/StorageTarv.h"
#include "tests/storage/FullDisk.h"
#include "tests/storage/StorageTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace storage_testing;
using engine::Prefs;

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

class SavedPlayerTest : public StorageTest {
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

class StoreFailureTest : public SavedPlayerTest, public ::testing::WithParamInterface<Failure> {};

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

// How the disk refuses the store's writes: a real file system filled up (needs the right to mount one), or
// the shim giving a write this result and system error.
struct RoomCase {
  const char* name;
  bool filesystem;
  int code;
  int sysErrno;
  bool noRoom;  // the failure is for want of room, which the player is told
  friend void PrintTo(const RoomCase& c, std::ostream* os) { *os << c.name; }
};

class DiskRoomTest : public SavedPlayerTest, public ::testing::WithParamInterface<RoomCase> {
 protected:
  void SetUp() override {
    SavedPlayerTest::SetUp();
    ServeAlerts();
    const RoomCase& c = GetParam();
    if (c.filesystem) {
      disk = std::make_unique<FullFilesystem>(dataDir + "/mounted");
      if (!disk->Mounted()) GTEST_SKIP() << "no file system can be mounted here (" << disk->WhyNot() << ")";
      engine::Application::SetPersistentDataPath(disk->Path());
    } else {
      FullDisk::Get().Install();
    }
    Prefs::Close();  // the store opens again on the disk of the case
  }
  void TearDown() override {
    engine::Application::ResetForTests();  // closes the store before its disk goes
    FullDisk::Get().Empty();
    disk.reset();
    SavedPlayerTest::TearDown();
  }
  void Fill() {
    const RoomCase& c = GetParam();
    if (disk)
      disk->Fill();
    else
      FullDisk::Get().Refuse(c.code, c.sysErrno);
  }
  void MakeRoom() {
    if (disk)
      disk->MakeRoom();
    else
      FullDisk::Get().MakeRoom();
  }
  // What the window layer is asked to tell the player (served again after each reset).
  void ServeAlerts() {
    Framework::WindowPort::Server windows;
    windows.alert = [this](const std::string& key) { alerts.push_back(key); };
    Framework::WindowPort::Serve(windows);
  }
  // Runs the save timer for `seconds`, then lets the store's commit end and the manager see how it went.
  void PlaySeconds(float seconds) {
    RunSeconds(seconds);
    Manager()->WaitForSaves();
    RunFrames(1);
  }
  size_t Said(const std::string& text) const {
    size_t n = 0;
    for (const auto& line : log) n += line.text.find(text) != std::string::npos;
    return n;
  }

  std::unique_ptr<FullFilesystem> disk;
  std::vector<std::string> alerts;
};

TEST_P(DiskRoomTest, AFullDiskIsToldOnceAndWhatIsHeldIsSavedOnceThereIsRoom) {
  const RoomCase& c = GetParam();
  const std::vector<std::string> told = c.noRoom ? std::vector<std::string>{StorageManager::diskFullNoticeKey}
                                                 : std::vector<std::string>{};
  SaveAPlayer();
  Fill();
  Tarv()->SetEnergy(3);
  PlaySeconds(4);  // the timer tries each second
  EXPECT_EQ(Manager()->DiskFull(), c.noRoom);
  EXPECT_TRUE(Manager()->Unsaved());
  EXPECT_EQ(alerts, told) << "once, however often the save fails";
  EXPECT_EQ(Said("[storage] the disk is full"), c.noRoom ? 1u : 0u);

  MakeRoom();
  PlaySeconds(1.5f);
  EXPECT_FALSE(Manager()->DiskFull());
  EXPECT_FALSE(Manager()->Unsaved()) << "what was held is saved";

  // Full again: a new episode is told again, and a quit while it lasts says what is lost.
  Fill();
  Tarv()->SetEnergy(2);
  PlaySeconds(1.5f);
  EXPECT_EQ(alerts.size(), 2 * told.size());
  engine::Application::Shutdown();
  EXPECT_EQ(Said("the game ends while the disk is full"), c.noRoom ? 1u : 0u);
  EXPECT_EQ(alerts.size(), 2 * told.size()) << "no window opens on the way out";

  // The file holds the save that reached it, undamaged.
  engine::Application::ResetForTests();
  MakeRoom();
  log.clear();
  ReopenAsNewRun();
  EXPECT_EQ(Tarv()->Energy(), 3);
  EXPECT_EQ(Tarv()->DiamondValue(), 25);
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u) << (log.empty() ? "" : log.back().text);
}

// A start on a disk without room reads the save, says so, and saves the run's progress once there is room.
TEST_P(DiskRoomTest, AStartOnAFullDiskSavesOnceThereIsRoom) {
  const RoomCase& c = GetParam();
  SaveAPlayer();
  engine::Application::ResetForTests();  // closes the store
  Fill();
  log.clear();
  ReopenAsNewRun();
  ServeAlerts();
  EXPECT_TRUE(HasThePlayer());
  Tarv()->SetEnergy(3);
  PlaySeconds(2.5f);
  EXPECT_EQ(Manager()->DiskFull(), c.noRoom);
  EXPECT_EQ(alerts.size(), c.noRoom ? 1u : 0u);
  EXPECT_TRUE(Manager()->Unsaved());

  MakeRoom();
  PlaySeconds(1.5f);
  EXPECT_FALSE(Manager()->DiskFull());
  EXPECT_FALSE(Manager()->Unsaved());
  engine::Application::ResetForTests();
  ReopenAsNewRun();
  EXPECT_EQ(Tarv()->Energy(), 3) << "the run's progress was saved";
}

INSTANTIATE_TEST_SUITE_P(
    Disks, DiskRoomTest,
    ::testing::Values(RoomCase{"FullFilesystem", true, 0, 0, true},
                      RoomCase{"WriteRefusedAsFull", false, SQLITE_FULL, ENOSPC, true},
                      // Another failure is no matter of room: said in the log only.
                      RoomCase{"IoErrorOfTheDevice", false, SQLITE_IOERR_WRITE, EIO, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
