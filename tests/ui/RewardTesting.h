// Window tests with a save store (for the wallet) and the icon atlases reachable by tag.
#pragma once
#include <optional>

#include "engine/assets/SpriteAtlas.h"
#include "config/tables/MainDataConfigManager.h"
#include "engine/ui/Text.h"
#include "framework/core/CoroutineManager.h"
#include "sdk/SDKManagerPack.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "storage/records/StorageCurrency.h"
#include "ui/WindowTesting.h"
#include "ui/windows/UIGetRewardController.h"

namespace ui_testing {

constexpr int64_t kNow = 1767139200000;  // 2025-12-31 00:00 UTC

class RewardTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    clock->SetUtcMs(kNow);
    QuenlowSDK::Storage::StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
    atlasHandler = engine::SpriteAtlasManager::atlasRequested().Add(&Framework::SDKManagerPack::OnLoadAtlas);
    Quenlow::MainDataConfigManager::Instance()->InitConfigs();  // the resource pictures
    Framework::CoroutineManager::Instance()->Init();  // the shared routine runner the counters count on
  }
  void TearDown() override {
    if (atlasHandler) engine::SpriteAtlasManager::atlasRequested().Remove(*atlasHandler);
    WindowTest::TearDown();
  }
  // A triple-match item as the currency record keeps it; `endMs` is its end time (0: none).
  static void SetItem(int32_t id, int32_t count, uint64_t endMs = 0) {
    auto entry = std::make_shared<QuenlowSDK::Storage::StorageItemData>();
    entry->SetId(id);
    entry->SetCount(count);
    entry->SetTimestamp(endMs);
    QuenlowSDK::Storage::StorageManager::Instance()
        ->GetStorage<QuenlowSDK::Storage::StorageCurrency>()
        ->Items()
        .Set(id, entry);
  }
  // Where loose widgets go: the window root, under the UI canvas.
  static engine::Transform* WidgetRoot() { return UIRoot::Instance()->mRoot->transform(); }
  // Every error line of the game's log is a failure.
  void ExpectNoErrors() const {
    for (const auto& [level, line] : gameLog)
      if (level == QuenlowSDK::DebugLogLevel::Error) ADD_FAILURE() << line;
  }
  static engine::Text* TextAt(engine::Transform* root, const std::string& path) {
    auto* t = root->Find(path);
    return t ? t->gameObject()->GetComponent<engine::Text>().get() : nullptr;
  }
  static bool ActiveAt(engine::Transform* root, const std::string& path) {
    auto* t = root->Find(path);
    return t && t->gameObject()->activeSelf();
  }

  // Lets the open reward window show everything and taps it away.
  void FinishRewardWindow() {
    auto* rw = M().GetOpenedWindow<UIGetRewardController>();
    ASSERT_NE(rw, nullptr) << "a reward window is open";
    for (int i = 0; i < 600 && !rw->canClick(); ++i) RunFrames(1);
    ASSERT_TRUE(rw->canClick());
    rw->OnCloseClick();
    RunSeconds(1.0f);
  }

  std::optional<engine::EventToken> atlasHandler;
};

}  // namespace ui_testing
