// The home design data: the home table with its lookups, the story table, the four room view files and the
// particle-system variant texts of item effects. The first byte picks the reader ("0" to "7" in the seeds);
// each refuses a malformed text by throwing, which its caller reports.
#include "FuzzSupport.h"

#include <exception>

#include "engine/assets/JsonText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/ParticleSystem.h"
#include "home/model/HomeDataConfigManager.h"
#include "home/resources/StoryDataConfigManager.h"
#include "home/view/AnimItemEffect.h"
#include "home/view/HomeViewConfig.h"
#include "home/view/ParticleSystemVariants.h"
#include "home/view/ViewJson.h"

namespace {

template <typename Cfg>
void ReadView(const std::string& text) {
  Cfg cfg;
  Home::Core::ViewJson::Read(engine::ParseJsonText(text), cfg, Home::Core::ViewJson::Where{});
}

void HomeTable(const std::string& text) {
  auto* tables = HomeDataConfigManager::Instance();
  tables->InitConfigsFromText(text);
  for (const auto& room : tables->GetAllRoomData()) {
    tables->GetNextRoomID(room.roomID);
    tables->GetFirstNodes(room.prefabPath_ID);
    if (auto* nodes = tables->GetRoomNodesByRes(room.prefabPath_ID))
      for (const auto& node : *nodes) {
        node->GetCost();
        node->CoinPrice();
      }
    if (auto* reward = tables->GetRoomFinishRewards(room.prefabPath_ID)) reward->GetRewards();
  }
  tables->IsHomeSpriteAtlas("ui101");
}

void Variant(const std::string& text) {
  static engine::Ref<engine::GameObject> root = [] {
    auto go = engine::GameObject::Create("fx");
    auto child = engine::GameObject::Create("glow");
    child->transform()->SetParent(go->transform(), false);
    child->AddComponent<engine::ParticleSystem>();
    return go;
  }();
  Home::Core::AnimItemEffect effect;
  effect.objectName = "fx";
  effect.particleSystemVariants = {{"fx/glow", text}};
  effect.Cover(root->transform());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  if (size == 0) return 0;
  std::string text(fuzzing::Text(data + 1, size - 1));
  try {
    switch (data[0] % 8) {
      case 0: HomeTable(text); break;
      case 1: StoryDataConfigManager::Instance()->InitConfigsFromText(text); break;
      case 2: ReadView<Home::Core::BaseCfg>(text); break;
      case 3: ReadView<Home::Core::OffsetCfg>(text); break;
      case 4: ReadView<Home::Core::OldFurCfg>(text); break;
      case 5: ReadView<Home::Core::AnimCfg>(text); break;
      case 6: Variant(text); break;
      case 7: Home::Core::ParseNodeID(text); break;
    }
  } catch (const std::exception&) {
  }
  return 0;
}
