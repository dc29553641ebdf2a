// The back-key chain: the top window closes first, then the quit confirmation opens; priorities,
// duplicates, throwing handlers, the exit lock, and the question while the disk is full.
#include <sqlite3.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/BackEventManager.h"
#include "app/UISubSystem.h"
#include "engine/core/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Text.h"
#include "framework/core/CoroutineManager.h"
#include "services/LocalizationManager.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "storage/records/StorageTarv.h"
#include "support/InputTesting.h"
#include "tests/storage/FullDisk.h"
#include "tests/ui/WindowTesting.h"
#include "ui/UIManager.h"
#include "ui/windows/UIMsgBoxController.h"

namespace {

// The handlers below are plain functions, so they record their calls here. The list outlives a
// single test: SetUp must clear it, or one test's calls would be compared in the next.
std::vector<std::string> calls;
// False passes the press on to the next handler; Takes returns true, which ends the walk.
bool First() { return calls.push_back("first"), false; }
// Records itself before throwing, so a test can tell a handler that ran and failed from one that
// was not reached.
bool Throws() {
  calls.push_back("throws");
  throw std::runtime_error("handler broke");
}
bool Takes() { return calls.push_back("takes"), true; }

// SetUp subscribes only the quit question. The handler that closes windows is in the chain without
// it, which is why the size checks below count one more item.
class BackEventManagerTest : public ui_testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    calls.clear();
    Framework::CoroutineManager::Instance()->Init();  // the routine host the message box waits on
    // The chain as the start-up wires it.
    BackEventManager::Subscribe(&BackEventManager::HandleBackAction, BackEventManager::kQuitPriority, "QuitConfirm");
  }
};

TEST_F(BackEventManagerTest, TheBackKeyClosesTheTopWindowThenAsksToQuit) {
  UIMsgBoxController::PopupInfo info;
  info.content = "a window";
  UIMsgBoxController::Popup(info);
  ASSERT_EQ(M().GetCurWindowCount(), 1);

  PressBack();
  RunFrames(60);  // the box's closing animation
  EXPECT_EQ(M().GetCurWindowCount(), 0) << "the window took the press; no quit box";
  EXPECT_FALSE(engine::Application::IsQuitRequested());

  PressBack();
  RunFrames(1);
  // The cast gives null both when nothing is open at the path and when another kind of window is,
  // so the assert covers both before the box is used.
  auto* box = dynamic_cast<UIMsgBoxController*>(M().GetOpenedWindowByPath("Home/UIMsgBox"));
  ASSERT_NE(box, nullptr) << "with no window open, the press asks to quit";
  EXPECT_TRUE(GameLogContains("BackEvent:QuitConfirm:true,priority:1000"));
  EXPECT_FALSE(engine::Application::IsQuitRequested());
  EXPECT_FALSE(box->transform()->Find("GeneralPopupContent/ButtonGroup/ButtonCancel")->gameObject()->activeSelf())
      << "the box names OK only";

  TapAt(box, "GeneralPopupContent/ButtonGroup/ButtonOK");
  EXPECT_TRUE(engine::Application::IsQuitRequested());
}

TEST_F(BackEventManagerTest, ThePressReachesTheChainAsADeviceCallbackUntilReleased) {
  auto* device = QuenlowSDK::Device::Instance();
  // Starts from a released manager, so the count after the two Init calls shows only what they
  // added.
  BackEventManager::Instance()->Release();
  EXPECT_TRUE(device->BackButtonCallbacks.empty());
  BackEventManager::Instance()->Init();
  BackEventManager::Instance()->Init();
  ASSERT_EQ(device->BackButtonCallbacks.size(), 1u) << "added once";
  BackEventManager::Subscribe(&Takes, 1, "Takes");
  (*device->BackButtonCallbacks[0])();
  EXPECT_EQ(calls, std::vector<std::string>{"takes"});
  BackEventManager::Instance()->Release();
  EXPECT_TRUE(device->BackButtonCallbacks.empty());
  // The list still holds the one entry from the direct callback above; a press that got through
  // would make it two.
  PressBack();
  RunFrames(1);
  EXPECT_EQ(calls, std::vector<std::string>{"takes"}) << "released: the key reaches nothing";
}

