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
  // Empty: the level host of the level state initialises the controller and builds the level.
  void InitLevelController(const std::shared_ptr<FsmParamTMatch>&) {}
  void CreateLevel() {}
};
