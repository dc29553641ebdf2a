// Room items, their placeholder-art graphics and the room background.
#include "home/RoomItem.h"

#include <algorithm>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/media/Animator.h"
#include "engine/media/RuntimeAnimatorController.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/routines/Wait.h"
#include "engine/ui/Graphic.h"
#include "framework/core/CoroutineManager.h"
#include "framework/core/SfxNameConst.h"
#include "framework/core/TimeScheduler.h"
#include "framework/core/UINameConst.h"
#include "framework/core/WindowPort.h"
#include "framework/scene/PathManager.h"
#include "services/AudioManager.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsTween.h"
#include "framework/utils/TextFormat.h"
#include "home/Room.h"
#include "home/RoomManager.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"

// Shows room items as prefab instances and answers where they are and whether a point hits them. A
// RoomItem picks its design offset by the items fitted in other nodes, and creates its
// RoomItemGraphic when UpdateSpriteAndOffset() first runs. The graphic loads and places the art,
// adds effects and an animator, and passes touches to its RoomArtPiece parts, which test a polygon
// and then the picture's alpha. Stored positions depend on the camera and on the frame statics in
// Room, so UpdateWorldPos() must run again after those change. RoomGraphic holds the background
// under its own root.
ENGINE_REGISTER_COMPONENT(RoomArtPiece, engine::Behaviour);

namespace {
// Drawn art is hit where its pixel's alpha passes this.
constexpr float kHitAlpha = 0.1f;
}  // namespace

// Prepares the hit shape once. The polygon is a flat list x, y, x, y in the part's local space, so
// fewer than six numbers cannot form an area and are left alone.
void RoomArtPiece::Awake() {
  auto renderer = gameObject()->GetComponent<engine::SpriteRenderer>();
  if (!renderer || sprite.empty()) return;
  renderer->sprite = engine::LoadSprite(sprite);
  const auto& drawn = renderer->sprite;
  if (!drawn || polygon.size() < 6) return;
  if (drawn->texture) {
    // The art's alpha is read off the frame now, so the first tap on it does not decode the picture.
    drawn->texture->PrepareAlphaTest(kHitAlpha);
    return;
  }
  // Art drawn as its placeholder shape is tapped over that shape, within the polygon's box.
  float x0 = polygon[0], x1 = polygon[0], y0 = polygon[1], y1 = polygon[1];
  // The i + 1 test skips a last x without its y. Points (0, 0), (4, 0) and (4, 2) give a box from
  // (0, 0) to (4, 2).
  for (size_t i = 0; i + 1 < polygon.size(); i += 2) {
    x0 = std::min(x0, polygon[i]), x1 = std::max(x1, polygon[i]);
    y0 = std::min(y0, polygon[i + 1]), y1 = std::max(y1, polygon[i + 1]);
  }
  std::vector<engine::Vector2> outline;
  engine::SpriteShapeOutline(drawn->placeholderShape, engine::Rect(x0, y0, x1 - x0, y1 - y0), outline);
  polygon.clear();
  for (size_t i = 1; i < outline.size(); ++i) {  // the ring, without the fan's centre
    polygon.push_back(outline[i].x);
    polygon.push_back(outline[i].y);
  }
}

// Works in local space, so the part's position, rotation and scale are undone first. The polygon
// is the first, cheaper test; the alpha test then drops see-through spots inside it.
bool RoomArtPiece::Contains(const engine::Vector3& worldPoint) const {
  if (polygon.size() < 6) return false;
  const engine::Vector3 p = transform()->InverseTransformPoint(worldPoint);
  bool inside = false;
  const size_t n = polygon.size() / 2;
  // j starts at the last point, so the edge that closes the ring is tested as well.
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const float xi = polygon[2 * i], yi = polygon[2 * i + 1], xj = polygon[2 * j], yj = polygon[2 * j + 1];
    // Each edge that crosses the point's height to the right of it flips the answer, and an odd
    // number means inside. The first condition is false for a flat edge, which also keeps yj - yi
    // from being 0. In a square from (0, 0) to (4, 4), the point (1, 2) has only the right edge,
    // at x = 4, to its right, so it is inside.
    if ((yi > p.y) != (yj > p.y) && p.x < (xj - xi) * (p.y - yi) / (yj - yi) + xi) inside = !inside;
  }
  if (!inside) return false;
  // Drawn art is hit where its picture is: the sprite's pixel under the point is not see-through.
  auto renderer = gameObject()->GetComponent<engine::SpriteRenderer>();
  const engine::Sprite* art = renderer && renderer->sprite ? renderer->sprite.get() : nullptr;
  if (!art || !art->texture) return true;
  const engine::Rect r = art->textureRect();
  // From local units to texture pixels, with the pivot as origin: in a rect at x = 0 of width 100,
  // with pivot 0.5 and 100 pixels a unit, a local x of 0.2 gives 50 + 20 = 70.
  const float px = r.x + art->pivot.x * r.width + p.x * art->pixelsPerUnit;
  const float py = r.y + art->pivot.y * r.height + p.y * art->pixelsPerUnit;
  // The upper bounds are excluded because the casts below cut to whole pixels; without this test a
  // point past the rect would read other parts of the texture.
  if (px < r.xMin() || py < r.yMin() || px >= r.xMax() || py >= r.yMax()) return false;
  return art->texture->AlphaAbove(static_cast<int32_t>(px), static_cast<int32_t>(py), kHitAlpha);
}

