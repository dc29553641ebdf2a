// The fixture of a headless triple-match level: the host builds a layout's stage, frames run until play,
// and taps go to the screen points of items lying in the scene.
#pragma once
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/StandInCalls.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchSystem.h"
#include "triplematch/level/TMatchCollectorSystem.h"
#include "triplematch/level/TMatchEnvSystem.h"
#include "triplematch/level/TMatchEvents.h"
#include "triplematch/level/TMatchItemSystem.h"
#include "triplematch/level/TMatchMainModel.h"
#include "triplematch/level/TMatchPlayState.h"
#include "triplematch/level/TMatchPrepareState.h"
#include "triplematch/level/TMatchStateSystem.h"

namespace tmatch_testing {

using engine::Vector3;
using Layout = Quenlow::Config::TMatch::Layout;
using TMatch::TMatchEventName;
using TMatch::TMatchStateType;

constexpr int kW = 360, kH = 640;
constexpr int32_t kLevel = 40;  // not a level with a booster guide

class TMatchLevelTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Random::InitState(7);
    // The level counts its attempt in the save.
    QuenlowSDK::Storage::StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
    engine::Camera::SetScreenSize(kW, kH);
    for (const char* name : {TMatchEventName::SPACEOUT, TMatchEventName::COLLECTOR_ITEMS_CHANGE,
                             TMatchEventName::CREATE, TMatchEventName::START, TMatchEventName::FINISH,
                             TMatchEventName::TRIPLE, TMatchEventName::EXIT})
      Framework::EventDispatcher::Instance()->AddEventListener(name, listener);
  }
  void TearDown() override {
    if (auto* hud = TMatchMainModel::Opened()) hud->Close();
    if (host) host->Exit();
    EngineTest::TearDown();
  }
  Framework::EventListener listener{[this](Framework::BaseEvent& e) {
    events.push_back(e.type);
    if (auto* c = dynamic_cast<TMatch::TMatchCollectorItemChange*>(&e)) changes.push_back(c->cnt);
  }};
  int Count(const std::string& name) const { return static_cast<int>(std::count(events.begin(), events.end(), name)); }

  // The level host for a layout of these target and normal items; frames run until Play is current.
  void EnterLevel(std::vector<int32_t> targetIds, std::vector<int32_t> targetCnts, std::vector<int32_t> normalIds,
                  std::vector<int32_t> normalCnts, float dt = 1.0f / 60.0f) {
    auto layout = std::make_shared<Layout>();
    layout->Id = 9001;
    layout->LevelType = 1;
    layout->TargetItemId = std::move(targetIds);
    layout->TargetItemCnt = std::move(targetCnts);
    layout->NormalItemId = std::move(normalIds);
    layout->NormalItemCnt = std::move(normalCnts);
    EnterLayout(layout, dt);
  }
  void EnterLayout(std::shared_ptr<Layout> layout, float dt = 1.0f / 60.0f) {
    auto param = std::make_shared<FsmParamTMatch>();
    param->level = kLevel;
    param->layoutCfg = layout;
    host = std::make_unique<TMatchSystem>();
    host->Enter(param);
    for (int i = 0; i < 200 && !IsCurrent(TMatchStateType::Play); ++i) Frame(dt);
    ASSERT_TRUE(IsCurrent(TMatchStateType::Play));
    RunFor(2.0f, dt);  // the pile falls and comes to rest
  }
  static bool IsCurrent(TMatchStateType type) {
    auto* s = TMatch::TMatchStateSystem::Instance()->curState();
    return s && s->Type() == type;
  }
  void Frame(float dt) {
    RunFrames(1, dt);
    if (host) host->Update(dt), host->LateUpdate(dt);  // the countdown steps in the host's logic frames
  }
  void RunFor(float seconds, float dt = 1.0f / 60.0f) {
    int n = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  engine::Camera* Cam() const { return TMatchEnvSystem::Instance()->tMatchCamera.get(); }
  // The screen point of an item of that id lying in the scene whose own ray meets it first.
  bool PointOf(int32_t id, engine::Vector2& out, std::shared_ptr<TMatchBaseItem>* which = nullptr) const {
    for (const auto& item : TMatchItemSystem::Instance()->Items()) {
      if (item->Id() != id || item->OperState() != OperStateType::Scene || !item->Obj()) continue;
      Vector3 s = Cam()->WorldToScreenPoint(item->Obj()->transform()->position());
      engine::RaycastHit hit;
      if (!engine::Physics::Raycast(Cam()->ScreenPointToRay(s), hit, 100.0f, TMatchBaseItem::kItemLayerMask)) continue;
      if (hit.rigidbody() != item->body()) continue;
      out = engine::Vector2(s.x, s.y);
      if (which) *which = item;
      return true;
    }
    return false;
  }
  // A touch down on the point and up again, as a finger taps.
  void TapAt(engine::Vector2 p, float dt = 1.0f / 60.0f) {
    engine::InputInjector::TouchBegin(0, p);
    Frame(dt);
    engine::InputInjector::TouchEnd(0, p);
    Frame(dt);
    Frame(dt);
  }
  // An item of that id; one lying under another is uncovered first, as a player taps away what covers it.
  void Tap(int32_t id, float dt = 1.0f / 60.0f) {
    engine::Vector2 p;
    for (int uncovered = 0; uncovered < 3 && !PointOf(id, p) && CoverOf(id, p); ++uncovered) {
      TapAt(p, dt);
      RunFor(0.3f, dt);
    }
    ASSERT_TRUE(PointOf(id, p)) << "no item " << id << " to tap";
    TapAt(p, dt);
  }
  // The screen point of an item lying over one of that id.
  bool CoverOf(int32_t id, engine::Vector2& out) const {
    for (const auto& item : TMatchItemSystem::Instance()->Items()) {
      if (item->Id() != id || item->OperState() != OperStateType::Scene || !item->Obj()) continue;
      Vector3 s = Cam()->WorldToScreenPoint(item->Obj()->transform()->position());
      engine::RaycastHit hit;
      if (!engine::Physics::Raycast(Cam()->ScreenPointToRay(s), hit, 100.0f, TMatchBaseItem::kItemLayerMask)) continue;
      out = engine::Vector2(s.x, s.y);
      return true;
    }
    return false;
  }
  std::vector<int32_t> SlotIds() const {
    std::vector<int32_t> ids;
    for (const auto& s : TMatchCollectorSystem::Instance()->CollectItems()) ids.push_back(s ? s->Id() : 0);
    return ids;
  }

  std::unique_ptr<TMatchSystem> host;
  std::vector<std::string> events;
  std::vector<int32_t> changes;
};
}  // namespace tmatch_testing
