// Text look-ups over the replacement, full and loading tables, the key marker, formatting, references, the
// choice of locale, the added texts and the localised label.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "services/LocaleConfigManager.h"
#include "services/LocalizationManager.h"
#include "services/LocalizeTextMeshProUGUI.h"
#include "services/ReplaceLocalConfigManager.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageCommon.h"
#include "support/ScopedEnv.h"
#include "support/SdkLogCapture.h"

namespace {

using QuenlowSDK::Storage::StorageCommon;
using storage_testing::StorageTest;

class LocalizationTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    engine::testing::CaptureSdkLog(sdk);
  }
  LocalizationManager* texts() { return LocalizationManager::Instance(); }
  LocaleConfigManager* tables() { return LocaleConfigManager::Instance(); }
  // Looks for a part of a line, so the checks do not depend on what stands around it.
  bool Logged(const std::string& part) const {
    for (const auto& line : sdk)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> sdk;
};

TEST_F(LocalizationTest, ReplacementWinsOverTheFullTableWhichWinsOverTheLoadingTable) {
  // "all" is in this table and in the replacement below, "both" only here, so each case shows
  // which source answered.
  tables()->AddLocaleConfig("en", R"([{"Key":"both","Value":"full"},{"Key":"all","Value":"full"}])");
  AddedI18nConfig row;
  row.Key = "all";
  row.En = "replaced";
  ReplaceLocalConfigManager::Instance()->AddedI18nConfigs({row});
  tables()->LoadBakLocale();  // the shipped loading tables
  // The text is checked for misses too: a failed look-up returns false but still writes the key,
  // so a label has something to show.
  struct Case {
    std::string key, text;
    bool found;
  } cases[] = {
      {"all", "replaced", true},
      {"both", "full", true},
      {"UI_loading_tips", "Loading…", true},  // only the loading table has it before InitConfigs
      {"UI_nowhere", "UI_nowhere", false},
  };
  for (const auto& c : cases) {
    std::string text;
    EXPECT_EQ(texts()->TryGetLocalizedString(c.key, text), c.found) << c.key;
    EXPECT_EQ(text, c.text) << c.key;
  }
  tables()->AddLocaleConfig("en", R"([{"Key":"UI_loading_tips","Value":"Full loading"}])");
  EXPECT_EQ(texts()->GetLocalizedString("UI_loading_tips"), "Full loading") << "the full table wins once loaded";
  // No full German table has been added, so the answer comes from the loading table of "de",
  // although the current locale is "en".
  EXPECT_EQ(texts()->GetLocalizedString("UI_loading_tips", "de"), "Wird geladen…") << "another locale's table";
}

TEST_F(LocalizationTest, MarkerBlanksLineBreaksAndForcedKeys) {
  // In the raw string, two backslashes and an n are JSON for a backslash followed by an n. The
  // table holds these two characters, and the look-up turns them into a real line break.
  tables()->AddLocaleConfig("en", R"([{"Key":"UI_tip","Value":"One\\ntwo"},{"Key":"UI_empty","Value":""}])");
  // All five spellings lead to the same row: blanks and tabs are cut from both ends, and the
  // marker may end in a dot or an underscore.
  for (const char* key : {"UI_tip", "&key.UI_tip", "  &key.UI_tip\t", " UI_tip ", "&key_UI_tip"})
    EXPECT_EQ(texts()->GetLocalizedString(key), "One\ntwo") << key;
  // Cleared so that the check below sees only what the two empty look-ups write.
  sdk.clear();
  EXPECT_EQ(texts()->GetLocalizedString("UI_empty"), "");
  EXPECT_EQ(texts()->GetLocalizedString("   "), "");
  EXPECT_TRUE(sdk.empty()) << "an empty text is no error";
  // The result has lost the marker, while the log line keeps the key as it was passed, which makes
  // the caller easier to find.
  EXPECT_EQ(texts()->GetLocalizedString("&key.UI_gone"), "UI_gone");
  EXPECT_TRUE(Logged("GetLocalString error, key = &key.UI_gone, locale = en"));

  // From here on look-ups give the key in place of the text, with marker and blanks removed.
  // TryGetLocalizedString reports success even so.
  texts()->ForceShowKey();
  std::string out;
  EXPECT_TRUE(texts()->TryGetLocalizedString("&key.UI_tip", out));
  EXPECT_EQ(out, "UI_tip");
  EXPECT_EQ(texts()->GetLocalizedString(" UI_nowhere "), "UI_nowhere");
}