namespace {

// Runs the callback after `seconds` of game time (at once for none).
void CallAfter(std::function<void()> cb, float seconds) {
  if (!cb) return;
  if (seconds <= 0.0f) {
    cb();
    return;
  }
  // The callback and the delay are parameters, so the coroutine keeps its own copies after
  // CallAfter() returns.
  auto wait = [](std::function<void()> done, float s) -> engine::Routine {
    co_await engine::WaitForSeconds{s};
    done();
  };
  Framework::CoroutineManager::Instance()->StartCoroutine(wait(std::move(cb), seconds));
}

std::string ArtFolder(int32_t resId) { return "RoomRes/Prefabs/Room/Room" + std::to_string(resId); }

}  // namespace

// --- RoomItemGraphic -----------------------------------------------------------------------------

RoomItemGraphic::RoomItemGraphic(RoomItem* item, engine::Vector2 offset) : item_(item), offset_(offset) {
  SetItemSprite(offset);
}

RoomItemGraphic::~RoomItemGraphic() {
  if (auto* obj = instance_.get()) engine::Destroy(obj);
}

// The first successful call builds the instance; later calls only show it again, move it and
// refresh its colour and order. The graphic can therefore exist with no instance, and the other
// methods test for that.
void RoomItemGraphic::SetItemSprite(engine::Vector2 offset) {
  offset_ = offset;
  Room* room = item_->room();
  // A template that was not found is looked for again on the next call.
  if (!instance_) {
    const std::string path = ArtFolder(room->ResId()) + "/" + item_->Id();
    auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(path);
    if (!prefab) {
      CommonUtils::LogError(TextFormat::Format("{0}.SetItemSprite, cannot load item, room = {1}, item = {2}",
                                               "RoomItemGraphic", room->ResId(), item_->Id()),
                            false);
    } else {
      instance_ = engine::Instantiate(prefab, item_->Node()->transform());
      // Both lists are taken before the effects are added, so the white tint and sorting order set
      // below do not reach the effects' own renderers.
      renderers_ = instance_->GetComponentsInChildren<engine::SpriteRenderer>(false);
      pieces_ = instance_->GetComponentsInChildren<RoomArtPiece>(false);
      AddEffects();
      AddAnimator();
      engine::Transform* t = instance_->transform();
      t->SetLocalRotation(engine::Quaternion::identity());
      t->SetLocalScale(engine::Vector3::one());
      instance_->layer = static_cast<int32_t>(RoomResLayer::Item);
    }
  }
  if (auto* obj = instance_.get()) {
    obj->SetActive(true);
    // The art stands at its design offset (100 pixels a unit), drawn in its node's queue: the room's templates
    // carry no placement or draw order of their own, so an instance left at the node's origin would pile every
    // item of the room on its centre.
    obj->transform()->SetLocalPosition(engine::Vector3(offset.x / 100.0f, offset.y / 100.0f, 0.0f));
    for (auto& r : renderers_)
      if (r) {
        r->color = engine::Color::white();
        r->sortingOrder = item_->Node()->RenderQueue();
      }
  }
  UpdateWorldPos();
}

