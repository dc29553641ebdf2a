// The like-us prompt's rule and the record of the player's like. Its opening time is the local wall clock
// (`CommonUtils::GetCurTime`) for writer and reader alike, so a calendar day is the player's own.
#pragma once
#include <cstdint>
#include <functional>

#include "framework/core/SubSystem.h"

class SocialSubSystem : public Framework::GlobalSystem<SocialSubSystem> {
 public:
  // What the layers above tell it; unset, no level is passed and no time has gone by since the first login.
  struct Hooks {
    std::function<int32_t()> passedLevelCount;
    std::function<int64_t()> minutesAfterFirstLogin;
    std::function<void()> likeRecorded;            // hides the currency bar's like-us button when home shows
    std::function<void()> skipNextPauseInterstitial;
    std::function<bool(const std::string& url, const std::string& what)> openWebLink;
  };
  static void SetHooks(Hooks hooks);

  // Called by the boot sequence's configuration load; nothing to prepare.
  void Init() {}
  bool ShouldPopUpFBLikeUs() const;
  // The like-us window opened now.
  void OnLikeUsOpened();
  // The like button: the game's page in the social app when it is installed, else in the browser.
  void OpenLikeUsPage();
  // Records the like.
  void LikedUs();
};
