// The language windows: the one-tap list, the choose window with toggles and OK, and the debug page viewer
// of the story and mail texts. A different language is stored and the game goes back to loading, which
// builds every window anew in it.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/LanguageModel.h"
#include "services/LocalizeTextMeshProUGUI.h"
#include "ui/UIWindow.h"

// One row of the list.
class UILanguageItem {
 public:
  // The row's "Button" calls back with `locale`; "Button/Text" shows its display name; the chosen background
  // shows on the current locale's row only.
  void Init(engine::GameObject* go, std::function<void(const std::string&)> cb, const std::string& locale);
  void OnClicked();
  std::string locale;
  std::function<void(const std::string&)> click_cb;
};

class UILanguageController : public UIWindowController {
 public:
  static constexpr const char* kContent = "Root/Middle/Scroll View/Viewport/Content";
  static constexpr const char* kRowTemplate = "Root/Middle/Scroll View/Viewport/Content/Button";
  // The current locale changes nothing; another closes the list, then is stored and the game reloads.
  void OnChooseLocale(const std::string& l);
  void OnCloseClicked();
  const std::vector<std::unique_ptr<UILanguageItem>>& Items() const { return m_LItems; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  void OnCloseWindow(bool destroy) override { UIWindowController::OnCloseWindow(destroy); }

 private:
  std::vector<std::unique_ptr<UILanguageItem>> m_LItems;
};

class UIChooseLanguageController : public UIWindowController {
 public:
  static constexpr const char* kContent = "Root/UI/Middle/Scroll View/Viewport/Content";
  // One toggle stays on: switching one on switches the others off, switching the on one off turns it back on.
  void OnSelectLocale(const std::string& l, bool sel);
  // Stores a different selection at once, then closes and reloads; the current one only closes.
  void OnOKClick();
  void OnCloseClick();
  const std::string& Selected() const { return m_SelLocale; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;

 private:
  std::string m_SelLocale;
  std::map<std::string, std::unique_ptr<LanguageItem>> m_LItems;
};

class UILanguageDebugTmpController : public UIWindowController {
 public:
  static constexpr int kLinesPerPage = 100;
  void SetText(int page);
  void OnPrev();
  void OnNext();
  void OnCloseClick();
  const std::vector<std::string>& Pages() const { return m_Texts; }
  int CurrentPage() const { return m_CurPage; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;

 private:
  engine::Ref<LocalizeTextMeshProUGUI> m_Text;
  engine::Ref<LocalizeTextMeshProUGUI> m_PageText;
  std::vector<std::string> m_Texts;
  int m_CurPage = 0;
};
