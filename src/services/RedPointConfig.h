// One node of the red-point tree: a dotted key, its value and its parent and children.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <tsl/ordered_map.h>

class RedPointConfig {
 public:
  bool Leaf() const { return _leaf; }
  void SetLeaf(bool value) { _leaf = value; }
  bool IsSumValue() const { return _isSumValue; }
  void SetIsSumValue(bool value) { _isSumValue = value; }

  RedPointConfig* Parent = nullptr;
  tsl::ordered_map<std::string, RedPointConfig*> Children;
  std::string Key;
  int32_t Value = 0;
  int32_t Index = 0;

 private:
  bool _leaf = true;
  bool _isSumValue = true;
};
