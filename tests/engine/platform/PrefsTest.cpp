// Tests of the settings store: persistence, types per key, deletes, damaged files, odd text and killed writers.
#include "engine/platform/Prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Application.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Makes files and folders unwritable for its lifetime. Root ignores permission bits, so as root
// the immutable attribute stands in for a read-only disk: it refuses writes, creates and renames
// to root as well. Whether it took is checked by trying to write.
class Unwritable {
 public:
  // Locks in list order and stops at the first failure, so locked_ counts the leading paths that
  // were changed and the destructor undoes exactly those.
  explicit Unwritable(std::vector<std::string> paths) : paths_(std::move(paths)) {
    for (auto& p : paths_) {
      if (!Set(p, true)) return;
      ++locked_;
    }
  }
  // Without this the store would stay locked after the guard's scope, and the checks that it is
  // writable again would fail.
  ~Unwritable() {
    for (size_t i = 0; i < locked_; ++i) Set(paths_[i], false);
  }
  // True when every path refuses to be written.
  bool Holds() const {
    // A list locked only in part does not hold. An empty list holds, as there is nothing to probe.
    if (locked_ != paths_.size()) return false;
    for (auto& p : paths_) {
      // A folder cannot be opened for writing, so a file is created inside it instead. A plain
      // file is opened for appending, which leaves its contents alone.
      std::string probe = fs::is_directory(p) ? p + "/probe" : p;
      int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      if (fd >= 0) {
        ::close(fd);
        return false;
      }
    }
    return true;
  }

 private:
  static bool Set(const std::string& path, bool on) {
    // 0555 keeps reading and folder search possible, so the store can still be opened for reading.
    // On the way back a folder needs its search bits (0755), a file does not (0644).
    if (::geteuid() != 0) return ::chmod(path.c_str(), on ? 0555 : (fs::is_directory(path) ? 0755 : 0644)) == 0;
    // Opened for reading only, because an immutable file refuses to be opened for writing and the
    // same call has to work when the attribute is cleared.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    int flags = 0;
    // The present flags are read first so that only the immutable bit changes. A file system
    // without these attributes fails here, which makes Holds() false and the test skip.
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
      flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
      ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
  }

  std::vector<std::string> paths_;
  // How many leading entries of paths_ this object has locked.
  size_t locked_ = 0;
};

class PrefsTest : public engine::testing::EngineTest {
 protected:
  // Worked out afresh at each call, so it follows a test that changes the persistent folder
  // midway.
  std::string StoreFile() const { return (fs::path(Application::persistentDataPath()) / Prefs::kFileName).string(); }
};

TEST_F(PrefsTest, ValuesSurviveClosingAndReopening) {
  Prefs::SetString("name", "Ada");
  // The smallest 32-bit int, written as a difference because 2147483648 does not fit an int before
  // the minus is applied.
  Prefs::SetInt("coins", -2147483647 - 1);
  Prefs::SetFloat("volume", 0.1f);
  EXPECT_TRUE(Prefs::Save());
  Prefs::SetInt("unsaved", 7);  // Close commits what is still held
  Prefs::Close();
  // An empty path shows that the store is closed. The reads below open it again, so their values
  // come from the file.
  EXPECT_EQ(Prefs::storePath(), "");
  ASSERT_TRUE(fs::exists(StoreFile()));

  EXPECT_EQ(Prefs::GetString("name"), "Ada");
  EXPECT_EQ(Prefs::GetInt("coins"), -2147483647 - 1);
  // Compared exactly: 0.1f has no exact binary form, so rounding on the way to the file or back
  // would show.
  EXPECT_EQ(Prefs::GetFloat("volume"), 0.1f);
  EXPECT_EQ(Prefs::GetInt("unsaved"), 7);
  EXPECT_TRUE(Prefs::HasKey("name"));
  EXPECT_FALSE(Prefs::HasKey("missing"));
  EXPECT_EQ(Prefs::GetString("missing", "fallback"), "fallback");
  EXPECT_EQ(Prefs::storePath(), StoreFile());
  EXPECT_EQ(CountLog(LogType::Error), 0u);
}

