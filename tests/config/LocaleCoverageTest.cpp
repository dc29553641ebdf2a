// Every text key the game shows has an English text: the keys written in the code, in the shipped prefabs and
// in the table columns that hold keys, looked up in the shipped English table; every prefab label a player
// reads is a key; and the key marker resolves in labels as they are set.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "config/tables/ConfigTableLoader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "nlohmann/json.hpp"
#include "services/LocaleConfigManager.h"
#include "services/LocalizationManager.h"
#include "storage/StorageManager.h"
#include "support/EngineTest.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool KeyChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Key -> where it was first seen.
using Keys = std::map<std::string, std::string>;

void Add(Keys& keys, std::string key, const std::string& where) {
  if (key.rfind("&key", 0) == 0) key = key.size() > 5 ? key.substr(5) : "";
  // A name ending in "_" is the prefix of keys built at run time (their tables are read on their own).
  if (!key.empty() && key.back() != '_') keys.emplace(key, where);
}

// Whole literals that are keys: "&key.Name", and the literal first argument of a look-up. A literal that a
// `+` extends is a prefix of keys built at run time; the tables that feed those are read below.
void ScanCode(const std::string& text, const std::string& where, Keys& keys) {
  auto literalAt = [&](size_t open) -> std::optional<std::string> {
    size_t close = text.find('"', open + 1);
    if (close == std::string::npos) return std::nullopt;
    size_t next = text.find_first_not_of(" \t\r\n", close + 1);
    if (next != std::string::npos && text[next] == '+') return std::nullopt;
    return text.substr(open + 1, close - open - 1);
  };
  for (size_t at = text.find("\"&key."); at != std::string::npos; at = text.find("\"&key.", at + 1))
    if (auto literal = literalAt(at)) Add(keys, *literal, where);
  for (const char* call : {"GetLocalizedString(\"", "GetLocalizedStringWithFormat(\"", "GetLocalizedStringWithFormats(\""})
    for (size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1))
      if (auto literal = literalAt(at + std::string(call).size() - 1)) Add(keys, *literal, where);
}

void ScanPrefab(const std::string& text, const std::string& where, Keys& keys) {
  const std::string marker = "\"text\": \"&key.";
  for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
    size_t begin = at + marker.size(), end = begin;
    while (end < text.size() && KeyChar(text[end])) ++end;
    Add(keys, text.substr(begin, end - begin), where);
  }
}

// Table columns whose values are text keys (some hold a comma-separated list of keys).
const std::map<std::string, std::set<std::string>> kKeyColumns = {
    {"Configs/Home/globaldata", {"name", "desc", "text"}},
    {"Configs/Home/homedata", {"item_NameKey", "picDesc", "picDescTitle"}},
    {"Configs/Home/leveldata", {"MissionChainHelpStr", "MissionChainLoseStr", "MissionChainNormalStr"}},
    {"Configs/Home/storydata", {"en", "nameKey"}},
    {"Configs/TMatch/Module/activity_define", {"Desc"}},
    {"Configs/TMatch/Module/game_itemconfig", {"Name", "Desc"}},
    {"Configs/TMatch/TMatchConfig/tmguide_guide", {"TextGuide"}},
    {"Configs/TMatch/TMatchConfig/tmstore", {"Name"}},
    {"Configs/TMatch/TMatchConfig/tmweeklychallenge_weeklychallenge", {"WeekName"}},
};

void ScanTable(const nlohmann::json& node, const std::set<std::string>& columns, const std::string& column,
               const std::string& where, Keys& keys) {
  if (node.is_object()) {
    for (const auto& [name, value] : node.items()) ScanTable(value, columns, name, where, keys);
  } else if (node.is_array()) {
    for (const auto& value : node) ScanTable(value, columns, column, where, keys);
  } else if (node.is_string() && columns.count(column)) {
    std::stringstream pieces(node.get<std::string>());
    for (std::string piece; std::getline(pieces, piece, ',');) Add(keys, piece, where + " column " + column);
  }
}

class LocaleCoverageTest : public engine::testing::EngineTest {};

