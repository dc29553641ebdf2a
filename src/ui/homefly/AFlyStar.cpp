// The thrown star.
#include "ui/homefly/AFlyStar.h"

#include "engine/assets/Prefab.h"
#include "engine/core/Time.h"
#include "framework/utils/CommonUtilsLog.h"
#include "sdk/asset/ResourcesManager.h"

// Moves one star image along a precomputed curve and runs a callback when the curve is used up.
// Update feeds frame time to the stepper, which calls OnUpdate until m_Finished stops it. The
// curve holds x and y swapped: a start of (10, 200) goes in as (200, 10) and is swapped back when
// the image is placed.
void AFlyStar::Init(engine::RectTransform* root, engine::Vector2 start, engine::Vector2 end, std::function<void()> cb) {
  m_CB = std::move(cb);
  m_TC = std::make_unique<ThrowCurve>();
  // Axes swapped: the pull acts sideways, the vertical motion is linear.
  m_TC->Init(engine::Vector3(start.y, start.x, 0), engine::Vector3(end.y, end.x, 0), -450.0f, 500.0f);
  m_TC->Simulate(1.0f / FrameRate, true);
  m_TC->SpeedUp(3);
  m_Stepper = TargetFramerateUpdater();
  m_Stepper.Init(FrameRate, [this](TargetFramerateUpdater& stepper) {
    OnUpdate();
    stepper.m_Stop = m_Finished;
  });
  auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(
      "Prefabs/UI/Common/FlyingStar");
  if (prefab && root) {
    m_Star = engine::Instantiate(prefab, root, false);
    if (m_Star) m_StarRect = dynamic_cast<engine::RectTransform*>(m_Star->transform());
  }
  // Without an image the flight still runs and the callback still fires, so a purchase waiting on
  // it completes.
  if (!m_Star) CommonUtils::LogWarning("AFlyStar: cannot load Prefabs/UI/Common/FlyingStar");
  if (m_StarRect) m_StarRect->SetAnchoredPosition(start);
}

void AFlyStar::Update() {
  if (m_Finished || !m_TC) return;
  m_Stepper.Update(engine::Time::deltaTime());
}

void AFlyStar::OnUpdate() {
  if (m_Finished || !m_TC) return;
  if (!m_TC->IsEmpty()) {
    const engine::Vector3 p = m_TC->GetPos();
    if (m_StarRect) m_StarRect->SetAnchoredPosition(engine::Vector2(p.y, p.x));
    return;
  }
  if (m_Star) m_Star->SetActive(false);
  m_Finished = true;
  // The callback is taken out after m_Finished is set, so it runs once even if it leads back into
  // this star.
  if (auto cb = std::move(m_CB)) {
    m_CB = nullptr;
    cb();
  }
}
