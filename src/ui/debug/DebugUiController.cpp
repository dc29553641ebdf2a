// The debug window and its tab and entry cells.
#include "ui/debug/DebugUiController.h"

#include "debug/DebugModel.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "framework/core/Main.h"
#include "framework/core/UINameConst.h"
#include "framework/utils/CommonUtilsScreen.h"
#include "sdk/asset/ResourcesManager.h"
#include "services/AudioManager.h"
#include "ui/UIManager.h"
#include "ui/story/UINameInputField.h"
#include "ui/windows/NoticeController.h"

// Fills a row of tab cells and, below it, the entry cells of the chosen tab, both from the lists
// the debug model hands out. Opening runs ReloadUi, which rebuilds the row and ends in
// ReloadTabUi; a press on a tab comes back through OnTabClick to the same method. A tab that
// carries a name has no entries shown: it stores that name in the model and has the row built
// again. Cells keep their own copies of the tab or entry they show, while the chosen index and the
// row's offset sit in statics that the next window reads.
ENGINE_REGISTER_COMPONENT(DebugUiController, UIWindow);
ENGINE_REGISTER_COMPONENT(DebugCellUi1Controller);
ENGINE_REGISTER_COMPONENT(DebugCellUiController);

namespace {
// A test reset starts the window afresh, as a new run does.
const bool resetHooked = [] {
  // Initialising the constant runs the lambda, which registers the hook once at program start; the
  // returned true only gives the constant a value. The two statics outlive each window, so without
  // the hook one test's tab and scroll offset would carry over into the next.
  engine::Application::AddResetHook([] {
    DebugUiController::_scrollValue = 0.0f;
    DebugUiController::_lastSelectValue = 0;
  });
  return true;
}();

void Tap() { Quenlow::AudioManager::PlaySound("sfx_ui_btn_tap", 1.0f); }

// The result can be empty, so callers test it before they instantiate from it.
std::shared_ptr<engine::Prefab> Template(const char* path) {
  return QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(path, false, true);
}

// A missing child gives an empty reference instead of an error; the cells then simply show no
// title.
engine::Ref<engine::Text> TextAt(engine::Transform* t, const char* path) {
  engine::Transform* found = t->Find(path);
  return found ? engine::Ref<engine::Text>(found->gameObject()->GetComponent<engine::Text>()) : engine::Ref<engine::Text>();
}

void HookClick(engine::GameObject* go, std::function<void()> action) {
  if (auto button = go->GetComponent<engine::Button>()) button->onClick.AddListener(std::move(action));
}
}  // namespace

// Tab cell.
void DebugCellUi1Controller::Init(DebugUiController*, const DebugTabCfg* tab, std::function<void(int32_t)> onClick) {
  // Copied because the pointer leads into a list local to ReloadUi, which is gone long before the
  // cell is pressed.
  if (tab) ItemData = *tab;
  onClick_ = std::move(onClick);
}

// Reads the title that Init stored, so Init has to come first; ReloadUi calls it straight after
// adding the component.
void DebugCellUi1Controller::Start() {
  if (engine::Transform* t = transform()->Find("Image"))
    image_ = engine::Ref<engine::Graphic>(t->gameObject()->GetComponent<engine::Graphic>());
  label_ = TextAt(transform(), "Text");
  HookClick(gameObject(), [this] { OnClick(); });
  if (label_) label_->SetText(ItemData.TitleStr);
}

// May run before Start, since ReloadUi colours the row in the same call that creates the cells;
// hence the image is looked up here too if it is not known yet.
void DebugCellUi1Controller::UpdateSelect(int32_t selected) {
  if (!image_)
    if (engine::Transform* t = transform()->Find("Image"))
      image_ = engine::Ref<engine::Graphic>(t->gameObject()->GetComponent<engine::Graphic>());
  if (!image_) return;
  // Red and blue share one value: the chosen tab gets (0, 1, 0), green, and the others (1, 1, 1),
  // white. The argument is a position in the tab list, so a tab's Idx has to equal its position
  // there.
  const float a = selected == ItemData.Idx ? 0.0f : 1.0f;
  image_->SetColor(engine::Color(a, 1.0f, a, 1.0f));
}

void DebugCellUi1Controller::OnClick() {
  Tap();
  if (onClick_) onClick_(ItemData.Idx);
}

// Entry cell.
void DebugCellUiController::Init(DebugUiController* window, const DebugCfg* entry) {
  window_ = engine::Ref<DebugUiController>(window);
  if (entry) ItemData = *entry;
}

