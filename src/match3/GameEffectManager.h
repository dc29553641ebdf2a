// The board's manual effects, stepped once per logic frame until each says it is done.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"

namespace MatchGame {

// An effect moved by the board's logic frames rather than by its own animation.
class ManualEffect {
 public:
  virtual ~ManualEffect() = default;
  // One logic frame; true once the effect is over.
  virtual bool GameUpdate() { return true; }
  std::string ResPath;
  engine::Vector3 Pos;
};

class GameEffectManager {
 public:
  void Update() {
    for (size_t i = 0; i < m_Manual.size();)
      if (m_Manual[i]->GameUpdate())
        m_Manual.erase(m_Manual.begin() + static_cast<std::ptrdiff_t>(i));
      else
        ++i;
  }
  template <typename T = ManualEffect>
  T* GenManualEffect(const std::string& res_path, engine::Vector3 pos) {
    auto eff = std::make_unique<T>();
    eff->ResPath = res_path;
    eff->Pos = pos;
    T* raw = eff.get();
    m_Manual.push_back(std::move(eff));
    return raw;
  }
  size_t ManualCount() const { return m_Manual.size(); }
  void Clear() { m_Manual.clear(); }

 private:
  std::vector<std::unique_ptr<ManualEffect>> m_Manual;
};

}  // namespace MatchGame
