// The triple-match mode model; levels, boosters and the lobby come with the triple-match area.
#pragma once
#include <cstdint>
#include <string>

#include "config/tables/TMatchConfigManager.h"
#include "framework/core/Manager.h"

class TMatchModel : public Framework::Singleton<TMatchModel> {
 public:
  void Init() { inited = true; }
  void Release() { inited = false; }
  // The mode's unlock comes with its entrance; until then it is locked.
  static bool IsTMatchUnlocked() { return false; }
  // The next main level of the mode; a stored level below 1 is stored as 1 and answers 1.
  int32_t GetMainLevel();
  // The first row of the mode's item table with that id, or null.
  const Quenlow::Config::TMatch::Item* GetItem(int32_t id);
  // The height of the ad banner at the bottom of the screen; the desktop shows none.
  float GetAdaptiveBannerHeight() const { return bannerHeight; }
  float bannerHeight = 0.0f;
  // Plays a sound of the mode by name; a missing sound plays nothing.
  void PlaySound(const std::string& name, bool loop);

  bool inited = false;
  // True until the mode is entered from outside it; the lobby state reads it while it holds the transition.
  bool IsTMatchLeave = true;
  std::string lastSound;  // the sound last asked for
};