TEST_F(PrefsTest, EachKeyKeepsItsType) {
  Prefs::SetString("s", "12");
  Prefs::SetInt("i", 12);
  Prefs::SetFloat("f", 12.5f);
  // The same checks run twice: first on values not yet saved, then after a save and close, when
  // they have to be read from the file.
  for (bool saved : {false, true}) {
    SCOPED_TRACE(saved ? "from the file" : "held in memory");
    if (saved) {
      ASSERT_TRUE(Prefs::Save());
      Prefs::Close();
    }
    EXPECT_EQ(Prefs::GetString("s"), "12");
    // The text "12" is not converted to a number: a get of another type returns the caller's
    // default, as for a missing key.
    EXPECT_EQ(Prefs::GetInt("s", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("s", -1), -1);
    EXPECT_EQ(Prefs::GetInt("i"), 12);
    EXPECT_EQ(Prefs::GetString("i", "d"), "d");
    EXPECT_EQ(Prefs::GetFloat("i", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("f"), 12.5f);
    EXPECT_EQ(Prefs::GetInt("f", -1), -1);
  }
  // A set of another type replaces the type.
  Prefs::SetInt("s", 3);
  EXPECT_EQ(Prefs::GetInt("s"), 3);
  EXPECT_EQ(Prefs::GetString("s", "gone"), "gone");
}

// Committed entries are reused for later changes: none may carry another key's name, type or longer text.
TEST_F(PrefsTest, ReusedEntriesTakeOnlyTheirNewKeyAndValue) {
  const std::string longText(200, 'L');
  Prefs::SetString("long", longText);
  Prefs::SetInt("number", 5);
  Prefs::SetString("short", "s");
  ASSERT_TRUE(Prefs::Save());
  struct Step {
    const char* key;
    std::variant<std::string, int32_t, float> value;
  };
  // Against the three keys saved above, "number" turns from int to text, "long" from text to int
  // and "short" keeps its type, while "fresh" and "other" are new.
  const Step steps[] = {{"number", std::string("now text")}, {"long", 9}, {"fresh", 2.5f},
                        {"short", std::string("t")},         {"other", std::string("xy")}};
  for (const Step& step : steps) {
    // The variant holds one alternative, so exactly one of the three pointers is non-null and one
    // setter runs per step.
    if (auto* text = std::get_if<std::string>(&step.value)) Prefs::SetString(step.key, *text);
    if (auto* i = std::get_if<int32_t>(&step.value)) Prefs::SetInt(step.key, *i);
    if (auto* f = std::get_if<float>(&step.value)) Prefs::SetFloat(step.key, *f);
    // Saving inside the loop commits each change before the next one, so every step starts with
    // committed entries to reuse.
    ASSERT_TRUE(Prefs::Save());
  }
  Prefs::Close();
  EXPECT_EQ(Prefs::GetString("number"), "now text");
  EXPECT_EQ(Prefs::GetInt("long"), 9);
  EXPECT_EQ(Prefs::GetString("long", "none"), "none");
  EXPECT_EQ(Prefs::GetFloat("fresh"), 2.5f);
  EXPECT_EQ(Prefs::GetString("short"), "t");
  EXPECT_EQ(Prefs::GetString("other"), "xy");
  EXPECT_EQ(CountLog(LogType::Error), 0u);
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAll) {
  Prefs::SetString("a", "1");
  Prefs::SetString("b", "2");
  Prefs::SetString("c", "3");
  ASSERT_TRUE(Prefs::Save());

  Prefs::DeleteKey("a");
  EXPECT_FALSE(Prefs::HasKey("a"));  // hidden before the save too
  ASSERT_TRUE(Prefs::Save());
  Prefs::Close();
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_TRUE(Prefs::HasKey("b"));

  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("b"));
  // Set after DeleteAll but before the save: the commit has to apply the clearing first, or this
  // value would be lost with the rest.
  Prefs::SetString("after", "kept");
  ASSERT_TRUE(Prefs::Save());
  Prefs::Close();
  EXPECT_FALSE(Prefs::HasKey("b"));
  EXPECT_FALSE(Prefs::HasKey("c"));
  EXPECT_EQ(Prefs::GetString("after"), "kept");
}

TEST_F(PrefsTest, AnUnreadableFileIsMovedAsideAndAFreshStoreMade) {
  const std::string garbage = "this is not a settings store\n";
  fs::create_directories(Application::persistentDataPath());
  {
    // The inner block closes the stream, so all bytes are in the file before the store opens it.
    std::ofstream out(StoreFile(), std::ios::binary);
    // 200 lines of 29 bytes make 5800 bytes. An empty file would not do, since SQLite takes one
    // for a new database.
    for (int i = 0; i < 200; ++i) out << garbage;
  }
  // The first read opens the store, so this call meets the damaged file, moves it and still
  // returns the default.
  EXPECT_EQ(Prefs::GetString("x", "default"), "default");
  EXPECT_EQ(CountLog(LogType::Error), 1u);
  EXPECT_TRUE(LogContains("cannot open the settings store " + StoreFile()));
  EXPECT_TRUE(LogContains("moved it to " + StoreFile() + ".broken-1"));

  std::ifstream aside(StoreFile() + ".broken-1", std::ios::binary);
  std::string first;
  std::getline(aside, first);
  // getline drops the line end, so it is put back for the comparison. The match shows that the
  // moved file is the original one.
  EXPECT_EQ(first + "\n", garbage);

  Prefs::SetString("x", "fresh");
  ASSERT_TRUE(Prefs::Save());
  Prefs::Close();
  EXPECT_EQ(Prefs::GetString("x"), "fresh");
  // Still the one error from the first open: the fresh store opens again without complaint.
  EXPECT_EQ(CountLog(LogType::Error), 1u);
}

TEST_F(PrefsTest, WithNoPlaceForAFileValuesLastTheRunOnly) {
  // A plain file where the persistent folder should be: nothing can be created under it.
  std::ofstream(dataDir + "/blocked") << "x";
  Application::SetPersistentDataPath(dataDir + "/blocked");
  Prefs::SetInt("level", 4);
  EXPECT_FALSE(Prefs::Save());
  EXPECT_EQ(Prefs::GetInt("level"), 4);
  EXPECT_EQ(Prefs::storePath(), ":memory:");
  EXPECT_EQ(CountLog(LogType::Error), 1u);
  EXPECT_TRUE(LogContains("kept in memory for this run only; progress will not be kept"));
  EXPECT_FALSE(Prefs::Save());
  // The error is given once. A second failed save adds no line, so a game that saves often does
  // not fill the log.
  EXPECT_EQ(CountLog(LogType::Error), 1u);
  EXPECT_FALSE(Prefs::IsWritable());
  EXPECT_TRUE(fs::is_regular_file(dataDir + "/blocked"));
}

TEST_F(PrefsTest, AStoreThatCannotBeWrittenIsReadAndChangesLastTheRun) {
  struct Case {
    const char* name;
    bool crashed;  // the last writer died, leaving its log and index files behind
    bool folder, files;
  };
  for (auto c : {Case{"read-only folder", false, true, false}, Case{"read-only file", false, false, true},
                 Case{"read-only folder and files after a crash", true, true, true}}) {
    SCOPED_TRACE(c.name);
    Application::SetPersistentDataPath(dataDir + "/" + c.name);
    // Closes any store still open, so that each case begins in its own folder and no connection is
    // carried into the fork below.
    Prefs::Close();
    if (c.crashed) {
      // The child commits and leaves by _exit without closing the store, so SQLite cannot fold its
      // log into the main file. That is how the crash is made.
      pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        Prefs::SetString("name", "Ada");
        Prefs::SetInt("coins", 7);
        // The exit code carries the result of the save to the parent, which cannot see the child's
        // memory. _exit also keeps the child from running the rest of the test program.
        _exit(Prefs::Save() ? 0 : 1);
      }
      int status = 0;
      waitpid(pid, &status, 0);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      // The log file proves that the setup worked: a clean close of the last connection would
      // normally have removed it.
      ASSERT_TRUE(fs::exists(StoreFile() + "-wal"));
    } else {
      Prefs::SetString("name", "Ada");
      Prefs::SetInt("coins", 7);
      ASSERT_TRUE(Prefs::Save());
      Prefs::Close();
    }
    std::vector<std::string> locked;
    if (c.files)
      for (const char* suffix : {"", "-wal", "-shm"})
        if (fs::exists(StoreFile() + suffix)) locked.push_back(StoreFile() + suffix);
    if (c.folder) locked.push_back(Application::persistentDataPath());
    // The log builds up over the cases, so each one compares with the count at its start.
    size_t errors = CountLog(LogType::Error);
    {
      Unwritable guard(locked);
      // Skipping returns from the test, and the guard's destructor still unlocks what it had
      // locked.
      if (!guard.Holds()) GTEST_SKIP() << "this file system cannot make a file unwritable";
      EXPECT_EQ(Prefs::GetString("name"), "Ada");
      EXPECT_EQ(Prefs::GetInt("coins"), 7);
      EXPECT_FALSE(Prefs::IsWritable());
      EXPECT_EQ(Prefs::storePath(), StoreFile());
      // One error for opening a store that cannot be written. The failed saves and the close below
      // must not add to it.
      ASSERT_EQ(CountLog(LogType::Error), errors + 1);
      EXPECT_TRUE(LogContains(StoreFile()));
      EXPECT_TRUE(LogContains("progress will not be kept"));

      // Playable: changes are seen for the run; saves fail quietly, the warning was given.
      Prefs::SetInt("coins", 8);
      Prefs::DeleteKey("name");
      EXPECT_FALSE(Prefs::Save());
      EXPECT_FALSE(Prefs::Save());
      EXPECT_EQ(Prefs::GetInt("coins"), 8);
      EXPECT_FALSE(Prefs::HasKey("name"));
      Prefs::DeleteAll();
      EXPECT_FALSE(Prefs::HasKey("coins"));
      EXPECT_FALSE(Prefs::Save());
      // Closes with changes that could not be committed. They are dropped, which the reads after
      // this block confirm.
      Prefs::Close();
      EXPECT_EQ(CountLog(LogType::Error), errors + 1);
    }
    // Nothing was moved aside or changed: writable again, the store is as it was.
    EXPECT_FALSE(fs::exists(StoreFile() + ".broken-1"));
    // The first call after the close opens the store again, now with the guard gone.
    EXPECT_TRUE(Prefs::IsWritable());
    EXPECT_EQ(Prefs::GetString("name"), "Ada");
    EXPECT_EQ(Prefs::GetInt("coins"), 7);
    EXPECT_EQ(CountLog(LogType::Error), errors + 1);
    Prefs::Close();
  }
}

