// The announcement window and its tabs.
#include "ui/announcement/UINewEventController.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/utils/CommonUtilsLog.h"
#include "services/HapticService.h"
#include "ui/home/UIMainGroupController.h"
#include "ui/home/decoration/UIDecorationMainController.h"
#include "ui/widgets/helpers/NodeViews.h"

namespace {
// Builds one tab per announcement by copying a template node, and shows the selected one's
// picture, text and link. A tab's toggle calls its AnnounceItem, which recolours the title and,
// when switched on, hands its data to OnSelItem; that stores the link a tap on the picture opens.
// Opening the window hides the home screen's groups and bubbles, and closing brings them back and
// saves the state of the not-today switch.
constexpr const char* kContent = "Root/ScrollViewToggleGroup/Viewport/Content";
const engine::Color kOn = engine::Color(0x14 / 255.0f, 0xBB / 255.0f, 0xCF / 255.0f, 1);
const engine::Color kOff = engine::Color(0x8F / 255.0f, 0xEA / 255.0f, 0xDF / 255.0f, 1);
}  // namespace

void AnnounceItem::Init(const AnnouncementData& data, engine::GameObject* tab,
                        std::function<void(const AnnouncementData&)> cb) {
  gameObject = engine::Ref<engine::GameObject>(tab);
  // The listener captures a bare this, so the item must keep its address while the toggle can
  // fire. The unique_ptrs in m_Items give that even when the vector grows.
  if (auto toggle = NodeViews::ComponentAt<engine::Toggle>(tab, ""))
    toggle->onValueChanged.AddListener([this](bool on) { OnChanged(on); });
  title = NodeViews::ComponentAt<engine::Text>(tab, "TitleText");
  if (title) title->SetText(data.GetTitle());
  Data = data;
  _cb = std::move(cb);
  // Paints the tab as unselected; with false the callback just stored is not run.
  OnChanged(false);
}

void AnnounceItem::OnChanged(bool ret) {
  if (title) title->SetColor(ret ? kOn : kOff);
  if (ret && _cb) _cb(Data);
}

void UINewEventController::PrivateAwake() {
  m_NotShowToggle = NodeViews::ComponentAt<engine::Toggle>(gameObject(), "Root/Toggle");
  m_Image = NodeViews::ComponentAt<engine::RawImage>(gameObject(), "Root/MiddleGroup/Mask/Icon");
  m_Detail = NodeViews::ComponentAt<engine::Text>(gameObject(), "Root/HintText");
  // The close gives its own tick; the picture none.
  AddClickListener("Root/ButtonClose", [this] { OnCloseClick(); });
  AddClickListener("Root/MiddleGroup/Mask/Icon", [this] { OnClickImage(); });
}

void UINewEventController::OnOpenWindow(const WindowArgs&) {
  if (UIMainGroupController::Instance) UIMainGroupController::AnimHide(false);
  if (auto* deco = UIDecorationMainController::Instance.get()) deco->showAllBubbles(false);
}

void UINewEventController::SetData(const std::vector<AnnouncementData>& list) {
  engine::GameObject* content = NodeViews::Node(gameObject(), kContent);
  engine::GameObject* templ = NodeViews::Node(gameObject(), std::string(kContent) + "/Toggle1");
  if (!content || !templ) {
    CommonUtils::LogWarning("UINewEventController: the tab template is missing");
    return;
  }
  // A repeated SetData replaces the tabs. The copies are destroyed before the items are cleared,
  // because the items hold the references to them.
  for (auto& item : m_Items)
    if (item->gameObject) engine::Destroy(item->gameObject.get());
  m_Items.clear();
  // The copies take over the template's active state, so it is switched on while they are made and
  // off again at the end.
  templ->SetActive(true);
  for (const auto& data : list) {
    auto tab = engine::Instantiate(templ, content->transform(), false);
    tab->name = "Tab_" + data.id;
    auto item = std::make_unique<AnnounceItem>();
    item->Init(data, tab.get(), [this](const AnnouncementData& d) { OnSelItem(d); });
    m_Items.push_back(std::move(item));
  }
  if (!m_Items.empty()) {
    // The toggle is set without its event and OnChanged is then called by hand. The first
    // announcement is thus selected by one call, even if the copied toggle was already on and
    // would have reported no change.
    if (auto toggle = NodeViews::ComponentAt<engine::Toggle>(m_Items.front()->gameObject.get(), ""))
      toggle->SetIsOnWithoutNotify(true);
    m_Items.front()->OnChanged(true);
  }
  templ->SetActive(false);
}

void UINewEventController::OnSelItem(const AnnouncementData& data) {
  if (m_Image) m_Image->texture = data.img_tex;
  m_JumpUrl = data.jump_url;
  if (m_Detail) m_Detail->SetText(data.GetContent());
}

void UINewEventController::OnClickImage() {
  // A link that CanOpenLink refuses makes the tap do nothing.
  if (NewEventModel::CanOpenLink(m_JumpUrl)) engine::UrlOpener::OpenURL(m_JumpUrl);
}

void UINewEventController::OnCloseClick() {
  HapticService::Vibrate();
  CloseWindowWithinUIMgr();
}

void UINewEventController::OnCloseWindow(bool) {
  if (UIMainGroupController::Instance) UIMainGroupController::TryAnimShow(false, true);
  if (auto* deco = UIDecorationMainController::Instance.get()) deco->UpdateBubbles();
  // Stored on every close, ticked or not, so an unticked switch passes false; a missing toggle
  // counts as unticked.
  NewEventModel::Instance()->SetNotShowToday(m_NotShowToggle && m_NotShowToggle->isOn());
}

ENGINE_REGISTER_COMPONENT(UINewEventController, UIWindow);