TEST_F(LocalizationTest, FormatFillsPercentPlaceholdersInOrder) {
  struct Case {
    std::string format;
    std::vector<TextFormat::Arg> values;
    std::string text;
  } cases[] = {
      {"%s and %s", {1}, "1 and %s"},          // too few values
      {"%s", {1, 2}, "1"},                      // too many
      {"100%", {1}, "100%"},                    // a trailing percent sign
      {"%x%s", {"a"}, "%xa"},                   // another letter keeps both, the placeholder after is filled
      {"%%s", {"a"}, "%%s"},                    // a doubled sign escapes nothing: the second starts no placeholder
      {"%S-%s", {"a", 2.5f}, "a-2.5"},
      {"none", {}, "none"},
  };
  for (const auto& c : cases) EXPECT_EQ(LocalizationManager::Format(c.format, c.values), c.text) << c.format;
  tables()->AddLocaleConfig("en", R"([{"Key":"UI_pct","Value":"Get %s now"},{"Key":"UI_num","Value":"Level {0}"}])");
  // Either kind of placeholder works in a table text: %s here and {0} in the next line.
  EXPECT_EQ(texts()->GetLocalizedStringWithFormat("UI_pct", 3), "Get 3 now");
  EXPECT_EQ(texts()->GetLocalizedStringWithFormat("&key.UI_num", 7), "Level 7");
  EXPECT_EQ(texts()->GetLocalizedStringWithFormats("UI_gone %s", {1}), "UI_gone %s") << "a missing key stays unformatted";
}

TEST_F(LocalizationTest, ReferencesExpandThroughEverySourceAndACycleStops) {
  // NAME stands for itself in this table, and "nowhere" has no row. A reference that finds nothing
  // is replaced by its bare key.
  tables()->AddLocaleConfig("en", R"([{"Key":"hi","Value":"Hi %{NAME}! %{NAME}, %{nowhere}."},
    {"Key":"NAME","Value":"NAME"},{"Key":"loop","Value":"<%{loop}>"},{"Key":"a","Value":"%{b}"},
    {"Key":"b","Value":"%{a}"}])");
  EXPECT_EQ(texts()->GetLocalizedString("hi"), "Hi NAME! NAME, nowhere.");
  InitManager();
  // The name must be stored before InitConfigs, which puts it into the full tables under NAME. The
  // "hi" row added above survives that call.
  Get<StorageCommon>()->SetName(std::string("Mira"));
  tables()->InitConfigs();
  EXPECT_EQ(texts()->GetLocalizedString("hi"), "Hi Mira! Mira, nowhere.") << "the stored name after InitConfigs";
  EXPECT_EQ(texts()->GetLocalizedString("NAME", "fr"), "Mira") << "every full table holds the name";
  const std::string loop = texts()->GetLocalizedString("loop");
  // Each pass puts the text into itself and adds one pair of brackets until the limit is reached;
  // the last reference then stays unexpanded. A limit of 2 would give "<<<%{loop}>>>".
  EXPECT_EQ(loop, std::string(LocaleConfigManager::kMaxReferenceDepth + 1, '<') + "%{loop}" +
                      std::string(LocaleConfigManager::kMaxReferenceDepth + 1, '>'));
  // Which of the two keys is left at the end depends on whether the limit is odd or even, so only
  // the start of a reference is looked for.
  EXPECT_NE(texts()->GetLocalizedString("a").find("%{"), std::string::npos) << "a two-key cycle stops too";
}

