// The language windows.
#include "ui/windows/UILanguageController.h"

#include "engine/assets/Prefab.h"
#include "engine/ui/Selectable.h"
#include "framework/core/SfxNameConst.h"
#include "framework/scene/SceneNavigator.h"
#include "framework/utils/TextFormat.h"
#include "services/AudioManager.h"
#include "services/HapticService.h"
#include "services/LocaleConfigManager.h"
#include "services/LocalizationManager.h"
#include "ui/UIManager.h"

namespace {
// Two windows offer one copied row per supported locale, and a third pages through the story and
// mail texts. In the list, tapping another locale closes the window and stores the choice in the
// close callback; in the choose window a toggle only records the selection, and OK stores it
// before closing. Both then go back to login. The rows' items are rebuilt on each opening and call
// back into the window that owns them, so they must not outlive it.
void Tick() { HapticService::Vibrate(); }
void Click() { Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click, 1.0f); }

// A copy of `templ` under `parent` for each supported locale, then the template is hidden.
template <typename Each>
void CopyPerLocale(engine::GameObject* templ, engine::GameObject* parent, Each&& each) {
  // Without a template or a parent no row is made; the choose window relies on this when its
  // content object is missing.
  if (!templ || !parent) return;
  for (const auto& code : LocalizationManager::Instance()->supportedLocale) {
    auto copy = engine::Instantiate(templ, parent->transform(), false);
    if (!copy) continue;
    // With a template named "Button", a locale code "en" gives a copy named "Button_en".
    copy->name = templ->name + "_" + code;
    // Switched on explicitly, so that a template already hidden by an earlier run still gives
    // visible rows.
    copy->SetActive(true);
    each(copy.get(), code);
  }
  templ->SetActive(false);
}
}  // namespace

void UILanguageItem::Init(engine::GameObject* go, std::function<void(const std::string&)> cb, const std::string& l) {
  locale = l;
  click_cb = std::move(cb);
  // The locale and the callback are stored before this test, so OnClicked works even for an item
  // without an object.
  if (!go) return;
  auto* t = go->transform();
  // The listener captures this item's address, so the item must stay in place while the button
  // lives. The window holds it through a unique_ptr: when the vector grows, the pointers move and
  // the items do not.
  if (auto* button = t->Find("Button"))
    if (auto b = button->gameObject()->GetComponent<engine::Button>()) b->onClick.AddListener([this] { OnClicked(); });
  auto table = LanguageModel::Instance()->GetCfg();
  // A locale missing from the table is labelled with its bare code.
  auto it = table.find(l);
  if (auto* label = t->Find("Button/Text"))
    if (auto text = label->gameObject()->GetComponent<engine::Text>()) text->SetText(it != table.end() ? it->second.DisStr : l);
  const bool current = l == LocalizationManager::Instance()->current_locale;
  if (auto* chosen = t->Find("Button/UIBgChoose")) chosen->gameObject()->SetActive(current);
  if (auto* normal = t->Find("Button/UIBgNoemal")) normal->gameObject()->SetActive(!current);
}

void UILanguageItem::OnClicked() {
  Tick();
  Click();
  if (click_cb) click_cb(locale);
}

void UILanguageController::PrivateAwake() {
  AddClickListener("Root/BgPopupCommonMedium/ButtonClose", [this] { OnCloseClicked(); });
}

void UILanguageController::OnOpenWindow(const WindowArgs& args) {
  UIWindowController::OnOpenWindow(args);
  m_LItems.clear();
  CopyPerLocale(FindObj(kRowTemplate), FindObj(kContent), [this](engine::GameObject* copy, const std::string& code) {
    auto item = std::make_unique<UILanguageItem>();
    item->Init(copy, [this](const std::string& l) { OnChooseLocale(l); }, code);
    m_LItems.push_back(std::move(item));
  });
}

void UILanguageController::OnChooseLocale(const std::string& l) {
  if (l == LocalizationManager::Instance()->current_locale) return;
  // `l` refers to the tapped row's own string, which can go with the window, so the close callback
  // takes a copy.
  CloseWindowWithinUIMgr(true, [l] {
    LocalizationManager::Instance()->SetCurrentLocale(l);
    Framework::SceneNavigator::BackToLogin();
  });
}

void UILanguageController::OnCloseClicked() {
  Tick();
  CloseWindowWithinUIMgr(true);
}

void UIChooseLanguageController::PrivateAwake() {
  AddClickListener("Root/UI/ButtonClose", [this] { OnCloseClick(); });
  AddClickListener("Root/UI/ButtonOK", [this] { OnOKClick(); });
}

