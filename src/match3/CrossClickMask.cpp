// The cross-shaped overlay that lets the player pick one of five cells.
#include "match3/CrossClickMask.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/media/SpriteRenderer.h"
#include "match3/BoardBlock.h"
#include "match3/MatchGameMain.h"

namespace MatchGame {

// Shows a cross over one board cell and answers the caller with the piece picked, or with null.
// Awake ties each hit box to a handler, and ShowAt hooks click input, places the mask and stores
// the callback. A click then runs through OnInput to the handler of the first box hit, and on to
// OnRet, which hides the mask before it answers. Every showing ends in OnRet, including one cut
// short by a newer ShowAt, unless the mask is destroyed first.
ENGINE_REGISTER_COMPONENT(CrossClickMask);

namespace {
// Almost transparent, so a selectable arm looks uncovered, while kDarkAlpha shades the others.
constexpr float kSelectableAlpha = 0.003921569f;
constexpr float kDarkAlpha = 0.8235294f;

// Distance along the ray to the box, or a negative value when it misses.
float HitBox(const engine::Ray& ray, const engine::Bounds& b) {
  // Starting tmin at 0 rules out boxes behind the origin and gives 0 for an origin inside the box.
  float tmin = 0.0f, tmax = std::numeric_limits<float>::infinity();
  const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z}, d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
  const engine::Vector3 lo = b.min(), hi = b.max();
  const float l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces can't be divided by its direction; it hits only if the
    // origin already lies between them.
    if (std::fabs(d[i]) < 1e-8f) {
      if (o[i] < l[i] || o[i] > h[i]) return -1.0f;
      continue;
    }
    float t1 = (l[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
    // A negative direction meets the far face first, so the two are put in order before the range
    // narrows.
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return -1.0f;
  }
  return tmin;
}
}  // namespace

void CrossClickMask::Awake() {
  s_Instance = this;
  using Handler = void (CrossClickMask::*)();
  // The order matters: OnInput stops at the first box hit, so where boxes overlap, the five
  // picking boxes win over the cancelling ones.
  const std::pair<const char*, Handler> boxes[] = {
      {"masks/left", &CrossClickMask::OnLeftClicked},   {"masks/right", &CrossClickMask::OnRightClicked},
      {"masks/up", &CrossClickMask::OnUpClicked},       {"masks/down", &CrossClickMask::OnDownClicked},
      {"masks/center", &CrossClickMask::OnCenterClicked}, {"left", &CrossClickMask::OnCancelClicked},
      {"right", &CrossClickMask::OnCancelClicked},      {"top", &CrossClickMask::OnCancelClicked},
      {"down", &CrossClickMask::OnCancelClicked},       {"cross", &CrossClickMask::OnCancelClicked}};
  for (auto& [path, handler] : boxes) {
    engine::Transform* t = transform()->Find(path);
    auto bc = t ? t->gameObject()->GetComponent<engine::BoxCollider>() : engine::Ref<engine::BoxCollider>();
    if (!bc) {
      engine::Debug::LogError(std::string("CrossClickMask misses the hit box ") + path);
      continue;
    }
    m_BCs.push_back(bc);
    m_Triggers[bc.get()] = handler;
  }
  gameObject()->SetActive(false);
}

void CrossClickMask::OnDestroy() {
  if (m_Hooked)
    if (auto* main = MatchGameMain::Instance()) main->UnHookInput(InputType::Click);
  if (s_Instance == this) s_Instance = nullptr;
}

bool CrossClickMask::IsShown() const { return gameObject()->activeSelf(); }

void CrossClickMask::ShowAt(int32_t x, int32_t y, MaskShowParam mp, Callback cb) {
  // The earlier showing is answered first: its caller may be holding the board's input until it hears back.
  if (IsShown() || m_CB) OnRet(nullptr);
  m_ShowX = x;
  m_ShowY = y;
  // Only a hook of its own is removed again: another's stays in place.
  if (auto* main = MatchGameMain::Instance())
    m_Hooked = main->HookInput(InputType::Click, [this](const InputData& in) { OnInput(in); });
  gameObject()->SetActive(true);
  transform()->SetLocalPosition(engine::Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f));
  m_CB = std::move(cb);
  m_Mp = mp;
  const std::pair<const char*, bool> arms[] = {
      {"masks/left", mp.left_show}, {"masks/right", mp.right_show}, {"masks/up", mp.up_show}, {"masks/down", mp.down_show}};
  for (auto& [path, on] : arms) {
    engine::Transform* arm = transform()->Find(path);
    if (!arm) continue;
    if (auto sr = arm->gameObject()->GetComponent<engine::SpriteRenderer>())
      sr->color = engine::Color(0.0f, 0.0f, 0.0f, on ? kSelectableAlpha : kDarkAlpha);
    for (const char* corner : {"corner1", "corner2"})
      if (engine::Transform* c = arm->Find(corner)) c->gameObject()->SetActive(on);
  }
}

