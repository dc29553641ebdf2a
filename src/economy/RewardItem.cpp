// A reward cell from a bonus row.
#include "economy/RewardItem.h"

#include <string>

#include "config/tables/MainDataConfigManager.h"
#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace {
// Fills one reward cell from a bonus row. The constructor looks the row up, asks the wallet
// whether its resource is an unlimited pre-level item, and then shows either the timed group or
// the plain icon with its amount. The helpers find a child by path and do nothing when the object,
// the child or its component is missing, so a prefab that lacks a part is still filled as far as
// it goes.
engine::GameObject* Child(engine::GameObject* go, const char* path) {
  engine::Transform* t = go ? go->transform()->Find(path) : nullptr;
  return t ? t->gameObject() : nullptr;
}
void Show(engine::GameObject* go, const char* path, bool show) {
  if (auto* child = Child(go, path)) child->SetActive(show);
}
void SetIcon(engine::GameObject* go, const char* path, std::shared_ptr<engine::Sprite> sprite) {
  if (auto* child = Child(go, path))
    if (auto image = child->GetComponent<engine::Image>()) image->SetSprite(std::move(sprite));
}
void SetText(engine::GameObject* go, const char* path, const std::string& text) {
  if (auto* child = Child(go, path))
    if (auto label = child->GetComponent<engine::Text>()) label->SetText(text);
}
}  // namespace

RewardItem::RewardItem(engine::GameObject* go, int32_t id) {
  const auto* bonus = go ? Quenlow::MainDataConfigManager::Instance()->GetBonus(id) : nullptr;
  if (!bonus) return;
  ResData reward = bonus->ToResData();
  const auto rid = static_cast<ResourceId>(reward.id);
  if (UserData::IsUnlimitPreItem(rid)) {
    // Each branch also hides the other's parts, so a cell filled before with the other kind of
    // reward keeps no leftovers.
    Show(go, "Icon", false);
    Show(go, "Text", false);
    Show(go, "InfiniteGroup", true);
    SetIcon(go, "InfiniteGroup/Icon", UserData::GetResourceIcon(rid, UserData::ResourceSubType::ForRibbon));
    Show(go, "InfiniteGroup/Text", true);
    SetText(go, "InfiniteGroup/Text", reward.NumString(""));
    return;
  }
  Show(go, "Icon", true);
  SetIcon(go, "Icon", UserData::GetResourceIcon(rid, UserData::ResourceSubType::Normal));
  Show(go, "InfiniteGroup", false);
  // A num of 1 hides the number and shows the icon alone; a num of 2 shows both.
  const bool single = bonus->num < 2;
  Show(go, "Text", !single);
  if (!single) SetText(go, "Text", reward.NumString(""));
}
