// Two built games on one data folder: the second is refused before it reads or writes anything there, with
// one line and a failed exit, and the first plays on to a clean end with its save as it left it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/DataFolderLock.h"
#include "support/BuildPaths.h"
#include "support/CommandRun.h"
#include "support/GameProcess.h"
#include "support/RequestFailureLines.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::GameProcess;

const std::vector<std::string> kAgreed = {"--accept-privacy"};

using halvory::testing::GameRun;

GameRun RunHeadless(const std::string& dataDir, int frames) {
  return halvory::testing::RunCommand(std::string("'") + HALVORY_BINARY + "' --headless --accept-privacy --data-dir '" +
                                      dataDir + "' --frames " + std::to_string(frames) + " 2>&1");
}

// Every file of the folder but the lock, with its bytes.
std::map<std::string, std::string> Contents(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().filename() == DataFolderLock::kFileName) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[fs::relative(entry.path(), folder).string()] = {std::istreambuf_iterator<char>(in), {}};
  }
  return files;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

enum class Player { New, Returning };

class DataFolderLockRunTest : public ::testing::TestWithParam<Player> {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info->name();
    for (char& c : name)
      if (c == '/') c = '-';
    dataDir = (fs::temp_directory_path() / ("halvory-lock-" + std::to_string(::getpid())) / name).string();
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    if (GetParam() == Player::Returning) {
      // A player who came through the first start into the first level.
      GameRun first = RunHeadless(dataDir, 700);
      ASSERT_EQ(first.status, 0) << first.output;
      ASSERT_NE(first.output.find("scene: MatchScene"), std::string::npos) << first.output;
    }
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(fs::path(dataDir).parent_path(), ec);
  }
  // The first game, after it played on and was quit: a clean end, and the next start finds its save whole.
  void ExpectACleanEndAndAWholeSave(GameProcess& game) {
    ASSERT_TRUE(game.Frames(300)) << game.error();
    EXPECT_EQ(game.Quit(), 0) << Joined(game.Lines());
    GameRun next = RunHeadless(dataDir, 60);
    EXPECT_EQ(next.status, 0) << next.output;
    EXPECT_EQ(halvory::testing::UnexpectedErrorLines(next.output), "") << next.output;
    EXPECT_EQ(next.output.find("could not be read"), std::string::npos) << next.output;
  }
  std::string dataDir;
};

TEST_P(DataFolderLockRunTest, ASecondGameBesideARunningOneIsRefusedAndLeavesTheFolderUntouched) {
  GameProcess first(HALVORY_BINARY, dataDir, kAgreed);
  ASSERT_EQ(first.error(), "");
  ASSERT_TRUE(first.Frames(300)) << first.error();
  // Stopped meanwhile, so that its own background commits cannot change the folder under the comparison; its
  // lock stays held.
  ASSERT_TRUE(first.Suspend());
  const auto before = Contents(dataDir);
  ASSERT_FALSE(before.empty());

  GameRun second = RunHeadless(dataDir, 300);
  EXPECT_NE(second.status, 0) << second.output;
  EXPECT_NE(second.output.find(DataFolderLock::InUseLine(dataDir)), std::string::npos) << second.output;
  EXPECT_EQ(second.output.find("scene:"), std::string::npos) << "the refused game started: " << second.output;
  EXPECT_TRUE(Contents(dataDir) == before) << "the refused game changed the folder";
  first.Resume();

  ExpectACleanEndAndAWholeSave(first);
}

TEST_P(DataFolderLockRunTest, OfTwoGamesStartedAtOnceOnePlaysAndTheOtherIsRefused) {
  // Both are started before either is waited on.
  std::vector<std::unique_ptr<GameProcess>> games;
  for (int i = 0; i < 2; ++i)
    games.push_back(std::make_unique<GameProcess>(HALVORY_BINARY, dataDir, kAgreed, std::vector<std::string>{}, false));
  std::vector<bool> holds;
  for (auto& g : games) holds.push_back(g->Frames(1));
  ASSERT_NE(holds[0], holds[1]) << "both or neither started:\n" << Joined(games[0]->Lines()) << Joined(games[1]->Lines());
  GameProcess& player = *games[holds[0] ? 0 : 1];
  GameProcess& refused = *games[holds[0] ? 1 : 0];
  EXPECT_NE(refused.Quit(), 0);
  EXPECT_TRUE(refused.Printed(DataFolderLock::InUseLine(dataDir))) << Joined(refused.Lines());
  EXPECT_FALSE(refused.Printed("scene:")) << Joined(refused.Lines());

  ExpectACleanEndAndAWholeSave(player);
}

INSTANTIATE_TEST_SUITE_P(Players, DataFolderLockRunTest, ::testing::Values(Player::New, Player::Returning),
                         [](const auto& info) { return info.param == Player::New ? "NewPlayer" : "ReturningPlayer"; });

// Another holder of the lock file (as another game holds it) makes the folder in use until it lets go; its own
// holder taking it again is no conflict.
TEST(DataFolderLockTest, AFolderHeldByAnotherIsInUseUntilItIsLetGo) {
  const fs::path folder = fs::temp_directory_path() / ("halvory-lock-unit-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string lockFile = (folder / DataFolderLock::kFileName).string();
  int other = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(DataFolderLock::Take(folder.string()), DataFolderLock::Result::InUse);
  ::close(other);
  EXPECT_EQ(DataFolderLock::Take(folder.string()), DataFolderLock::Result::Held);
  EXPECT_EQ(DataFolderLock::Take(folder.string()), DataFolderLock::Result::Held);
  other = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
  EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "the lock was not held";
  DataFolderLock::Release();
  EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0) << "the lock was not let go";
  ::close(other);
  fs::remove_all(folder);
}

}  // namespace
