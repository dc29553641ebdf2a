// Components used by the prefab and scene file tests: one field of every serialised kind.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Serialization.h"
#include "engine/core/GameObject.h"

namespace assets_test {

enum class Mode { First = 0, Second = 1, Third = 2 };

class AssetsTestButton : public engine::Behaviour {
 public:
  std::string label;
  int awakes = 0;
  static inline int totalAwakes = 0;
  void Awake() override {
    ++awakes;
    ++totalAwakes;
  }
  ENGINE_SERIALIZE(AssetsTestButton, label);
};

class AssetsTestPanel : public engine::Behaviour {
 public:
  std::string title;
  int32_t count = 0;
  float speed = 0;
  double ratio = 0;
  bool flag = false;
  uint8_t small = 0;
  Mode mode = Mode::First;
  engine::Vector2 offset;
  engine::Vector3 anchor;
  engine::Vector4 margins;
  engine::Quaternion tilt;
  engine::Color color;
  engine::Color tint;
  std::vector<int32_t> weights;
  std::vector<std::string> labels;
  engine::Ref<AssetsTestButton> button;
  engine::Ref<engine::GameObject> buttonObject;
  engine::Ref<engine::GameObject> self;
  engine::Ref<engine::Transform> rootTransform;
  std::shared_ptr<engine::TextAsset> notes;
  std::shared_ptr<engine::Prefab> spawn;

  // What Awake saw: fields must be bound before it runs.
  int32_t countAtAwake = -1;
  bool buttonAtAwake = false;
  void Awake() override {
    countAtAwake = count;
    buttonAtAwake = static_cast<bool>(button);
  }
  int32_t hidden() const { return hidden_; }

 private:
  int32_t hidden_ = 0;
  ENGINE_SERIALIZE(AssetsTestPanel, title, count, speed, ratio, flag, small, mode, offset, anchor, margins, tilt, color,
                   tint, weights, labels, button, buttonObject, self, rootTransform, notes, spawn, hidden_);
};

// Inherits the panel's fields.
class AssetsTestFancyPanel : public AssetsTestPanel {
 public:
  int32_t extra = 0;
  ENGINE_SERIALIZE(AssetsTestFancyPanel, extra);
};

// Never registered by name: it cannot be rebuilt from text.
class AssetsTestUnregistered : public engine::Component {};

}  // namespace assets_test
