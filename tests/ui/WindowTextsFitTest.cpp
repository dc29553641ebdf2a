// Every shipped text of every window, laid out in each of the five languages as the game draws it: the words
// fit their own box, wrapped lines counted against its height (at the best-fit size where that is on), none
// cut off at a side, dropped below the box or split inside a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include <nlohmann/json.hpp>
#include "services/LocalizationManager.h"
#include "ui/guide/GuideNpcSay.h"
#include "support/EngineTest.h"
#include "support/LocaleTesting.h"
#include "tests/ui/TextFitTesting.h"

namespace {

namespace fs = std::filesystem;

// The window and widget assets under Prefabs/UI, Activity and Video and the level's top bar, by resource path
// (the board's world-space pieces are not windows).
std::vector<std::string> WindowAssets() {
  std::vector<std::string> paths;
  const fs::path root = fs::path(HALVORY_ASSETS_DIR);
  paths.push_back("Prefabs/Match/TopUI");
  for (const char* folder : {"Prefabs/UI", "Activity", "Video"})
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string file = entry.path().generic_string();
      const std::string suffix = ".prefab.json";
      if (!entry.is_regular_file() || file.size() < suffix.size() ||
          file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
        continue;
      std::string rel = fs::relative(entry.path(), root).generic_string();
      paths.push_back(rel.substr(0, rel.size() - suffix.size()));
    }
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::string PathOf(engine::Transform* t, engine::Transform* top) {
  std::string path = t->gameObject()->name;
  for (t = t->parent(); t && t != top; t = t->parent()) path = t->gameObject()->name + "/" + path;
  return path;
}

class WindowTextsFitTest : public engine::testing::EngineTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Screen::SetResolution(1080, 1920);
    halvory::testing::LoadShippedLocaleTables();
    if (GetParam() != LocalizationManager::Instance()->GetCurrentLocale()) {
      ASSERT_TRUE(LocalizationManager::Instance()->SetCurrentLocale(GetParam()));
    }
  }
};

TEST_P(WindowTextsFitTest, EveryShippedTextFitsItsOwnBox) {
  auto* loc = LocalizationManager::Instance();
  size_t checked = 0;
  for (const std::string& asset : WindowAssets()) {
    auto prefab = engine::Resources::Load<engine::Prefab>(asset);
    if (!prefab) continue;
    // A host the size of the reference screen, inactive so that no controller wakes: only the layout is read.
    auto host = engine::GameObject::Create("Host");
    host->SetActive(false);
    host->AddComponent<engine::RectTransform>()->SetSizeDelta(engine::Vector2(1080, 1920));
    auto window = engine::Instantiate(prefab, host->transform());
    ASSERT_TRUE(window) << asset;
    for (const auto& text : window->GetComponentsInChildren<engine::Text>(true)) {
      // As the window's creation localises it.
      std::string key = text->text(), localised;
      const size_t b = key.find_first_not_of(" \t\r\n"), e = key.find_last_not_of(" \t\r\n");
      key = b == std::string::npos ? std::string() : key.substr(b, e - b + 1);
      if (!key.empty() && loc->TryGetLocalizedString(key, localised)) text->SetText(localised);
      ++checked;
      const std::string why = ui_testing::Misfit(*text);
      EXPECT_TRUE(why.empty()) << asset << " " << PathOf(text->transform(), window->transform()) << " \""
                               << text->text() << "\": " << why;
    }
    engine::DestroyImmediate(host.get());
  }
  EXPECT_GT(checked, 500u) << "the window assets were found";
}

