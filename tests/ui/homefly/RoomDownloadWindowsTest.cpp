// The room download window over the room queue (waiting, downloading with its one-second refresh, done, no
// network), the back key, and the finish window that the newest room's arrival opens and whose OK goes there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/ClientMgr.h"
#include "engine/assets/Prefab.h"
#include "engine/platform/net/Reachability.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/core/UINameConst.h"
#include "framework/scene/EnterWorldParm.h"
#include "home/RoomManager.h"
#include "home/model/HomeDataConfigManager.h"
#include "home/resources/StoryDataConfigManager.h"
#include "home/resources/ResourceUpdateSubSystem.h"
#include "sdk/asset/DownloadManager.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/asset/VersionManager.h"
#include "services/LocalizationManager.h"
#include "support/NetTest.h"
#include "tests/sdk/asset/DownloadTestSupport.h"
#include "tests/support/ResServer.h"
#include "ui/RewardTesting.h"
#include "ui/homefly/UIDownLoadFinishController.h"
#include "ui/homefly/UIDownLoadingController.h"

using namespace QuenlowSDK::Asset;
using nlohmann::json;

namespace {

// The one string is the key in the published version file, the bundle's path on the resource
// server and the name whose load path is looked up, so all three uses must keep the same spelling.
const std::string kScene = "roomres/prefabs/room/room101.ab";

// Fixture that puts the room queue in a known state before a window opens. A test publishes a
// version file with RoomOneMissesAFile, chooses how the server answers with Serve, or puts a
// bundle of its own there, then opens the window and runs frames until the updater reaches the
// expected state. Nothing advances unless frames are run, so a wait must go through FramesUntil,
// RunFrames or RunSeconds.
class RoomDownloadWindowsTest : public ui_testing::RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    HomeDataConfigManager::Instance()->InitConfigs();
    StoryDataConfigManager::Instance()->InitConfigs();  // the character of the downloading window
    RoomManager::Instance()->InitStorage();  // room 1, resource 101
    HALVORY_REQUIRE_GAME_SERVER(res.game);
    res.Install();
    VersionManager::OfflineMode = false;
    Net(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  }
  void TearDown() override {
    // The server address and the reachability override are static state that would outlive this
    // fixture, so both are reset before the base class tears down.
    FilePathTools::SetResServerUrl("");
    engine::Reachability::SetOverride(std::nullopt);
    RewardTest::TearDown();
  }
  // The override is set before Refresh so that the refreshed reading already reflects it.
  static void Net(engine::NetworkReachability r) {
    engine::Reachability::SetOverride(r);
    engine::Reachability::Refresh();
  }
  // The server's version file names room 1's scene bundle, which the device lacks.
  void RoomOneMissesAFile(const std::string& published = engine::testing::ResServer::SmallBundle(kScene)) {
    // The md5 is taken from the bytes the test means to serve. A test that serves anything but the
    // small bundle must pass those bytes here as well, or the version file and the download would
    // disagree.
    const std::string md5 = download_testing::Md5Text(published, dataDir + "/scratch");
    nlohmann::json none = {{"files", nlohmann::json::object()}};
    // The scene bundle is the single file listed; the other three groups are present but empty.
    // That is why the window later counts one download, "(0/1)".
    res.PutVersion({{"Scene", {{"whole", false}, {"files", {{kScene, md5}}}}}, {"Data", none}, {"RemoteSpriteAtlas", none},
                    {"RoomMat", none}});
    bool loaded = false;
    VersionManager::LoadVersionFile([&](bool ok) { loaded = ok; });
    // A fatal assertion in a void helper returns from the helper alone, so callers wrap this one
    // in ASSERT_NO_FATAL_FAILURE; without that a test would carry on with nothing queued.
    ASSERT_TRUE(FramesUntil([&] { return loaded; }));
    // The check runs after the version file has loaded, since that file is what says room 1 lacks
    // something.
    Updater()->CheckAllRoomRes();
    ASSERT_TRUE(Updater()->HasRoomResToDownLoad());
  }
  // Runs one frame between checks of `done`, and answers whether it came true within `seconds`. A
  // timeout is reported only through the result, so the caller has to assert it.
  bool FramesUntil(const std::function<bool()>& done, double seconds = 60.0) {
    return engine::testing::RunUntil(done, [this] { RunFrames(1); }, seconds);
  }
  static ResourceUpdateSubSystem* Updater() { return ResourceUpdateSubSystem::Instance(); }
  UIDownLoadingController* OpenDownloading() {
    auto* w = dynamic_cast<UIDownLoadingController*>(M().OpenWindow(UINameConst::UIDownLoading));
    RunSeconds(0.7f);  // past its appearing
    return w;
  }
  // A missing text gives "?", which matches no expected progress string, so the comparison fails
  // and the test does not crash on a null pointer.
  static std::string ProgressText(UIWindow* w) {
    auto* t = TextAt(w->transform(), UIDownLoadingController::kProgressText);
    return t ? t->text() : "?";
  }
  // A missing slider component gives -1, which cannot be mistaken for the full bar's 1.
  static float Bar(UIWindow* w) {
    auto s = w->transform()->Find(UIDownLoadingController::kSlider)->gameObject()->GetComponent<engine::Slider>();
    return s ? s->value() : -1.0f;
  }
  bool Open(const std::string& path) { return M().GetOpenedWindowByPath(path) != nullptr; }