void DebugCellUiController::Start() {
  label_ = TextAt(transform(), "Text");
  HookClick(gameObject(), [this] { OnClick(); });
  if (label_) label_->SetText(ItemData.TitleStr);
}

// Both texts are read at the moment of the press, so a confirmed entry runs with what stood in the
// fields then, even though the debug window is closed by the time the player agrees.
void DebugCellUiController::OnClick() {
  Tap();
  if (!ItemData.ClickCallBack) return;
  const std::string first = window_ ? window_->InputText1() : "";
  const std::string second = window_ ? window_->InputText2() : "";
  // A copy: the entry may close the window and so destroy this cell.
  DebugCfg::Callback run = ItemData.ClickCallBack;
  // Without a confirm text the entry runs at once and the window stays open unless the entry
  // closes it.
  if (ItemData.ConfirmText.empty()) {
    run(first, second);
    return;
  }
  // An entry that wipes data asks first; the debug window closes meanwhile.
  auto data = std::make_shared<NoticeUIData>();
  data->DescString = ItemData.ConfirmText;
  data->OKButtonText = "Sure";
  data->HasCancelButton = true;
  data->CancelButtonText = "No Thanks";
  // Captures copies and not the cell, because the cell may be gone when the notice is answered. No
  // cancel callback is set here, so declining does not run the entry.
  data->OKCallback = [run, first, second] { run(first, second); };
  CommonUtils::OpenCommonConfirmWindow(data);
  // Comes last: closing can destroy this cell, and nothing after it touches a member.
  if (window_) window_->OnClickCloseButton();
}

// The window.
DebugUiController* DebugUiController::Open(std::shared_ptr<UIWindowData> data) {
  return UIManager::Instance()->OpenWindowWithType<DebugUiController>(UINameConst::UITMatchDebugUI, std::move(data),
                                                                      UIWindowType::PopupTip, UIWindowLayer::Tips);
}

void DebugUiController::PrivateAwake() {
  AddClickListener("DebugUi/Title/close", [this] { OnClickCloseButton(); });
  if (engine::Transform* t = transform()->Find(kTabScroll))
    if (auto scroll = t->gameObject()->GetComponent<engine::ScrollRect>()) {
      // Earlier listeners are dropped first, so that OnScrollValueChanged is the one handler left.
      scroll->onValueChanged.RemoveAllListeners();
      scroll->onValueChanged.AddListener([this](engine::Vector2) { OnScrollValueChanged(); });
    }
  // Reuses the input component on the object or adds one. If the object is missing, the reference
  // stays empty and InputText1 or InputText2 returns an empty string.
  auto field = [this](const char* path) {
    engine::GameObject* go = FindObj(path);
    if (!go) return engine::Ref<UINameInputField>();
    auto f = go->GetComponent<UINameInputField>();
    return engine::Ref<UINameInputField>(f ? f.get() : go->AddComponent<UINameInputField>().get());
  };
  input1_ = field(kInput1);
  input2_ = field(kInput2);
  // Has to be loaded before ReloadUi below, since ReloadTabUi creates no entries without it. The
  // model is likewise initialised before its lists are read.
  cell_ = Template(kCellPath);
  DebugModel::Instance()->Init();
  Cfg = DebugModel::Instance()->Cfg;
  ReloadUi();
}

engine::Transform* DebugUiController::Content() const { return transform()->Find(kContent); }
engine::Transform* DebugUiController::TabContent() const { return transform()->Find(kTabContent); }

// Changes x alone; the row's y and z keep the values of the layout.
void DebugUiController::SetTabContentX(float x) {
  if (engine::Transform* t = TabContent()) {
    engine::Vector3 p = t->localPosition();
    p.x = x;
    t->SetLocalPosition(p);
  }
}

// PrivateAwake has already shown the first tab, so a remembered index of 0 needs no work here, and
// the stored offset is not applied in that case either. With a remembered index of 3, the row is
// moved to its old offset and the fourth tab is shown.
void DebugUiController::OnOpenWindow(const WindowArgs& args) {
  UIWindowController::OnOpenWindow(args);
  Framework::Game* game = Framework::Main::Game();
  if (game && game->IsInTMatchGame()) {
    SetTabContentX(0.0f);
    // Has to precede the tab choice: index 2 is meant within the "all" row, and switching rows
    // afterwards would show the first tab again.
    ReloadUiToAll();
    ReloadTabUi(2);
  } else if (_lastSelectValue > 0) {
    SetTabContentX(_scrollValue);
    ReloadTabUi(_lastSelectValue);
  }
}