// Texts a window sets while it shows, each in the box it is set in, with the widest number it is given.
TEST_P(WindowTextsFitTest, TheTextsSetWhileAWindowShowsFitTheirBoxes) {
  struct Set {
    const char* asset;
    const char* node;
    std::vector<const char*> keys;
    const char* number;  // stands for "{0}"
  };
  const std::vector<Set> sets = {
      {"Activity/TMatchWinStreak/Prefabs/UIWinStreakMain", "Root/TopGroup/TipText",
       {"UI_lava_normal_desc2", "UI_lava_win_desc", "UI_lava_fail_desc", "UI_lava_advance_desc"}, "7"},
      {"Prefabs/UI/TMatch/UITMatchMain/UISettlementSuccess", "Root/StarsGroup/Stars3/PlayText",
       {"UI_tm_star_any_win", "UI_tm_star_time_left"}, "110"},
      // The shared notice: a failed download, a slow server, a saved progress that did not read, a full disk.
      {"Loading/Common/Notice", "Root/Text",
       {"UI_download_resources_error", "UI_loading_server_slow", "UI_saved_progress_unreadable",
        "UI_progress_unsaved_disk_full"},
       ""},
      // The leave question, on phones and tablets, while the disk is full.
      {"Prefabs/UI/Home/UIMsgBox", "GeneralPopupContent/Text", {"UI_POPUP_EXIT_Content_disk_full"}, ""},
      {"Prefabs/UI/Home/UIMsgBox_Pad", "GeneralPopupContent/Text", {"UI_POPUP_EXIT_Content_disk_full"}, ""},
      // The vibration switch's word, in the half of its track the knob leaves free.
      {"Prefabs/UI/Home/UISet", "Root/MiddleGroup/Scroll View/Viewport/Content/TopGroup/ToggleVibrate/Background/Text",
       {"UI_setting_vibrate_on", "UI_setting_vibrate_close"}, ""},
  };
  auto* loc = LocalizationManager::Instance();
  for (const Set& set : sets) {
    auto prefab = engine::Resources::Load<engine::Prefab>(set.asset);
    ASSERT_TRUE(prefab) << set.asset;
    auto host = engine::GameObject::Create("Host");
    host->SetActive(false);
    host->AddComponent<engine::RectTransform>()->SetSizeDelta(engine::Vector2(1080, 1920));
    auto window = engine::Instantiate(prefab, host->transform());
    auto* node = window->transform()->Find(set.node);
    ASSERT_NE(node, nullptr) << set.asset << " " << set.node;
    auto text = node->gameObject()->GetComponent<engine::Text>();
    ASSERT_TRUE(text) << set.node;
    for (const char* key : set.keys) {
      std::string words;
      ASSERT_TRUE(loc->TryGetLocalizedString(key, words)) << key;
      if (const size_t at = words.find("{0}"); at != std::string::npos) words.replace(at, 3, set.number);
      text->SetText(words);
      const std::string why = ui_testing::Misfit(*text);
      EXPECT_TRUE(why.empty()) << set.asset << " " << set.node << " \"" << words << "\": " << why;
    }
    engine::DestroyImmediate(host.get());
  }
}

// Every story line, on either side of the story window, with the longest name a player can give (ten letters,
// wide ones) in place of the name.
TEST_P(WindowTextsFitTest, EveryStoryLineFitsTheStoryWindowsSpeechBox) {
  auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/UI/Story/UIStory");
  ASSERT_TRUE(prefab);
  auto host = engine::GameObject::Create("Host");
  host->SetActive(false);
  host->AddComponent<engine::RectTransform>()->SetSizeDelta(engine::Vector2(1080, 1920));
  auto window = engine::Instantiate(prefab, host->transform());
  auto* loc = LocalizationManager::Instance();
  size_t lines = 0;
  for (const char* side : {"LeftDialogGroup", "RightDialogGroup"}) {
    auto* node = window->transform()->Find(std::string("Root/BottomGroup/DialogGroup/") + side + "/DialogText");
    ASSERT_NE(node, nullptr) << side;
    auto text = node->gameObject()->GetComponent<engine::Text>();
    for (int id = 1; id <= 200; ++id) {
      std::string words;
      if (!loc->TryGetLocalizedString("story_" + std::to_string(id), words)) continue;
      if (const size_t at = words.find("%{NAME}"); at != std::string::npos) words.replace(at, 7, "WWWWWWWWWW");
      text->SetText(words);
      ++lines;
      const std::string why = ui_testing::Misfit(*text);
      EXPECT_TRUE(why.empty()) << side << " story_" << id << " \"" << words << "\": " << why;
    }
  }
  EXPECT_GT(lines, 20u) << "the story lines were found";
  engine::DestroyImmediate(host.get());
}

