// The folder-in-use notice: the device language's loading table, the notice's scene and its OK.
#include "app/FolderInUseNotice.h"

#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Selectable.h"
#include "services/LocaleConfigManager.h"
#include "services/LocalizationManager.h"

ENGINE_REGISTER_COMPONENT(FolderInUseNotice);

bool FolderInUseNotice::Show() {
  auto* localization = LocalizationManager::Instance();
  const std::string code = localization->GetSystemLanguage();
  // The loading table is shipped with the game; the player's stored choice of language is in the folder.
  const std::string path = LocaleConfigManager::LoadingTablePath(code);
  if (auto table = engine::Resources::Load<engine::TextAsset>(path))
    LocaleConfigManager::Instance()->AddLocaleConfig(code, table->text, path);
  localization->SetCurrentLocale(code);
  return engine::SceneManager::LoadScene(kScene);
}

void FolderInUseNotice::Awake() {
  engine::Transform* ok = transform()->Find(kButtonPath);
  auto button = ok ? ok->gameObject()->GetComponent<engine::Button>() : nullptr;
  if (button) button->onClick.AddListener([] { engine::Application::Quit(kExitCode); });
}
