// Colour bags: block types in fixed shares, drawn without replacement.
#include "match3/PoolRandomer.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/core/Manager.h"
#include "match3/BoardRandom.h"
#include "match3/ConstData.h"
#include "match3/MatchConfigManager.h"
#include "match3/MatchGameData.h"
#include "match3/MatchGameMain.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageM3Game.h"

namespace MatchGame {

namespace {

// Decides which pieces a generator hands out next. PoolRandomer fills a bag with block types by
// share, mixes in extra pieces, and removes one entry for each piece drawn. After a set number of
// draws it refills, and at that point it may also switch to another difficulty profile.
// GameRuntimeObjectGenerator hands out the pieces placed by the level first and turns to the bag
// once they are used up. The draws here go through the board's random source, with an upper bound
// that is left out, so a list's size can be passed directly.
int32_t Next(int32_t n) { return BoardRandomInt(0, n); }

std::string LevelText() { return std::to_string(MatchGameData::Instance()->CurLevelID); }

// Works from the back: each step swaps a random entry of the open part into its last place, then
// shrinks that part by one. A list of n entries takes n-1 random draws, and an empty or
// single-entry list takes none.
template <typename T>
void Shuffle(std::vector<T>& list) {
  int32_t n = static_cast<int32_t>(list.size());
  while (n > 1) {
    int32_t i = Next(n);
    std::swap(list[i], list[n - 1]);
    --n;
  }
}

}  // namespace

void PoolRandomer::SetPercent(const std::vector<int32_t>& percents, bool refresh) {
  // Shares are matched to types by position, so the two lists must be equally long.
  if (percents.size() != m_GenTypes.size()) throw std::invalid_argument("PoolRandomer Mismatch type to percent counts");
  m_PercentCount = percents;
  m_GenCount = 0;
  // Without refresh the bag already filled stays in use, and the new shares count from the next
  // refill.
  if (refresh) Refresh(true);
}

void PoolRandomer::SetUpScale(uint32_t l, bool refresh) {
  m_UpScale = l;
  if (refresh) Refresh(true);
}

void PoolRandomer::SetRefreshCount(uint32_t c, bool refresh) {
  m_RefershCount = c;
  if (refresh) Refresh(true);
}

void PoolRandomer::SetFallBackParam(std::vector<int32_t> p, uint32_t u, uint32_t r) {
  m_FallBackPercents = std::move(p);
  m_FallBackUpScale = u;
  m_FallBackRefreshCount = r;
}

void PoolRandomer::SetFallBackBeforeParam(std::vector<int32_t> p, uint32_t u, uint32_t r) {
  m_FallBeforePercents = std::move(p);
  m_FallBeforeUpScale = u;
  m_FallBeforeRefreshCount = r;
}

void PoolRandomer::SetAfterChangeParam(std::vector<int32_t> p, uint32_t u, uint32_t r) {
  afterChangePercents = std::move(p);
  afterChangeUpScale = u;
  afterChangeRefreshCount = r;
}

void PoolRandomer::SetExtraParam(const GeneratorParam& gp) {
  // An empty list keeps the extras set earlier; it does not clear them.
  if (gp.added_types.empty()) return;
  m_ReplaceObjs.clear();
  m_ReplaceTypes.clear();
  m_ReplaceLimit.clear();
  for (const auto& entry : gp.added_types) {
    auto type = static_cast<BlockType>(entry.drop_type);
    // The first entry for a type wins, and a later one does not change its ratio or limit.
    if (m_ReplaceLimit.count(type)) {
      engine::Debug::LogError("Level " + LevelText() + " drop type " + std::to_string(entry.drop_type) +
                              " listed twice, skipped");
      continue;
    }
    m_ReplaceObjs.push_back(entry);
    m_ReplaceTypes.push_back(type);
    m_ReplaceLimit[type] = entry.max_on_board;
  }
  int32_t sum = 0;
  for (const auto& e : m_ReplaceObjs) sum += e.gen_ratio;
  // Shares over 100 would claim more places than the bag has. Ratios of 80 and 40 add up to 120
  // and become 66 and 33; rounding down keeps the new sum from passing 100.
  if (sum > 100) {
    engine::Debug::LogError("Level " + LevelText() + " object replace param weight " + std::to_string(sum));
    for (auto& e : m_ReplaceObjs) e.gen_ratio = static_cast<int32_t>(std::floor(100.0 / sum * e.gen_ratio));
  }
}

void PoolRandomer::Refresh(bool with_add) {
  m_GenCount = 0;
  m_Pool.clear();
  // The types are shuffled but their shares are not, so each refill deals the shares to the
  // colours anew. With 40, 30 and 30, a different colour may hold the 40 next time.
  Shuffle(m_GenTypes);
  // A share of 20 with an upscale of 2 puts 40 entries in the bag. Negative shares count as 0.
  for (size_t i = 0; i < m_GenTypes.size() && i < m_PercentCount.size(); ++i)
    m_Pool.insert(m_Pool.end(), static_cast<size_t>(m_UpScale) * std::max(0, m_PercentCount[i]), m_GenTypes[i]);
  Shuffle(m_Pool);
  if (with_add && !m_ReplaceObjs.empty()) {
    float n = static_cast<float>(m_Pool.size());
    float sum = 0;
    std::vector<BlockType> listed;
    for (const auto& e : m_ReplaceObjs) {
      // The rounding error is carried to the next extra so that the total stays close to the exact
      // share. With 10 entries and two extras at 25, the first is 2.5, rounded to 2 with 0.5
      // carried, and the second is 3.0, giving 5 in all.
      sum += static_cast<float>(e.gen_ratio) / 100.0f * n;
      int32_t k = static_cast<int32_t>(std::nearbyint(sum));
      listed.insert(listed.end(), static_cast<size_t>(std::max(0, k)), static_cast<BlockType>(e.drop_type));
      sum -= static_cast<float>(k);
    }
    for (size_t i = 0; i < listed.size(); ++i) {
      if (i >= m_Pool.size()) {
        engine::Debug::LogError("Gen Random Obj " + std::to_string(i) + " more than pool " + std::to_string(listed.size()));
        continue;
      }
      // Extras overwrite entries instead of adding to them, so the bag keeps its size. The bag is
      // already shuffled, so the colours that give way are random, and the shuffle below spreads
      // the extras out.
      m_Pool[i] = listed[i];
    }
    Shuffle(m_Pool);
  }
  m_LastRefreshedWithAdd = with_add;
}

std::vector<MatchDataInBlockJson> PoolRandomer::GenTypes(int32_t count) {
  std::vector<MatchDataInBlockJson> result;
  // A refused extra leaves a bag filled without extras. The next call puts them back, as the board
  // may have room again by then.
  if (!m_ReplaceObjs.empty() && !m_LastRefreshedWithAdd) Refresh(true);
  // A bag drawn empty before its threshold is rebuilt rather than drawn from.
  if (m_Pool.empty()) Refresh(m_LastRefreshedWithAdd);
  if (m_Pool.empty()) return result;
  // The active profile, read once per call when a threshold is first reached.
  const LevelDiffcultyJson* profile = nullptr;
  bool profileRead = false;
  // Counts the pieces drawn in this call and adds them to the host's own count when a limit is
  // tested.
  std::map<BlockType, int32_t> drawn;
  for (int32_t c = 0; c < count; ++c) {
    if (m_Pool.empty()) Refresh(m_LastRefreshedWithAdd);
    if (m_Pool.empty()) break;
    int32_t pos = Next(static_cast<int32_t>(m_Pool.size()));
    BlockType t = m_Pool[pos];
    bool isExtra = std::find(m_ReplaceTypes.begin(), m_ReplaceTypes.end(), t) != m_ReplaceTypes.end();
    if (isExtra) {
      int32_t have = drawn[t] + (m_Host ? m_Host->GetObjectCount(t) : 0);
      int32_t limit = m_ReplaceLimit[t];
      // An extra is refused once the pieces present cover what its goal still needs, or once its
      // limit is reached. With a limit of 2, one on the board and one drawn in this call, the next
      // is refused.
      bool refused = (m_Host && m_Host->HasTarget(t) && have >= m_Host->LeftTargetCollect(t)) || (limit > 0 && have >= limit);
      if (refused) {
        // Refilling without extras also restarts the draw count. The replacement is drawn once and
        // not tested again, and pos must change along with t because the erase below uses it.
        if (m_LastRefreshedWithAdd) Refresh(false);
        if (m_Pool.empty()) break;
        pos = Next(static_cast<int32_t>(m_Pool.size()));
        t = m_Pool[pos];
      }
    }
    MatchDataInBlockJson data;
    data.data_content = static_cast<int32_t>(t);
    FillJsonData(data);
    result.push_back(data);
    ++drawn[t];
    m_Pool.erase(m_Pool.begin() + pos);
    ++m_GenCount;
    if (m_GenCount >= static_cast<int32_t>(m_RefershCount)) {
      // Comes before the refill, so a change of profile already shapes the new bag.
      OnThreshold(profile, profileRead);
      Refresh(true);
    }
  }
  return result;
}

void PoolRandomer::ApplyProfile(int32_t id, const std::vector<int32_t>& percents, int32_t upscale, int32_t threshold) {
  std::vector<int32_t> shares = percents;
  // When the number of shares does not fit the colours, each gets an equal part and the first
  // takes the remainder: 3 colours get 34, 33 and 33.
  if (shares.size() != m_GenTypes.size() && !m_GenTypes.empty()) {
    engine::Debug::LogError("difficulty " + std::to_string(id) + " has " + std::to_string(percents.size()) + " shares for " +
                            std::to_string(m_GenTypes.size()) + " colours, using equal shares");
    int32_t n = static_cast<int32_t>(m_GenTypes.size());
    shares.assign(static_cast<size_t>(n), 100 / n);
    shares[0] += 100 - (100 / n) * n;
  }
  // At least 1 for both: an upscale of 0 would leave the bag empty, and a threshold of 0 would be
  // reached on every draw.
  m_UpScale = static_cast<uint32_t>(std::max(1, upscale));
  m_RefershCount = static_cast<uint32_t>(std::max(1, threshold));
  SetPercent(shares, true);
}

void PoolRandomer::OnThreshold(const LevelDiffcultyJson*& profile, bool& profileRead) {
  // The caller owns both variables, so one call of GenTypes that passes several thresholds looks
  // the profile up once. The flag is separate because a null profile is a valid answer.
  if (!profileRead) {
    profile = InGameLevelSubSystem::Instance()->GetCurDifficulty(false);
    profileRead = true;
  }
  ++refreshCount;
  if (MatchGameMain::FirstPaid()) {
    auto* save = QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>();
    // While either mark is missing from the save, the first-paid profile is applied and the loop
    // count below is skipped.
    if (!save->IsFirstPaid() || !save->FirstPaidChangeDiffPassed()) {
      refreshCount = 0;
      ActivateFirstPay();
      InGameLevelSubSystem::Instance()->TriggerDynamicDiff = true;
      save->SetIsFirstPaid(true);
      return;
    }
  }
  // With a loop of 3, every third threshold goes back to the start profile. A loop of 0 turns this
  // off.
  if (profile && profile->loop > 0 && profile->loop == refreshCount) {
    refreshCount = 0;
    ActivateBeforeChange();
  }
}

void PoolRandomer::ActivateProfileOf(int32_t id) {
  const LevelDiffcultyJson* profile = MatchConfigManager::Instance()->GetDifficultyConfig(id);
  // An unknown id leaves the bag, the counters and the level's difficulty as they were.
  if (!profile) return;
  InGameLevelSubSystem::Instance()->UpdateDiff(profile->id);
  refreshCount = 0;
  ApplyProfile(profile->id, profile->Ratios, profile->upscale, profile->threshold);
}

void PoolRandomer::AvtivateAfterChange() {
  auto name = [](const auto* instance) { return instance ? Framework::detail::TypeFullName(typeid(*instance)) : std::string(); };
  engine::Debug::LogError(fmt::format("MatchConfigManager.Instance = {0}, InGameLevelSubSystem.Instance = {1}",
                                      name(MatchConfigManager::Instance()), name(InGameLevelSubSystem::Instance())));
  ActivateProfileOf(InGameLevelSubSystem::Instance()->curDiffIdent);
}

void PoolRandomer::ActiveteStartChange() { ActivateProfileOf(InGameLevelSubSystem::Instance()->startDiffID); }
void PoolRandomer::ActivateBeforeChange() { ActivateProfileOf(InGameLevelSubSystem::Instance()->startDiffID); }

void PoolRandomer::ActivateFallBack() {
  auto* level = InGameLevelSubSystem::Instance();
  const LevelDiffcultyJson* profile = MatchConfigManager::Instance()->GetDifficultyConfig(level->diffId);
  if (!profile) return;
  // Without fallback shares the current bag stays, and so does the permission to change
  // difficulty, which is withdrawn only below.
  if (profile->FallBackRatios.empty()) {
    engine::Debug::LogWarning("Activate No FallBack");
    return;
  }
  level->isCanChangeDiff = false;
  ApplyProfile(profile->id, profile->FallBackRatios, profile->fallback_upscale, profile->fallback_threshold);
}

void PoolRandomer::ActivateFirstPay() {
  auto* level = InGameLevelSubSystem::Instance();
  const LevelDiffcultyJson* profile = level->GetSimpleDiffculty();
  if (!profile) return;
  // Both ids are moved to the simple profile, so later switches by start or current id stay on it.
  level->startDiffID = profile->id;
  level->curDiffIdent = profile->id;
  level->UpdateDiff(profile->id);
  ApplyProfile(profile->id, profile->Ratios, profile->upscale, profile->threshold);
}

void GameRuntimeObjectGenerator::AddPreEditedGameObject(int32_t x, int32_t y, const MatchDataInBlockJson& data) {
  // Other types are dropped without a message.
  if (data.data_content < 201 || data.data_content > 499) return;
  m_PreObj.push_back({x, y, data});
}

void GameRuntimeObjectGenerator::ProcessPreEdit() {
  // Sorts lower rows first and left to right within a row: (2,10), (1,11), (0,10) becomes (0,10),
  // (2,10), (1,11). Entries already handed out are left alone, and pieces sharing a cell keep the
  // order they were added in.
  std::stable_sort(m_PreObj.begin() + static_cast<std::ptrdiff_t>(m_NextPre), m_PreObj.end(),
                   [](const PreEditedObj& l, const PreEditedObj& r) { return l.y != r.y ? l.y < r.y : l.x < r.x; });
}

MatchDataInBlockJson GameRuntimeObjectGenerator::Generate() {
  // Used entries stay in the list and only the index moves on, which is why the sort starts from
  // that index.
  if (m_NextPre < m_PreObj.size()) return m_PreObj[m_NextPre++].data;
  auto drawn = m_Randomer ? m_Randomer->GenTypes(1) : std::vector<MatchDataInBlockJson>{};
  // With no randomer or nothing to draw, the caller gets a default datum whose data_content is 0.
  if (drawn.empty()) {
    engine::Debug::LogError("Generator has an empty bag");
    return {};
  }
  return drawn.front();
}

}  // namespace MatchGame
