// Parameters of a generator cell.
#include "match3/GeneratorParam.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "match3/TextParse.h"

namespace MatchGame {

namespace {
// The whole entry is passed along with the piece so that the exception names the entry as it
// stands in the layout text, not just the number that failed.
int32_t ToInt(const std::string& piece, const std::string& entry) {
  auto value = ToInt32(piece);
  if (!value) throw std::invalid_argument("random_drop_data entry \"" + entry + "\" is not three integers");
  return *value;
}
}  // namespace

std::string RandomGenObjectData::ToString() const {
  return std::to_string(drop_type) + "_" + std::to_string(gen_ratio) + "_" + std::to_string(max_on_board);
}

std::vector<RandomGenObjectData> ParseDropData(const std::string& data) {
  std::vector<RandomGenObjectData> out;
  if (data.empty()) return out;
  // For "5_20_3#6_10_0" this yields two records, {5, 20, 3} and {6, 10, 0}, in the order of the
  // text.
  for (const std::string& entry : SplitText(data, '#')) {
    auto pieces = SplitText(entry, '_');
    if (pieces.size() < 3) throw std::invalid_argument("random_drop_data entry \"" + entry + "\" is not three integers");
    out.push_back({ToInt(pieces[0], entry), ToInt(pieces[1], entry), ToInt(pieces[2], entry)});
  }
  return out;
}

void GeneratorParam::ParseRandomObj(const std::string& data) {
  added_types.clear();
  try {
    // The list is assigned only after every entry has parsed, so one faulty entry leaves no drop
    // types at all rather than the first few.
    added_types = ParseDropData(data);
  } catch (const std::exception& e) {
    engine::Debug::LogError(e.what());
    added_types.clear();
  }
}

int32_t GeneratorParam::sorRandomGenObjectData(const RandomGenObjectData& left, const RandomGenObjectData& right) {
  return left.drop_type < right.drop_type ? -1 : (left.drop_type > right.drop_type ? 1 : 0);
}

std::string GeneratorParam::ToString() {
  // Sorting first makes the key independent of the layout's order. Blocks {3, 1, 2} with drop {5,
  // 20, 3} and exception 7 give "123_add_5_20_3_except_7".
  std::sort(base_blocks.begin(), base_blocks.end());
  std::string key;
  for (int32_t b : base_blocks) key += std::to_string(b);
  if (!added_types.empty()) {
    key += "_add_";
    // Records with the same drop type keep their relative order, so that order is still part of
    // the key.
    std::stable_sort(added_types.begin(), added_types.end(),
                     [](const auto& l, const auto& r) { return sorRandomGenObjectData(l, r) < 0; });
    for (const auto& a : added_types) key += a.ToString();
  }
  if (!excepted_types.empty()) {
    key += "_except_";
    std::sort(excepted_types.begin(), excepted_types.end());
    for (int32_t e : excepted_types) key += std::to_string(e);
  }
  return key;
}

}  // namespace MatchGame