TEST_F(LocaleCoverageTest, EveryKeyTheGameShowsHasAnEnglishText) {
  LocaleConfigManager::Instance()->InitConfigs();
  Keys keys;
  const fs::path root = fs::path(HALVORY_ASSETS_DIR).parent_path();
  for (const auto& entry : fs::recursive_directory_iterator(root / "src")) {
    const auto ext = entry.path().extension();
    if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h"))
      ScanCode(ReadFile(entry.path()), fs::relative(entry.path(), root).string(), keys);
  }
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(HALVORY_ASSETS_DIR) / "Prefabs"))
    if (entry.is_regular_file()) ScanPrefab(ReadFile(entry.path()), fs::relative(entry.path(), root).string(), keys);
  for (const auto& [table, columns] : kKeyColumns) {
    auto text = Quenlow::Config::LoadTableText(table);
    ASSERT_TRUE(text) << table;
    ScanTable(nlohmann::json::parse(*text), columns, "", table, keys);
  }
  for (int tip = 1; tip <= 12; ++tip) Add(keys, "UI_tips_text" + std::to_string(tip), "the loading tips");
  ASSERT_GT(keys.size(), 100u) << "the scan found the keys";

  std::vector<std::string> missing;
  for (const auto& [key, where] : keys) {
    std::string text;
    if (!LocalizationManager::Instance()->TryGetLocalizedString(key, text) || text.empty())
      missing.push_back(key + " (" + where + ")");
  }
  EXPECT_EQ(missing, std::vector<std::string>{}) << "keys without an English text";
}

// The markers a translation keeps: "%s" placeholders, numbered "{0}" ones, "%{KEY}" references and line breaks.
std::map<std::string, int> Markers(const std::string& text) {
  std::map<std::string, int> found;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '%' && (text[i + 1] == 's' || text[i + 1] == 'S')) {
      ++found["%s"];
      ++i;
    } else if (text[i] == '\\' && text[i + 1] == 'n') {
      ++found["\\n"];
      ++i;
    } else if (text[i] == '{' || (text[i] == '%' && text[i + 1] == '{')) {
      size_t close = text.find('}', i);
      if (close == std::string::npos) break;
      ++found[text.substr(i, close - i + 1)];
      i = close;
    }
  }
  return found;
}

std::map<std::string, std::string> Rows(const std::string& path) {
  std::map<std::string, std::string> rows;
  auto text = Quenlow::Config::LoadTableText(path);
  if (!text) return rows;
  for (const auto& row : nlohmann::json::parse(*text)) rows[row.at("Key").get<std::string>()] = row.at("Value").get<std::string>();
  return rows;
}

// Every other locale's full and loading tables hold every English key, translated, with the same markers.
TEST_F(LocaleCoverageTest, EveryLocaleHoldsEveryEnglishKeyWithItsMarkers) {
  const auto& locales = LocalizationManager::Instance()->supportedLocale;
  ASSERT_EQ(locales, (std::vector<std::string>{"en", "de", "fr", "pt", "es"}));
  for (auto path : {&LocaleConfigManager::TablePath, &LocaleConfigManager::LoadingTablePath}) {
    const auto english = Rows(path("en"));
    ASSERT_GT(english.size(), 20u) << path("en");
    std::vector<std::string> faults;
    for (const auto& code : locales) {
      if (code == "en") continue;
      const auto table = Rows(path(code));
      size_t same = 0;
      for (const auto& [key, text] : english) {
        auto it = table.find(key);
        if (it == table.end() || (it->second.empty() && !text.empty())) {
          faults.push_back(code + " " + key + ": missing");
          continue;
        }
        if (Markers(it->second) != Markers(text)) faults.push_back(code + " " + key + ": its placeholders differ from English");
        same += it->second == text;
      }
      EXPECT_LT(same, english.size() / 4) << path(code) << " is mostly English";
    }
    EXPECT_EQ(faults, std::vector<std::string>{}) << path("en");
  }
}

// Each tutorial step says its own thing: two steps whose English differs never read alike in another
// language (a step reworded in English and left behind elsewhere shows another step's words).
TEST_F(LocaleCoverageTest, GuideStepsThatDifferInEnglishDifferInEveryLocale) {
  const auto english = Rows(LocaleConfigManager::TablePath("en"));
  std::vector<std::string> faults;
  for (const auto& code : LocalizationManager::Instance()->supportedLocale) {
    std::map<std::string, std::string> seen;  // a translated step's text, by the first key that has it
    for (const auto& [key, text] : Rows(LocaleConfigManager::TablePath(code))) {
      if (key.rfind("UI_guide_", 0) != 0 || text.empty()) continue;
      const auto [it, fresh] = seen.emplace(text, key);
      if (!fresh && english.count(key) && english.count(it->second) && english.at(key) != english.at(it->second))
        faults.push_back(code + " " + it->second + " and " + key + ": \"" + text + "\"");
    }
  }
  EXPECT_EQ(faults, std::vector<std::string>{});
}