TEST_F(PrefsTest, ADamagedFileInAReadOnlyFolderIsLeftAsItIs) {
  fs::create_directories(Application::persistentDataPath());
  std::ofstream(StoreFile(), std::ios::binary) << std::string(4096, 'x');
  // Locking the folder is enough to prevent the move, since a rename needs write access to the
  // folder and not to the file.
  Unwritable guard({Application::persistentDataPath()});
  if (!guard.Holds()) GTEST_SKIP() << "this file system cannot make a folder unwritable";
  Prefs::SetInt("level", 2);
  EXPECT_EQ(Prefs::GetInt("level"), 2);
  EXPECT_EQ(Prefs::storePath(), ":memory:");
  EXPECT_EQ(CountLog(LogType::Error), 1u);
  EXPECT_TRUE(LogContains("cannot move it aside; settings are kept in memory for this run only"));
  // The size written above, so the file was neither truncated nor replaced.
  EXPECT_EQ(fs::file_size(StoreFile()), 4096u);
}

TEST_F(PrefsTest, AnyTextIsAKeyOrAValue) {
  // Covers the empty string, quotes and SQL, multi-byte text, a zero byte, format signs and a very
  // long text. The zero byte needs the explicit length: 3 + 1 + 6 = 10.
  const std::string texts[] = {
      "",
      "'); DROP TABLE prefs; --",
      "\" OR 1=1 --",
      "it's",
      "Привет, мир",
      "排行榜",
      "🎉🧩",
      std::string("nul\0inside", 10),
      "%s%n\\x",
      std::string(200000, 'z'),
  };
  int n = 0;
  for (const auto& t : texts) {
    // Each text is used once as a key and once as a value. The suffix ties a value to its key, so
    // two keys taken for one another would show.
    Prefs::SetString(t, t + "#value");
    Prefs::SetString("value" + std::to_string(n++), t);
  }
  ASSERT_TRUE(Prefs::Save());
  Prefs::Close();
  n = 0;
  for (const auto& t : texts) {
    SCOPED_TRACE(t.substr(0, 40));
    EXPECT_EQ(Prefs::GetString(t), t + "#value");
    EXPECT_EQ(Prefs::GetString("value" + std::to_string(n++), "missing"), t);
  }
  // A key cut at its zero byte would have been stored under this name.
  EXPECT_FALSE(Prefs::HasKey("nul"));
}

