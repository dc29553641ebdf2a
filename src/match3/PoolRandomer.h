// Colour bags: block types in fixed shares drawn without replacement and rebuilt after a number of draws.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "match3/BlockType.h"
#include "match3/GeneratorParam.h"
#include "match3/MatchLayoutJson.h"

namespace MatchGame {

struct LevelDiffcultyJson;

// What a bag and a cell ask of the board and the goals; neutral answers by default.
class PoolRandomerHost {
 public:
  virtual ~PoolRandomerHost() = default;
  // Pieces of a type on the board that are neither disappearing nor smashing.
  virtual int32_t GetObjectCount(BlockType) const { return 0; }
  virtual bool HasTarget(BlockType) const { return false; }
  virtual int32_t LeftTargetCollect(BlockType) const { return 0; }
};

class PoolRandomer {
 public:
  explicit PoolRandomer(PoolRandomerHost* host = nullptr) : m_Host(host) {}

  void Init(const std::vector<BlockType>& all_types) { m_GenTypes = all_types; }
  // Throws std::invalid_argument "PoolRandomer Mismatch type to percent counts" unless there is one share per
  // colour; the bag stays as it was.
  void SetPercent(const std::vector<int32_t>& percents, bool refresh);
  void SetUpScale(uint32_t l, bool refresh);
  void SetRefreshCount(uint32_t c, bool refresh);
  void SetFallBackParam(std::vector<int32_t> p, uint32_t u, uint32_t r);
  void SetFallBackBeforeParam(std::vector<int32_t> p, uint32_t u, uint32_t r);
  void SetAfterChangeParam(std::vector<int32_t> p, uint32_t u, uint32_t r);
  // A drop type listed twice is logged and its later entries skipped; shares above 100 in total are scaled.
  void SetExtraParam(const GeneratorParam& gp);
  void Refresh(bool with_add);
  std::vector<MatchDataInBlockJson> GenTypes(int32_t count);
  void FillJsonData(MatchDataInBlockJson&) {}

  // The profile switches; each reads its profile id from the level progress and the profile from the level data.
  void AvtivateAfterChange();
  void ActiveteStartChange();
  void ActivateBeforeChange();
  void ActivateFallBack();
  // The level's easiest profile, after the player's first purchase.
  void ActivateFirstPay();

  // A profile's shares, upscale and threshold; shares that do not fit the colours fall back to equal shares
  // with an error line (the bag is rebuilt with extras).
  void ApplyProfile(int32_t id, const std::vector<int32_t>& percents, int32_t upscale, int32_t threshold);

  const std::vector<BlockType>& Pool() const { return m_Pool; }
  const std::vector<int32_t>& PercentCount() const { return m_PercentCount; }
  int32_t GenCount() const { return m_GenCount; }

 private:
  void ActivateProfileOf(int32_t id);
  // At a threshold rebuild: the first-purchase switch when it is due, else the profile's loop back to the start.
  void OnThreshold(const LevelDiffcultyJson*& profile, bool& profileRead);

  PoolRandomerHost* m_Host;
  std::vector<BlockType> m_GenTypes;
  std::vector<int32_t> m_PercentCount;
  uint32_t m_UpScale = 1;
  uint32_t m_RefershCount = 10;
  int32_t m_GenCount = 0;
  std::vector<BlockType> m_Pool;
  std::vector<RandomGenObjectData> m_ReplaceObjs;
  std::vector<BlockType> m_ReplaceTypes;
  std::map<BlockType, int32_t> m_ReplaceLimit;
  bool m_LastRefreshedWithAdd = true;
  int32_t refreshCount = 0;
  std::vector<int32_t> m_FallBackPercents, m_FallBeforePercents, afterChangePercents;
  uint32_t m_FallBackUpScale = 0, m_FallBackRefreshCount = 0, m_FallBeforeUpScale = 0, m_FallBeforeRefreshCount = 0,
           afterChangeUpScale = 0, afterChangeRefreshCount = 0;
};

// The next pieces of one generator: those the layout placed above the board, then the shared bag.
class GameRuntimeObjectGenerator {
 public:
  explicit GameRuntimeObjectGenerator(std::shared_ptr<PoolRandomer> randomer) : m_Randomer(std::move(randomer)) {}
  struct PreEditedObj {
    int32_t x = 0, y = 0;
    MatchDataInBlockJson data;
  };
  // Pieces outside 201..499 are ignored.
  void AddPreEditedGameObject(int32_t x, int32_t y, const MatchDataInBlockJson& data);
  // Nearest the board first; equal rows by column.
  void ProcessPreEdit();
  MatchDataInBlockJson Generate();
  bool IsUnvalidObject(BlockType) const { return false; }
  const std::shared_ptr<PoolRandomer>& Randomer() const { return m_Randomer; }

 private:
  std::shared_ptr<PoolRandomer> m_Randomer;
  std::vector<PreEditedObj> m_PreObj;
  size_t m_NextPre = 0;
};

}  // namespace MatchGame
