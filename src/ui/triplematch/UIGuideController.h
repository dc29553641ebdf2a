// The mode's guide window: the dimming mask with its hole, bobbing arrows at the targets, a pulsing finger
// at the main target and a speech bubble. The guide it shows holds the level's countdown meanwhile.
#pragma once
#include <vector>

#include "config/tables/TMGuideConfigManager.h"
#include "engine/math/Vector3.h"
#include "engine/routines/Tween.h"
#include "ui/UIWindow.h"

class TutorialMask;

class UIGuideController : public UIWindowController {
 public:
  using Guide = Quenlow::Config::TMGuide::Guide;
  class Data : public UIWindowData {
   public:
    std::shared_ptr<Guide> GuideConfig;
  };

  static UIGuideController* Open(const Guide& config);
  static UIGuideController* Get();
  // Closes without destroying: the window waits in memory for the next guide.
  static void Close();
  // The guide keeps the player here until it is finished.
  bool OnBack() override { return true; }

  engine::Ref<engine::GameObject> NPCText, Arrow, Finger;
  engine::Ref<TutorialMask> curTutorialMask;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const std::shared_ptr<UIWindowData>& data) override;
  void OnOpenWindow(const WindowArgs& args) override;
  void OnCloseWindow(bool destroy) override;
};

class GuideArrowView : public engine::Behaviour {
 public:
  static inline const std::string TARGET_ARROW_ROOT = "TARGET_ARROW_ROOT";
  void Awake() override;
  void OnDestroy() override;
  void Init(const Quenlow::Config::TMGuide::Guide& config);
  const std::vector<engine::TweenPtr>& tweens() const { return _tweens; }

 private:
  void Place();
  std::shared_ptr<Quenlow::Config::TMGuide::Guide> _config;
  std::vector<engine::TweenPtr> _tweens;
};

class GuideFingerView : public engine::Behaviour {
 public:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void Init(const Quenlow::Config::TMGuide::Guide& config);

 private:
  engine::Transform* MainTarget() const;
  void Place();
  std::shared_ptr<Quenlow::Config::TMGuide::Guide> _config;
  engine::Vector3 _targetInitPos;
  engine::TweenPtr _tween;
};

class GuideNPCTextView : public engine::Behaviour {
 public:
  void Awake() override;
  void Init(const Quenlow::Config::TMGuide::Guide& config);
  engine::Ref<engine::GameObject> text, avatarImage;
};