// The default index of -1 goes past this branch to the full rebuild, which ends on the first tab.
void DebugUiController::ReloadUi(int32_t index) {
  if (index >= 0) {
    ReloadTabUi(index);
    return;
  }
  const std::vector<DebugTabCfg> tabs = DebugModel::Instance()->GetCfg();
  engine::Transform* content = TabContent();
  if (content) {
    CommonUtils::DestroyAllChildren(content);
    auto tabCell = Template(kTabCellPath);
    for (const DebugTabCfg& tab : tabs) {
      // Without the prefab no cell can be made, so the loop ends; a single failed instance is
      // merely skipped.
      if (!tabCell) break;
      auto go = engine::Instantiate(tabCell);
      if (!go) continue;
      go->name = "Tab" + std::to_string(tab.Idx);
      go->AddComponent<DebugCellUi1Controller>()->Init(this, &tab, [this](int32_t i) { OnTabClick(i); });
      CommonUtils::AddChild(content, go->transform());
    }
  }
  ReloadTabUi(0);
}

void DebugUiController::ReloadTabUi(int32_t index) {
  const std::vector<DebugTabCfg> tabs = DebugModel::Instance()->GetCfg();
  // A remembered index can be too large for the row now in use; it is then ignored and the current
  // entries stay.
  if (index < 0 || index >= static_cast<int32_t>(tabs.size())) return;
  const DebugTabCfg& tab = tabs[static_cast<size_t>(index)];
  if (!tab.tabName.empty()) {
    // Already on that name: the rebuilt row would land here again, without end.
    if (DebugModel::Instance()->TabName == tab.tabName) return;
    // The name must be stored before the rebuild. ReloadUi ends in ReloadTabUi(0), and if the
    // first tab bears the same name, the check above stops the recursion there.
    DebugModel::Instance()->TabName = tab.tabName;
    ReloadUi();
    return;
  }
  // A tab without a list changes nothing: the highlight and the entries of the previous tab
  // remain.
  if (!tab.Cfg) return;
  if (engine::Transform* tabContent = TabContent())
    for (int32_t i = 0; i < tabContent->childCount(); ++i)
      if (auto cell = tabContent->GetChild(i)->gameObject()->GetComponent<DebugCellUi1Controller>())
        cell->UpdateSelect(index);
  engine::Transform* content = Content();
  if (!content) return;
  CommonUtils::DestroyAllChildren(content);
  // Counts created cells only, so the names run Entry0, Entry1 and so on without gaps.
  int32_t n = 0;
  for (const DebugCfg& entry : *tab.Cfg) {
    if (!cell_) break;
    auto go = engine::Instantiate(cell_);
    if (!go) continue;
    go->name = "Entry" + std::to_string(n++);
    go->AddComponent<DebugCellUiController>()->Init(this, &entry);
    CommonUtils::AddChild(content, go->transform());
  }
}

void DebugUiController::OnTabClick(int32_t index) {
  const std::vector<DebugTabCfg> tabs = DebugModel::Instance()->GetCfg();
  // Read before ReloadTabUi, which may switch the model to another row where the same index means
  // another tab.
  const std::string name =
      index >= 0 && index < static_cast<int32_t>(tabs.size()) ? tabs[static_cast<size_t>(index)].tabName : "";
  // The "all" tab leads to a different row, so its index is not kept: pressing it stores 0, while
  // pressing an ordinary third tab stores 2.
  _lastSelectValue = name == "all" ? 0 : index;
  ReloadTabUi(index);
}

void DebugUiController::ReloadUiToAll() {
  // Skips the rebuild when the row is already the right one.
  if (DebugModel::Instance()->TabName == "all") return;
  DebugModel::Instance()->TabName = "all";
  ReloadUi();
}

void DebugUiController::OnScrollValueChanged() {
  // Stored on each scroll event, so closing needs no saving step; it is the same local x that
  // SetTabContentX writes back.
  if (engine::Transform* t = TabContent()) _scrollValue = t->localPosition().x;
}

void DebugUiController::OnClickCloseButton() { CloseWindowWithinUIMgr(true); }

// Any value other than 1 selects the second field; the result is null if that field was not found.
UINameInputField* DebugUiController::Input(int which) const { return (which == 1 ? input1_ : input2_).get(); }
std::string DebugUiController::InputText1() const { return input1_ ? input1_->text() : ""; }
std::string DebugUiController::InputText2() const { return input2_ ? input2_->text() : ""; }
