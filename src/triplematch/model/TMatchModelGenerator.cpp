// The run-time level generator: levels beyond the level table are generated once, kept in the settings store
// until won, and read back unchanged; the difficulty runs normal levels, one hard and one demon level.
#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "config/tables/TableColumns.h"
#include "engine/assets/JsonText.h"
#include "engine/core/Random.h"
#include "engine/platform/Prefs.h"
#include "framework/utils/CommonUtilsRandom.h"
#include "sdk/util/DebugUtil.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/model/TMatchStoredRows.h"

namespace {
using QuenlowSDK::DebugUtil;
using Quenlow::Config::TMatch::Item;
using Quenlow::Config::TMatch::Layout;
using Quenlow::Config::TMatch::LayoutDesign;
using Quenlow::Config::TMatch::LayoutGroupDesign;
using Quenlow::Config::TMatch::TMatchConfigManager;
using Dynamic = TMatchModel::TMacthDynamicCfg;
using Items = std::vector<const Item*>;

// A random integer in [a, b], both ends included; b below a gives a.
int32_t RandomBetween(int32_t a, int32_t b) {
  if (b <= a) return a;
  // At INT_MAX the + 1 below would overflow, so the bound is passed as it is.
  if (b == INT_MAX) return engine::Random::Range(a, b);
  return engine::Random::Range(a, b + 1);
}
// The same for a design range of two numbers; a range of another shape gives 0.
int32_t RandomIn(const std::vector<int32_t>& range) { return range.size() < 2 ? 0 : RandomBetween(range[0], range[1]); }

const Item* Pick(const Items& list) {
  // An empty list gives null, which callers use as the sign that no candidate is left.
  return list.empty() ? nullptr : list[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(list.size())))];
}

// Keeps the order of the source list and the same pointers. Holds compares those addresses, so
// predicates must take the item by reference and not by value.
Items Where(const Items& from, const std::function<bool(const Item&)>& keep) {
  Items out;
  for (const Item* item : from)
    if (keep(*item)) out.push_back(item);
  return out;
}

// The first list that is not empty: the candidates of a rule, else the fallback.
const Item* PickPreferring(const Items& preferred, const Items& fallback) {
  return Pick(preferred.empty() ? fallback : preferred);
}

bool Holds(const Items& list, const Item* item) { return std::find(list.begin(), list.end(), item) != list.end(); }

// The design fields of one difficulty.
struct ByDifficulty {
  // The three ranges are references into the LayoutDesign row, so that row must outlive this
  // struct; the floats are copies.
  const std::vector<int32_t>& further;
  const std::vector<int32_t>& kinds;
  const std::vector<int32_t>& amount;
  float lower;
  float secondsPerItem;
  float garble;
};

// A difficulty other than 2 or 3 is served by the normal fields.
ByDifficulty FieldsOf(const LayoutDesign& d, const LayoutGroupDesign& g, int32_t difficulty) {
  if (difficulty == 3)
    return {d.TargetTypeDemon, d.UntargetTypeDemon, d.UntargetCntDemon, d.UntargetDemonLower, d.TimeDemon,
            g.GarbleDemonValue};
  if (difficulty == 2)
    return {d.TargetTypeHard, d.UntargetTypeHard, d.UntargetCntHard, d.UntargetHardLower, d.TimeHard,
            g.GarbleHardValue};
  return {d.TargetTypeNormal, d.UntargetTypeNormal, d.UntargetCntNormal, d.UntargetNormalLower, d.TimeNormal,
          g.GarbleNormalValue};
}

// The amount of each of `kinds` non-target kinds sharing `amount` items, as a multiple of 3 (0 without kinds).
int32_t PerKindAmount(int32_t amount, int32_t kinds) {
  // The division drops the remainder before the rounding: 100 items over 8 kinds is 12 each,
  // already a multiple of 3.
  return kinds <= 0 ? 0 : CommonUtils::UpToMultipleOf3(amount / kinds);
}

