// One option of the debug window: its title and the action that takes the texts of the window's two fields.
#pragma once
#include <functional>
#include <string>

struct DebugCfg {
  std::string TitleStr;
  std::function<void(const std::string& first, const std::string& second)> ClickCallBack;
};
