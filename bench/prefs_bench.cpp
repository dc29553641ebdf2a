// The settings store against the bare SQLite statements it runs (same file settings and schema), in
// interleaved rounds: set-and-save cycles (each a synced commit) and reads of a saved key, against
// the 33 ms logic frame the game's calls run in.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchTiming.h"
#include "engine/core/Application.h"
#include "engine/platform/Prefs.h"

namespace {

namespace fs = std::filesystem;
constexpr int kSaveCycles = 200;
constexpr int kReads = 10000;
constexpr double kSaveGoal = 1.10;  // a save within 10 % of its bare statements
constexpr double kReadGoal = 2.0;   // a read within twice a bare prepared select

// The statements the store runs, prepared once, on a file of their own.
class RawStore {
 public:
  // The table has to exist before the statements that name it can be prepared. WAL with
  // synchronous=FULL syncs the log at each commit, so the reference pays for durability in every
  // cycle.
  explicit RawStore(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_exec(db_,
                 "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT "
                 "NULL) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db_, "BEGIN IMMEDIATE", -1, &begin_, nullptr);
    sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1, &upsert_,
                       nullptr);
    sqlite3_prepare_v2(db_, "COMMIT", -1, &commit_, nullptr);
    sqlite3_prepare_v2(db_, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &select_, nullptr);
  }
  ~RawStore() {
    // sqlite3_close refuses while statements are still open, so they are finalized first;
    // finalizing a null one does nothing.
    for (sqlite3_stmt* s : {begin_, upsert_, commit_, select_}) sqlite3_finalize(s);
    sqlite3_close(db_);
  }
  // Each call is a whole transaction. BEGIN IMMEDIATE takes the write lock at once instead of at
  // the insert, and a key already stored has its row replaced, so the table grows only with
  // distinct keys.
  void SetAndSave(const std::string& key, const std::string& value) {
    Run(begin_);
    // SQLITE_STATIC lets SQLite use the caller's memory without a copy. That holds because Run
    // clears the bindings before key and value can go away.
    sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_int(upsert_, 2, 1);
    sqlite3_bind_text64(upsert_, 3, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
    Run(upsert_);
    Run(commit_);
  }
  // Returns the length of the stored value, or 0 for a key that is not there.
  size_t Get(const std::string& key) {
    sqlite3_bind_text64(select_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    size_t n = 0;
    // The column's memory is valid only until the reset below, so it is copied out first. The
    // string is built just to be measured, which puts the cost of copying the value into the
    // timing.
    if (sqlite3_step(select_) == SQLITE_ROW)
      n = std::string(static_cast<const char*>(sqlite3_column_blob(select_, 1)),
                      static_cast<size_t>(sqlite3_column_bytes(select_, 1)))
              .size();
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return n;
  }

 private:
  // Runs a statement whose rows nobody reads and readies it for the next use; a reset alone would
  // keep the old bindings. An error is printed and the benchmark goes on.
  void Run(sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db_));
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
  sqlite3* db_ = nullptr;
  sqlite3_stmt *begin_ = nullptr, *upsert_ = nullptr, *commit_ = nullptr, *select_ = nullptr;
};

// The process id in the directory name keeps runs at the same time apart. Declare a Fixture before
// any RawStore inside its directory, so that the store closes its file before the directory is
// deleted.
struct Fixture {
  fs::path dir = fs::temp_directory_path() / ("halvory-prefs-bench-" + std::to_string(::getpid()));
  std::vector<std::string> keys;
  const std::string value = std::string(120, 'v');
  Fixture() {
    fs::remove_all(dir);
    fs::create_directories(dir / "raw");
    engine::Application::ResetForTests();
    engine::Application::SetPersistentDataPath((dir / "prefs").string());
    for (int i = 0; i < 100; ++i) keys.push_back("setting_" + std::to_string(i));
  }
  ~Fixture() {
    engine::Application::ResetForTests();
    fs::remove_all(dir);
  }
};

void BM_PrefsSetAndSave(benchmark::State& state) {
  Fixture f;
  RawStore raw((f.dir / "raw" / engine::Prefs::kFileName).string());
  engine::Prefs::HasKey("warm-up");  // opening the file is not part of a cycle
  bench::Interleaved timing;
  for (auto _ : state) {
    timing.Round(
        [&] {
          // 200 cycles over 100 keys write each key twice a round, i = 100 wrapping back to key 0.
          // Once all the keys are in, a save replaces a row and the table stays the same size.
          for (int i = 0; i < kSaveCycles; ++i) raw.SetAndSave(f.keys[static_cast<size_t>(i) % f.keys.size()], f.value);
        },
        [&] {
          for (int i = 0; i < kSaveCycles; ++i) {
            engine::Prefs::SetString(f.keys[static_cast<size_t>(i) % f.keys.size()], f.value);
            engine::Prefs::Save();
          }
        });
  }
  timing.Report(state, "raw_sqlite", bench::kLogicFrameSeconds);  // shares are of a whole round
  // Dividing by the cycles brings a round down to one cycle: a median round of 0.05 s prints as
  // 250.0 us.
  std::printf("Prefs set-and-save vs the bare statements, %d cycles a round: min %.3f, median %.3f; %.1f us a cycle\n",
              kSaveCycles, timing.MinRatio(), timing.MedianRatio(), timing.MedianSeconds() / kSaveCycles * 1e6);
  bench::PrintGoal("settings store set-and-save / bare SQLite (median ratio)", timing.MedianRatio(), "x", kSaveGoal);
}
BENCHMARK(BM_PrefsSetAndSave)->Iterations(bench::Rounds(15))->Unit(benchmark::kMillisecond);

void BM_PrefsGet(benchmark::State& state) {
  Fixture f;
  RawStore raw((f.dir / "raw" / engine::Prefs::kFileName).string());
  // Both stores get the same single key and value, so the reads compare the cost of the call and
  // not of a search through a large table.
  raw.SetAndSave(f.keys[0], f.value);
  engine::Prefs::SetString(f.keys[0], f.value);
  engine::Prefs::Save();  // read from the file, not from the held changes
  bench::Interleaved timing;
  // The lengths are summed and handed to DoNotOptimize so that the compiler cannot drop the reads
  // as unused.
  size_t sink = 0;
  for (auto _ : state) {
    timing.Round([&] { for (int i = 0; i < kReads; ++i) sink += raw.Get(f.keys[0]); },
                 [&] { for (int i = 0; i < kReads; ++i) sink += engine::Prefs::GetString(f.keys[0]).size(); });
  }
  benchmark::DoNotOptimize(sink);
  timing.Report(state, "raw_sqlite", bench::kLogicFrameSeconds);  // shares are of a whole round
  // One read is tiny beside the frame, hence the six decimals: a median round of 0.01 s is 1 us a
  // read, about 0.000030 of 33 ms.
  std::printf("Prefs get vs a bare prepared select, %d reads a round: min %.3f, median %.3f; %.2f us a read = %.6f of "
              "the 33 ms logic frame\n",
              kReads, timing.MinRatio(), timing.MedianRatio(), timing.MedianSeconds() / kReads * 1e6,
              timing.MedianSeconds() / kReads / bench::kLogicFrameSeconds);
  bench::PrintGoal("settings store get / bare prepared select (median ratio)", timing.MedianRatio(), "x", kReadGoal);
}
BENCHMARK(BM_PrefsGet)->Iterations(bench::Rounds(15))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