// Effects hang under the child named 01; a template without that child gets none.
void RoomItemGraphic::AddEffects() {
  engine::Transform* first = instance_->transform()->Find("01");
  if (!first) return;
  for (const auto& effect : item_->Effects()) {
    // A missing effect template is skipped: the item shows without it.
    auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>("RoomRes/Prefabs/effect/" + effect.prefabName);
    if (!prefab) continue;
    auto go = engine::Instantiate(prefab, first);
    go->name = effect.objectName;
    engine::Transform* t = go->transform();
    t->SetLocalPosition(engine::Vector3::zero());
    t->SetLocalRotation(engine::Quaternion::identity());
    t->SetLocalScale(engine::Vector3::one());
    // A failing Cover() is logged so that it stops neither the remaining effects nor the item
    // itself.
    try {
      effect.Cover(t);
    } catch (const std::exception& e) {
      CommonUtils::LogWarning(std::string("RoomItemGraphic effect ") + effect.prefabName + ": " + e.what());
    }
  }
}

void RoomItemGraphic::AddAnimator() {
  engine::GameObject* go = instance_.get();
  // An animator is added only when a controller is configured. Otherwise animator_ can end up
  // null, and the play methods then go on without an animation.
  if (!item_->Controller().empty()) {
    auto animator = go->GetComponent<engine::Animator>();
    if (!animator) animator = go->AddComponent<engine::Animator>();
    auto controller = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::RuntimeAnimatorController>(
        "RoomRes/Animations/" + item_->Controller(), false, true, item_->Controller());
    if (controller)
      animator->SetRuntimeAnimatorController(controller);
    else
      CommonUtils::LogWarning("RoomItemGraphic: no animator controller " + item_->Controller());
  }
  // A template's own animator plays even without a configured controller.
  animator_ = go->GetComponent<engine::Animator>();
}

// Scales by the larger ratio, so that the design frame fills the screen as it does in the camera
// fit. On 1080 by 1920 with a frame of 864 by 1720 centred on 0, the ratios are 1.25 and 1.116, so
// x = 86.4 becomes 86.4 * 1.25 + 540 = 648.
engine::Vector3 RoomItemGraphic::ConvertOffsetToScreenPos(engine::Camera* camera, float x, float y) {
  const float w = static_cast<float>(engine::Camera::screenWidth());
  const float h = static_cast<float>(engine::Camera::screenHeight());
  const float scale = std::max(w / Room::DesignWidth(), h / Room::DesignHeight());
  const engine::Vector2 c = Room::CenterPosition();
  // A perspective camera needs the distance to the plane z = 0: from z = -5 this is 5. An
  // orthographic one takes 0.
  const float z = camera && !camera->orthographic ? -camera->transform()->position().z : 0.0f;
  return engine::Vector3((x - c.x) * scale + w * 0.5f, (y - c.y) * scale + h * 0.5f, z);
}

// Stores a snapshot: later camera moves do not change it until this runs again. Without a camera
// the design offset itself serves, at 100 pixels a unit.
void RoomItemGraphic::UpdateWorldPos() {
  engine::Camera* camera = item_->room()->Camera();
  screenPos_ = ConvertOffsetToScreenPos(camera, offset_.x, offset_.y);
  worldPos_ = camera ? camera->ScreenToWorldPoint(screenPos_) : engine::Vector3(offset_.x / 100.0f, offset_.y / 100.0f, 0);
}

// Parts are counted from 1 and found by path: 01/01, then 02/02. Missing parts add nothing, so the
// list can be shorter than the child count.
std::vector<std::shared_ptr<engine::Sprite>> RoomItemGraphic::GetSprites() const {
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  if (!instance_) return sprites;
  const int32_t count = instance_->transform()->childCount();
  for (int32_t i = 1; i <= count; ++i)
    if (auto* child = instance_->transform()->Find(TextFormat::Format("0{0}/0{1}", i, i)))
      if (auto r = child->gameObject()->GetComponent<engine::SpriteRenderer>()) sprites.push_back(r->sprite);
  return sprites;
}

// Child i takes sprites[i] on its own child named last. Children beyond the list, or without such
// a child, keep what they show.
void RoomItemGraphic::SetLastRender(const std::vector<std::shared_ptr<engine::Sprite>>& sprites) {
  if (!instance_) return;
  engine::Transform* t = instance_->transform();
  for (int32_t i = 0; i < t->childCount(); ++i)
    if (auto* last = t->GetChild(i)->Find("last"); last && static_cast<size_t>(i) < sprites.size())
      if (auto r = last->gameObject()->GetComponent<engine::SpriteRenderer>()) r->sprite = sprites[i];
}

