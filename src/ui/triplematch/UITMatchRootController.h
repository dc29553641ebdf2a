// The triple-match lobby's main window: the play button, the entrance areas, the mode's currency bar and
// the back button home. Items granted in the lobby fly to the play button (weekly challenge items to the
// challenge's entrance). For its first seconds it will not close while a chest entrance animates.
#pragma once
#include <functional>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "ui/UIWindow.h"

class UITMatchChestEntrance;

class UITMatchRootLevelButton;
class UITMatchWeeklyChallengeEntrance;

class UITMatchRootController : public UIWindowController {
 public:
  enum class ResourceId : int32_t { TMCash = 50001, TMTicket = 50002, TMStar = 50003 };
  static constexpr float CloseTime = 10.0f;

  static UITMatchRootController* Open(std::shared_ptr<UIWindowData> data = nullptr);

  bool CloseLock() const;
  void OnCloseClick();
  bool OnBack() override;
  void Update() override;

  engine::Ref<UITMatchRootLevelButton> LevelButtonView;
  engine::Ref<UITMatchWeeklyChallengeEntrance> weeklyChallengeUI;
  // Whether the star or level chest entrance is in its animation; none attached: never.
  std::function<bool()> starChestInAction, levelChestInAction;
  float time = 0.0f;
  // The star and level chest entrances on "Root/ButtonStars" and "Root/ButtonGradeBox".
  engine::Ref<UITMatchChestEntrance> starChestUI, levelChestUI;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  void OnDestroy() override;
  using UIWindowController::OnOpenWindow;

 private:
  struct FlyTarget {
    int32_t id;
    engine::Ref<engine::Transform> to;
  };
  void UnregisterFlyTargets();
  void AttachChestEntrances();
  std::vector<FlyTarget> flyTargets_;
};
