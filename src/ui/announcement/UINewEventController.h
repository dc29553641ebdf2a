// The announcement window: the announcements as tabs, one picture and text at a time, the picture opening
// its link, and a switch that silences the automatic showing until the next local midnight.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "economy/mail/NewEventModel.h"
#include "engine/core/GameObject.h"
#include "ui/UIWindow.h"

namespace engine {
class RawImage;
class Text;
class Toggle;
}  // namespace engine

// One tab of the window.
class AnnounceItem {
 public:
  void Init(const AnnouncementData& data, engine::GameObject* tab, std::function<void(const AnnouncementData&)> cb);
  void OnChanged(bool ret);

  AnnouncementData Data;
  engine::Ref<engine::Text> title;
  std::function<void(const AnnouncementData&)> _cb;
  engine::Ref<engine::GameObject> gameObject;
};

class UINewEventController : public UIWindow {
 public:
  void SetData(const std::vector<AnnouncementData>& list);
  void OnSelItem(const AnnouncementData& data);
  void OnClickImage();
  void OnCloseClick();

  const std::string& JumpUrl() const { return m_JumpUrl; }
  size_t Tabs() const { return m_Items.size(); }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  void OnCloseWindow(bool destroy) override;

 private:
  engine::Ref<engine::Toggle> m_NotShowToggle;
  engine::Ref<engine::RawImage> m_Image;
  engine::Ref<engine::Text> m_Detail;
  std::vector<std::unique_ptr<AnnounceItem>> m_Items;
  std::string m_JumpUrl;
};
