// The home-mode battle pass, as far as the level flow meets it: the entered level's difficulty and won levels.
#pragma once
#include <cstdint>
#include <string>

#include "framework/core/Manager.h"

class HVBattlePass : public Framework::Singleton<HVBattlePass> {
 public:
  struct PassModel {
    // Kept only while the pass is open.
    void SetEnterDifficult(int32_t difficulty);
    int32_t EnterDifficult = 0;
    bool* Open = nullptr;
    // The phases of the pass: only open or closed is kept; the pass is never in its reward phase.
    bool IsActivityOpened(bool) const { return Open && *Open; }
    bool IsActivityInReward(bool) const { return false; }
    bool HasJoined() const { return false; }
    bool ClaimedAnyOfFreeReward() const { return false; }
  };

  HVBattlePass() { Model.Open = &IsOpen; }
  bool IsOpen = false;
  PassModel Model;
  // Won levels counted while the pass is open; they grant no reward.
  int32_t WonLevels = 0;

  // Starts listening to the board's win event (`MatchGame::ConstData::EventGameWin`) on the event bus (once).
  void Listen(const std::string& winEvent);

 private:
  bool m_Listening = false;
};