// Kind i gets the per-kind amount plus the spread (6, 3, 0, -3, -6) at i modulo 5, at least 3.
int32_t KindCount(int32_t perKind, size_t index) {
  static const int32_t spread[] = {6, 3, 0, -3, -6};
  // With perKind 6 the kinds get 12, 9, 6, 3, 3, and the sixth starts again at 12. The last is 6 -
  // 6 = 0, raised to 3. Spread and floor are multiples of 3, so the result stays one when perKind
  // is.
  return std::max(perKind + spread[index % 5], 3);
}

// Seconds per item times the items, truncated, rounded up to a multiple of 5 (at least 5, so a stored level
// always has time to play).
int32_t LevelTimesFor(float secondsPerItem, int32_t total) {
  // 2.5 seconds for 61 items is 152.5, cut to 152 and rounded up to 155. A total of 0 gives 0
  // here, and the clamp lifts it to 5.
  auto t = static_cast<int32_t>(secondsPerItem * static_cast<float>(total));
  t = (t + 4) / 5 * 5;
  return std::clamp(t, 5, TMatchStoredRows::kMaxLevelTimes);
}

std::shared_ptr<Layout> NewBuiltLayout(int32_t id, int32_t difficulty) {
  auto l = std::make_shared<Layout>();
  l->Id = id;
  // Type 2 is what makes BuildLayoutResult read the random item lists; with another type it
  // returns before them, so only difficulty 3 gets it.
  l->LevelType = difficulty == 3 ? 2 : 1;
  l->DifficultyMark = difficulty;
  return l;
}

// The random items of a demon layout: the kinds it left out, twice as many other items, shuffled, and the
// first q of them (q drawn from m to m + 3, stopping at the pool's end).
void AddRandomItems(Layout& layout, Items pool, const Items& eligible, const Items& targets, const Items& kinds) {
  // Taken before the loop because the pool grows inside it. With m = 2, up to 4 others join,
  // making 6, and q is drawn from 2 to 5. With m = 0 nothing is added and q ends at 0.
  size_t m = pool.size();
  for (size_t i = 0; i < 2 * m; ++i) {
    // The filter runs again for each pick, since the pool has changed. It bars targets, all
    // non-target kinds and items already pooled, so no id appears twice in the layout.
    auto others = Where(eligible, [&](const Item& item) {
      return !Holds(targets, &item) && !Holds(kinds, &item) && !Holds(pool, &item);
    });
    if (const Item* pick = Pick(others)) pool.push_back(pick);
  }
  // Without the shuffle the first q entries would always begin with the left-out kinds.
  CommonUtils::ListRandom(pool);
  auto q = static_cast<size_t>(RandomBetween(static_cast<int32_t>(m), static_cast<int32_t>(m) + 3));
  q = std::min(q, pool.size());
  for (size_t i = 0; i < q; ++i) {
    // The four lists must grow together, because BuildLayoutResult reads them by a common index.
    // Must-hold 1 forces each item in, and range 0 cancels its random extra, so exactly 3 of each
    // are spawned.
    layout.RandomItemId.push_back(pool[i]->Id);
    layout.RandomItemCnt.push_back(3);
    layout.RandomItemCntRange.push_back(0);
    layout.RandomItemMustHold.push_back(1);
  }
  // The drawn number equals the forced ones: BuildLayoutResult starts at q, subtracts 1 for each
  // of the q forced items and reaches 0, so it draws no further items.
  layout.RandomItemIdCntMin = layout.RandomItemIdCntMax = static_cast<int32_t>(q);
}

int32_t Sum(const std::vector<int32_t>& list) {
  int32_t total = 0;
  for (int32_t v : list) total += v;
  return total;
}
}  // namespace

std::string TMatchModel::CacheKey(const char* pattern, int32_t levelId) {
  std::string key(pattern);
  // The pattern must contain {0}; otherwise find gives npos and replace throws std::out_of_range.
  key.replace(key.find("{0}"), 3, std::to_string(levelId));
  return key;
}