TEST_F(PrefsTest, FollowsThePersistentFolderAndTheTestReset) {
  Prefs::SetString("where", "first");
  ASSERT_TRUE(Prefs::Save());
  std::string first = Application::persistentDataPath();

  Application::SetPersistentDataPath(dataDir + "/other");
  // The key was saved in the first folder's store, so its absence shows that the new folder has a
  // store of its own.
  EXPECT_FALSE(Prefs::HasKey("where"));
  EXPECT_EQ(Prefs::storePath(), dataDir + "/other/" + Prefs::kFileName);
  Prefs::SetString("where", "second");  // committed when the folder moves back

  Application::SetPersistentDataPath(first);
  EXPECT_EQ(Prefs::GetString("where"), "first");
  Application::ResetForTests();
  EXPECT_EQ(Prefs::storePath(), "");
  Application::SetPersistentDataPath(dataDir + "/other");
  // No Save was called for this value, so finding it shows that the change of folder committed it.
  EXPECT_EQ(Prefs::GetString("where"), "second");
}

TEST_F(PrefsTest, ABackgroundSaveIsReadMeanwhileAndSaveAndCloseWaitForIt) {
  const std::string big(300000, 'b');
  Prefs::SetString("big", big);
  Prefs::SetInt("n", 1);
  Prefs::SaveInBackground();
  Prefs::SetInt("n", 2);  // newer than the commit under way
  // The writer may or may not be done at this point, and the read has to give the same answer
  // either way.
  EXPECT_EQ(Prefs::GetString("big"), big);
  EXPECT_EQ(Prefs::GetInt("n"), 2);
  EXPECT_TRUE(Prefs::Save());

  Prefs::DeleteAll();
  Prefs::SetString("only", "this");
  Prefs::SaveInBackground();
  // The clearing is part of the handed-over changes, so a key from the earlier commit must stay
  // hidden while the writer works.
  EXPECT_FALSE(Prefs::HasKey("big"));
  Prefs::Close();  // waits for the writer, commits nothing twice
  EXPECT_FALSE(Prefs::HasKey("big"));
  EXPECT_FALSE(Prefs::HasKey("n"));
  EXPECT_EQ(Prefs::GetString("only"), "this");

  Prefs::SetInt("n", 3);
  Prefs::SaveInBackground();
  Application::ResetForTests();  // the reset closes the store after the writer's commit
  Application::SetPersistentDataPath(dataDir + "/persistent");
  EXPECT_EQ(Prefs::GetInt("n"), 3);
  EXPECT_EQ(CountLog(LogType::Error), 0u);
}

