// The scene object of the triple-match level scene: before its first frame it hands the level over to the
// triple-match level state.
#pragma once
#include <memory>

#include "triplematch/FsmParamTMatch.h"
#include "engine/core/Behaviour.h"

class TripleMatchGame : public engine::Behaviour {
 public:
  static inline TripleMatchGame* Instance = nullptr;
  ~TripleMatchGame() override {
    if (Instance == this) Instance = nullptr;
  }
  void Awake() override { Instance = this; }
  void Start() override;

  std::shared_ptr<FsmParamTMatch> fsmParamTMatch;

 private:
  // The level controller and the level's build belong to the level host; nothing to do here yet.
  void InitLevelController(const std::shared_ptr<FsmParamTMatch>&) {}
  void CreateLevel() {}
};