TEST_F(BackEventManagerTest, WithExitForbiddenThePressGoesOnToTheNextHandler) {
  BackEventManager::Instance()->ForbidenExit = true;
  // One past the quit question, 1001 against 1000, so this handler gets the press only if the
  // question passes it on.
  BackEventManager::Subscribe(&Takes, BackEventManager::kQuitPriority + 1, "after");
  PressBack();
  RunFrames(1);
  EXPECT_EQ(M().GetCurWindowCount(), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"takes"}));
  EXPECT_TRUE(GameLogContains("BackEvent:ForbidenExit"));
}

TEST_F(BackEventManagerTest, HandlersRunByPriorityAndAThrowingOneIsSkipped) {
  auto* manager = BackEventManager::Instance();
  BackEventManager::Subscribe(&Takes, 5, "takes");
  BackEventManager::Subscribe(&Throws, -1, "throws");
  BackEventManager::Subscribe(&First, -2, "first");
  BackEventManager::Subscribe(&First, -2, "first again");  // same handler and priority: kept once
  BackEventManager::Subscribe(&First, 7, "first late");    // another priority: a second item
  BackEventManager::Subscribe(nullptr, 3, "empty");
  ASSERT_EQ(manager->Handlers().size(), 6u);  // windows, quit, and four of ours
  // The name is still "first", not "first again": a repeated subscription leaves the earlier item
  // as it was.
  EXPECT_EQ(manager->Handlers().front().name, "first");

  // The walk goes -2, -1, 5: "first" passes the press on, the throw counts as false, and "takes"
  // ends it. The item at 7 is not reached, so "first" is recorded once.
  manager->Back();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "throws", "takes"}));
  EXPECT_TRUE(GameLogContains("handler broke"));
  EXPECT_TRUE(GameLogContains("BackEvent:throws:false,priority:-1"));

  BackEventManager::UnSubscribe(&Takes, 5);
  BackEventManager::Subscribe(&Takes, 9, "first late");
  // Removal by name takes every item with that name, whatever its handler or priority. From 6
  // items, one goes by handler and priority (5), one is added at 9 (6), and the two named "first
  // late", at 7 and 9, go together (4).
  BackEventManager::UnSubscribe(std::string("first late"));
  EXPECT_EQ(manager->Handlers().size(), 4u);
}

// A full disk is told in a notice where the player is, and the leave question then says the latest progress is
// not saved.
TEST_F(BackEventManagerTest, WithTheDiskFullANoticeSaysSoAndTheLeaveQuestionWarnsOfTheLoss) {
  using QuenlowSDK::Storage::StorageManager;
  auto& disk = storage_testing::FullDisk::Get();
  disk.Install();
  engine::Prefs::Close();  // opens again through the disk
  auto* storage = StorageManager::Instance();
  storage->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
  // Refusals start only after the storage has been set up through the shim, so what fails is the
  // save of the change below, not the opening.
  disk.Refuse(SQLITE_FULL, ENOSPC);
  storage->GetStorage<QuenlowSDK::Storage::StorageTarv>()->SetEnergy(3);
  RunSeconds(3);
  // Waits for the saves to finish before the next frame, in which the notice is expected; without
  // the wait the check could run ahead of the failure.
  storage->WaitForSaves();
  RunFrames(1);
  disk.Empty();
  // A label must equal the whole localised text of the key; a text that merely contains it does
  // not count.
  auto says = [](UIWindow* window, const char* key) {
    bool said = false;
    for (const auto& text : window->gameObject()->GetComponentsInChildren<engine::Text>())
      said = said || text->text() == LocalizationManager::Instance()->GetLocalizedString(key);
    return said;
  };
  auto* notice = M().GetOpenedWindowByPath("Common/Notice");
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(says(notice, "UI_progress_unsaved_disk_full"));
  EXPECT_EQ(M().GetCurWindowCount(), 1) << "told once";

  PressBack();  // answers the notice
  // The notice has to finish closing first, so that the next press finds no window to close and
  // reaches the leave question.
  RunFrames(60);
  PressBack();
  RunFrames(1);
  auto* box = M().GetOpenedWindowByPath("Home/UIMsgBox");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(says(box, "UI_POPUP_EXIT_Content_disk_full"));
  engine::Application::ResetForTests();  // the store closes while its file system is still the shim
}

}  // namespace