// Hides the part's siblings before showing it. For 02/01 those are the children of 02; a path
// without a slash works on the top level. The parent itself is not switched on.
void RoomItemGraphic::OnlyShowPart(const std::string& path) {
  if (!instance_) return;
  const size_t slash = path.find('/');
  engine::Transform* parent = slash == std::string::npos ? instance_->transform()
                                                         : instance_->transform()->Find(path.substr(0, slash));
  if (parent)
    for (int32_t i = 0; i < parent->childCount(); ++i) parent->GetChild(i)->gameObject()->SetActive(false);
  SetPartActive(path, true);
  CommonUtils::Log("OnlyShowPart " + path);
}

void RoomItemGraphic::SetPartActive(const std::string& path, bool active) {
  if (!instance_) return;
  if (auto* part = instance_->transform()->Find(path)) {
    part->gameObject()->SetActive(active);
    return;
  }
  CommonUtils::LogWarning("Can't find part " + path + " in " + instance_->name);
}

// The point is in screen pixels. Hidden art is refused through activeInHierarchy(), and a part
// that is gone is passed over.
bool RoomItemGraphic::TouchTest(float x, float y) const {
  engine::Camera* camera = item_->room()->Camera();
  if (!camera || !instance_ || !instance_->activeInHierarchy()) return false;
  const engine::Vector3 world = camera->ScreenToWorldPoint(engine::Vector3(x, y, 0.0f));
  return std::any_of(pieces_.begin(), pieces_.end(), [&](const auto& p) { return p && p->Contains(world); });
}

void RoomItemGraphic::OnAppear(std::function<void()> cb) {
  if (engine::Animator* a = animator_.get()) {
    a->Play(Room::ANI_APPEAR, 0);
    CallAfter(std::move(cb), CommonUtils::GetAnimTime(a, Room::ANI_APPEAR));
    return;
  }
  if (cb) cb();
}

void RoomItemGraphic::PlayTimed(const char* animation, std::function<void()> cb, float time) {
  if (engine::Animator* a = animator_.get()) {
    // The callback is dropped when the animator is gone by the end of the first frame.
    Framework::CoroutineManager::Instance()->StartCoroutine(CommonUtils::PlayAnimation(a, animation, "", std::move(cb), time));
    return;
  }
  CallAfter(std::move(cb), time);
}

// With an animator the time argument gives way to the animation's own length; it counts only when
// there is none.
void RoomItemGraphic::Clean(std::function<void()> cb, float time) {
  if (engine::Animator* a = animator_.get()) {
    a->Play(Room::ANI_CLEAN, 0);
    CallAfter(std::move(cb), CommonUtils::GetAnimTime(a, Room::ANI_CLEAN));
    return;
  }
  CallAfter(std::move(cb), time);
}

void RoomItemGraphic::TryPlayAni(const std::string& name) {
  if (engine::Animator* a = animator_.get()) a->Play(name, 0);
}

void RoomItemGraphic::PlayFlyExpAnimation(std::function<void()>) {
  if (!Framework::WindowPort::IsOpen(UINameConst::UIDecorationMain)) return;
  const std::string path = PathManager::HomePrefabs("Efx_Currency_exp");
  auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(path);
  if (!prefab) {
    CommonUtils::LogError("RoomItemGraphic.PlayFlyExpAnimation: no template " + path);
    return;
  }
  auto label = engine::Instantiate(prefab);
  if (auto* image = label ? label->transform()->Find("Image") : nullptr)
    if (auto img = image->gameObject()->GetComponent<engine::Image>())
      img->SetSprite(QuenlowSDK::Asset::ResourcesManager::Instance()->GetSpriteVariant(
          "UIDecorationMainAtlas", "ui_home_decoration_exp_label_bg"));
  // The label may be destroyed before the 0.8 seconds are over, so the task holds a Ref and tests
  // it. The sound plays either way.
  engine::Ref<engine::GameObject> ref(label.get());
  Framework::TimeScheduler::Schedule(0.8f, [ref] {
    Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_room_exp_fly);
    if (ref) engine::Destroy(ref.get());
  });
}

// Keeps the instance, so SetItemSprite() can show it again without another load.
void RoomItemGraphic::Clear() {
  if (auto* obj = instance_.get()) obj->SetActive(false);
}

// --- RoomItem ------------------------------------------------------------------------------------