void CrossClickMask::OnInput(const InputData& id) {
  // Without a camera the click position is taken as world x and y, and the ray covers z from
  // -4999.5 to 4999.5.
  engine::Ray ray(engine::Vector3(id.Pos.x, id.Pos.y, -HitDistance * 0.5f), engine::Vector3(0.0f, 0.0f, 1.0f));
  if (auto* main = MatchGameMain::Instance(); main && main->GameCamera)
    ray = main->GameCamera->ScreenPointToRay(engine::Vector3(id.Pos.x, id.Pos.y, 0.0f));
  for (auto& bc : m_BCs) {
    if (!bc) continue;
    float t = HitBox(ray, bc->bounds());
    if (t < 0.0f || t > HitDistance) continue;
    auto handler = m_Triggers.find(bc.get());
    if (handler != m_Triggers.end()) (this->*(handler->second))();
    // Stops after one box, as the handler may already have hidden the mask or, through the
    // callback, shown it again.
    return;
  }
}

GameBaseObject* CrossClickMask::PieceAt(int32_t dx, int32_t dy, bool selectable) const {
  // A darkened arm yields null, which the caller can't tell from a cancel or an empty cell.
  if (!selectable) return nullptr;
  auto* main = MatchGameMain::Instance();
  if (!main) return nullptr;
  engine::Vector3 p = transform()->localPosition();
  // Rounds because a cast alone would cut 2.9999 down to 2. The cell comes from the transform, so
  // SetShowX and SetShowY don't move the pick.
  int32_t cx = static_cast<int32_t>(std::lround(p.x)), cy = static_cast<int32_t>(std::lround(p.y));
  BoardBlock* bb = main->GetBlockAt(cx + dx, cy + dy);
  return bb ? bb->GetObjectFillLayer(BlockType::MatchLayer) : nullptr;
}

void CrossClickMask::OnLeftClicked() { OnRet(PieceAt(-1, 0, m_Mp.left_show)); }
void CrossClickMask::OnRightClicked() { OnRet(PieceAt(1, 0, m_Mp.right_show)); }
void CrossClickMask::OnUpClicked() { OnRet(PieceAt(0, 1, m_Mp.up_show)); }
void CrossClickMask::OnDownClicked() { OnRet(PieceAt(0, -1, m_Mp.down_show)); }
void CrossClickMask::OnCenterClicked() { OnRet(PieceAt(0, 0, true)); }

void CrossClickMask::Hide() {
  if (m_Hooked)
    if (auto* main = MatchGameMain::Instance()) main->UnHookInput(InputType::Click);
  // Cleared so that a later Hide or OnDestroy doesn't remove a hook someone else has set since.
  m_Hooked = false;
  gameObject()->SetActive(false);
}

void CrossClickMask::OnRet(GameBaseObject* r) {
  Hide();
  // Taken out and cleared before the call, so the callback may call ShowAt and its new callback
  // survives.
  Callback cb = std::move(m_CB);
  m_CB = nullptr;
  if (cb) cb(r);
}

// The stored cell outlives the showing, hence the check that the mask is still up.
bool CrossClickMask::IsShowAt(int32_t x, int32_t y) const { return IsShown() && x == m_ShowX && y == m_ShowY; }

}  // namespace MatchGame
