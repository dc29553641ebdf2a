// A stop asked while a large file is being read (Ctrl-C, SIGTERM) ends the read soon, says nothing about the
// file and does not remember it as broken; the loop then ends at the frame's end.
#include <gtest/gtest.h>

#include <csignal>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/core/Application.h"
#include "support/EngineTest.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

// An atlas of many sprites: valid, and slow enough to read that a stop falls inside the read.
std::string LargeAtlas(int sprites) {
  std::string text = "{\"name\": \"Big\", \"sprites\": [";
  for (int i = 0; i < sprites; ++i) text += (i ? ",{\"name\":\"s" : "{\"name\":\"s") + std::to_string(i) + "\",\"rect\":[0,0,8,8]}";
  return text + "]}";
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

class StopWhileLoadingTest : public engine::testing::EngineTest {};

TEST_F(StopWhileLoadingTest, AReadGivesUpSoonAfterAStopAndTheFileIsNotHeldBroken) {
  const std::string text = LargeAtlas(400000);
  auto start = Clock::now();
  EXPECT_NO_THROW(ParseJsonText(text));
  const double whole = Seconds(Clock::now() - start);

  // Asked from another thread, as a signal handler would, a little into the read.
  std::thread stopper([whole] {
    std::this_thread::sleep_for(std::chrono::duration<double>(whole / 10));
    Application::RequestStop();
  });
  start = Clock::now();
  EXPECT_THROW(ParseJsonText(text), nlohmann::json::parse_error);
  const double cut = Seconds(Clock::now() - start);
  stopper.join();
  EXPECT_LT(cut, whole / 2) << "a whole read takes " << whole << " s";
  EXPECT_TRUE(Application::IsQuitRequested());

  // A load cut short is not said, nor remembered as broken for the next run of the loop.
  Resources::SetRoot(dataDir);
  std::filesystem::create_directories(dataDir + "/Atlases");
  std::ofstream(dataDir + "/Atlases/Big.atlas.json") << text;
  log.clear();
  EXPECT_FALSE(Resources::Load<SpriteAtlas>("Atlases/Big"));
  EXPECT_EQ(CountLog(LogType::Error), 0u);
  Application::ResetForTests();
  EXPECT_FALSE(Application::IsQuitRequested());
  Resources::SetRoot(dataDir);
  EXPECT_TRUE(Resources::Load<SpriteAtlas>("Atlases/Big"));
}

TEST_F(StopWhileLoadingTest, SigtermEndsTheHeadlessLoopAtTheEndOfItsFrame) {
  std::thread signaller([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::raise(SIGTERM);
  });
  HeadlessOptions options;
  options.paced = true;  // free-running frames, as the game runs without limits
  const auto start = Clock::now();
  HeadlessBackend::Run(options);
  signaller.join();
  EXPECT_LT(Seconds(Clock::now() - start), 1.0);
  EXPECT_EQ(Application::exitCode(), 0);
}

}  // namespace
