// Scene files: LoadScene("Name") builds assets/Scenes/<Name>.scene.json (found without regard to letter case).
// The file is { "name": "...", "roots": [ object trees as in prefabs ] }; references name a root first
// ("Canvas/Window:Button").
#pragma once
#include <string>
#include <string_view>

#include "engine/core/Scene.h"

namespace engine {

// Checks a scene document whole; its build step (which makes the roots into the active scene), or an empty
// one after one error line naming `label` ("Scene 'Scenes/Boot.scene.json'") when the text is malformed.
SceneManager::SceneBuild ParseSceneFile(std::string_view text, const std::string& label);

}  // namespace engine
