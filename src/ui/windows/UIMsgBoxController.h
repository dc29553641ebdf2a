// The general message box: body text with confirm, cancel and close buttons and their callbacks.
#pragma once
#include <functional>
#include <string>

#include "engine/ui/Text.h"
#include "ui/UIWindow.h"

// A caller fills a PopupInfo and hands it to the static Popup, which opens the window and applies
// the values. The string constants are shared texts in the "&key." form that can go into its text
// fields. Parts, callbacks and handlers are protected rather than private, so that a derived box
// can bring its own layout and keep the confirm, cancel and back paths.
class UIMsgBoxController : public UIPopWindowController {
 public:
  // The defaults describe a box with a close button, no cancel button and a working back key. A
  // caller that sets only content and txtOk gets that box, and its empty callbacks are skipped.
  struct PopupInfo {
    // Shown by UIMsgBoxWithTextureController; the plain box's Apply does not read it.
    std::string title;
    std::string content;
    std::string txtOk;
    std::string txtCancel;
    // Read by the plain box only; the textured one has no cancel button to show.
    bool showCancel = false;
    // The close button runs onButtonCancel, so hiding it takes away one way to cancel.
    bool showClose = true;
    // When false, OnBack keeps the key press and the box stays open.
    bool canBackClose = true;
    // Called after the close has been requested; may be empty.
    std::function<void()> onButtonOk;
    // Runs for the cancel button, the close button and an allowed back key, and is not told which
    // it was.
    std::function<void()> onButtonCancel;
    // Works as a pair with imgName: both must be set, and they count only while imgPath is empty.
    std::string atlasName;
    std::string imgName;
    // Takes precedence over the atlas pair, even if its sprite fails to load.
    std::string imgPath;
    std::string txtCount;
  };

  // Being inline, each of these constants is one object shared by all sources that include the
  // header.
  static inline const std::string COMMON_TITLE_MSG = "&key.UI_POPUP_MESSAGE_Title";
  static inline const std::string COMMON_TITLE_FAILED = "&key.UI_POPUP_FAILED_Title";
  static inline const std::string COMMON_BUTTON_CONTINUE = "&key.UI_button_continue";
  static inline const std::string COMMON_BUTTON_RETRY = "&key.UI_BUTTON_Retry";
  static inline const std::string COMMON_BUTTON_CANCEL = "&key.UI_button_cancel";
  static inline const std::string COMMON_BUTTON_OK = "&key.UI_button_ok";
  static inline const std::string Game_Name = "&key.Game_Name";
  static inline const std::string UI_NTWORKXNET_Title = "&key.UI_NTWORKXNET_Title";
  static inline const std::string UI_NTWORKXNET_Content = "&key.UI_NTWORKXNET_Content";
  static inline const std::string UI_NTWORKOVERTIME_Content = "&key.UI_NTWORKOVERTIME_Content";
  static inline const std::string UI_POPUP_RATEUS_Title = "&key.UI_POPUP_RATEUS_Title";
  static inline const std::string UI_POPUP_RATEUS_Content = "&key.UI_POPUP_RATEUS_Content";
  static inline const std::string UI_POPUP_RATEUS_BUTTON_Rating = "&key.UI_POPUP_RATEUS_BUTTON_Rating";
  static inline const std::string UI_POPUP_RATEUS_BUTTON_Later = "&key.UI_POPUP_RATEUS_BUTTON_Later";
  static inline const std::string UI_POPUP_RATEUS_BUTTON_NoRating = "&key.UI_POPUP_RATEUS_BUTTON_NoRating";
  static inline const std::string UI_POPUP_EXIT_Title = "&key.UI_POPUP_EXIT_Title";
  static inline const std::string UI_POPUP_EXIT_Content = "&key.UI_POPUP_EXIT_Content";
  static inline const std::string UI_POPUP_EXIT_BUTTON_Exit = "&key.UI_POPUP_EXIT_BUTTON_Exit";
  static inline const std::string UI_POPUP_SAVE_Content = "&key.UI_POPUP_SAVE_Content";
  static inline const std::string UI_HOME_LACKCOINS_Title = "&key.UI_HOME_LACKCOINS_Title";
  static inline const std::string UI_HOME_LACKCOINS_Content = "&key.UI_HOME_LACKCOINS_Content";
  static inline const std::string UI_HOME_LACKCOINS_BUTTON_StartColoring = "&key.UI_HOME_LACKCOINS_BUTTON_StartColoring";
  static inline const std::string UI_POPUP_FB_FAILED_Content = "&key.UI_POPUP_FB_FAILED_Content";
  static inline const std::string UI_POPUP_RESERROR_Content = "&key.UI_POPUP_RESERROR_Content";
  static inline const std::string UI_NEEDUPDATE_Msg = "&key.UI_NEEDUPDATE_Msg";
  static inline const std::string UI_MULTIDEVICE_LOGIN_Msg = "&key.UI_MULTIDEVICE_LOGIN_Msg";
  static inline const std::string Noti_Text_ = "&key.Noti_Text_";
  static inline const std::string UI_POPUP_SERVERERROR_ = "&key.UI_POPUP_SERVERERROR_";
  static inline const std::string UI_POPUP_BUY_Fail_Content = "&key.UI_POPUP_BUY_Fail_Content";
  static inline const std::string UI_NODE_LOCKED_TITLE = "&key.UI_NODE_LOCKED_TITLE";
  static inline const std::string UI_NODE_LOCKED_CONTENT = "&key.UI_node_locked_content";
  // The key differs from the constant's name here, as it does for UI_SETTING_USER_ID, so search
  // for the key text as well as the name.
  static inline const std::string UI_ITEM_PENDING_TIP = "&key.UI_home_pending_tips";
  static inline const std::string UI_LOGOUT_POPUP_FAILED_Content = "&key.UI_LOGOUT_POPUP_FAILED_Content";
  static inline const std::string UI_SETTING_USER_ID = "&key.UI_SETTING_LABEL_Pid";
  static inline const std::string UI_POPUP_NOADS_Title = "&key.UI_POPUP_NOADS_Title";
  static inline const std::string UI_POPUP_NOADS_Content = "&key.UI_POPUP_NOADS_Content";
  static inline const std::string UI_POPUP_ALLLEVELSCOMPLETED_Title = "&key.UI_POPUP_ALLLEVELSCOMPLETED_Title";
  static inline const std::string UI_POPUP_ALLLEVELSCOMPLETED_Content = "&key.UI_POPUP_ALLLEVELSCOMPLETED_Content";

  // A derived box declares its own Popup, which hides this one; the class named in the call
  // decides which window opens.
  static void Popup(const PopupInfo& info);
  bool OnBack() override;

 protected:
  void PrivateAwake() override;
  void Apply(const PopupInfo& info);
  void OnConfirm();
  void OnCancel();

  engine::Ref<engine::GameObject> _goClose;
  // Stays empty in the textured box, as does _txtCancel.
  engine::Ref<engine::GameObject> _goCancel;
  // Looked up by the textured box; the plain one leaves it empty.
  engine::Ref<engine::Text> _txtTitle;
  engine::Ref<engine::Text> _txtContent;
  engine::Ref<engine::Text> _txtOk;
  engine::Ref<engine::Text> _txtCancel;
  // Holds the caller's choice for OnBack; true until a PopupInfo is applied.
  bool _canBackClose = true;
  std::function<void()> _onButtonOk;
  std::function<void()> _onButtonCancel;
};
