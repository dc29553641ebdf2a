// One option of the debug window: its title and the action that takes the texts of the window's two fields.
// An option that wipes data carries the question asked before it runs.
#pragma once
#include <functional>
#include <string>
#include <utility>

struct DebugCfg {
  using Callback = std::function<void(const std::string& first, const std::string& second)>;
  DebugCfg() = default;
  DebugCfg(std::string title, Callback callback, std::string confirm = "")
      : TitleStr(std::move(title)), ClickCallBack(std::move(callback)), ConfirmText(std::move(confirm)) {}

  std::string TitleStr;
  Callback ClickCallBack;
  std::string ConfirmText;  // empty: runs at once
};
