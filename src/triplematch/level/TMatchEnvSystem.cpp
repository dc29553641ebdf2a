// The level stage's build: scene, camera poses, wall and banner fit, collector slots, bounds and top tilt.
#include "triplematch/level/TMatchEnvSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/core/ServiceHooks.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/level/TMatchItemSystem.h"

using engine::Vector3;
using QuenlowSDK::DebugUtil;

namespace {
// Builds the stage with the level camera posed twice: first straight down, so that interface
// anchors can be carried onto the floor and the walls put there, then in the tilted pose left for
// play. Node gives null when the scene did not load, and the small helpers turn null into zero or
// no move, so the later steps still run. The order in Init matters: slots and bounds are read from
// walls already shifted for the banner, and the top wall's tilt is worked out from those bounds.
constexpr const char* kScenePath = "Prefabs/TMatch/Match3DScene/Match3DScene";

// World size of the node's box, taken as positive even under a mirrored scale; a missing node or
// box counts as zero, so a bound then falls on the node's position itself.
Vector3 SizeOf(engine::Transform* t) {
  if (!t) return Vector3::zero();
  auto box = t->gameObject()->GetComponent<engine::BoxCollider>();
  if (!box) return Vector3::zero();
  Vector3 s = box->size, l = t->lossyScale();
  return Vector3(s.x * std::abs(l.x), s.y * std::abs(l.y), s.z * std::abs(l.z));
}
Vector3 PosOf(engine::Transform* t) { return t ? t->position() : Vector3::zero(); }
void MoveZ(engine::Transform* t, float dz) {
  if (t) t->SetPosition(t->position() + Vector3(0, 0, dz));
}
}  // namespace

engine::Transform* TMatchEnvSystem::Node(const char* path) const {
  return sceneInstant ? sceneInstant->transform()->Find(path) : nullptr;
}

void TMatchEnvSystem::Init() {
  Root = engine::GameObject::Create("TMatchEnvRoot");
  ItemRoot = engine::GameObject::Create("Item");
  ItemRoot->transform()->SetParent(Root->transform(), false);
  if (auto scene = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(kScenePath)) {
    sceneInstant = engine::Instantiate(scene, Root->transform());
    // SetCollect looks the collector's top up from Root by this exact name, so the two strings
    // must change together.
    if (sceneInstant) sceneInstant->name = "Match3DScene(Clone)";
  } else {
    DebugUtil::LogError("can not find : " + std::string(kScenePath) + " asset.");
  }
  if (auto* camNode = Node("TMatchCamera")) tMatchCamera = camNode->gameObject()->GetComponent<engine::Camera>();
  envGroup = Anchors() ? Anchors()() : nullptr;
  SetCamera();
  tMatchUICamera = Framework::ServiceHooks::UICamera();
  SetScene();
  SetCameraPos();
  SetCollect();
  SetBound();
  // With no items yet the volume is 0 and nothing tilts; MeasurePileOnce calls this again once
  // there is a pile.
  OnItemsCreate();
}

void TMatchEnvSystem::SetCamera() {
  if (!tMatchCamera) return;
  auto* t = tMatchCamera->transform();
  t->SetPosition(Vector3(0, 0, 0));
  t->SetRotation(engine::Quaternion::Euler(90, 0, 0));
  tMatchCamera->orthographicSize = 6.8f;
  tMatchCamera->nearClipPlane = 0.5f;
  tMatchCamera->farClipPlane = 20.0f;
}

// On false, `out` is left untouched, so callers must test the result before using the point.
bool TMatchEnvSystem::Carry(engine::Transform* uiNode, Vector3& out) const {
  if (!uiNode || !tMatchCamera) return false;
  // An overlay canvas (no interface camera) has its world in screen pixels.
  Vector3 screen = tMatchUICamera ? tMatchUICamera->WorldToScreenPoint(uiNode->position()) : uiNode->position();
  // The point of the stage's floor (y = 0) on the level camera's line through it.
  engine::Ray ray = tMatchCamera->ScreenPointToRay(Vector3(screen.x, screen.y, 0));
  if (std::fabs(ray.direction.y) < 1e-6f) return false;
  // The distance along the ray may be negative: an origin at y = -0.5 looking down with direction
  // -1 gives -0.5, which leads back up to y = 0.
  out = ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
  return true;
}

bool TMatchEnvSystem::ToInterface(const Vector3& world, engine::Transform* plane, Vector3& out) const {
  auto* rect = dynamic_cast<engine::RectTransform*>(plane);
  if (!tMatchCamera || !rect) return false;
  Vector3 screen = tMatchCamera->WorldToScreenPoint(world);
  return engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(rect, engine::Vector2(screen.x, screen.y),
                                                                          tMatchUICamera, out);
}

void TMatchEnvSystem::SetScene() {
  if (envGroup) {
    Vector3 p;
    if (Carry(envGroup->Find("Left"), p)) {
      if (auto* l = Node("AirWalls/Left")) l->SetPosition(Vector3(p.x, 0, 0));
      // The right wall mirrors the left anchor and has none of its own: a left point at x = -3
      // puts the walls at -3 and 3.
      if (auto* r = Node("AirWalls/Right")) r->SetPosition(Vector3(-p.x, 0, 0));
    }
    if (Carry(envGroup->Find("Up"), p))
      if (auto* top = Node("AirWalls/Top")) top->SetPosition(Vector3(0, 0, p.z));
  }
  // Comes after the walls are placed, because it shifts the top wall from where it stands and a
  // later SetPosition would wipe that out.
  SetBanner();
}

