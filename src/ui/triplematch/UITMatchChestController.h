// The star and level chests' progress windows: how far the current chest is filled. The level chest's
// also says at which main level it fills.
#pragma once
#include <string>

#include "engine/routines/Routine.h"
#include "ui/UIWindow.h"

class UITMatchChestController : public UIWindowController {
 public:
  // The slider's value and its "{0}/{1}" text.
  virtual float SliderValue() const = 0;
  virtual std::string PlanText() const = 0;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  void OnDestroy() override;
  using UIWindowController::OnOpenWindow;
};

class UITMatchStarChestController : public UITMatchChestController {
 public:
  static inline const std::string Path = "TMatch/UIStarsBox/UIStarsBox";
  static UITMatchStarChestController* Open();
  float SliderValue() const override;
  std::string PlanText() const override;
};

class UITMatchLevelChestController : public UITMatchChestController {
 public:
  static inline const std::string Path = "TMatch/UIGradeBox/UIGradeBox";
  static UITMatchLevelChestController* Open();
  float SliderValue() const override;
  std::string PlanText() const override;
  std::string HelpText() const;

 protected:
  void OnOpenWindow(const WindowArgs& args) override;
  using UITMatchChestController::OnOpenWindow;

 private:
  engine::Routine SetHelpLater(std::string text);
};
