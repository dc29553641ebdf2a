// The level's main window of the triple-match mode; its layout comes with the mode's windows.
#pragma once

class UITMatchMainController {
 public:
  static void Open() { ++opened; }
  static inline int opened = 0;  // times asked to open this run
};