  // Room 1's scene bundle, answered after `delayMs` (or 404).
  void Serve(int status, int delayMs) {
    // The 404 comes from taking the bundle off the server, and any other status puts it back.
    // Serve(404, 0) followed by Serve(200, 300) therefore lets a failed download succeed at the
    // next try.
    if (status == 404) res.Remove(res.version + "/" + kScene);
    else res.PutBundle(kScene, engine::testing::ResServer::SmallBundle(kScene));
    // The delay applies to GET requests only, so a HEAD for the same bundle is not held up. With a
    // delay of 0 no fault is added.
    if (delayMs) res.BundleFault(kScene, {{"fault", "delay"}, {"ms", delayMs}, {"method", "GET"}});
  }
  engine::testing::ResServer res;
};

TEST_F(RoomDownloadWindowsTest, TheWindowsHaveTheirChildrenAndReadableTexts) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {UINameConst::UIDownLoading,
       {UIDownLoadingController::kSlider, UIDownLoadingController::kProgressText, UIDownLoadingController::kDownload,
        UIDownLoadingController::kClose, UIDownLoadingController::kPerson}},
      {UINameConst::UIDownLoadFinish, {UIDownLoadFinishController::kOk, UIDownLoadFinishController::kClose}}};
  for (const auto& [path, children] : cases) {
    auto* w = M().OpenWindow(path);
    ASSERT_NE(w, nullptr) << path;
    // Two frames pass before the texts are measured, so that the opened window has been laid out.
    RunFrames(2);
    for (const auto& child : children) EXPECT_NE(w->transform()->Find(child), nullptr) << path << " " << child;
    for (const auto& text : w->gameObject()->GetComponentsInChildren<engine::Text>()) {
      // A text that still holds "&key." counts as not localised.
      EXPECT_EQ(text->text().find("&key."), std::string::npos) << path << ": " << text->text();
      auto* rt = static_cast<engine::RectTransform*>(text->transform());
      // The height the text needs is compared with that of its own rectangle; the extra 1 leaves
      // room for rounding.
      EXPECT_LE(text->preferredHeight(), rt->rect().height + 1.0f) << path << ": \"" << text->text() << "\"";
    }
    w->CloseWindowWithinUIMgr(true);
    // The closed window gets 60 frames to go away before the next path is opened.
    RunFrames(60);
  }
  ExpectNoErrors();
}

TEST_F(RoomDownloadWindowsTest, NothingToDownloadShowsAFullBarWithTheCountsAndNoButton) {
  auto* w = OpenDownloading();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(UIDownLoadingController::IsShow);
  EXPECT_FALSE(ActiveAt(w->transform(), UIDownLoadingController::kDownload));
  EXPECT_TRUE(ActiveAt(w->transform(), UIDownLoadingController::kSlider));
  // With an empty queue the bar and the text part ways: the slider stands at 1, while the
  // percentage of 0 out of 0 reads 0%.
  EXPECT_FLOAT_EQ(Bar(w), 1.0f);
  EXPECT_EQ(ProgressText(w), "(0/0)0%");
  // The back key closes it like its close button.
  PressBack();
  RunFrames(60);
  EXPECT_FALSE(Open(UINameConst::UIDownLoading));
  // IsShow is static and must follow the window's life: true after opening, false once closed. A
  // stale true would misinform whoever asks whether the window is up.
  EXPECT_FALSE(UIDownLoadingController::IsShow);
}