RoomItem::RoomItem(const Home::Core::RoomItemCfg& config, RoomNode* node) : _node(node), _graphicConfig(config) {}

RoomItem::~RoomItem() = default;

Room* RoomItem::room() const { return _node->GetRoom(); }

std::shared_ptr<engine::Sprite> RoomItem::Icon() {
  if (!_icon) _icon = GetItemIcon(Id(), room()->ResId());
  return _icon;
}

std::shared_ptr<engine::Sprite> RoomItem::GetItemIcon(const std::string& itemId, int32_t roomResId) {
  // Only the part after the last # names the icon: for a#b the sprite is b_2d_256, while an id
  // without # is used whole.
  const size_t hash = itemId.rfind('#');
  const std::string name = (hash == std::string::npos ? itemId : itemId.substr(hash + 1)) + "_2d_256";
  return QuenlowSDK::Asset::ResourcesManager::Instance()->GetSpriteVariant("Icon" + std::to_string(roomResId), name,
                                                                         false, false);
}

int64_t RoomItem::parseNodeID(const std::string& itemId) { return Home::Core::ParseNodeID(itemId).value_or(0); }

engine::Vector3 RoomItem::ScreenPos() const { return _graphic ? _graphic->ScreenPos() : engine::Vector3(); }
engine::Vector2 RoomItem::Offset() const { return _graphic ? _graphic->Offset() : engine::Vector2(); }

// Before there is a graphic the position is worked out afresh and not stored. That path can also
// set the node's parent id, through checkParentNode().
engine::Vector3 RoomItem::WorldPosition() {
  if (_graphic) return _graphic->WorldPosition();
  const engine::Vector2 offset = ComputeOffset();
  engine::Camera* camera = room()->Camera();
  const engine::Vector3 screen = RoomItemGraphic::ConvertOffsetToScreenPos(camera, offset.x, offset.y);
  return camera ? camera->ScreenToWorldPoint(screen) : engine::Vector3(offset.x / 100.0f, offset.y / 100.0f, 0);
}

// An empty id sets no condition. Otherwise the id matches only when its node is built and
// currently holds that very item; the parent id is recorded on the node before this is known.
bool RoomItem::checkParentNode(const std::string& itemId) {
  if (itemId.empty()) return true;
  const int64_t parent = parseNodeID(itemId);
  _node->SetParentId(parent);
  RoomNode* node = room()->FindBuiltNode(parent);
  return node && node->CurrentItem() && node->CurrentItem()->Id() == itemId;
}

engine::Vector2 RoomItem::ComputeOffset() {
  engine::Vector2 offset;
  // The last matching entry wins. With an entry for the empty key at (0, 0) followed by one for a
  // fitted item at (10, 5), the result is (10, 5); with no match it is zero.
  for (const auto& pos : _graphicConfig.offsetItemCfg.pos)
    if (checkParentNode(pos.key)) offset = pos.value;
  return offset;
}

// A new graphic applies the offset in its constructor, so only one branch is needed. Parts are
// switched last, because that needs the graphic.
void RoomItem::UpdateSpriteAndOffset() {
  const engine::Vector2 offset = ComputeOffset();
  if (_graphic)
    _graphic->SetItemSprite(offset);
  else
    _graphic = std::make_unique<RoomItemGraphic>(this, offset);
  CheckTriggeredSubPart();
}

void RoomItem::CheckTriggeredSubPart() {
  if (!_graphic) return;
  const RoomData* data = room()->Data();
  // Shows run before hides, so for a part in both lists the hide has the last word.
  for (const auto& [part, nodeId] : _node->Config()->PartShowByOtherNode)
    if (data->IsNodeOwned(nodeId)) _graphic->ShowSubPart(part);
  for (const auto& [part, nodeId] : _node->Config()->PartHideByOtherNode)
    if (data->IsNodeOwned(nodeId)) _graphic->HideSubPart(part);
}

// No value means there is no graphic yet; an empty list means the graphic has no sprites to give.
std::optional<std::vector<std::shared_ptr<engine::Sprite>>> RoomItem::GetSprites() const {
  if (!_graphic) return std::nullopt;
  return _graphic->GetSprites();
}

void RoomItem::SetLastRender(const std::vector<std::shared_ptr<engine::Sprite>>& sprites) {
  if (_graphic) _graphic->SetLastRender(sprites);
}

