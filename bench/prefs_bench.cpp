// 10,000 settings-store set-and-save cycles against the raw SQLite cost of the same statements.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/platform/Prefs.h"

namespace {

namespace fs = std::filesystem;
constexpr int kCycles = 10000;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

bool Check(int rc, sqlite3* db) {
  if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
  std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
  return false;
}

// The same file settings, schema and per-save statements as the store, without the store.
double RawCycles(const std::string& path, const std::vector<std::string>& keys, const std::string& value) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  sqlite3_exec(db,
               "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT "
               "NULL) WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  sqlite3_stmt *begin = nullptr, *upsert = nullptr, *commit = nullptr;
  sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1, &upsert, nullptr);
  sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kCycles; ++i) {
    const std::string& key = keys[static_cast<size_t>(i) % keys.size()];
    bool ok = Check(sqlite3_step(begin), db);
    sqlite3_reset(begin);
    sqlite3_bind_text64(upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_int(upsert, 2, 1);
    sqlite3_bind_text64(upsert, 3, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
    ok = ok && Check(sqlite3_step(upsert), db);
    sqlite3_reset(upsert);
    ok = ok && Check(sqlite3_step(commit), db);
    sqlite3_reset(commit);
    if (!ok) break;
  }
  double seconds = Seconds(start);
  sqlite3_finalize(begin);
  sqlite3_finalize(upsert);
  sqlite3_finalize(commit);
  sqlite3_close(db);
  return seconds;
}

double PrefsCycles(const std::vector<std::string>& keys, const std::string& value) {
  engine::Prefs::HasKey("warm-up");  // opening the file is not part of a cycle
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kCycles; ++i) {
    engine::Prefs::SetString(keys[static_cast<size_t>(i) % keys.size()], value);
    engine::Prefs::Save();
  }
  double seconds = Seconds(start);
  engine::Prefs::Close();
  return seconds;
}

void BM_PrefsSetAndSave10000(benchmark::State& state) {
  fs::path dir = fs::temp_directory_path() / ("halvory-prefs-bench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "raw");
  engine::Application::ResetForTests();
  engine::Application::SetPersistentDataPath((dir / "prefs").string());
  std::vector<std::string> keys;
  for (int i = 0; i < 100; ++i) keys.push_back("setting_" + std::to_string(i));
  const std::string value(120, 'v');

  double prefs = 0, raw = 0;
  for (auto _ : state) {
    prefs += PrefsCycles(keys, value);
    raw += RawCycles((dir / "raw" / "prefs.sqlite").string(), keys, value);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["prefs_ms"] = prefs / n * 1000.0;
  state.counters["raw_sqlite_ms"] = raw / n * 1000.0;
  // Cost of the store per cycle relative to the bare statements (1.0 = no overhead).
  state.counters["ratio"] = prefs / raw;
  std::printf("Prefs set-and-save vs raw SQLite over %d cycles: %.3f\n", kCycles, prefs / raw);
  engine::Application::ResetForTests();
  fs::remove_all(dir);
}
BENCHMARK(BM_PrefsSetAndSave10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