TEST_F(RoomDownloadWindowsTest, TheButtonStartsTheQueueWhoseProgressRefreshesEverySecondUntilTheRoomArrives) {
  ASSERT_NO_FATAL_FAILURE(RoomOneMissesAFile());
  // The 300 ms delay keeps the download running while the checks right after the tap look at it;
  // an immediate answer could finish it first.
  Serve(200, 300);
  auto* w = OpenDownloading();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(ActiveAt(w->transform(), UIDownLoadingController::kDownload));
  EXPECT_FALSE(ActiveAt(w->transform(), UIDownLoadingController::kSlider));

  ASSERT_NO_FATAL_FAILURE(TapAt(w, UIDownLoadingController::kDownload));
  EXPECT_TRUE(Updater()->IsDownloadingRoomRes());
  EXPECT_FALSE(ActiveAt(w->transform(), UIDownLoadingController::kDownload));
  const std::string label = LocalizationManager::Instance()->GetLocalizedString("UI_common_downloading");
  // The localised label stands before the counts while a download runs; the idle window shows the
  // counts alone, as in "(0/0)0%".
  EXPECT_EQ(ProgressText(w), label + "(0/1)0%");

  // Room 1 is the newest unlocked room: its arrival closes this window and opens the finish window.
  ASSERT_TRUE(FramesUntil([&] { return !Updater()->IsDownloadingRoomRes(); }));
  // The queue is over before the windows have changed places, so two more frames pass before
  // looking.
  RunFrames(2);
  EXPECT_FALSE(Open(UINameConst::UIDownLoading));
  auto* finish = M().GetOpenedWindowByPath<UIDownLoadFinishController>(UINameConst::UIDownLoadFinish);
  ASSERT_NE(finish, nullptr);
  EXPECT_EQ(finish->Room(), 1);
  RunSeconds(1.1f);  // the closed window's refresh finds it closed and stops
  // The rooms after room 1 are not in the version file: its look-ups say so in their error lines.
  std::erase_if(gameLog, [](const auto& entry) { return entry.second.rfind("GetAssetBundleMd5 error:", 0) == 0; });
  // The erase above matches entries that begin with the prefix, because rfind searches from
  // position 0. Any other logged error is still there to fail this check.
  ExpectNoErrors();
}

TEST_F(RoomDownloadWindowsTest, AFailedDownloadShowsTheButtonAgainAndClosingLeavesADownloadRunning) {
  ASSERT_NO_FATAL_FAILURE(RoomOneMissesAFile());
  Serve(404, 0);
  auto* w = OpenDownloading();
  ASSERT_NE(w, nullptr);
  w->SimulateButtonClick(UIDownLoadingController::kDownload);
  // State 2 is what the updater reports when a download has failed and the queue is paused. State
  // 0, awaited further down, means nothing is left in the queue.
  ASSERT_TRUE(FramesUntil([&] { return Updater()->RoomDownloadState() == 2; }));
  // The window follows the queue through its one-second refresh, so 1.1 s guarantees that one
  // refresh has seen the pause.
  RunSeconds(1.1f);
  EXPECT_TRUE(ActiveAt(w->transform(), UIDownLoadingController::kDownload)) << "paused: the button again";

  Serve(200, 300);
  w->SimulateButtonClick(UIDownLoadingController::kDownload);
  // The window has to be closed while the download is still running, or the test would not show
  // that closing leaves it alone.
  ASSERT_TRUE(Updater()->IsDownloadingRoomRes());
  w->SimulateButtonClick(UIDownLoadingController::kClose);
  RunFrames(60);
  EXPECT_FALSE(Open(UINameConst::UIDownLoading));
  EXPECT_TRUE(FramesUntil([&] { return Updater()->RoomDownloadState() == 0; })) << "the download went on";
  // State 0 alone would also fit a queue that had been dropped; the room being ready shows that
  // the file arrived.
  EXPECT_TRUE(Updater()->IsResReady4Room(1));
}