void TMatchEnvSystem::SetBanner() {
  float h = TMatchModel::Instance()->GetAdaptiveBannerHeight();
  if (!(h > 0)) return;
  engine::Transform* bottom = envGroup ? envGroup->Find("Bottom") : nullptr;
  // The anchor is set h above its group's origin, so carrying it to the floor turns the interface
  // height into a world z, used below as b.
  if (bottom) bottom->SetLocalPosition(Vector3(0, h, 0));
  Vector3 p;
  if (!Carry(bottom, p)) return;
  float b = p.z;
  if (!(b > 0)) return;
  // The walls take 70% of b up to 0.58, and the collector parts take the rest plus 0.1 up to 0.6:
  // b = 0.6 gives d1 = 0.42 and d2 = 0.28.
  float d1 = std::min(b * 0.7f, 0.58f);
  MoveZ(Node("AirWalls/Top"), d1);
  MoveZ(Node("AirWalls/Bottom"), d1);
  float d2 = std::min(b - d1 + 0.1f, 0.6f);
  DebugUtil::Log("[SetBanner] banner, Collect, items fix height: [{0}], Collect ui fix height:[{1}], [{2}]", d1, d2, b);
  if (!(d2 > 0.08f)) return;
  // These nodes hang under Bottom and have already moved by d1, so d2 comes on top: for b = 0.6
  // the mesh rises 0.70 in all, and Pos and Top 0.62.
  MoveZ(Node("AirWalls/Bottom/Collect/Pos"), d2 - 0.08f);
  MoveZ(Node("AirWalls/Bottom/Collect/Top"), d2 - 0.08f);
  MoveZ(Node("AirWalls/Bottom/Collect/Mesh"), d2);
}

// Must follow SetScene, since Carry casts through the camera's current pose; ToInterface works
// with this tilted one once Init is done.
void TMatchEnvSystem::SetCameraPos() {
  if (!tMatchCamera) return;
  tMatchCamera->transform()->SetPosition(Vector3(0, 10, -4.5f));
  tMatchCamera->transform()->SetRotation(engine::Quaternion::Euler(70, 0, 0));
}

void TMatchEnvSystem::SetCollect() {
  Vector3 p = PosOf(Node("AirWalls/Bottom/Collect/Pos"));
  CollectorPos.clear();
  // Slot 3 sits on Pos and the others spread evenly to both sides, the outermost 3 * 0.825 = 2.475
  // away.
  for (int k = 0; k < kCollectorSlots; ++k)
    CollectorPos.push_back(p + Vector3(static_cast<float>(k - 3) * kSlotSpacing, 0, 0));
  engine::Transform* top = Root ? Root->transform()->Find("Match3DScene(Clone)/AirWalls/Bottom/Collect/Top") : nullptr;
  CollectorTopPos = PosOf(top);
}

void TMatchEnvSystem::SetBound() {
  auto* ceiling = Node("AirCeiling");
  auto* left = Node("AirWalls/Left");
  auto* right = Node("AirWalls/Right");
  auto* collect = Node("AirWalls/Bottom/Collect");
  auto* top = Node("AirWalls/Top");
  SceneBoundMin.y = 0.5f;
  SceneBoundMax.y = 8.0f - SizeOf(ceiling).y / 2;
  // Bounds run along the inner faces: a left wall at x = -3 that is 1 wide gives -2.5.
  SceneBoundMin.x = PosOf(left).x + SizeOf(left).x / 2;
  SceneBoundMax.x = PosOf(right).x - SizeOf(right).x / 2;
  SceneBoundMin.z = PosOf(collect).z + SizeOf(collect).z / 2;
  SceneBoundMax.z = PosOf(top).z - SizeOf(top).z / 2;
  SceneRandomPosMin = SceneBoundMin + Vector3(0.25f, 0.25f, 0.25f);
  // New items stay 0.25 inside the bounds, but their far z limit comes from the Cross node and not
  // from the top wall's face.
  SceneRandomPosMax = Vector3(SceneBoundMax.x - 0.25f, SceneBoundMax.y - 0.25f, PosOf(Node("AirWalls/Top/Cross")).z - 0.25f);
}

void TMatchEnvSystem::OnItemsCreate() {
  float v = 0.0f;
  if (TMatchItemSystem::HasInstance())
    for (const auto& item : TMatchItemSystem::Instance()->Items()) v += item->GetVolume();
  float s = (SceneBoundMax.x - SceneBoundMin.x) * (SceneBoundMax.z - SceneBoundMin.z);
  // Volume over floor area is the mean depth of the pile; a floor of no area counts as an empty
  // pile.
  float ratio = s != 0 ? v / s : 0.0f;
  DebugUtil::Log("Operate envTop envStandardVolume : {0}; totalVolume : {1}; radio : {2}", s, v, ratio);
  float r = std::clamp(ratio, 0.0f, 3.5f);
  // Up to 2.8 the wall keeps its rotation; beyond that it starts at -10 degrees and leans further,
  // so a volume of 180 over an area of 60 gives 3.0 and -10.6, and the clamp at 3.5 stops it at
  // -12.1.
  if (r > 2.8f) {
    float angle = -10.0f - 3.0f * (r - 2.8f);
    if (auto* top = Node("AirWalls/Top")) top->SetLocalRotation(engine::Quaternion::Euler(angle, 0, 0));
    DebugUtil::Log("Operate envTop rot : {0}", angle);
  }
}

void TMatchEnvSystem::Release() {
  CollectorPos.clear();
  if (sceneInstant) engine::DestroyImmediate(sceneInstant.get());
  // ItemRoot is a child of Root and goes with it, so only its reference is cleared below.
  if (Root) engine::DestroyImmediate(Root.get());
  sceneInstant = engine::Ref<engine::GameObject>();
  Root = engine::Ref<engine::GameObject>();
  ItemRoot = engine::Ref<engine::GameObject>();
  tMatchCamera = engine::Ref<engine::Camera>();
}
