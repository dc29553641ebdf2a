// The match-3 level data "Configs/Home/leveldata".
#include "match3/MatchConfigManager.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <stdexcept>

#include "engine/assets/Asset.h"
#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "match3/TextParse.h"
#include "sdk/asset/ResourcesManager.h"

namespace MatchGame {

namespace {
// Loads the match-3 level data from one JSON text and answers lookups in it. InitConfigs fetches
// the text; InitConfigsFromText binds the table rows, parses their list columns and moves the
// tables into the manager once all are ready. The global row works in two modes: before Parse its
// getters read the raw column texts, afterwards the lists and maps built from them, with parsed_
// choosing between the two. Bad level, difficulty and chain rows are logged and skipped, while an
// unusable global table ends the load by an exception.
std::map<int32_t, int32_t> ReadBonusRatio(const std::string& BonusStepRatio) {
  std::map<int32_t, int32_t> out;
  size_t start = 0;
  // The <= lets a trailing comma give one last empty entry, which is then logged: "3#10," has size
  // 5 and `start` ends at 5.
  while (start <= BonusStepRatio.size() && !BonusStepRatio.empty()) {
    size_t end = BonusStepRatio.find(',', start);
    std::string entry = BonusStepRatio.substr(start, end == std::string::npos ? std::string::npos : end - start);
    size_t hash = entry.find('#');
    int32_t type = 0, weight = 0;
    auto whole = [](const std::string& t, int32_t& v) {
      if (t.empty()) return false;
      char* stop = nullptr;
      long n = std::strtol(t.c_str(), &stop, 10);
      // The piece must be read to its end, so "12x" is refused; the range test comes before the
      // cast, which would cut a wider long.
      if (*stop != '\0' || n < INT32_MIN || n > INT32_MAX) return false;
      v = static_cast<int32_t>(n);
      return true;
    };
    if (hash == std::string::npos || !whole(entry.substr(0, hash), type) || !whole(entry.substr(hash + 1), weight))
      engine::Debug::LogError("BonusStepRatio entry \"" + entry + "\" is not type#weight");
    else
      out[type] = weight;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}
}  // namespace

std::map<int32_t, int32_t> LevelGlobalJson::GetBonusRatio() const {
  return parsed_ ? _bonusStepRatio : ReadBonusRatio(BonusStepRatio);
}

namespace {
// Entry `index` of a comma-separated list, the last one past the end.
std::string EntryOrLast(const std::string& list, int32_t index) {
  auto entries = SplitText(list, ',');
  size_t i = index < 0 ? 0 : static_cast<size_t>(index);
  return i < entries.size() ? entries[i] : entries.back();
}
}  // namespace

int32_t LevelGlobalJson::GetAddFiveStepCost(int32_t index) const {
  if (parsed_) {
    if (AddFiveStepCosts.empty()) return 0;
    // A negative index becomes 0 before the cast, which would otherwise turn it into a huge
    // size_t. With three prices, index -1 reads entry 0 and index 7 reads entry 2; the empty check
    // above keeps size() - 1 from wrapping.
    const size_t i = std::min(static_cast<size_t>(std::max(index, 0)), AddFiveStepCosts.size() - 1);
    if (badCost_[i]) engine::Debug::LogError("DiamondForAddFiveStep entry " + std::to_string(i) + " is not a number");
    return AddFiveStepCosts[i];
  }
  std::string entry = EntryOrLast(DiamondForAddFiveStep, index);
  auto cost = ToInt32(entry);
  if (!cost) engine::Debug::LogError("DiamondForAddFiveStep entry \"" + entry + "\" is not a number");
  return cost.value_or(0);
}

// A bad piece costs only itself: "5#x#7" gives 5 and 7. After Parse such an entry logs one error
// per read, however many pieces are bad; before it, one error per bad piece.
std::vector<int32_t> LevelGlobalJson::GetAddFiveStepExtra(int32_t index) const {
  if (parsed_) {
    if (AddFiveExtraItem.empty()) return {};
    const size_t i = std::min(static_cast<size_t>(std::max(index, 0)), AddFiveExtraItem.size() - 1);
    if (badExtra_[i]) engine::Debug::LogError("ExtraForAddFiveStep entry " + std::to_string(i) + " is not block#block");
    return AddFiveExtraItem[i];
  }
  std::vector<int32_t> out;
  std::string entry = EntryOrLast(ExtraForAddFiveStep, index);
  if (entry.empty()) return out;
  for (const std::string& piece : SplitText(entry, '#')) {
    if (auto bt = ToInt32(piece))
      out.push_back(*bt);
    else
      engine::Debug::LogError("ExtraForAddFiveStep entry \"" + entry + "\" is not block#block");
  }
  return out;
}


namespace {

int32_t ToInt(const std::string& piece, const std::string& what) {
  auto value = ToInt32(piece);
  if (!value) throw std::invalid_argument(what + " \"" + piece + "\" is not an integer");
  return *value;
}

// The reference points into `root`, which must outlive it. The row loops call this outside their
// try blocks, so a missing table ends the load instead of losing one row.
const nlohmann::json& Table(const nlohmann::json& root, const char* name) {
  auto it = root.find(name);
  if (it == root.end() || !it->is_array()) throw std::invalid_argument(std::string("leveldata: \"") + name + "\" is not an array");
  return *it;
}

}  // namespace

// Clears what it built before, so a second run does not append to the old prices. The chain list
// is trimmed first, since the key maps are built by position in it.
void LevelGlobalJson::Parse() {
  _missionStr.clear();
  _missionHelpStr.clear();
  _missionLoseStr.clear();
  AddFiveStepCosts.clear();
  AddFiveExtraItem.clear();
  badCost_.clear();
  badExtra_.clear();
  if (MissionChains.empty()) {
    engine::Debug::LogWarning("leveldata: global row 0 column MissionChains is empty; no mission chain runs");
  } else if (MissionChainLastDay.size() < MissionChains.size()) {
    engine::Debug::LogWarning("leveldata: global row 0 column MissionChainLastDay has " +
                            std::to_string(MissionChainLastDay.size()) + " days for " +
                            std::to_string(MissionChains.size()) + " chains; the chains without days are dropped");
    MissionChains.resize(MissionChainLastDay.size());
  }
  // Pairs the i-th key with the i-th chain, up to the shorter of the two. Chains {7, 8} with
  // "a,b,c" give 7 "a" and 8 "b"; an empty text adds nothing, so lookups warn later.
  auto keys = [this](const std::string& text, std::unordered_map<int32_t, std::string>& out) {
    if (text.empty()) return;
    auto pieces = SplitText(text, ',');
    for (size_t i = 0; i < pieces.size() && i < MissionChains.size(); ++i) out[MissionChains[i]] = pieces[i];
  };
  keys(MissionChainNormalStr, _missionStr);
  keys(MissionChainHelpStr, _missionHelpStr);
  keys(MissionChainLoseStr, _missionLoseStr);
  auto prices = SplitText(DiamondForAddFiveStep, ',');
  auto extras = SplitText(ExtraForAddFiveStep, ',');
  for (size_t i = 0; i < prices.size(); ++i) {
    // A bad piece is said when a purchase reads it, as the continue window always has.
    auto cost = ToInt32(prices[i]);
    // Each price, good or bad, adds one entry to all four lists, so an index names the same
    // purchase in each and the bad-entry flags can be read with it.
    AddFiveStepCosts.push_back(cost.value_or(0));
    badCost_.push_back(!cost);
    std::vector<int32_t> items;
    bool bad = false;
    // Extras follow the number of prices: with prices "10,20,30" and extras "1#2", the first entry
    // holds 1 and 2 and the other two are empty.
    if (i < extras.size() && !extras[i].empty())
      for (const std::string& piece : SplitText(extras[i], '#')) {
        if (auto bt = ToInt32(piece))
          items.push_back(*bt);
        else
          bad = true;
      }
    AddFiveExtraItem.push_back(std::move(items));
    badExtra_.push_back(bad);
  }
  _bonusStepRatio = ReadBonusRatio(BonusStepRatio);
  parsed_ = true;
}

namespace {
// Looks the key up by chain id after Parse, by position in the raw text before it. `what` carries
// its own trailing space, so "help " logs "Can't find help str for mission chain 7".
std::string ChainKey(const std::unordered_map<int32_t, std::string>& keys, const std::vector<int32_t>& chains,
                     const std::string& text, bool parsed, int32_t chain_id, const char* what) {
  if (parsed) {
    if (auto it = keys.find(chain_id); it != keys.end()) return it->second;
  } else if (!text.empty()) {
    auto pieces = SplitText(text, ',');
    for (size_t i = 0; i < chains.size() && i < pieces.size(); ++i)
      if (chains[i] == chain_id) return pieces[i];
  }
  engine::Debug::LogWarning(std::string("Can't find ") + what + "str for mission chain " + std::to_string(chain_id));
  return "";
}
}  // namespace

std::string LevelGlobalJson::GetMissionChainStr(int32_t chain_id) const {
  return ChainKey(_missionStr, MissionChains, MissionChainNormalStr, parsed_, chain_id, "");
}

std::string LevelGlobalJson::GetMissionChainHelpStr(int32_t chain_id) const {
  return ChainKey(_missionHelpStr, MissionChains, MissionChainHelpStr, parsed_, chain_id, "help ");
}

std::string LevelGlobalJson::GetMissionChainLoseStr(int32_t chain_id) const {
  return ChainKey(_missionLoseStr, MissionChains, MissionChainLoseStr, parsed_, chain_id, "lose ");
}

// Fills LevelDiff through a local list, so a bad piece leaves it empty instead of half filled;
// "1#2#3" gives 1, 2, 3.
void LevelConfigJson::Parse() {
  LevelDiff.clear();
  if (difficulty.empty()) throw std::invalid_argument("Level " + std::to_string(id) + " has no difficulty");
  std::vector<int32_t> parsed;
  for (const auto& part : SplitText(difficulty, '#')) parsed.push_back(ToInt(part, "difficulty"));
  LevelDiff = std::move(parsed);
}

// Loading does not call this, so a malformed text is found only when the values are asked for.
// "5#2" gives factor 5 and step 2; parts past the second are ignored. If the second part is bad,
// `factor` has already been written when it throws.
void LevelConfigJson::GetDiffChangeData(int32_t& factor, int32_t& step) const {
  if (diff_change_step.empty()) throw std::invalid_argument("Level " + std::to_string(id) + " diff_change_step is NULL");
  auto parts = SplitText(diff_change_step, '#');
  if (parts.size() < 2) throw std::invalid_argument("Level " + std::to_string(id) + " diff_change_step has one part");
  factor = ToInt(parts[0], "diff_change_step");
  step = ToInt(parts[1], "diff_change_step");
}

int32_t LevelDiffcultyJson::ColorCountOf(int32_t type) {
  static constexpr int32_t kCounts[] = {4, 3, 2, 5, 1};
  return type >= 0 && type <= 4 ? kCounts[type] : 0;
}

// Type 1 needs three ratios, so "50,30,20" fits and "50,50" throws. Both lists are read into
// locals and moved in together, so a throw leaves the earlier ones as they were.
void LevelDiffcultyJson::Parse() {
  auto parts = SplitText(ratio, ',');
  if (ColorCountOf(type) == 0)
    throw std::invalid_argument("unknown color type " + std::to_string(type) + " for difficulty " + std::to_string(id));
  if (static_cast<int32_t>(parts.size()) != ColorCountOf(type))
    throw std::invalid_argument("difficulty " + std::to_string(id) + " color count mismatch ratio " +
                                std::to_string(parts.size()) + " type " + std::to_string(ColorCountOf(type)));
  std::vector<int32_t> ratios, fallback;
  for (const auto& p : parts) ratios.push_back(ToInt(p, "ratio"));
  if (!fallback_ratio.empty())
    for (const auto& p : SplitText(fallback_ratio, ',')) fallback.push_back(ToInt(p, "fallback_ratio"));
  Ratios = std::move(ratios);
  FallBackRatios = std::move(fallback);
}

// Catches nothing itself: the exceptions InitConfigsFromText throws for unusable data reach the
// caller.
void MatchConfigManager::InitConfigs() {
  auto asset = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::TextAsset>(kAssetPath);
  if (!asset) {
    engine::Debug::LogError("Load htlevel error!");
    return;
  }
  if (asset->text.empty()) {
    engine::Debug::LogError("Load htlevel str error!");
    return;
  }
  InitConfigsFromText(asset->text);
}

namespace {
// Binds every row of `table`; a row that does not fit is logged in one line naming the table, the row and
// the column, and skipped.
template <typename Row, typename Check>
std::vector<Row> GoodRows(const nlohmann::json& root, const char* table, Check check) {
  std::vector<Row> rows;
  size_t index = 0;
  for (const auto& element : Table(root, table)) {
    Row row;
    try {
      Quenlow::Config::BindRow(element, row);
      check(row);
      rows.push_back(std::move(row));
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("leveldata: ") + table + " row " + std::to_string(index) + ": " + e.what());
    }
    // Counts skipped rows too, so the logged number is the element's zero-based place in the JSON
    // array.
    ++index;
  }
  return rows;
}
}  // namespace

void MatchConfigManager::InitConfigsFromText(const std::string& text) {
  auto root = engine::ParseJsonText(text);
  if (!root.is_object()) throw std::invalid_argument("leveldata is not an object");
  std::vector<LevelGlobalJson> globals;
  try {
    globals = Quenlow::Config::BindTable<LevelGlobalJson>(Table(root, "global"));
  } catch (const nlohmann::json::exception& e) {
    throw std::invalid_argument(std::string("leveldata: global row 0: ") + e.what());
  }
  if (globals.empty()) throw std::invalid_argument("leveldata: \"global\" has no record");
  globals.front().Parse();

  std::unordered_map<int32_t, LevelConfigJson> levels;
  for (const auto& element : Table(root, "levelconfig")) {
    LevelConfigJson level;
    try {
      Quenlow::Config::BindRow(element, level);
      level.Parse();
      if (levels.count(level.id)) throw std::invalid_argument("duplicate id");
      levels.emplace(level.id, std::move(level));
    } catch (const std::exception& e) {
      engine::Debug::LogError("Level " + std::to_string(level.id) + " error " + e.what());
    }
  }

  std::unordered_map<int32_t, LevelCountJson> counts;
  // A repeated level_count throws outside the rows' try blocks, so it ends the load, whereas a
  // repeated level id costs only the later row.
  for (auto& row : GoodRows<LevelCountJson>(root, "levelcount", [](const LevelCountJson&) {}))
    if (!counts.emplace(row.level_count, row).second)
      throw std::invalid_argument("leveldata: level_count " + std::to_string(row.level_count) + " given twice");

  std::unordered_map<int32_t, LevelDiffcultyJson> difficulty;
  for (const auto& element : Table(root, "leveldifficulty")) {
    LevelDiffcultyJson diff;
    try {
      Quenlow::Config::BindRow(element, diff);
      diff.Parse();
      if (difficulty.count(diff.id)) throw std::invalid_argument("duplicate id");
      difficulty.emplace(diff.id, std::move(diff));
    } catch (const std::exception& e) {
      engine::Debug::LogError("level difficulty " + std::to_string(diff.id) + " error : " + e.what());
    }
  }

  std::unordered_map<int32_t, std::vector<MissionChainJson>> chains;
  // A mission that needs nothing would complete itself for ever: refused.
  auto checkMission = [](const MissionChainJson& row) {
    if (row.cond_num <= 0)
      throw std::invalid_argument("column cond_num is " + std::to_string(row.cond_num) + " (chain " +
                                  std::to_string(row.chain_id) + " order " + std::to_string(row.order) + ")");
  };
  for (auto& row : GoodRows<MissionChainJson>(root, "missionchain", checkMission))
    chains[row.chain_id].push_back(std::move(row));
  // Rows may stand in any order in the file; those with equal `order` keep their file order, since
  // the sort is stable.
  for (auto& [id, list] : chains)
    std::stable_sort(list.begin(), list.end(), [](const auto& l, const auto& r) { return SortMissionChain(l, r) < 0; });

  // Parsing and row checks are done by now, so an error in the data cannot leave old and new
  // tables mixed. Pointers handed out earlier by the getters dangle after these moves and must be
  // fetched again.
  m_GlobalData = std::move(globals.front());
  m_Levels = std::move(levels);
  m_LevelCounts = std::move(counts);
  m_Difficulty = std::move(difficulty);
  m_MissionChains = std::move(chains);
  CheckData();
}

const LevelConfigJson* MatchConfigManager::GetLevelConfig(int32_t lid) const {
  auto it = m_Levels.find(lid);
  if (it != m_Levels.end()) return &it->second;
  engine::Debug::LogError("Can't find match level " + std::to_string(lid));
  return nullptr;
}

const LevelDiffcultyJson* MatchConfigManager::GetDifficultyConfig(int32_t lid) const {
  auto it = m_Difficulty.find(lid);
  if (it != m_Difficulty.end()) return &it->second;
  engine::Debug::LogError("Can't find level difficulty " + std::to_string(lid));
  return nullptr;
}

const LevelCountJson* MatchConfigManager::GetLevelCountData(int32_t count) const {
  auto it = m_LevelCounts.find(count);
  if (it != m_LevelCounts.end()) return &it->second;
  engine::Debug::LogError("Can't find data for level count " + std::to_string(count));
  return nullptr;
}

// A list found here is never empty, since a chain is created only when a row is added to it, and
// it is already sorted by `order`.
const std::vector<MissionChainJson>* MatchConfigManager::GetMissionChain(int32_t id) const {
  auto it = m_MissionChains.find(id);
  if (it != m_MissionChains.end()) return &it->second;
  engine::Debug::LogError("Can't find mission chain " + std::to_string(id));
  return nullptr;
}

// Compares instead of subtracting, as left.order - right.order could overflow int32_t for values
// far apart. The chain sort uses only the sign.
int32_t MatchConfigManager::SortMissionChain(const MissionChainJson& left, const MissionChainJson& right) {
  return left.order < right.order ? -1 : (left.order > right.order ? 1 : 0);
}

// m_Levels is an unordered_map with no fixed order, so the ids are sorted before they are
// returned.
std::vector<int32_t> MatchConfigManager::LevelIds() const {
  std::vector<int32_t> ids;
  for (const auto& [id, level] : m_Levels) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace MatchGame
