// Per-renderer shader values: a named bag of colours and numbers applied to one renderer over its materials.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/math/Color.h"

namespace engine {

class MaterialPropertyBlock {
 public:
  void Clear() {
    colors_.clear();
    floats_.clear();
  }
  bool isEmpty() const { return colors_.empty() && floats_.empty(); }

  void SetColor(std::string_view name, Color value) { colors_[std::string(name)] = value; }
  // Unset properties read as clear black / zero.
  Color GetColor(std::string_view name) const {
    auto it = colors_.find(std::string(name));
    return it == colors_.end() ? Color(0, 0, 0, 0) : it->second;
  }
  void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
  float GetFloat(std::string_view name) const {
    auto it = floats_.find(std::string(name));
    return it == floats_.end() ? 0.0f : it->second;
  }

  const std::unordered_map<std::string, Color>& colors() const { return colors_; }
  const std::unordered_map<std::string, float>& floats() const { return floats_; }

 private:
  std::unordered_map<std::string, Color> colors_;
  std::unordered_map<std::string, float> floats_;
};

}  // namespace engine
