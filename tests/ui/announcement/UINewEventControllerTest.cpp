// The announcement window: a tab per announcement with the first selected, the picture opening only a web
// link, and closing with the switch on silencing the automatic showing.
#include <gtest/gtest.h>

#include "economy/mail/NewEventModel.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/core/UINameConst.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageMain.h"
#include "storage/StorageSubSystem.h"
#include "support/UrlOpenerDouble.h"
#include "ui/WindowTesting.h"
#include "ui/announcement/UINewEventController.h"

namespace {

constexpr int64_t kNow = 1767139200000;  // 2025-12-31 00:00 UTC

class UINewEventControllerTest : public ui_testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Time is pinned before the records are created, so what is stored or compared by date comes
    // out the same on every run.
    clock->SetUtcMs(kNow);
    QuenlowSDK::Storage::StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
  }
  // Only "en" texts are filled in, so the title and text checks below hold while the window shows
  // English.
  static AnnouncementData Entry(const std::string& id, const std::string& link) {
    AnnouncementData a;
    a.id = id;
    a.title["en"] = "Title " + id;
    a.content["en"] = "Text " + id;
    a.jump_url = link;
    return a;
  }
  UINewEventController* Opened() { return M().GetOpenedWindowByPath<UINewEventController>(UINameConst::UIAnnouncement); }
};

TEST_F(UINewEventControllerTest, ShowsATabPerAnnouncementOpensOnlyWebLinksAndSilencesOnClose) {
  auto opener = engine::testing::RecordingUrlOpener::Install();
  auto* w = dynamic_cast<UINewEventController*>(M().OpenWindow(UINameConst::UIAnnouncement));
  ASSERT_NE(w, nullptr);
  // Order matters: the first entry is the one selected, so the hint and the jump link below must
  // be a's, while b's tab is found by its id as "Tab_b".
  w->SetData({Entry("a", "https://example.org/a"), Entry("b", "javascript:alert(1)")});
  RunFrames(2);
  EXPECT_EQ(w->Tabs(), 2u);
  auto* t = w->transform();
  auto* hint = t->Find("Root/HintText")->gameObject()->GetComponent<engine::Text>().get();
  EXPECT_EQ(hint->text(), "Text a");
  EXPECT_EQ(w->JumpUrl(), "https://example.org/a");
  auto* tabB = t->Find("Root/ScrollViewToggleGroup/Viewport/Content/Tab_b");
  ASSERT_NE(tabB, nullptr);
  EXPECT_EQ(tabB->Find("TitleText")->gameObject()->GetComponent<engine::Text>()->text(), "Title b");
  // Toggle1 shares the list with the built tabs; left active it would show as a third entry beside
  // a and b.
  EXPECT_FALSE(t->Find("Root/ScrollViewToggleGroup/Viewport/Content/Toggle1")->gameObject()->activeSelf());

  // The click on a's web link proves that clicks reach the opener; without it, the empty result
  // for b's script link would prove nothing.
  w->OnClickImage();
  w->OnSelItem(Entry("b", "javascript:alert(1)"));
  w->OnClickImage();
  EXPECT_EQ(opener->opened, std::vector<std::string>{"https://example.org/a"});

  // The switch has to be on before the back key, because closing is what turns it into silence.
  t->Find("Root/Toggle")->gameObject()->GetComponent<engine::Toggle>()->SetIsOn(true);
  PressBack();
  EXPECT_EQ(Opened(), nullptr) << "the back key closes the window";
  EXPECT_FALSE(NewEventModel::Instance()->IsCanShow());
}

}  // namespace