// The loading table serves the first screens before the full table is read: a key in both says the same
// in both, so a text reworded in one is not left behind in the other.
TEST_F(LocaleCoverageTest, TheLoadingTableSaysWhatTheFullTableSays) {
  std::vector<std::string> faults;
  for (const auto& code : LocalizationManager::Instance()->supportedLocale) {
    const auto full = Rows(LocaleConfigManager::TablePath(code));
    for (const auto& [key, text] : Rows(LocaleConfigManager::LoadingTablePath(code)))
      if (const auto it = full.find(key); it != full.end() && it->second != text)
        faults.push_back(code + " " + key + ": \"" + text + "\" / \"" + it->second + "\"");
  }
  EXPECT_EQ(faults, std::vector<std::string>{});
}

// Labels that show a prefab's own text as it stands: ones the code fills before they show, and names.
const std::set<std::string> kLiteralLabels = {
    "Match/TopUI: TopUI/UIBgNormal/Title",  // the bar's title, set literally by the code
    "Match/TopUI: TopUI/UIBgHard/Title",
    "Match/TopUI: TopUI/UIBgSuperHard/Title",
    "UI/Home/UIGameBegin: UIGameBegin/Root/BgPopupCommonDifficulty/UIBg/NormalGroup/Text",  // the level's number
    "UI/Home/UIGameBegin: UIGameBegin/Root/BgPopupCommonDifficulty/UIBg/HardGroup/Text",
    "UI/Home/UIGameBegin: UIGameBegin/Root/BgPopupCommonDifficulty/UIBg/SuperHardGroup/Text",
    "UI/Match/UIMatchDefeat: UIMatchDefeat/Root/BgPopupCommonDifficulty/UIBg/NormalGroup/Text",
    "UI/Match/UIMatchDefeat: UIMatchDefeat/Root/BgPopupCommonDifficulty/UIBg/HardGroup/Text",
    "UI/Match/UIMatchDefeat: UIMatchDefeat/Root/BgPopupCommonDifficulty/UIBg/SuperHardGroup/Text",
    "UI/Match/UIInGameOffer: UIInGameOffer/Root/MiddleGroup/OffGroup/Text",  // the discount
    "UI/Home/Login: Login/ButtonGroup/LoginButtonGroup/FacebookButton/Text",   // sign-in services by name
    "UI/Home/Login: Login/ButtonGroup/LoginButtonGroup/AppleButton/Text",
    "UI/Common/SaveProgress: SaveProgress/Root/FBSignButton/Text",
    "UI/Common/SaveProgress: SaveProgress/Root/AppleSignButton/Text",
    "UI/TMatch/UITMatchMain/UITMatchMain: UITMatchMain/Root/PropGroup/Halt/Label",  // the pause sign
};

// A label's text reads as words: two letters in a row once placeholders ("{0}", "%s", "%{NAME}") are taken out.
bool ReadsAsWords(std::string text) {
  for (const char* open : {"%{", "{"})
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open)) {
      size_t close = text.find('}', at);
      text.erase(at, close == std::string::npos ? std::string::npos : close - at + 1);
    }
  for (size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s")) text.erase(at, 2);
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (std::isalpha(static_cast<unsigned char>(text[i])) && std::isalpha(static_cast<unsigned char>(text[i + 1])))
      return true;
  return false;
}

void LiteralLabels(const nlohmann::json& node, const std::string& prefab, const std::string& path,
                   std::vector<std::string>& found, std::set<std::string>& allowed) {
  const std::string here = path.empty() ? node.value("name", "") : path + "/" + node.value("name", "");
  for (const auto& component : node.value("components", nlohmann::json::array())) {
    if (component.value("type", "") != "Text" && component.value("type", "") != "LocalizeTextMeshProUGUI") continue;
    std::string text = component.value("text", "");
    text.erase(0, text.find_first_not_of(" \t\r\n"));
    const std::string where = prefab + ": " + here;
    if (text.rfind("&key", 0) == 0 || !ReadsAsWords(text)) continue;
    if (kLiteralLabels.count(where)) allowed.insert(where);
    else found.push_back(where + " \"" + text + "\"");
  }
  for (const auto& child : node.value("children", nlohmann::json::array()))
    LiteralLabels(child, prefab, here, found, allowed);
}