// What another reader of the file sees: only committed rows.
bool FileHasKey(const std::string& path, const std::string& key) {
  // Opens a connection of its own at each call, past anything Prefs holds in memory. Any failure
  // counts as not found, so a caller can poll before the file or table is there.
  sqlite3* db = nullptr;
  bool found = false;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM prefs WHERE key = ?", -1, &q, nullptr) == SQLITE_OK) {
      // Length -1 reads the key up to its zero byte, so this helper suits only keys without one
      // inside.
      sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      found = sqlite3_step(q) == SQLITE_ROW;
    }
    sqlite3_finalize(q);
  }
  // Closed even when the open failed, as SQLite usually hands back a handle in that case too.
  sqlite3_close_v2(db);
  return found;
}

TEST_F(PrefsTest, ABackgroundSaveCommitsWhatWasSetBeforeItAndNothingAfter) {
  // A group set and handed over is committed whole; what is set after the hand-over waits for the
  // next save, so it can never split another group.
  for (int round = 0; round < 20; ++round) {
    // The round number makes the keys new each time, so a row from an earlier round cannot end the
    // wait early.
    std::string before = "before" + std::to_string(round), after = "after" + std::to_string(round);
    Prefs::SetString(before, std::string(100000, 'x'));
    Prefs::SaveInBackground();
    Prefs::SetInt(after, round);
    std::string path = Prefs::storePath();
    // The limit turns a commit that never arrives into a failed assertion instead of an endless
    // loop.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!FileHasKey(path, before) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(FileHasKey(path, before)) << round;
    // The row of "before" is visible, so its commit is complete. "after" would be visible too if
    // it had slipped into the same commit.
    EXPECT_FALSE(FileHasKey(path, after)) << round;
    EXPECT_FALSE(Prefs::LastCommitFailed());
    EXPECT_TRUE(Prefs::Save());
    EXPECT_TRUE(FileHasKey(path, after)) << round;
  }
}

