// Tests of the settings store: persistence, types per key, deletes, damaged files, odd text and killed writers.
#include "engine/platform/Prefs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Application.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PrefsTest : public engine::testing::EngineTest {
 protected:
  std::string StoreFile() const { return (fs::path(Application::persistentDataPath()) / Prefs::kFileName).string(); }
};

TEST_F(PrefsTest, ValuesSurviveClosingAndReopening) {
  Prefs::SetString("name", "Ada");
  Prefs::SetInt("coins", -2147483647 - 1);
  Prefs::SetFloat("volume", 0.1f);
  EXPECT_TRUE(Prefs::Save());
  Prefs::SetInt("unsaved", 7);  // Close commits what is still held
  Prefs::Close();
  EXPECT_EQ(Prefs::storePath(), "");
  ASSERT_TRUE(fs::exists(StoreFile()));

  EXPECT_EQ(Prefs::GetString("name"), "Ada");
  EXPECT_EQ(Prefs::GetInt("coins"), -2147483647 - 1);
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
  for (bool saved : {false, true}) {
    SCOPED_TRACE(saved ? "from the file" : "held in memory");
    if (saved) {
      ASSERT_TRUE(Prefs::Save());
      Prefs::Close();
    }
    EXPECT_EQ(Prefs::GetString("s"), "12");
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
    std::ofstream out(StoreFile(), std::ios::binary);
    for (int i = 0; i < 200; ++i) out << garbage;
  }
  EXPECT_EQ(Prefs::GetString("x", "default"), "default");
  EXPECT_EQ(CountLog(LogType::Error), 1u);
  EXPECT_TRUE(LogContains("cannot open the settings store " + StoreFile()));
  EXPECT_TRUE(LogContains("moved it to " + StoreFile() + ".broken-1"));

  std::ifstream aside(StoreFile() + ".broken-1", std::ios::binary);
  std::string first;
  std::getline(aside, first);
  EXPECT_EQ(first + "\n", garbage);

  Prefs::SetString("x", "fresh");
  ASSERT_TRUE(Prefs::Save());
  Prefs::Close();
  EXPECT_EQ(Prefs::GetString("x"), "fresh");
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
  EXPECT_TRUE(LogContains("kept in memory for this run only"));
  EXPECT_TRUE(fs::is_regular_file(dataDir + "/blocked"));
}

TEST_F(PrefsTest, AnyTextIsAKeyOrAValue) {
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
  EXPECT_FALSE(Prefs::HasKey("nul"));
}

TEST_F(PrefsTest, FollowsThePersistentFolderAndTheTestReset) {
  Prefs::SetString("where", "first");
  ASSERT_TRUE(Prefs::Save());
  std::string first = Application::persistentDataPath();

  Application::SetPersistentDataPath(dataDir + "/other");
  EXPECT_FALSE(Prefs::HasKey("where"));
  EXPECT_EQ(Prefs::storePath(), dataDir + "/other/" + Prefs::kFileName);
  Prefs::SetString("where", "second");  // committed when the folder moves back

  Application::SetPersistentDataPath(first);
  EXPECT_EQ(Prefs::GetString("where"), "first");
  Application::ResetForTests();
  EXPECT_EQ(Prefs::storePath(), "");
  Application::SetPersistentDataPath(dataDir + "/other");
  EXPECT_EQ(Prefs::GetString("where"), "second");
}

// A value that carries its own checksum, so a torn write shows.
uint64_t Fnv(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string WholeValue(int round, int i) {
  std::string body = "r" + std::to_string(round) + "i" + std::to_string(i) + ":";
  body += std::string(3000 + (i * 37) % 5000, static_cast<char>('a' + i % 26));
  return body + "|" + std::to_string(Fnv(body));
}

bool IsWhole(const std::string& value) {
  auto bar = value.rfind('|');
  return bar != std::string::npos && value.substr(bar + 1) == std::to_string(Fnv(value.substr(0, bar)));
}

TEST_F(PrefsTest, AWriterKilledMidBurstLeavesWholeValues) {
  constexpr int kKeys = 12;
  std::mt19937 rng(20240101);
  int found = 0;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Prefs::Close();  // no connection may cross the fork
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (int i = 0; i < 1000000; ++i) {
        Prefs::SetString("k" + std::to_string(i % kKeys), WholeValue(round, i));
        Prefs::SetString("k" + std::to_string((i + 5) % kKeys), WholeValue(round, i + 1));
        Prefs::Save();
      }
      _exit(0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 80)(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    for (int k = 0; k < kKeys; ++k) {
      std::string key = "k" + std::to_string(k);
      if (!Prefs::HasKey(key)) continue;
      ++found;
      EXPECT_TRUE(IsWhole(Prefs::GetString(key))) << key;
    }
    EXPECT_EQ(CountLog(LogType::Error), 0u);
  }
  EXPECT_GT(found, 0);
  Prefs::SetString("after", "ok");
  EXPECT_TRUE(Prefs::Save());
}

}  // namespace
}  // namespace engine
