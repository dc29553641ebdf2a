// What both cells of the support conversation share: one message, its text and its time, filled once
// when the cell starts.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"
#include "network/proto/user_complain.pb.h"
#include "ui/windows/UIContactUsController.h"

using QuenlowSDK::Network::API::Protocol::UserComplainMessage;

class ContactUsCellBase : public engine::Behaviour {
 public:
  static inline const std::string TimeFormat = "yyyy-MM-dd HH:mm:ss";

  void SetData(UIContactUsController* parent, const UserComplainMessage& message);

  // Server text for a rich-text element: its own tags are broken (a word joiner after every "<") so
  // that they show as typed instead of styling the cell.
  static std::string EscapeRichText(const std::string& text);

  engine::Ref<UIContactUsController> Parent;
  UserComplainMessage ItemData;
  engine::Ref<engine::Text> MessageText;
  engine::Ref<engine::Text> TimeText;

 protected:
  void Start() override;
  // The message as the cell shows it.
  virtual std::string ShownText(const std::string& message) const { return EscapeRichText(message); }

 private:
  // A message longer than the bubble's lines makes the bubble and the cell taller, so all of it is read.
  void FitToText();
};
