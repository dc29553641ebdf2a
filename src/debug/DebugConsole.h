// The debug console of a debug build: the tool panel lists the options by category and the debug entry
// lists (DebugCfg) of the features (triple-match, SDK, activities, passes, the save and hub tools), each group
// folding open, with two shared text fields for the entries.
#pragma once
#include <string>
#include <vector>

#include "debug/DebugCfg.h"
#include "debug/DebugTabCfg.h"

class DebugConsole {
 public:
  static constexpr const char* OverlaysPrefabPath = "Prefabs/UI/Debug/DebugOverlays";
  // Installs the tool panel and its drawer, and the debug overlays over every scene; again does nothing.
  // The game does it at start-up when the build is a debug build.
  static void Init();
  // The feature groups the console lists below the options: a title and its entries.
  struct Group {
    std::string title;
    std::vector<DebugCfg> entries;
  };
  static const std::vector<Group>& Groups();
  // The same groups as the debug window's tabs, each at its place.
  static std::vector<DebugTabCfg> Tabs();
  // The texts of the two fields the entries are given.
  static std::string& Input1();
  static std::string& Input2();
  // Draws the panel (ImGui calls): run by the tool panel every frame it shows.
  static void Draw();
};