void UIChooseLanguageController::OnOpenWindow(const WindowArgs& args) {
  UIWindowController::OnOpenWindow(args);
  m_LItems.clear();
  engine::GameObject* content = FindObj(kContent);
  // The template is looked up inside the content object; no content means a null template and no
  // toggles.
  engine::GameObject* templ = content ? FindObj("Toggle", content) : nullptr;
  CopyPerLocale(templ, content, [this](engine::GameObject* copy, const std::string& code) {
    auto item = std::make_unique<LanguageItem>();
    item->Init(copy, [this](const std::string& l, bool sel) { OnSelectLocale(l, sel); }, code);
    m_LItems[code] = std::move(item);
  });
  // Preselects the current locale, so pressing OK without another choice only closes the window.
  OnSelectLocale(LocalizationManager::Instance()->current_locale, true);
}

void UIChooseLanguageController::OnSelectLocale(const std::string& l, bool sel) {
  // m_SelLocale keeps its value when a toggle is switched off, and a code without an item is
  // ignored.
  if (!sel) {
    if (auto it = m_LItems.find(l); it != m_LItems.end()) it->second->Sel(true);
    return;
  }
  m_SelLocale = l;
  // The selected toggle shows as on even when its template was copied off.
  for (auto& [code, item] : m_LItems) item->Sel(code == l);
}

void UIChooseLanguageController::OnOKClick() {
  Tick();
  Click();
  auto* texts = LocalizationManager::Instance();
  if (m_SelLocale == texts->current_locale) {
    CloseWindowWithinUIMgr(true);
    return;
  }
  texts->SetCurrentLocale(m_SelLocale);
  CloseWindowWithinUIMgr(true, [] { Framework::SceneNavigator::BackToLogin(); });
}

void UIChooseLanguageController::OnCloseClick() {
  Tick();
  Click();
  CloseWindowWithinUIMgr(true);
}

void UILanguageDebugTmpController::PrivateAwake() {
  AddClickListener("Root/ButtonClose", [this] { OnCloseClick(); });
  // A missing object or component gives an empty Ref, which the code that sets the texts tests
  // before use.
  auto label = [this](const char* path) {
    engine::GameObject* go = FindObj(path);
    return go ? engine::Ref<LocalizeTextMeshProUGUI>(go->GetComponent<LocalizeTextMeshProUGUI>()) : engine::Ref<LocalizeTextMeshProUGUI>();
  };
  m_Text = label("Root/Scroll View/Viewport/Content/Text");
  m_PageText = label("Root/PageText");
  AddClickListener("Root/ButtonPrevious", [this] { OnPrev(); });
  AddClickListener("Root/ButtonNext", [this] { OnNext(); });
}

void UILanguageDebugTmpController::OnOpenWindow(const WindowArgs& args) {
  UIWindowController::OnOpenWindow(args);
  auto* texts = LocalizationManager::Instance();
  const std::string code = texts->current_locale;
  const LocaleTable& table = LocaleConfigManager::Instance()->GetAllByLocale(code);
  m_Texts.clear();
  std::string page;
  int lines = 0;
  for (const auto& [key, value] : table) {
    // The marks are searched for anywhere in the key, not just at its start: "Story_1" and
    // "Old_Mail_2" both pass.
    if (key.find("Story_") == std::string::npos && key.find("Mail_") == std::string::npos) continue;
    page += TextFormat::Format("{0} ----> {1}\n", key, texts->GetLocalizedString(key));
    if (++lines == kLinesPerPage) {
      m_Texts.push_back(std::move(page));
      // A moved-from string has an unspecified value, so it is emptied before the next page is
      // built in it.
      page.clear();
      lines = 0;
    }
  }
  // Exactly 200 matching keys leave the counter at 0 here, so no empty third page is added.
  if (lines > 0) m_Texts.push_back(std::move(page));
  // No matching key (or no table at all): one page saying so instead of an empty list.
  if (m_Texts.empty()) {
    if (m_Text) m_Text->SetText("No Data for " + code);
    return;
  }
  SetText(m_CurPage);
}

void UILanguageDebugTmpController::SetText(int page) {
  // An index outside the pages leaves both labels unchanged.
  if (page < 0 || page >= static_cast<int>(m_Texts.size())) return;
  if (m_Text) m_Text->SetText(m_Texts[static_cast<size_t>(page)]);
  // The number shown counts from zero: the first page reads "0".
  if (m_PageText) m_PageText->SetText(std::to_string(page));
}

void UILanguageDebugTmpController::OnPrev() {
  Tick();
  if (m_CurPage > 0) SetText(--m_CurPage);
}

void UILanguageDebugTmpController::OnNext() {
  Tick();
  // With three pages the last index is 2, and a press there only vibrates. The cast to int makes
  // the bound -1 for an empty list; an unsigned size minus one would wrap to a huge value.
  if (m_CurPage < static_cast<int>(m_Texts.size()) - 1) SetText(++m_CurPage);
}

void UILanguageDebugTmpController::OnCloseClick() {
  Tick();
  CloseWindowWithinUIMgr(true);
}

ENGINE_REGISTER_COMPONENT(UILanguageController, UIWindowController);
ENGINE_REGISTER_COMPONENT(UIChooseLanguageController, UIWindowController);
ENGINE_REGISTER_COMPONENT(UILanguageDebugTmpController, UIWindowController);