// The server publishes room 1's scene bundle cut short under its own md5: the download is set aside and fetched
// again once, and the room is drawn from the package's copy without a word to the player.
TEST_F(RoomDownloadWindowsTest, ARoomBundleThatArrivesUnreadableIsSetAsideAndTheRoomPlaysFromThePackage) {
  // Binary mode keeps the bundle's bytes unchanged on platforms that translate line ends.
  std::ifstream in(std::string(HALVORY_RES_DIR) + "/android/v1_0_0/" + kScene, std::ios::binary);
  const std::string cut = std::string(std::istreambuf_iterator<char>(in), {}).substr(0, 9000);
  // A missing or shorter source file would give fewer than 9000 bytes, and the test would then no
  // longer be serving the cut bundle it is about.
  ASSERT_EQ(cut.size(), 9000u);
  ASSERT_NO_FATAL_FAILURE(RoomOneMissesAFile(cut));
  // These are the same bytes the published md5 was computed from, so the download matches its md5
  // and the trouble shows only when the bundle is opened.
  res.PutBundle(kScene, cut);
  // State 2 alone is not enough, since the second fetch might still be waiting or running. Both of
  // the download manager's lists must be empty too before files and requests are counted.
  auto settled = [] {
    auto* downloads = DownloadManager::Instance();
    return Updater()->RoomDownloadState() == 2 && downloads->m_DownloadingTasks.empty() &&
           downloads->pendingDownloads.empty();
  };
  auto* w = OpenDownloading();
  ASSERT_NE(w, nullptr);
  w->SimulateButtonClick(UIDownLoadingController::kDownload);
  ASSERT_TRUE(FramesUntil([&] {
    return settled() && LogContains("the update of room resource 101 failed; it plays from what it has");
  }));
  RunFrames(60);
  EXPECT_FALSE(Open(UINameConst::UINotice)) << "no notice";
  const std::string held = FilePathTools::GetBundleLoadPath(kScene);
  EXPECT_FALSE(std::filesystem::exists(held)) << "no copy that does not open is kept";
  EXPECT_TRUE(std::filesystem::exists(held + ".broken"));
  // Each fetch of the bundle sends one HEAD, so two mean the first download and a single repeat. A
  // third would mean that the same unreadable file is fetched over and over.
  EXPECT_EQ(res.Seen("HEAD").size(), 2u) << "the download, and one more";
  // The load happens after the downloaded copy was found to be gone, so the prefab can come only
  // from the package.
  EXPECT_TRUE(ResourcesManager::Instance()->LoadResource<engine::Prefab>("RoomRes/Prefabs/Room/Room101/10107_3"))
      << "the room is drawn from the package's copy";
  RunSeconds(1.1f);
  EXPECT_TRUE(ActiveAt(w->transform(), UIDownLoadingController::kDownload)) << "paused: the button again";
}

TEST_F(RoomDownloadWindowsTest, WithoutANetworkTheButtonClosesTheWindowAndSaysSo) {
  ASSERT_NO_FATAL_FAILURE(RoomOneMissesAFile());
  // The network goes away after the version file was fetched; the other way round, there would be
  // no missing file to offer a download for.
  Net(engine::NetworkReachability::NotReachable);
  auto* w = OpenDownloading();
  ASSERT_NE(w, nullptr);
  w->SimulateButtonClick(UIDownLoadingController::kDownload);
  RunFrames(60);
  EXPECT_FALSE(Open(UINameConst::UIDownLoading));
  EXPECT_EQ(Updater()->RoomDownloadState(), 0) << "nothing queued";
  auto* notice = M().GetOpenedWindowByPath("Common/Notice");
  ASSERT_NE(notice, nullptr);
  bool said = false;
  // The notice has several texts, and it is enough that one of them equals the localised message,
  // so the test does not depend on the window's layout.
  for (const auto& text : notice->gameObject()->GetComponentsInChildren<engine::Text>())
    said = said || text->text() == LocalizationManager::Instance()->GetLocalizedString("UI_no_internet_tips");
  EXPECT_TRUE(said);
  // The notice goes with the back key and leaves nothing open.
  PressBack();
  RunFrames(60);
  EXPECT_FALSE(Open("Common/Notice"));
}

TEST_F(RoomDownloadWindowsTest, TheFinishWindowsOkEntersTheStoredRoomAfterClosing) {
  // Cleared first, so that a value found later can come only from this window's OK button.
  ClientMgr::Instance()->EnterWorldParm = nullptr;
  // A lambda rather than a stored pointer, because the field is read anew before and after the
  // window closes.
  auto asked = [] { return ClientMgr::Instance()->EnterWorldParm; };
  auto* finish = M().OpenWindow<UIDownLoadFinishController>(UINameConst::UIDownLoadFinish);
  ASSERT_NE(finish, nullptr);
  // Room 2 differs from the fixture's room 1, so the destination checked below can come only from
  // the stored number and not from the current room.
  finish->SetRoom(2);
  RunFrames(2);
  finish->SimulateButtonClick(UIDownLoadFinishController::kOk);
  EXPECT_EQ(asked(), nullptr) << "not before the window has closed";
  RunFrames(60);
  ASSERT_NE(asked(), nullptr);
  EXPECT_EQ(asked()->DestRoomID, 2);
  EXPECT_FALSE(Open(UINameConst::UIDownLoadFinish));

  // Away from home (no scene running, no home screen) the notice opens nothing.
  UIDownLoadFinishController::OnNewestRoomDownloaded(1);
  RunFrames(2);
  EXPECT_FALSE(Open(UINameConst::UIDownLoadFinish));
}

}  // namespace