// Looks in memory first, then in the settings store, and generates last. A new level is stored
// before it is returned, so its random draws are not repeated on the next start. Stored text that
// cannot be used is overwritten by the new level.
std::shared_ptr<const Dynamic> TMatchModel::GetDynamicCfg(int32_t levelId) {
  if (auto it = dynamicCfgs.find(levelId); it != dynamicCfgs.end()) return it->second;
  auto cfg = ReadCachedDynamicCfg(levelId);
  if (!cfg) {
    cfg = GenerateDynamicCfg(levelId);
    engine::Prefs::SetString(CacheKey(TMatchCacheKeyDynamicCfg, levelId), cfg->ToJson());
  }
  dynamicCfgs[levelId] = cfg;
  return cfg;
}

void TMatchModel::DeleteDynamicCfgCache(int32_t levelId) {
  // Removes the stored text only. The entry in dynamicCfgs and the level's difficulty key stay.
  engine::Prefs::DeleteKey(CacheKey(TMatchCacheKeyDynamicCfg, levelId));
}

std::shared_ptr<const Dynamic> TMatchModel::ReadCachedDynamicCfg(int32_t levelId) {
  std::string key = CacheKey(TMatchCacheKeyDynamicCfg, levelId);
  if (!engine::Prefs::HasKey(key)) return nullptr;
  bool absent = false;
  // The absent flag separates a stored value without a usable easier layout, which is passed over
  // quietly, from damaged text, which is logged. Both lead to a newly generated level.
  auto cfg = Dynamic::Parse(engine::Prefs::GetString(key), levelId, "stored setting " + key, &absent);
  if (!cfg) {
    if (!absent) DebugUtil::LogError("can not Deserialize dynamic cfg!");
    return nullptr;
  }
  // Parse returns a config only with both layouts set, so they can be dereferenced here. One id
  // unknown to the item table rejects the whole stored level.
  for (const auto* layout : {cfg->NormalLayout.get(), cfg->easyerLayout.get()})
    for (const auto* ids : {&layout->TargetItemId, &layout->NormalItemId, &layout->RandomItemId})
      for (int32_t id : *ids)
        if (!GetItem(id)) {
          DebugUtil::LogError("dynamicData inValid from local cache!");
          return nullptr;
        }
  return cfg;
}

// The first level of a run writes the keys for the entire run, and later levels just read theirs.
// With level 101 and n = 3, levels 101 to 103 get 1, 104 gets 2 and 105 gets 3; level 106, if it
// has no key, starts the next run. A level generated again keeps its difficulty, as its key is
// still there.
int32_t TMatchModel::DifficultyOf(int32_t levelId, const LayoutDesign& design) {
  std::string key = CacheKey(TMatchCacheKeyDynamicN, levelId);
  if (engine::Prefs::HasKey(key)) {
    // A value outside 1 to 3 counts as missing, and the new run overwrites it, since a run always
    // writes the key of its own first level.
    int32_t stored = engine::Prefs::GetInt(key, 1);
    if (stored >= 1 && stored <= 3) return stored;
    DebugUtil::LogError("TMatchModel: stored difficulty {0} of level {1} is not 1, 2 or 3; a new run is laid out",
                        stored, levelId);
  }
  // n normal levels, one hard, one demon; the levels past the largest level id get no key.
  int32_t n = std::clamp(RandomIn(design.DifficultyValue), 0, 1000);
  // Levels are added up in 64 bits, so a run starting near INT_MAX cannot overflow before the
  // check.
  auto store = [&](int64_t level, int32_t difficulty) {
    if (level <= INT_MAX) engine::Prefs::SetInt(CacheKey(TMatchCacheKeyDynamicN, static_cast<int32_t>(level)), difficulty);
  };
  for (int32_t i = 0; i < n; ++i) store(int64_t{levelId} + i, 1);
  store(int64_t{levelId} + n, 2);
  store(int64_t{levelId} + n + 1, 3);
  // A run without normal levels starts with its hard level, and the level is generated as stored.
  return n == 0 ? 2 : 1;
}