// Every guide step's line, said by the guide's speaker as a step says it, fits the speaker's panel.
TEST_P(WindowTextsFitTest, EveryGuideLineFitsTheGuideSpeakersPanel) {
  auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/UI/Story/GuideNpc");
  ASSERT_TRUE(prefab);
  // Under the guide's root canvas, as the overlay places it: the speaker keeps its own panel's size.
  auto host = engine::GameObject::Create("Host");
  host->AddComponent<engine::RectTransform>()->SetSizeDelta(engine::Vector2(1080, 1920));
  host->AddComponent<engine::Canvas>();
  auto speaker = engine::Instantiate(prefab, host->transform());
  auto npc = speaker->GetComponent<GuideNpcSay>();
  ASSERT_TRUE(npc);
  auto text = speaker->transform()->Find("Root/Text")->gameObject()->GetComponent<engine::Text>();
  std::ifstream in(fs::path(HALVORY_ASSETS_DIR) / "Configs/Home/guidedata.json");
  const auto table = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(table.is_discarded());
  std::set<std::string> keys;
  for (const auto& [name, steps] : table.items())
    for (const auto& step : steps)
      if (step.is_object() && !step.value("dialogKey", "").empty()) keys.insert(step.value("dialogKey", ""));
  for (const std::string& key : keys) {
    npc->NpcSay(key, engine::Vector2(0, 0), false, 0);
    const std::string why = ui_testing::Misfit(*text);
    EXPECT_TRUE(why.empty()) << key << " \"" << text->text() << "\": " << why;
  }
  EXPECT_GT(keys.size(), 20u) << "the guide lines were found";
  engine::DestroyImmediate(host.get());
}

// The settings page lies over the home screen, whose page bar runs along the bottom: the display id and the
// version stay above the bar, clear of the page's scrolling list.
class SettingsPageLayoutTest : public engine::testing::EngineTest {};

TEST_F(SettingsPageLayoutTest, TheIdAndVersionLieAboveTheHomesPageBar) {
  // The phone page on a 9:16 screen, and the tablet page on a 3:4 one (its reference size at the canvas's
  // half width, half height match).
  struct Case {
    const char* page;
    engine::Vector2 screen;
  };
  for (const Case& c : {Case{"Prefabs/UI/Home/UISet", {1080, 1920}}, Case{"Prefabs/UI/Home/UISet_Pad", {1247, 1663}}}) {
    auto place = [&](const char* asset) {
      auto host = engine::GameObject::Create("Host");
      host->SetActive(false);
      host->AddComponent<engine::RectTransform>()->SetSizeDelta(c.screen);
      engine::Instantiate(engine::Resources::Load<engine::Prefab>(asset), host->transform());
      return host;
    };
    auto box = [](engine::GameObject* host, const std::string& path) {
      auto* t = host->transform()->GetChild(0)->Find(path);
      EXPECT_NE(t, nullptr) << path;
      engine::Vector3 corners[4];
      if (t) dynamic_cast<engine::RectTransform*>(t)->GetWorldCorners(corners);
      return std::pair<float, float>(corners[0].y, corners[2].y);
    };
    auto home = place("Prefabs/UI/Home/UIMainGroup");
    auto page = place(c.page);
    const float bar = box(home.get(), "BottomGroup").second;
    const float list = box(page.get(), "Root/MiddleGroup/Scroll View").first;
    for (const char* path : {"BottomGroup/UserID", "BottomGroup/Version"}) {
      const auto [bottom, top] = box(page.get(), path);
      EXPECT_GE(bottom, bar) << c.page << " " << path << " lies under the page bar";
      EXPECT_LE(top, list) << c.page << " " << path << " lies under the page's list";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowTextsFitTest, ::testing::Values("en", "de", "fr", "pt", "es"),
                         [](const auto& info) { return info.param; });

}  // namespace