// Every label of a shipped prefab that a player reads goes through the tables: it is written as a key.
TEST_F(LocaleCoverageTest, EveryShippedLabelThatReadsAsWordsIsAKey) {
  const fs::path prefabs = fs::path(HALVORY_ASSETS_DIR) / "Prefabs";
  std::vector<std::string> found;
  std::set<std::string> allowed;
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(prefabs)) {
    const std::string name = entry.path().filename().string();
    const std::string suffix = ".prefab.json";
    if (!entry.is_regular_file() || name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix))
      continue;
    std::string prefab = fs::relative(entry.path(), prefabs).generic_string();
    prefab.resize(prefab.size() - suffix.size());
    LiteralLabels(nlohmann::json::parse(ReadFile(entry.path())), prefab, "", found, allowed);
    ++files;
  }
  ASSERT_GT(files, 100u) << "the walk found the prefabs";
  EXPECT_EQ(found, std::vector<std::string>{}) << "labels written as plain text rather than a key";
  EXPECT_EQ(allowed, kLiteralLabels) << "every label let through is still there, with words";
}

TEST_F(LocaleCoverageTest, KeysResolveInLabelsAndTheLoadingTextsServeBeforeTheFullTable) {
  auto* texts = LocalizationManager::Instance();
  LocaleConfigManager::Instance()->LoadBakLocale();
  std::string tip;
  ASSERT_TRUE(texts->TryGetLocalizedString("&key.UI_tips_text1", tip)) << "the loading screen has its texts at once";
  EXPECT_EQ(texts->GetLocalizedString(" &key.UI_tips_text1 "), tip);
  // What a store without room tells the player can come while the loading screen shows.
  std::string full;
  EXPECT_TRUE(texts->TryGetLocalizedString(QuenlowSDK::Storage::StorageManager::diskFullNoticeKey, full));

  texts->SetText("UI_probe", "Line one\\nline two");
  auto go = engine::GameObject::Create("Label");
  auto label = go->AddComponent<engine::Text>();
  label->SetText("&key.UI_probe");
  EXPECT_EQ(label->text(), "Line one\nline two") << "a key set on a label shows its text";
  label->SetText("Level 3");
  EXPECT_EQ(label->text(), "Level 3") << "plain text is left alone";
  std::string unknown;
  EXPECT_FALSE(texts->TryGetLocalizedString("&key.UI_no_such_key", unknown));
  EXPECT_EQ(unknown, "UI_no_such_key");
}

// The mode's guides that point at a lobby widget or a level's bonus item say what it is: the player reads the
// words beside the thing the finger shows.
TEST(TMatchGuideWordsTest, EachGuideNamesTheThingItPointsAt) {
  const auto guides = nlohmann::json::parse(ReadFile(fs::path(HALVORY_ASSETS_DIR) / "Configs/TMatch/TMatchConfig/tmguide_guide.json"),
                                            nullptr, false);
  const auto english = nlohmann::json::parse(ReadFile(fs::path(HALVORY_ASSETS_DIR) / "Configs/LocaleConfig/locale_en.json"),
                                             nullptr, false);
  ASSERT_TRUE(guides.is_array() || guides.is_object());
  ASSERT_TRUE(english.is_array());
  std::map<std::string, std::string> words;
  for (const auto& e : english) words[e.value("Key", "")] = e.value("Value", "");
  // The first target a guide points at, and a word its text holds for it (in lower case).
  const std::map<int, std::string> named = {
      {13, "bonus"},  // the win streak's bonus item on the board
      {14, "play"},   // the lobby's level button
      {15, "week"},   // the weekly challenge's item on the board
      {27, "pass"},   // the pass's entrance
  };
  const auto& rows = guides.is_array() ? guides : guides.begin().value();
  int checked = 0;
  for (const auto& row : rows) {
    const auto& targets = row["TargetTypes"];
    if (!targets.is_array() || targets.empty() || !named.count(targets[0].get<int>())) continue;
    // A guide on the level button raised by the home pass's trigger talks of what that trigger brings.
    if (row.value("TriggerPosition", 0) == 16) continue;
    std::string text = words[row.value("TextGuide", "")];
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(text.find(named.at(targets[0].get<int>())), std::string::npos)
        << row.value("GuideId", "") << " points at target " << targets[0] << " but says \"" << text << "\"";
    ++checked;
  }
  EXPECT_GE(checked, 4);
}

}  // namespace
