// The network, save-version and ad-status overlay of a debug build: refreshed twice a second, its text shown
// exactly while the build is a debug build and the debug-information flag is set. Hidden with the release
// configuration.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class ShowNetwork : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> mNetworkText;

  void Awake() override;
  void Start() override;
  void Update() override;
  // The text a refresh shows.
  static std::string Describe();

 private:
  float timer = 0.0f;
};
