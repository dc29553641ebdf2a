// What the time-out and space-out revive popups share: the coin continue, the give-up through the interrupt
// popup, the revive pack they carry and the free continue a bought pack gives. Each twin names its own nodes,
// revive type and texts.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/routines/Routine.h"
#include "engine/ui/Selectable.h"
#include "framework/core/EventDispatcher.h"
#include "triplematch/TMatchReviveModel.h"
#include "ui/UIWindow.h"

class TMatchReviveGiftPack;

class UISettlementReviveWindow : public UIWindowController {
 public:
  // The points where the twins differ.
  struct Twin {
    int32_t reviveType;  // the revive row type, the pack's show reason and the fail reason on give-up
    const char* playButton2;
    const char* buyCoinGroup;
    const char* playText;
    const char* freeText;
    const char* freeTerm;
    bool spaceOut;
  };

  void ContinueOnClick();
  void GiveupOnClick();
  void AdButtonOnClick() {}
  void OnBuyReviveGiftPackSuccessEvent(Framework::BaseEvent& evt);
  void SetAllButtonInteractable(bool interactable);
  bool CanShowAd() const { return false; }
  // The back key gives up, as the close button does.
  bool OnBack() override;

  std::function<void(bool)> m_cb;
  bool m_canFreeRevive = false;
  bool m_isShowAd = false;
  TMatchReviveType m_showReviveType = TMatchReviveType::NoSystem;
  engine::Ref<engine::Button> m_playButton, m_playButton2;
  engine::Ref<engine::GameObject> m_playText, m_freeText, m_buyCoinGroup, m_reviveGift_tr;
  const Twin twin;

 protected:
  explicit UISettlementReviveWindow(Twin t) : twin(t) {}
  void PrivateAwake() override;
  void OnOpenWindow(const std::shared_ptr<UIWindowData>& data) override;
  void OnDestroy() override;
  void OnCloseWindow(bool destroy) override;
  using UIWindowController::OnOpenWindow;
  // The record's `handleClick`, when the record is of the twin's own type.
  virtual std::function<void(bool)> HandleClickOf(const std::shared_ptr<UIWindowData>& data) const = 0;

 private:
  void showDifficulty();
  void ShowAdView();
  void ShowRewardView();
  void ShowReviveGiftPackView();
  TMatchReviveGiftPack* AddReviveGiftPackView();
  // The golden-pass offer of the pass in its place.
  bool AddGoldenPassPackView();
  engine::Routine ReenableAfterShop();
  Framework::EventListener onPackBought_;
  bool listening_ = false;
  bool continuing_ = false;
};
