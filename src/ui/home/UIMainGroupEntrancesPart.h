// The home screen's entrances: mail, room download, ad shop, endless shop, lobby offer, pass and settings, with
// the countdown texts they keep current and the windows their taps open.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Text.h"
#include "framework/core/EventDispatcher.h"

class UIMainGroupController;

class UIMainGroupEntrancesPart : public engine::Behaviour {
 public:
  // Finds the entrances under the home screen and binds their buttons.
  void Bind(UIMainGroupController& owner);

  void UpdateDownloadBtnState();
  void UpdateRVShop();
  void UpdateBundle();
  void UpdateEndlessShop();
  void CheckMail();
  void HideMail();
  void CheckBattlePassEntance();
  // The mail button and the mail and announcement listeners, while the screen is open.
  void Tarvel_OnOpenWindow();
  void Tarvel_OnCloseWindow();
  // Running 1 s countdown chains; each entrance keeps at most one.
  int32_t CountdownChains() const;

  void OnMailClicked();
  void OnClickMailBtn();
  void OnClickSetBtn();
  void OnDownloadWindowClicked();
  void OnRVShopClicked();
  void OnEndlessShopEntranceClicked();
  void OnLobbyBundleClicked();
  void OnEnterBattlePassClick();

 protected:
  void OnDestroy() override;

 private:
  // One entrance that may keep a countdown text current.
  struct Entrance {
    engine::Ref<engine::GameObject> go;
    engine::Ref<engine::Text> text;
    engine::Coroutine chain;
  };
  // Keeps `tick` running once a second on the entrance until it answers false; a chain already running
  // stays the only one.
  void KeepCountdown(Entrance& e, std::function<bool()> tick);
  engine::Routine Countdown(std::function<bool()> tick);
  bool CanClick() const;
  static void OnlyShowChild(engine::GameObject* parent, const std::string& name);

  engine::Ref<UIMainGroupController> m_Owner;
  engine::Ref<engine::GameObject> m_MailGO;
  Entrance m_Download;
  Entrance m_RVShop;
  Entrance m_EndlessShop;
  engine::Ref<engine::GameObject> objEndlessShopEntranceRedpoint;
  engine::Ref<engine::GameObject> m_BattlePassEnterance;
  engine::Ref<engine::GameObject> m_BundleRoot;
  Entrance m_Bundle;
  bool mailBound_ = false;
  Framework::EventListener mailListener_, announcementListener_, activityOpenListener_;
};
