// "TMatch/UIGM/DebugUi": the tester's tabbed window of a debug build. A row of tabs scrolls sideways above the
// chosen tab's entries; the two text fields above them hand their texts to the entry that is pressed. The last
// tab and the tab row's position outlive the window, so it reopens where it was (in the triple-match game it
// always opens on the third tab, scrolled to the start).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "debug/DebugTabCfg.h"
#include "engine/assets/Prefab.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/UIWindow.h"

class UINameInputField;
class DebugUiController;

// A tab's button: white, green while its tab is the chosen one.
class DebugCellUi1Controller : public engine::Behaviour {
 public:
  void Init(DebugUiController* window, const DebugTabCfg* tab, std::function<void(int32_t)> onClick);
  void UpdateSelect(int32_t selected);
  void OnClick();
  int32_t Idx() const { return ItemData.Idx; }

 protected:
  void Start() override;

 private:
  engine::Ref<engine::Graphic> image_;
  engine::Ref<engine::Text> label_;
  DebugTabCfg ItemData;
  std::function<void(int32_t)> onClick_;
};

// An entry's button: runs the entry with the texts of the window's two fields.
class DebugCellUiController : public engine::Behaviour {
 public:
  void Init(DebugUiController* window, const DebugCfg* entry);
  void OnClick();
  const std::string& Title() const { return ItemData.TitleStr; }

 protected:
  void Start() override;

 private:
  engine::Ref<engine::Text> label_;
  engine::Ref<DebugUiController> window_;
  DebugCfg ItemData;
};

class DebugUiController : public UIWindowController {
 public:
  static constexpr const char* kContent = "DebugUi/MidImage/CoinsEnough/Scroll View/Viewport/Content";
  static constexpr const char* kTabContent = "DebugUi/MidImage1/Scroll View/Viewport/Content";
  static constexpr const char* kTabScroll = "DebugUi/MidImage1/Scroll View";
  static constexpr const char* kInput1 = "DebugUi/GameObject/InputField1";
  static constexpr const char* kInput2 = "DebugUi/GameObject/InputField2";
  static constexpr const char* kCellPath = "Prefabs/UI/TMatch/UIGM/DebugCellUi";
  static constexpr const char* kTabCellPath = "Prefabs/UI/TMatch/UIGM/DebugCellUi1";

  static DebugUiController* Open(std::shared_ptr<UIWindowData> data = nullptr);

  // An index ≥ 0 shows that tab; none (or -1) rebuilds the tab row and shows the first tab.
  void ReloadUi(int32_t index = -1);
  void ReloadUiToAll();
  void ReloadTabUi(int32_t index);
  void OnTabClick(int32_t index);
  void OnClickCloseButton();
  void OnScrollValueChanged();
  std::string InputText1() const;
  std::string InputText2() const;
  UINameInputField* Input(int which) const;

  static inline float _scrollValue = 0.0f;
  static inline int32_t _lastSelectValue = 0;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindowController::OnOpenWindow;

 private:
  engine::Transform* Content() const;
  engine::Transform* TabContent() const;
  void SetTabContentX(float x);

  std::vector<DebugTabCfg> Cfg;
  std::shared_ptr<engine::Prefab> cell_;
  engine::Ref<UINameInputField> input1_, input2_;
};