// Fills the level row, finds the design row, settles the difficulty, then either copies a
// hand-made special layout or builds a normal and an easier one. It writes settings on the way
// (difficulty keys, previous difficulty, special index), so calling it twice for a level is not
// neutral; GetDynamicCfg calls it only when no stored level can be read.
std::shared_ptr<const Dynamic> TMatchModel::GenerateDynamicCfg(int32_t levelId) {
  auto* tables = TMatchConfigManager::Instance();
  int32_t group = GetGroupId();
  auto cfg = std::make_shared<Dynamic>();
  auto level = std::make_shared<Level>();
  level->Id = levelId;
  level->LevelId = levelId;
  level->LevelUserGroup = 100;
  level->LayoutId = Dynamic::TMatchDynamicNormalLayoutId;
  const auto& globals = tables->getConfig<Quenlow::Config::TMatch::Global>();
  level->ReduceGradeThreshold = globals.empty() ? 0 : globals.front().MatchLeveReduceGradeThreshold;
  level->EasierLayoutId = Dynamic::TMatchDynamicEasyerLayoutId;
  cfg->Level = level;

  const auto& designs = tables->LayoutDesignList();
  LayoutDesign design;
  // Both ends of a row's level span count, and the first matching row wins.
  auto found = std::find_if(designs.begin(), designs.end(),
                            [&](const LayoutDesign& d) { return d.LevelMin <= levelId && d.LevelMax >= levelId; });
  if (found != designs.end()) {
    design = *found;
  } else if (!designs.empty()) {
    DebugUtil::LogError("TMatchModel: no LayoutDesign row covers level {0}; the last row serves", levelId);
    design = designs.back();
  } else {
    DebugUtil::LogError("TMatchModel: the LayoutDesign table is empty; level {0} is generated from no design", levelId);
  }

  // Must come before the special choice: the run's keys are then written even when this level
  // turns out special, and the levels after it keep their places in the run.
  int32_t d = DifficultyOf(levelId, design);
  int32_t previous = engine::Prefs::GetInt(TMatchCacheKeyPreDifficult, 1);
  int32_t r = RandomBetween(1, 100);
  // r runs from 1 to 100, so a SpecialRatio of 20 passes for 20 of the 100 values and 0 passes for
  // none. After a level of difficulty 3 no special layout is used.
  if (previous != 3 && r <= design.SpecialRatio) {
    std::vector<const Layout*> candidates;
    for (const auto& l : tables->LayoutList())
      if (l.SpecialType == 1 && std::find(l.SpecialUserGroup.begin(), l.SpecialUserGroup.end(), group) !=
                                    l.SpecialUserGroup.end())
        candidates.push_back(&l);
    if (!candidates.empty()) {
      int32_t i = engine::Prefs::GetInt(TMacthCacheKeyDynamicSpecialIndex, 0);
      // The stored index walks through the candidates in table order. With three of them it goes
      // 0, 1, 2, then the stored 3 is past the end and becomes 0. The same test covers a list that
      // has become shorter.
      if (i < 0 || i > static_cast<int32_t>(candidates.size()) - 1) i = 0;
      engine::Prefs::SetInt(TMacthCacheKeyDynamicSpecialIndex, i + 1);
      const Layout& special = *candidates[static_cast<size_t>(i)];
      cfg->NormalLayout = std::make_shared<const Layout>(special);
      for (const auto& l : tables->LayoutList())
        if (l.Id == special.SpecialEasierLayoutId) {
          cfg->easyerLayout = std::make_shared<const Layout>(l);
          break;
        }
      if (!cfg->easyerLayout) {
        DebugUtil::LogError("TMatchModel: special layout {0} has no easier layout {1}; it serves as its own",
                            special.Id, special.SpecialEasierLayoutId);
        cfg->easyerLayout = cfg->NormalLayout;
      }
      // The special layout's own mark is remembered here, not d, and the next generated level
      // checks it against 3.
      engine::Prefs::SetInt(TMatchCacheKeyPreDifficult, special.DifficultyMark);
      return cfg;
    }
    DebugUtil::LogError("TMatchModel: no special layout serves group {0}; level {1} is built", group, levelId);
  }

  // Built layouts.
  engine::Prefs::SetInt(TMatchCacheKeyPreDifficult, d);
  auto normal = NewBuiltLayout(Dynamic::TMatchDynamicNormalLayoutId, d);
  auto easier = NewBuiltLayout(Dynamic::TMatchDynamicEasyerLayoutId, d);

  Items eligible;
  // The lists below hold addresses of table rows, so the item table must not change while a level
  // is being built.
  for (const auto& item : tables->ItemList())
    if (!item.Forbid) eligible.push_back(&item);
  if (eligible.empty()) DebugUtil::LogError("TMatchModel: the item table has no item to generate level {0} from", levelId);
  const auto& groups = tables->LayoutGroupDesignList();
  auto groupRow = std::find_if(groups.begin(), groups.end(),
                               [&](const LayoutGroupDesign& g) { return g.LevelUserGroup == group; });
  LayoutGroupDesign groupDesign;
  // A factor of 1 leaves the drawn amount unchanged when the group has no row; a row found
  // replaces the whole struct.
  groupDesign.UntargetCntValue = 1.0f;
  if (groupRow != groups.end())
    groupDesign = *groupRow;
  else
    DebugUtil::LogError("TMatchModel: no LayoutGroupDesign row for group {0}; plain amounts serve", group);
  // Holds references into the local design, which must not be reassigned from here on.
  ByDifficulty by = FieldsOf(design, groupDesign, d);

  // Targets: the first from the design's layers, the second of its theme, then k by colour or layer.
  std::vector<int32_t> firstLayers;
  // The first row of this difficulty decides. Without one firstLayers stays empty, no item
  // matches, and the first target comes from all eligible items.
  for (const auto& t : tables->TargetDesignList())
    if (t.Difficulty == d) {
      firstLayers = t.FirstTargetLayer;
      break;
    }
  Items targets;
  auto notTarget = [&](const Item& item) { return !Holds(targets, &item); };
  const Item* a = PickPreferring(Where(eligible, [&](const Item& item) {
                                   return std::find(firstLayers.begin(), firstLayers.end(), item.Layer) !=
                                          firstLayers.end();
                                 }),
                                 eligible);
  // a is null only when no item is eligible. The loops below test it, so the layouts then end up
  // without items.
  if (a) targets.push_back(a);
  const Item* b = a ? PickPreferring(Where(eligible, [&](const Item& item) {
                                       return item.ThemeId == a->ThemeId && item.Id != a->Id;
                                     }),
                                     Where(eligible, notTarget))
                    : nullptr;
  if (b) targets.push_back(b);
  // With a single eligible item there is no second target; pointing b at a keeps the later reads
  // through b valid.
  if (!b) b = a;
  int32_t further = std::clamp(RandomIn(by.further), 0, static_cast<int32_t>(TMatchStoredRows::kMaxKinds));
  for (int32_t i = 0; i < further && a; ++i) {
    // Rule 1 follows a's colour, 2 a's layer, 3 b's colour and 4 b's layer. If no free item
    // matches, any free item serves.
    int32_t rule = RandomBetween(1, 4);
    const Item* ref = rule <= 2 ? a : b;
    bool byColour = rule == 1 || rule == 3;
    auto rest = Where(eligible, notTarget);
    const Item* pick = PickPreferring(Where(rest, [&](const Item& item) {
                                        return byColour ? GetItemColor(item) == GetItemColor(*ref)
                                                        : item.Layer == ref->Layer;
                                      }),
                                      rest);
    // All eligible items are targets by now, so further rounds could not find one either.
    if (!pick) break;
    targets.push_back(pick);
  }
  for (const Item* t : targets) {
    // One count is drawn per target and given to both layouts, which therefore ask for the same
    // targets; they differ in their other items.
    int32_t count = CommonUtils::UpToMultipleOf3(RandomBetween(design.TargetCntMin, design.TargetCntMax));
    count = std::clamp(count, 0, TMatchStoredRows::kMaxItemCount);
    for (auto* l : {normal.get(), easier.get()}) {
      l->TargetItemId.push_back(t->Id);
      l->TargetItemCnt.push_back(count);
    }
  }

  // Non-target amounts.
  int32_t kindsWanted = std::clamp(RandomIn(by.kinds), 0, static_cast<int32_t>(TMatchStoredRows::kMaxKinds));
  int32_t h = RandomIn(by.amount);
  // Both products are truncated. An h of 100 with factor 0.5 gives 50, and a lower factor of 0.5
  // then gives 25 for the easier layout; with 5 kinds that is 10 and 5 each before rounding to
  // multiples of 3.
  auto amountN = static_cast<int32_t>(groupDesign.UntargetCntValue * static_cast<float>(h));
  auto amountE = static_cast<int32_t>(by.lower * static_cast<float>(amountN));
  int32_t p = PerKindAmount(amountN, kindsWanted), q = PerKindAmount(amountE, kindsWanted);

  // Non-target kinds: the first C of a target's colour, the rest of a target's theme.
  Items kinds;
  auto free = [&](const Item& item) { return !Holds(targets, &item) && !Holds(kinds, &item); };
  // A garble of 0.5 with 7 kinds is 3.5, cut to 3: three kinds by colour, four by theme. The clamp
  // keeps a factor below 0 or above 1 within the number of kinds.
  auto colourShare = static_cast<int32_t>(by.garble * static_cast<float>(kindsWanted));
  colourShare = std::clamp(colourShare, 0, kindsWanted);
  for (int32_t i = 0; i < kindsWanted && a; ++i) {
    auto rest = Where(eligible, free);
    const Item* pick = nullptr;
    if (i < colourShare) {
      const Item* ref = RandomBetween(0, 1) == 0 ? a : b;
      pick = PickPreferring(Where(rest, [&](const Item& item) { return GetItemColor(item) == GetItemColor(*ref); }),
                            rest);
    } else {
      // targets holds at least a here, so Pick cannot return null.
      int32_t theme = Pick(targets)->ThemeId;
      pick = PickPreferring(Where(rest, [&](const Item& item) { return item.ThemeId == theme; }), rest);
    }
    if (!pick) break;
    kinds.push_back(pick);
  }

  Items leftOutNormal, leftOutEasier;
  for (size_t i = 0; i < kinds.size(); ++i) {
    int32_t countN = std::min(KindCount(p, i), TMatchStoredRows::kMaxItemCount);
    int32_t countE = std::min(KindCount(q, i), TMatchStoredRows::kMaxItemCount);
    // A demon layout moves kinds at the minimum of 3 out of its fixed list and into the random
    // pool. With p = 6 the counts 12, 9, 6, 3, 3 leave out the fourth and fifth. Each layout is
    // judged by its own count, so a kind can be fixed in one and pooled in the other.
    if (d == 3 && countN == 3) {
      leftOutNormal.push_back(kinds[i]);
    } else {
      normal->NormalItemId.push_back(kinds[i]->Id);
      normal->NormalItemCnt.push_back(countN);
    }
    if (d == 3 && countE == 3) {
      leftOutEasier.push_back(kinds[i]);
    } else {
      easier->NormalItemId.push_back(kinds[i]->Id);
      easier->NormalItemCnt.push_back(countE);
    }
  }
  if (d == 3) {
    AddRandomItems(*normal, leftOutNormal, eligible, targets, kinds);
    AddRandomItems(*easier, leftOutEasier, eligible, targets, kinds);
  }
  // The random counts can be summed as they are, because AddRandomItems forces every entry in with
  // range 0. The easier layout gets the same time, worked out from the normal layout's items.
  int32_t total = Sum(normal->TargetItemCnt) + Sum(normal->NormalItemCnt) + Sum(normal->RandomItemCnt);
  normal->LevelTimes = easier->LevelTimes = LevelTimesFor(by.secondsPerItem, total);
  cfg->NormalLayout = normal;
  cfg->easyerLayout = easier;
  return cfg;
}

