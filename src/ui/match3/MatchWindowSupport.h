// What the end-of-level windows share: the level type look, button wiring and the way home.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "analytics/QLBI.h"

class UIWindow;

namespace MatchWindowSupport {

// The current level's `level_type` (0 normal, 1 hard, 2 super hard); 0 without a level row.
int32_t CurLevelType();
// Shows the node at paths[i] for i == index and hides the others; an index outside the list hides all.
void ShowOnlyIndex(engine::GameObject* root, std::initializer_list<const char*> paths, int32_t index);
void SetActive(engine::GameObject* root, const std::string& path, bool active);
engine::Text* TextAt(engine::GameObject* root, const std::string& path);
void SetTextAt(engine::GameObject* root, const std::string& path, const std::string& text);
// Adds `handler` to the button at `path` below `window`; a missing button is logged.
void BindButton(UIWindow& window, const std::string& path, std::function<void()> handler);
// The shared haptic pulse and the click sound "Click_common_1".
void ClickFeedback();
// Back to the home scene after a finished level: the table's parameters with `IntPos` as the interstitial.
void EnterWorldAfterLevel(const char* intPos);

}  // namespace MatchWindowSupport
