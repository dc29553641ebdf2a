// The lobby's root window of the triple-match mode; its layout comes with the mode's windows.
#pragma once
#include <any>

class UITMatchRootController {
 public:
  static void Open(std::any data = {}) {
    (void)data;
    ++opened;
  }
  static inline int opened = 0;  // times asked to open this run
};
