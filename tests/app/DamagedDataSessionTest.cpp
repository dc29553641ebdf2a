// A new or a returning player whose data folder or shipped files were damaged, in the real game, headless:
// each case prints one error line naming what it met, and the player then either plays the first level and
// starts the second (a save that is gone, a store that lost its file beside its log), or is told where they
// stand that what needs the file cannot open (a level table or global table that does not read, the
// triple-match mode's tables, a room's view files) instead of waiting for ever.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/DecorationHome.h"
#include "config/tables/MainDataConfigManager.h"
#include "engine/assets/Resources.h"
#include "engine/platform/Prefs.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageM3Game.h"
#include "support/SdkLogCapture.h"
#include "triplematch/TMatchModel.h"

namespace {

namespace fs = std::filesystem;
using QuenlowSDK::Storage::StorageManager;

// Runs a single parameterised test over a table that pairs one kind of damage with one ending. The
// body makes a returning player if the case asks for one, does the damage, starts a new run where
// shipped files changed, then boots and checks the ending named here. The captured `log` is shared
// by these steps: NewRun empties it, so for a returning player the error counts leave out the
// healthy run before the damage. Damage has to be in place before the boot that is being judged.
enum class Then {
  PlaysLevelsOneAndTwo,
  PlaysLevelOneAndLevelTwoSaysSo,
  NoticeAtBoot,
  NoticeAtThePlayButton,
  NoticeAtTheModeEntrance,
  NoticeAtHome
};

struct Case {
  const char* name;
  bool returning;  // a player with passed levels, else a new install
  // The damage, done between two runs: to the store (closed) or to a shipped file (a path and its text).
  enum class Kind { SaveGone, StoreLostBesideItsLog, ShippedFile, ShippedFileGone } kind;
  // Resource path for ShippedFile, without ".json" because ShipDamaged adds it. For
  // ShippedFileGone it is the exact file name with its extension, since ShipWithout removes just
  // that path.
  const char* file = "";
  const char* text = "";
  const char* line = "";  // in the one error line
  Then then = Then::PlaysLevelsOneAndTwo;
};

// GoogleTest finds this by the type's namespace and prints the case name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Well-formed JSON: 2000 opening brackets are matched by 2000 closing ones. Nothing is cut off, so
// depth alone is what makes it unreadable.
std::string TooDeep() {
  std::string text = "{\"global\": ";
  for (int i = 0; i < 2000; ++i) text += "[";
  for (int i = 0; i < 2000; ++i) text += "]";
  return text + "}";
}

// The two Ship methods only prepare a folder and note it in `shipped` or `copied`. Nothing is
// loaded from it until NewRun points Resources there, so call NewRun after them. An empty string
// means that the usual folder stays in use.
class DamagedDataSessionTest : public halvory::testing::DecorationHome, public ::testing::WithParamInterface<Case> {
 protected:
  // Shipped files stand in a folder in front of the assets, with the build's art beside them.
  void ShipDamaged(const std::string& path, const std::string& text) {
    shipped = dataDir + "/shipped";
    fs::create_directories(shipped);
    // NewRun sets this folder as the overlay where the art folder stood, so the art has to be in
    // it too. The copy comes before the damaged file is written; the other way round, an art file
    // with the same path would overwrite the damage.
    fs::copy(HALVORY_ART_DIR, shipped, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path file = fs::path(shipped) / (path + ".json");
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next run reads it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  }
  // The shipped files copied whole, less one.
  void ShipWithout(const std::string& file) {
    copied = dataDir + "/assets";
    // An overlay can put a file in front of another but not take one away, so a missing file needs
    // a whole new root. Working on a copy keeps the real assets folder intact for other tests.
    fs::copy(HALVORY_ASSETS_DIR, copied, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // fs::remove returns false when there was no such file, so a path that no longer matches the
    // assets fails here instead of testing undamaged files.
    ASSERT_TRUE(fs::remove(fs::path(copied) / file));
  }
  void NewRun() {
    // This comes first because it sets the asset paths and overlays back to the usual ones; the
    // damaged folders set below would otherwise be lost.
    NewProcessOnTheSameData();
    if (!copied.empty()) {
      engine::Resources::SetRoot(copied);
      engine::Resources::Refresh();
    }
    if (!shipped.empty()) {
      engine::Resources::SetOverlay(shipped);
      engine::Resources::Refresh();
    }
    log.clear();
    engine::testing::CaptureSdkLog(log);
    // Results start from zero again, so a later check that `wins` is 1 speaks of this run alone.
    wins = losses = 0;
  }
  // A player who has passed levels (and so opened the triple-match mode), saved, and a new run.
  bool MakeAReturningPlayer() {
    // Boots as a new player and waits up to 1800 frames (60 * 30) for the match scene, then writes
    // a played-level count of 30 instead of playing. The save must have finished before NewRun
    // resets the process, hence WaitForSaves. False comes back at the first step that fails.
    if (!engine::SceneManager::LoadScene("Boot")) return false;
    if (!RunUntil([] { return Scene() == SceneType::MatchGame; }, 60 * 30)) return false;
    auto* storage = StorageManager::Instance();
    storage->GetStorage<QuenlowSDK::Storage::StorageM3Game>()->SetPlayedLevelCount(30);
    if (!storage->SaveToLocal() || !storage->WaitForSaves()) return false;
    NewRun();
    return true;
  }
  // Counts error and exception lines holding the text. Callers compare with exactly 1, so a
  // message printed twice fails as surely as one never printed.
  size_t ErrorLinesWith(const std::string& text) const {
    size_t n = 0;
    for (const auto& l : log)
      if ((l.type == engine::LogType::Error || l.type == engine::LogType::Exception) &&
          l.text.find(text) != std::string::npos)
        ++n;
    return n;
  }
  size_t Exceptions() const { return CountLog(engine::LogType::Exception); }
  static bool NoticeOpen() { return Open(UINameConst::UINotice); }
  static bool Open(const std::string& path) { return UIManager::Instance()->GetOpenedWindowByPath(path) != nullptr; }

  std::string shipped, copied;
};

TEST_P(DamagedDataSessionTest, OneLineAndThenTheLevelsOrANoticeWhereThePlayerStands) {
  const Case& c = GetParam();
  // The destructor runs on each way out, also when a failed ASSERT returns early, and prints the
  // serious log lines if the test failed. It holds a reference, so lines captured after this point
  // are included.
  struct Dump {
    const std::vector<engine::testing::LogLine>& lines;
    ~Dump() {
      if (!::testing::Test::HasFailure()) return;
      for (const auto& l : lines)
        if (l.type != engine::LogType::Log && l.type != engine::LogType::Warning) std::fprintf(stderr, "LOG %s\n", l.text.c_str());
    }
  } dump{log};
  engine::testing::CaptureSdkLog(log);
  if (c.returning) { ASSERT_TRUE(MakeAReturningPlayer()) << "the returning player was never made"; }
  switch (c.kind) {
    case Case::Kind::SaveGone:
      // The save key alone is gone; the first-run mark stays.
      ASSERT_TRUE(engine::Prefs::HasKey(StorageManager::runOnceKey));
      // A mark without a save is what sets this case apart from a new install, which has neither.
      // Saving and closing puts the deletion in the store before the boot.
      engine::Prefs::DeleteKey(StorageManager::storageKey);
      ASSERT_TRUE(engine::Prefs::Save());
      engine::Prefs::Close();
      break;
    case Case::Kind::StoreLostBesideItsLog: {
      // The store's content in its log, as an unclean exit leaves it, and then its file lost.
      const std::string store = engine::Application::persistentDataPath() + "/" + engine::Prefs::kFileName;
      // A value of 20000 characters pushes the log past 4096 bytes, which the size check below
      // confirms before the store file is emptied.
      engine::Prefs::SetString("unclean", std::string(20000, 'x'));
      ASSERT_TRUE(engine::Prefs::Save());
      ASSERT_GT(fs::file_size(store + "-wal"), 4096u);
      // A clean close normally folds a write-ahead log into the main file and deletes it. The copy
      // is therefore taken while the store is open and renamed back once it is closed.
      fs::copy_file(store + "-wal", store + "-wal.kept", fs::copy_options::overwrite_existing);
      engine::Prefs::Close();
      // Emptied rather than deleted: the expected error line speaks of 0 bytes.
      fs::resize_file(store, 0);
      fs::rename(store + "-wal.kept", store + "-wal");
      PrivacyModel::SetPrivacyAgreed(true);  // the fresh store asks for the consent again: the player gives it
      break;
    }
    case Case::Kind::ShippedFile:
      // The table's text "deep" is a marker for the nested text built by TooDeep(); other texts
      // are written as they are.
      ShipDamaged(c.file, std::string(c.text) == "deep" ? TooDeep() : c.text);
      NewRun();
      break;
    case Case::Kind::ShippedFileGone:
      // ShipWithout can fail with an ASSERT, which leaves only that method; this wrapper ends the
      // test as well.
      ASSERT_NO_FATAL_FAILURE(ShipWithout(c.file));
      NewRun();
      break;
  }

  switch (c.then) {
    case Then::PlaysLevelsOneAndTwo: {
      MatchGame::MatchGameMain* board = BootToLiveBoard();
      ASSERT_NE(board, nullptr) << "the first level never took taps";
      EXPECT_EQ(ErrorLinesWith(c.line), 1u) << "one line says what was met";
      EXPECT_EQ(Now().passed, 0) << "the player starts over";
      const auto* global = Quenlow::MainDataConfigManager::Instance()->GlobalConfig();
      ASSERT_NE(global, nullptr);
      EXPECT_GE(Now().lives, global->MaxUserEnergy - 1) << "the starting wallet was given";
      ListenForResults();
      PlayToEnd(board, false);
      ASSERT_EQ(wins, 1);
      ASSERT_NO_FATAL_FAILURE(AfterWinToNextBoard(global->InitCoin + 1));
      break;
    }
    case Then::PlaysLevelOneAndLevelTwoSaysSo: {
      MatchGame::MatchGameMain* board = BootToLiveBoard();
      ASSERT_NE(board, nullptr) << "the first level never took taps";
      EXPECT_EQ(ErrorLinesWith(c.line), 1u);
      ListenForResults();
      PlayToEnd(board, false);
      ASSERT_EQ(wins, 1);
      // Tried again frame after frame until a tap is taken and the window is closed in the same
      // frame, for at most 1800 frames.
      ASSERT_TRUE(RunUntil([this] { return TapButton(UINameConst::UIGameSuccess, "Root/MiddleGroup/ButtonContinue") &&
                                           !Open(UINameConst::UIGameSuccess); },
                           60 * 30))
          << "no victory window to continue";
      ASSERT_TRUE(RunUntil([] { return Scene() == SceneType::Home && UIMainGroupController::Instance; }, 60 * 20));
      ASSERT_TRUE(RunUntil([this] { return TapButton(UINameConst::UIMainGroup, UIMainGroupController::PlayButtonPath) &&
                                           NoticeOpen(); },
                           60 * 20))
          << "the second level's start said nothing";
      EXPECT_FALSE(Open(UINameConst::GameBegin));
      break;
    }
    case Then::NoticeAtBoot:
      // Loaded directly, not through BootToLiveBoard, which reports a failure when no board comes
      // alive, and here none should.
      ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
      ASSERT_TRUE(RunUntil([] { return NoticeOpen(); }, 60 * 30)) << "the new player waits at boot, told nothing";
      EXPECT_EQ(ErrorLinesWith(c.line), 1u);
      EXPECT_NE(Scene(), SceneType::MatchGame);
      break;
    case Then::NoticeAtThePlayButton:
      ASSERT_TRUE(LandHome()) << "the returning player did not land home";
      // Counted before the tap: the damaged table must already have been reported by the time the
      // player is home, not first when play is pressed.
      EXPECT_EQ(ErrorLinesWith(c.line), 1u);
      ASSERT_TRUE(RunUntil([this] { return TapButton(UINameConst::UIMainGroup, UIMainGroupController::PlayButtonPath) &&
                                           NoticeOpen(); },
                           60 * 5))
          << "the play button said nothing";
      EXPECT_FALSE(Open(UINameConst::GameBegin)) << "no level start window for a level that cannot start";
      break;
    case Then::NoticeAtHome:
      ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
      ASSERT_TRUE(RunUntil([] { return Scene() == SceneType::Home && NoticeOpen(); }, 60 * 40))
          << "home opened the room that cannot be read, saying nothing";
      EXPECT_EQ(ErrorLinesWith(c.line), 1u);
      // ErrorLinesWith accepts exceptions too, so this separate count shows that the one line was
      // an ordinary error.
      EXPECT_EQ(Exceptions(), 0u);
      break;
    case Then::NoticeAtTheModeEntrance: {
      ASSERT_TRUE(LandHome()) << "the returning player did not land home";
      const std::string entrance = "Root/BottomButtonGroup/ButtonTM";
      ASSERT_TRUE(RunUntil([&] { return TapButton(UINameConst::UIMainGroup, entrance) && NoticeOpen(); }, 60 * 5))
          << "the mode's entrance said nothing";
      // Sixty more frames give a late scene change the time to show itself before the scene is
      // checked.
      RunFrames(60);
      EXPECT_EQ(Scene(), SceneType::Home) << "the mode stays closed";
      EXPECT_EQ(ErrorLinesWith(c.line), 1u);
      EXPECT_EQ(Exceptions(), 0u);
      break;
    }
  }
}

// The same damage can end differently by player: with a broken level table a new player is stopped
// at boot, while a returning one gets home and is told at the play button. Expected lines mostly
// stop at "cannot be read (" so that the parser's own wording may vary; "[]" is valid JSON, and
// there the reason "no rows" is checked. Case names become test names, so keep them unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedDataSessionTest,
    ::testing::Values(
        Case{"SaveGoneBesideTheFirstRunMark", true, Case::Kind::SaveGone, "", "",
             "stored \"StorageData\" is missing beside the first-run mark \"RunOnce\"", Then::PlaysLevelsOneAndTwo},
        Case{"StoreLostBesideItsLog", true, Case::Kind::StoreLostBesideItsLog, "", "",
             "holds no settings (0 bytes) beside its log", Then::PlaysLevelsOneAndTwo},
        Case{"TruncatedLevelDataNewPlayer", false, Case::Kind::ShippedFile, "Configs/Home/leveldata", "{\"global\": [",
             "Configs/Home/leveldata: cannot be read (", Then::NoticeAtBoot},
        Case{"TruncatedLevelDataReturningPlayer", true, Case::Kind::ShippedFile, "Configs/Home/leveldata",
             "{\"global\": [", "Configs/Home/leveldata: cannot be read (", Then::NoticeAtThePlayButton},
        Case{"TooDeepGlobalDataNewPlayer", false, Case::Kind::ShippedFile, "Configs/Home/globaldata", "deep",
             "Configs/Home/globaldata: cannot be read (", Then::PlaysLevelOneAndLevelTwoSaysSo},
        Case{"TooDeepGlobalDataReturningPlayer", true, Case::Kind::ShippedFile, "Configs/Home/globaldata", "deep",
             "Configs/Home/globaldata: cannot be read (", Then::NoticeAtThePlayButton},
        Case{"DamagedModeGlobal", true, Case::Kind::ShippedFile, "Configs/TMatch/TMatchConfig/tmatch_global", "[{\"Id\": ",
             "Configs/TMatch/TMatchConfig/tmatch_global: cannot be read (", Then::NoticeAtTheModeEntrance},
        Case{"DamagedModeLayouts", true, Case::Kind::ShippedFile, "Configs/TMatch/TMatchConfig/tmatch_layout", "[{",
             "Configs/TMatch/TMatchConfig/tmatch_layout: cannot be read (", Then::NoticeAtTheModeEntrance},
        Case{"RoomWithoutItsBaseFile", true, Case::Kind::ShippedFileGone, "RoomRes/Configs/Room/Room101/Base_hv.json", "",
             "RoomRes/Configs/Room/Room101/Base_hv (or RoomRes/Configs/Room/Room101/Base): missing", Then::NoticeAtHome},
        Case{"ModeItemsWithoutARow", true, Case::Kind::ShippedFile, "Configs/TMatch/TMatchConfig/tmatch_item", "[]",
             "Configs/TMatch/TMatchConfig/tmatch_item: cannot be read (no rows)", Then::NoticeAtTheModeEntrance}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
