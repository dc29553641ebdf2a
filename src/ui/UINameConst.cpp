// The window meta table in registration order.
#include "framework/core/UINameConst.h"

#include "ui/UIManager.h"

// Fills the manager's table with one row for each known window path, giving its layer and type.
// UIManager::Init runs it once, before windows are opened, because lookups by path depend on it:
// CoreOpen takes the type from a row, while OpenHomeWindow takes both values and refuses a path
// without one. The order of the rows does not affect lookups. A path listed twice throws at its
// second row, and the rows after it are then not registered.
void UINameConst::_AllWindowMeta(UIManager& m) {
  using L = UIWindowLayer;
  using T = UIWindowType;
  // `PopupTip` decides how the window is treated, not how it looks: a full screen with this type
  // joins the back stack when opened through CoreOpen and stays off it when opened through
  // OpenHomeWindow.
  m._WindowMeta(UIDecorationMain, L::Normal, T::PopupTip);
  m._WindowMeta(UIMainGroup, L::Normal, T::PopupTip);
  m._WindowMeta(UIInDeveloping, L::Tips, T::PopupTip);
  m._WindowMeta(UIWaiting, L::Waiting, T::PopupTip);
  m._WindowMeta(UIMsgBox, L::Tips, T::PopupTip);
  m._WindowMeta(UIDesktopAd, L::Waiting, T::PopupTip);
  m._WindowMeta(UITestStore, L::Waiting, T::PopupTip);
  m._WindowMeta(UIMsgBoxWithTexture, L::Tips, T::PopupTip);
  m._WindowMeta(UICurrencyGroup, L::Normal, T::PopupTip);
  m._WindowMeta(UIHomeFlyStar, L::Effect, T::PopupTip);
  // The path is spelled out here, so code that opens or closes this window must use exactly the
  // same text.
  m._WindowMeta("Common/UIRewardFlyCoin", L::Effect, T::PopupTip);
  m._WindowMeta(GoToGame, L::Tips, T::PopupTip);
  m._WindowMeta(UIStory, L::ForeGround, T::PopupTip);
  m._WindowMeta(UIContactUs, L::Tips, T::PopupTip);
  m._WindowMeta(UIRateUs, L::Tips, T::PopupTip);
  m._WindowMeta(UILikeUs, L::Tips, T::PopupTip);
  m._WindowMeta(UIIDFA, L::Tips, T::PopupTip);
  m._WindowMeta(UIRVShop, L::Tips, T::PopupTip);
  m._WindowMeta(UIChooseProgress, L::Tips, T::PopupTip);
  m._WindowMeta(UITipBox, L::Effect, T::PopupTip);
  m._WindowMeta(UITransition, L::Effect, T::PopupTip);
  m._WindowMeta(UISaveProgress, L::Tips, T::PopupTip);
  m._WindowMeta(UINotice, L::Waiting, T::PopupTip);
  m._WindowMeta(UILogin, L::Normal, T::PopupTip);
  m._WindowMeta(GameShopPanel, L::Normal, T::PopupTip);
  m._WindowMeta(TipReward, L::Tips, T::PopupTip);
  m._WindowMeta(Settings, L::Tips, T::PopupTip);
  m._WindowMeta(UILanguage, L::Tips, T::PopupTip);
  m._WindowMeta(UIChooseLanguage, L::Tips, T::PopupTip);
  m._WindowMeta(DebugLocale, L::Tips, T::PopupTip);
  // The layer in a row takes effect through OpenHomeWindow. The plain OpenWindow creates the same
  // window on `Tips`.
  m._WindowMeta(Mail, L::Notice, T::PopupTip);
  m._WindowMeta(UIBuyEnergy, L::Tips, T::PopupTip);
  m._WindowMeta(UIEnergyGift, L::Tips, T::PopupTip);
  m._WindowMeta(UICameraDebug, L::Effect, T::PopupTip);
  m._WindowMeta(UIComingSoon, L::Waiting, T::PopupTip);
  m._WindowMeta(UITMatchNotice, L::Notice, T::PopupTip);
  m._WindowMeta(UITMatchLoadingTransition, L::Effect, T::PopupTip);
  m._WindowMeta(UITMatchWeeklyChallenge, L::Tips, T::PopupTip);
  m._WindowMeta(UITMatchLevelPause, L::Tips, T::PopupTip);
  m._WindowMeta(UITMatchWin, L::Tips, T::PopupTip);
  m._WindowMeta(UITMatchRoot, L::Normal, T::PopupTip);
  m._WindowMeta(UITMatchTimeOut, L::Normal, T::PopupTip);
  m._WindowMeta(UITMatchBuyProps, L::Tips, T::PopupTip);
  m._WindowMeta(UITMItemTop, L::Currency, T::PopupTip);
  // `Fixed` keeps this window off the back stack, so opening another window never closes it as
  // part of unwinding, and a back press reaches it only through BackFixed.
  m._WindowMeta(UITMatchMain, L::Normal, T::Fixed);
  m._WindowMeta(UITMatchSpaceOut, L::Tips, T::PopupTip);
  m._WindowMeta(UITMatchLevelInterrupt, L::Tips, T::PopupTip);
  m._WindowMeta(UITMatchGoldenHatterHelp, L::Tips, T::PopupTip);
  m._WindowMeta(UITMatchFail, L::Tips, T::PopupTip);
  m._WindowMeta(UITMWeekChallengeHelp, L::Tips, T::PopupTip);
  // The other `Fixed` row. Changing it to `PopupTip` would let the guide be closed when a window
  // lower in the stack is opened again.
  m._WindowMeta(UITMGuide, L::Guide, T::Fixed);
  m._WindowMeta(UITMItemEnergy, L::Currency, T::PopupTip);
  m._WindowMeta(UITMatchLayerBlock, L::Normal, T::PopupTip);
  m._WindowMeta(UITMLevelPreparation, L::Tips, T::PopupTip);
  m._WindowMeta(UITMShopPopup, L::Tips, T::PopupTip);
  m._WindowMeta(UITMOutLives, L::Tips, T::PopupTip);
  m._WindowMeta(UITMatchGradeReward, L::Tips, T::PopupTip);
  m._WindowMeta(UITMatchCommonReward, L::Tips, T::PopupTip);
  m._WindowMeta(UITMatchStarsReward, L::Tips, T::PopupTip);
  m._WindowMeta(UITMatchShopMain, L::Tips, T::PopupTip);
  m._WindowMeta(UITMatchGradeBox, L::Tips, T::PopupTip);
  m._WindowMeta(UITMatchStarsBox, L::Tips, T::PopupTip);
  m._WindowMeta(UITMComWeeklyChallegeReward, L::Tips, T::PopupTip);
  m._WindowMeta(UITMWeekChallengeLock, L::Tips, T::PopupTip);
  m._WindowMeta(UITMatchHospitalLevelWarning, L::Tips, T::PopupTip);
  m._WindowMeta(UITMatchDebugUI, L::Tips, T::PopupTip);
  m._WindowMeta(UIAddFiveStep, L::Tips, T::PopupTip);
  m._WindowMeta(UIRetry, L::Tips, T::PopupTip);
  m._WindowMeta(UIGameSuccess, L::Tips, T::PopupTip);
  // A new window needs a row here if it is to open through OpenHomeWindow, or if it must be
  // `Fixed`; without one, CoreOpen treats it as `PopupTip`.
  m._WindowMeta(UIQuitGame, L::Tips, T::PopupTip);
}
