// Booster buttons of the in-level window.
#include "ui/match3/PowerButtonWrapper.h"

#include <fmt/format.h>

#include "economy/UserData.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/utils/CommonUtilsLog.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageM3Game.h"
#include "ui/match3/BoosterLock.h"
#include "ui/match3/UIMatchGameMainController.h"

namespace {
// Needs a non-null `go`, which Update checks before its first call; only a missing child is
// tolerated.
void SetChildActive(engine::GameObject* go, const char* path, bool active) {
  if (auto* t = go->transform()->Find(path)) t->gameObject()->SetActive(active);
}

// A booster counts as unlocked once its id is a key in BoostUseState, whatever value is stored
// there. Until the storage exists and is initialised the answer is locked, so the button can be
// drawn early.
bool Unlocked(ResourceId pid) {
  using QuenlowSDK::Storage::StorageManager;
  if (!StorageManager::HasInstance() || !StorageManager::Instance()->Inited()) return false;
  try {
    auto* m3 = StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>();
    return m3->BoostUseState().ContainsKey(static_cast<int32_t>(pid));
  } catch (const std::out_of_range&) {
    // A failed lookup reads as locked and doesn't escape into Update or a tap.
    return false;
  }
}
}  // namespace

BlockType PowerButtonWrapper::PowerBlockType(ResourceId pid) {
  const int32_t id = static_cast<int32_t>(pid);
  // The range is checked before the shift, so id 1 gives 236 and id 4 gives 239, while 0 or 5
  // gives Dummy, which OnClicked refuses.
  return id >= 1 && id <= 4 ? static_cast<BlockType>(id + 235) : BlockType::Dummy;
}

void PowerButtonWrapper::Init(ResourceId pid, engine::GameObject* go, UIMatchGameMainController* parent) {
  _pid = pid;
  _go = engine::Ref<engine::GameObject>(go);
  _parent = parent;
  if (auto button = go ? go->GetComponent<engine::Button>() : nullptr) {
    // The listener keeps the window reference and the id, not this wrapper's address. Each tap
    // asks the window for the wrapper again, and an empty reference or a null answer makes the tap
    // do nothing.
    engine::Ref<UIMatchGameMainController> owner(parent);
    button->onClick.AddListener([owner, pid] {
      if (auto* self = owner ? owner->PowerButton(pid) : nullptr) self->OnClicked();
    });
  }
  Update();
}

void PowerButtonWrapper::Update() {
  engine::GameObject* go = _go.get();
  if (!go) return;
  const bool unlocked = Unlocked(_pid);
  const int32_t count = UserData::Instance()->GetRes(_pid);
  // A locked slot still takes a tap, to say from which level it opens.
  if (auto button = go->GetComponent<engine::Button>()) button->SetInteractable(true);
  SetChildActive(go, "Iocn", unlocked);
  SetChildActive(go, "LockIcon", !unlocked);
  // For an unlocked booster exactly one of these two shows: a count of 1 gives the number, 0 gives
  // the buy mark. A locked one shows neither.
  SetChildActive(go, "CountGroup", unlocked && count >= 1);
  SetChildActive(go, "ButtonAdd", unlocked && count < 1);
  if (auto* t = go->transform()->Find("CountGroup/Text"))
    if (auto text = t->gameObject()->GetComponent<engine::Text>()) text->SetText(std::to_string(count));
  if (unlocked) return;
  if (auto* t = go->transform()->Find("LockIcon/Text"))
    if (auto text = t->gameObject()->GetComponent<engine::Text>()) text->SetText(BoosterLock::Label(_pid));
}

// The checks run in order: known booster, then lock, then wallet. A locked booster therefore never
// reaches the buy or the use, even with a count above zero.
void PowerButtonWrapper::OnClicked() {
  const BlockType bt = PowerBlockType(_pid);
  if (bt == BlockType::Dummy) {
    CommonUtils::LogError(fmt::format("Unknown Power {0}", ResourceIdName(_pid)));
    return;
  }
  if (!Unlocked(_pid)) {
    BoosterLock::SayWhyLocked(_pid);
    return;
  }
  if (!_parent) return;
  // The count is read again at the tap, so the choice between buying and using doesn't depend on
  // the number last drawn.
  if (UserData::Instance()->GetRes(_pid) < 1)
    _parent->OnClickedAdd(_pid);
  else
    _parent->ClickPower(bt);
}