std::string Dynamic::ToJson() const {
  // A part that is not set is left out of the text. Parse reports a missing Level or NormalLayout
  // as an error, but a missing easyerLayout as absent.
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  if (Level) doc["Level"] = Quenlow::Config::RowToJson<nlohmann::ordered_json>(*Level);
  if (NormalLayout) doc["NormalLayout"] = Quenlow::Config::RowToJson<nlohmann::ordered_json>(*NormalLayout);
  if (easyerLayout) doc["easyerLayout"] = Quenlow::Config::RowToJson<nlohmann::ordered_json>(*easyerLayout);
  return doc.dump();
}

// Returns a complete config or null, never a partly filled one. Faults in the text are thrown
// inside the try block and end in the single catch, which logs them together with where the text
// came from.
std::shared_ptr<Dynamic> Dynamic::Parse(const std::string& text, int32_t levelId, const std::string& where,
                                        bool* absent) {
  std::string why;
  auto doc = engine::TryParseJsonText(text, why);
  if (absent) *absent = false;
  // JSON null, or an object whose easyerLayout is missing or null, counts as absent and returns
  // without a log entry. This has to be settled before the try block, where member would treat it
  // as an error.
  const bool noEasier = doc && doc->is_object() && (!doc->contains("easyerLayout") || doc->at("easyerLayout").is_null());
  if (doc && (doc->is_null() || noEasier)) {
    if (absent) *absent = true;
    return nullptr;
  }
  try {
    if (!doc) throw std::runtime_error("not JSON (" + why + ")");
    if (!doc->is_object()) throw std::runtime_error("not an object");
    auto member = [&](const char* name) -> const nlohmann::json& {
      auto it = doc->find(name);
      if (it == doc->end() || it->is_null()) throw std::runtime_error(std::string(name) + " is missing");
      return *it;
    };
    auto cfg = std::make_shared<Dynamic>();
    const auto& levelJson = member("Level");
    if (!levelJson.is_object()) throw std::runtime_error("Level: not an object");
    Quenlow::Config::TMatch::Level level;
    try {
      Quenlow::Config::BindRow(levelJson, level);
    } catch (const nlohmann::json::exception& e) {
      // Rethrown with the prefix so the log names the part that failed to bind.
      throw std::runtime_error(std::string("Level: ") + e.what());
    }
    // Rejects a row that belongs to a level other than the one asked for.
    if (level.LevelId != levelId) throw std::runtime_error("Level: LevelId is " + std::to_string(level.LevelId));
    if (level.ReduceGradeThreshold < 0) throw std::runtime_error("Level: ReduceGradeThreshold is negative");
    cfg->Level = std::make_shared<const Quenlow::Config::TMatch::Level>(level);
    cfg->NormalLayout = std::make_shared<const Layout>(TMatchStoredRows::ReadLayout(member("NormalLayout"), "NormalLayout"));
    cfg->easyerLayout = std::make_shared<const Layout>(TMatchStoredRows::ReadLayout(member("easyerLayout"), "easyerLayout"));
    return cfg;
  } catch (const std::exception& e) {
    DebugUtil::LogError("TMacthDynamicCfg: {0} in {1}; ignored", e.what(), where);
    return nullptr;
  }
}