// A value that carries its own checksum, so a torn write shows.
uint64_t Fnv(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  // Going through unsigned char keeps bytes above 127 from being sign-extended, and unsigned
  // overflow wraps by definition, so equal text gives an equal result.
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

// Length and letter vary with i, so parts of two values rarely fit together: i = 1 gives 3037
// times 'b', i = 100 gives 3000 + 3700 = 6700 times 'w'.
std::string WholeValue(int round, int i) {
  std::string body = "r" + std::to_string(round) + "i" + std::to_string(i) + ":";
  body += std::string(3000 + (i * 37) % 5000, static_cast<char>('a' + i % 26));
  return body + "|" + std::to_string(Fnv(body));
}

// Splits at the last bar, since the checksum after it has digits only. A value without a bar, or
// cut or mixed anywhere, does not match.
bool IsWhole(const std::string& value) {
  auto bar = value.rfind('|');
  return bar != std::string::npos && value.substr(bar + 1) == std::to_string(Fnv(value.substr(0, bar)));
}

TEST_F(PrefsTest, AWriterKilledMidBurstLeavesWholeValues) {
  constexpr int kKeys = 12;
  // A fixed seed gives the same series of kill delays in each run.
  std::mt19937 rng(20240101);
  int found = 0;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Prefs::Close();  // no connection may cross the fork
    // The child reports its first commit through this pipe.
    int started[2];
    ASSERT_EQ(pipe(started), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(started[0]);
      for (int i = 0; i < 1000000; ++i) {
        // Each burst changes two of the twelve keys: i = 0 writes k0 and k5, i = 8 writes k8 and
        // k1.
        Prefs::SetString("k" + std::to_string(i % kKeys), WholeValue(round, i));
        Prefs::SetString("k" + std::to_string((i + 5) % kKeys), WholeValue(round, i + 1));
        Prefs::Save();
        if (i == 0) {
          // The first burst is committed: the kill comes mid-burst from here on, however slow the start.
          char one = 1;
          if (write(started[1], &one, 1) != 1) _exit(3);
          close(started[1]);
        }
      }
      _exit(0);
    }
    // The parent drops its copy of the write end, so a child that dies early causes an end of file
    // rather than a wait for the full minute.
    close(started[1]);
    pollfd ready{started[0], POLLIN, 0};
    char one = 0;
    const bool wrote = poll(&ready, 1, 60000) == 1 && read(started[0], &one, 1) == 1;
    close(started[0]);
    // A random delay of 0 to 75 ms lets the kill land at different points of a burst.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 75)(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // Checked only after the kill and waitpid, so a failure here leaves no child running.
    ASSERT_TRUE(wrote) << "the writer never committed";
    // Ended by the signal, not by a normal exit, so the writer was still in its loop.
    ASSERT_TRUE(WIFSIGNALED(status));

    for (int k = 0; k < kKeys; ++k) {
      std::string key = "k" + std::to_string(k);
      // A key may be absent if the kill came before its first burst. The file is kept between
      // rounds, so a whole value from an earlier round is fine too.
      if (!Prefs::HasKey(key)) continue;
      ++found;
      EXPECT_TRUE(IsWhole(Prefs::GetString(key))) << key;
    }
    EXPECT_EQ(CountLog(LogType::Error), 0u) << (log.empty() ? "" : log.back().text);
  }
  // Without this the test would pass even if no value had ever been found.
  EXPECT_GT(found, 0);
  Prefs::SetString("after", "ok");
  EXPECT_TRUE(Prefs::Save());
}

}  // namespace
}  // namespace engine
