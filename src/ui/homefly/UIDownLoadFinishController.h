// "Home/UIDownLoadFinish": the newest room has been downloaded; OK goes there, close only closes.
#pragma once
#include <cstdint>

#include "ui/UIWindow.h"

class UIDownLoadFinishController : public UIWindow {
 public:
  static constexpr const char* kOk = "Root/ButtonOk";
  static constexpr const char* kClose = "Root/ButtonClose";

  void SetRoom(int32_t room_id) { m_Room = room_id; }
  int32_t Room() const { return m_Room; }
  // Closes, then enters the stored room.
  void OnOKClicked();
  void OnCloseClicked();
  // The room updater's notice that the newest unlocked room arrived: closes the downloading window and opens
  // this one, or opens it at home while the home screen's buttons show; otherwise nothing.
  static void OnNewestRoomDownloaded(int32_t room_id);

 protected:
  void PrivateAwake() override;

 private:
  int32_t m_Room = -1;
};
