// Checks of stored layouts.
#include "triplematch/model/TMatchStoredRows.h"

#include <stdexcept>
#include <vector>

#include "config/tables/TableColumns.h"

namespace TMatchStoredRows {

namespace {
// Throws on every call, so the checks that use it need no return and the code after them may rely
// on the tested condition.
void Fault(const std::string& name, const std::string& what) { throw std::runtime_error(name + ": " + what); }

void CheckCounts(const std::vector<int32_t>& counts, const std::string& name, const char* list) {
  // A list of 64 entries passes and one of 65 throws. The message spells the number out, so it
  // must change along with kMaxKinds.
  if (counts.size() > kMaxKinds) Fault(name, std::string(list) + " has more than 64 entries");
  for (int32_t c : counts)
    if (c < 0 || c > kMaxItemCount) Fault(name, std::string(list) + " holds the count " + std::to_string(c));
}

void CheckPair(const std::vector<int32_t>& ids, const std::vector<int32_t>& counts, const std::string& name,
               const char* idList, const char* countList) {
  // Equal length is settled first, so the size limit tested on the counts holds for the ids as
  // well.
  if (ids.size() != counts.size()) Fault(name, std::string(idList) + " and " + countList + " differ in length");
  CheckCounts(counts, name, countList);
}
}  // namespace

void CheckLayout(const Quenlow::Config::TMatch::Layout& l, const std::string& name) {
  CheckPair(l.TargetItemId, l.TargetItemCnt, name, "TargetItemId", "TargetItemCnt");
  CheckPair(l.NormalItemId, l.NormalItemCnt, name, "NormalItemId", "NormalItemCnt");
  // The three calls for the random lists share RandomItemId, which makes all four equally long.
  CheckPair(l.RandomItemId, l.RandomItemCnt, name, "RandomItemId", "RandomItemCnt");
  CheckPair(l.RandomItemId, l.RandomItemCntRange, name, "RandomItemId", "RandomItemCntRange");
  CheckPair(l.RandomItemId, l.RandomItemMustHold, name, "RandomItemId", "RandomItemMustHold");
  if (l.LevelTimes <= 0 || l.LevelTimes > kMaxLevelTimes)
    Fault(name, "LevelTimes is " + std::to_string(l.LevelTimes));
  // The earlier checks hold this size to kMaxKinds, so the cast loses nothing. With 5 random ids,
  // a minimum of 2 and maximum of 5 pass, while 2 and 6 throw; with none, only 0 and 0 pass.
  auto randomKinds = static_cast<int32_t>(l.RandomItemId.size());
  if (l.RandomItemIdCntMin < 0 || l.RandomItemIdCntMax < l.RandomItemIdCntMin || l.RandomItemIdCntMax > randomKinds)
    Fault(name, "RandomItemIdCntMin and RandomItemIdCntMax do not fit RandomItemId");
}

Quenlow::Config::TMatch::Layout ReadLayout(const nlohmann::json& value, const std::string& name) {
  if (!value.is_object()) Fault(name, "not an object");
  Quenlow::Config::TMatch::Layout layout;
  // A JSON exception is not a std::runtime_error, so it is turned into one here, with the row's
  // name in front.
  try {
    Quenlow::Config::BindRow(value, layout);
  } catch (const nlohmann::json::exception& e) {
    Fault(name, e.what());
  }
  CheckLayout(layout, name);
  return layout;
}

}  // namespace TMatchStoredRows