TEST_F(LocalizationTest, ARefusedTableOrRowNamesFileAndRowAndTheOthersLoad) {
  tables()->AddLocaleConfig("en", R"([{"Key":"kept","Value":"old"}])");
  // An object and not an array of rows, so the whole table is refused and the rows loaded before
  // stay in force.
  tables()->AddLocaleConfig("en", R"({"Key":"kept","Value":"new"})", "Configs/LocaleConfig/locale_en");
  EXPECT_TRUE(Logged("Configs/LocaleConfig/locale_en: cannot be read (not an array of rows"));
  EXPECT_EQ(texts()->GetLocalizedString("kept"), "old");
  // Here only single rows are refused: row 0 has no Key and row 1 is a number. The two after them
  // still load, and "kept" gets its new text. Rows are counted from 0.
  tables()->AddLocaleConfig("en", R"([{"Value":"no key"},7,{"Key":"kept","Value":"new"},{"Key":"more","Value":"x"}])",
                            "locale_en");
  EXPECT_TRUE(Logged("key is   value is no key (locale_en row 0)"));
  EXPECT_TRUE(Logged("locale_en row 1:"));
  EXPECT_EQ(texts()->GetLocalizedString("kept"), "new");
  EXPECT_EQ(texts()->GetLocalizedString("more"), "x");

  ReplaceLocalConfigManager::Instance()->AddedI18nConfigsFromText(
      R"([{"En":"no key"},{"Key":"added","En":"Hello","De":"","Fr":"Bonjour"},{"Key":"added","En":"Hi"}])", "added.json");
  EXPECT_TRUE(Logged("added.json row 0: no Key"));
  EXPECT_TRUE(Logged("新增多语言 错误: de,added"));
  // Merging goes column by column: the third row brings only En, so it replaces the English text
  // and leaves the French one of the row before.
  EXPECT_EQ(texts()->GetLocalizedString("added"), "Hi") << "the later row wins";
  EXPECT_EQ(texts()->GetLocalizedString("added", "fr"), "Bonjour") << "the later row's empty column keeps it";
  EXPECT_EQ(texts()->GetLocalizedString("added", "de"), "added") << "an empty column adds nothing";
  AddedI18nConfig row;
  row.En = "en";
  row.Zht = "zht";
  // Codes are compared with their case. "ZHT" is unknown and falls back to English, while "ms" has
  // a column of its own that is empty, and that empty text is returned without a fallback.
  EXPECT_EQ(row.GetI18nString("zht"), "zht");
  EXPECT_EQ(row.GetI18nString("ZHT"), "en");
  EXPECT_EQ(row.GetI18nString("ms"), "");
}

TEST_F(LocalizationTest, TheLocaleComesFromTheStoredChoiceOrTheDevice) {
  InitManager();
  auto* common = Get<StorageCommon>();
  {
    // The variable stands in for the device's language and is put back at the end of the block.
    engine::testing::ScopedEnv lang("LC_ALL", "it_IT.UTF-8");
    // The stored choice and the device are both Italian, so neither can be used. English is chosen
    // and written back over the stored value.
    common->SetLocale(std::string("it"));
    texts()->MatchLanguage();
    EXPECT_EQ(texts()->GetCurrentLocale(), "en") << "Italian is no supported locale";
    EXPECT_EQ(common->Locale().value_or(""), "en");
    EXPECT_EQ(common->OrigLocale().value_or(""), "en");
  }
  {
    engine::testing::ScopedEnv lang("LC_ALL", "de_DE.UTF-8");
    // An empty choice counts as none, so the device decides.
    common->SetLocale(std::string());
    texts()->MatchLanguage();
    EXPECT_EQ(texts()->GetCurrentLocale(), "de");
    EXPECT_EQ(common->OrigLocale().value_or(""), "de");
    // The device is still German here, so "es" can only come from the stored choice.
    common->SetLocale(std::string("es"));
    texts()->MatchLanguage();
    EXPECT_EQ(texts()->GetCurrentLocale(), "es") << "a stored supported choice wins over the device";
  }
  // False means that nothing changed: "es" is already current, "it" is not supported and the last
  // one is empty.
  EXPECT_FALSE(texts()->SetCurrentLocale("es"));
  EXPECT_FALSE(texts()->SetCurrentLocale("it"));
  EXPECT_FALSE(texts()->SetCurrentLocale(""));
  EXPECT_TRUE(texts()->SetCurrentLocale("pt"));
  EXPECT_EQ(common->Locale().value_or(""), "pt");
  // This only turns a language name into a code. "jp" is a code but not a supported locale, so
  // GetLocal answers "en" for it.
  EXPECT_EQ(LocalizationManager::GetSystemLanguage("Japanese"), "jp");
  EXPECT_EQ(LocalizationManager::GetSystemLanguage("Klingon"), "en");
  EXPECT_EQ(texts()->GetLocal("jp"), "en");
  EXPECT_FALSE(texts()->GetLocaleFont()) << "no per-locale font ships: labels keep the bundled face";
}

