// The six scene modes' states: what each loads, keeps and frees on the way in and out.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/SceneFsm.h"
#include "engine/routines/Routine.h"

class EnterWorldParm;

class SceneFsmLoading : public FsmState<SceneFsm> {
 public:
  void Enter(const FsmObjs& objs) override;
  bool m_IsLoading = false;

 private:
  void LoadAfterScreen(FsmObjs objs);
  engine::Routine LoadScene(FsmObjs objs);
};

class SceneFsmLogin : public FsmState<SceneFsm> {
 public:
  void Enter(const FsmObjs& objs) override;
  void Exit() override;
};

class SceneFsmHome : public FsmState<SceneFsm> {
 public:
  // Activity types are numbered by the activity framework; 0 is none.
  static constexpr int32_t ActivityNone = 0;
  void Enter(const FsmObjs& objs) override;
  void Exit() override;
  void SetReturnActivity(int32_t activityType) { m_ReturnActivity = activityType; }
  void GetHomeTexture();

 private:
  int32_t m_ReturnActivity = ActivityNone;
};

// Shared fields of the three play modes; nothing reads them but they are kept as the states keep them.
class SceneFsmPlayBase : public FsmState<SceneFsm> {
 public:
  bool Pause() const { return m_IsPause; }

 protected:
  void MarkEntered() {
    m_IsPause = true;
    m_FirstGame = false;
  }
  // Kill tweens, destroy the old scene's windows, multi-touch off, sounds cleared, atlases freed.
  void LeavePlay(const std::string& atlasPart);
  bool m_FirstGame = true;
  bool m_IsPause = false;
  std::vector<std::string> m_curWindows;
};

class SceneFsmGame : public SceneFsmPlayBase {
 public:
  static inline SceneFsmGame* Instance = nullptr;
  SceneFsmGame() { Instance = this; }
  ~SceneFsmGame() override {
    if (Instance == this) Instance = nullptr;
  }
  void Enter(const FsmObjs& objs) override;
  void Exit() override;
};

class FsmParamTMatchLobby;
class FsmParamTMatch;

class SceneFsmTMLobby : public SceneFsmPlayBase {
 public:
  static inline SceneFsmTMLobby* Instance = nullptr;
  SceneFsmTMLobby() { Instance = this; }
  ~SceneFsmTMLobby() override {
    if (Instance == this) Instance = nullptr;
  }
  void Enter(const FsmObjs& objs) override;
  void Exit() override;
  std::shared_ptr<FsmParamTMatchLobby> CurFsmParamTMatch;
};

class SceneFsmTMGame : public SceneFsmPlayBase {
 public:
  static inline SceneFsmTMGame* Instance = nullptr;
  SceneFsmTMGame() { Instance = this; }
  ~SceneFsmTMGame() override {
    if (Instance == this) Instance = nullptr;
  }
  void Enter(const FsmObjs& objs) override;
  void Exit() override;
  std::shared_ptr<FsmParamTMatch> CurFsmParamTMatch;
};