void RoomItem::OnlyShowPart(const std::string& path) {
  if (_graphic) _graphic->OnlyShowPart(path);
}
void RoomItem::HidePart(const std::vector<std::string>& paths) {
  if (_graphic)
    for (const auto& p : paths) _graphic->HideSubPart(p);
}
void RoomItem::ShowPart(const std::vector<std::string>& paths) {
  if (_graphic)
    for (const auto& p : paths) _graphic->ShowSubPart(p);
}

void RoomItem::PendingReceived() {
  UpdateSpriteAndOffset();
  OnChangeDifferentItem(nullptr, -1.0f);
}

void RoomItem::ClearGraphic() {
  if (_graphic) _graphic->Clear();
}

void RoomItem::SaveSelection() { room()->SetSelectedItem(_node->Id(), Id()); }

// Old items never take a touch, even while their art is shown.
bool RoomItem::TouchTest(engine::Vector2 screenPoint) const {
  if (IsOld() || !_graphic) return false;
  return _graphic->TouchTest(screenPoint.x, screenPoint.y);
}

void RoomItem::UpdateWorldPos() {
  if (_graphic) _graphic->UpdateWorldPos();
}

void RoomItem::OnTap() {
  if (_graphic) _graphic->OnTap();
}
void RoomItem::OnSelected() {
  if (_graphic) _graphic->OnSelected();
}
void RoomItem::OnDeSelect() {
  if (_graphic) _graphic->OnDeSelect();
}

// Runs the callback even without a graphic, so a chain that waits on the appearance goes on.
void RoomItem::TryAppear(std::function<void()> callback) {
  if (_graphic)
    _graphic->OnAppear(std::move(callback));
  else if (callback)
    callback();
}

// Without a graphic the callback is not run at all, unlike in TryAppear(); the timed calls down to
// Clean() work the same way.
void RoomItem::OnChangeDifferentItem(std::function<void()> callback, float time) {
  if (_graphic) _graphic->OnChangeDifferentItem(std::move(callback), time);
}
void RoomItem::OnReplaceConfirm(std::function<void()> callback, float time) {
  if (_graphic) _graphic->OnReplaceonfirm(std::move(callback), time);
}
void RoomItem::OnConfirm(std::function<void()> callback, float time) {
  if (_graphic) _graphic->OnConfirm(std::move(callback), time);
}
void RoomItem::OnFade(std::function<void()> callback, float time) {
  if (_graphic) _graphic->OnFade(std::move(callback), time);
}
void RoomItem::OnDisappearItem(std::function<void()> callback, float time) {
  if (_graphic) _graphic->OnDisappearItem(std::move(callback), time);
}
void RoomItem::Clean(std::function<void()> callback, float time) {
  if (_graphic) _graphic->Clean(std::move(callback), time);
}
void RoomItem::TryPlayAni(const std::string& name) {
  if (_graphic) _graphic->TryPlayAni(name);
}

// --- RoomGraphic ---------------------------------------------------------------------------------

RoomGraphic::RoomGraphic(Room* room) : _room(room) {
  root_ = engine::GameObject::Create("Room_" + std::to_string(room->Id()));
  engine::Transform* t = root_->transform();
  t->SetLocalPosition(engine::Vector3::zero());
  t->SetLocalRotation(engine::Quaternion::identity());
  t->SetLocalScale(engine::Vector3::one());
  const std::string res = std::to_string(room->ResId());
  const std::string path = ArtFolder(room->ResId()) + "/room2d_Room" + res;
  auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(path);
  if (!prefab) {
    CommonUtils::LogError(TextFormat::Format("{0}.RoomGraphic, load resource error, path = {1}", "RoomGraphic", path), false);
    return;
  }
  auto art = engine::Instantiate(prefab, t);
  engine::Vector3 p = art->transform()->localPosition();
  // Pushes the background 10 units along z, away from the camera that focusing keeps at z = -5, so
  // that it lies behind the items, whose local z is 0.
  art->transform()->SetLocalPosition(engine::Vector3(p.x, p.y, p.z + 10.0f));
  art->layer = static_cast<int32_t>(RoomResLayer::Room);
  _bgSprites = art->GetComponentsInChildren<engine::SpriteRenderer>(true);
}

// The list is cleared as well, because its renderers go with the root.
void RoomGraphic::Dispose() {
  if (auto* obj = root_.get()) engine::DestroyImmediate(obj);
  _bgSprites.clear();
}
