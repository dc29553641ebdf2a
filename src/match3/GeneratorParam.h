// Parameters of a generator cell: the base colours and the extra drop types of its layout record.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace MatchGame {

struct RandomGenObjectData {
  int32_t drop_type = 0;
  int32_t gen_ratio = 0;     // share of the bag in percent
  int32_t max_on_board = 0;  // 0: no limit
  std::string ToString() const;
};

// Reads "type_ratio_max#type_ratio_max"; throws std::invalid_argument naming the faulty entry. Empty text: none.
std::vector<RandomGenObjectData> ParseDropData(const std::string& data);

struct GeneratorParam {
  std::vector<int32_t> base_blocks;
  std::vector<RandomGenObjectData> added_types;
  std::vector<int32_t> excepted_types;

  // Logs the fault and leaves added_types empty when the text is malformed.
  void ParseRandomObj(const std::string& data);
  // The key of the shared bags; sorts the lists in place.
  std::string ToString();
  static int32_t sorRandomGenObjectData(const RandomGenObjectData& left, const RandomGenObjectData& right);
};

}  // namespace MatchGame