TEST_F(LocalizationTest, TheLabelWritesItsTermUntilCodeSetsAText) {
  tables()->AddLocaleConfig("en", R"([{"Key":"UI_tips_text1","Value":"Tip"}])");
  tables()->AddLocaleConfig("de", R"([{"Key":"UI_tips_text1","Value":"Tipp"}])");
  auto go = engine::GameObject::Create("Label");
  auto text = go->AddComponent<engine::Text>();
  auto label = go->AddComponent<LocalizeTextMeshProUGUI>();
  // The term is set before the first frame, in which the label looks it up and writes the text
  // next to it.
  label->Term = "&key.UI_tips_text1";
  RunFrames(1);
  EXPECT_EQ(text->text(), "Tip");
  EXPECT_EQ(text->font, "DejaVuSans");

  // An empty optional is not the same as an empty text: it leaves both the text and the term
  // alone.
  label->SetText(std::nullopt);
  EXPECT_EQ(label->Term, "&key.UI_tips_text1") << "no text changes nothing";
  // With false the label keeps its term, so "12" is shown only until the label next refreshes
  // itself.
  label->SetText("12", false);
  texts()->SetCurrentLocale("de");
  // Switching the object off and on makes the label look again at the locale and its term.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(text->text(), "Tipp") << "the term comes back after a language change";
  // Without the second argument the label gives up its term, so the same off and on below no
  // longer overwrites the text.
  label->SetText("34");
  texts()->SetCurrentLocale("en");
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(text->text(), "34") << "a text set by code stays";

  std::vector<float> alphas;
  bool called = false;
  label->HideAlpha();
  label->DoFade(1.0f, 1.0f, [&] { called = true; });
  alphas.push_back(text->color().a);
  // The limit of 40 frames ends the loop if the callback never comes. The frame that calls back
  // adds no value, since the full alpha was already recorded in the frame before.
  for (int i = 0; i < 40 && !called; ++i) {
    RunFrames(1);
    if (!called) alphas.push_back(text->color().a);
  }
  EXPECT_TRUE(called);
  // One value is read right after DoFade and 30 more in the following frames: 0, 1/30, 2/30 and so
  // on up to 30/30.
  ASSERT_EQ(alphas.size(), 31u) << "31 steps, one a frame";
  EXPECT_FLOAT_EQ(alphas.front(), 0.0f);
  EXPECT_NEAR(alphas[1], 1.0f / 30.0f, 1e-5f);
  EXPECT_FLOAT_EQ(alphas.back(), 1.0f);
}

TEST_F(LocalizationTest, RandomTipsWaitForTheTables) {
  // The tips are kept outside the test and may already be filled, so they are emptied to show the
  // state before loading.
  GameTextUtils::localTipsDict().clear();
  EXPECT_EQ(GameTextUtils::GetRandomTip(), "");
  tables()->InitConfigs();
  // Collects the tips from the tables, so it has to follow InitConfigs.
  GameTextUtils::PickupLocale();
  texts()->SetCurrentLocale("fr");
  const std::string tip = GameTextUtils::GetRandomTip();
  // A copy, because picks() below calls PickupLocale again while this list is still used for
  // comparison.
  const auto french = GameTextUtils::localTipsDict().at("fr");
  EXPECT_NE(std::find(french.begin(), french.end(), tip), french.end()) << tip;
  EXPECT_EQ(french[0], "Gagne des niveaux pour obtenir des étoiles pour ta maison.");

  // The pick repeats with the engine's seed and takes nothing from its draws.
  auto picks = [] {
    engine::Random::InitState(42);
    GameTextUtils::PickupLocale();
    std::vector<std::string> shown;
    for (int i = 0; i < 8; ++i) shown.push_back(GameTextUtils::GetRandomTip());
    return shown;
  };
  const auto first = picks();
  const engine::Random::State after = engine::Random::GetState();
  engine::Random::InitState(42);
  // The state after seeding alone equals the state after seeding and eight tips, so the picks took
  // no draw from the engine's generator.
  EXPECT_EQ(engine::Random::GetState(), after);
  EXPECT_EQ(picks(), first);
  // At least two different tips must appear, or a pick that is always the same would pass the
  // check for repetition.
  EXPECT_GT(std::set<std::string>(first.begin(), first.end()).size(), 1u);
  for (const auto& t : first) EXPECT_NE(std::find(french.begin(), french.end(), t), french.end()) << t;
}

}  // namespace
