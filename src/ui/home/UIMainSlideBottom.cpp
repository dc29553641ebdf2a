// The bottom page bar of the home screen.
#include "ui/home/UIMainSlideBottom.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/routines/TweenShortcuts.h"
#include "engine/ui/Screen.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsTween.h"
#include "framework/utils/TextFormat.h"

namespace {
// Runs the three-page bar from two inputs, button clicks and finger drags, which share
// OnButtonClicked for a change of page. m_CurClicked is the settled page: a drag only shifts the
// buttons and the block relative to it, and lifting the finger either picks another page or puts
// everything back through ResetBtns. m_IsSliding is raised while a drag or the block's timed move
// runs. Awake has to fill m_Buttons first, because binding and companions are refused for an index
// without a button.
engine::RectTransform* RectAt(engine::Transform* from, const char* path) {
  return from ? dynamic_cast<engine::RectTransform*>(from->Find(path)) : nullptr;
}
}  // namespace

void UIMainSlideBottom::Awake() {
  for (int32_t i = 0; i < 3; ++i) {
    auto button = std::make_unique<SlideButton>();
    engine::Transform* t = transform()->Find(ButtonPaths[i]);
    engine::Button* b = t ? t->gameObject()->GetComponent<engine::Button>().get() : nullptr;
    if (!b) CommonUtils::LogWarning(std::string("UIMainSlideBottom: no page button at ") + ButtonPaths[i]);
    engine::Ref<UIMainSlideBottom> self(this);
    button->Init(i, b, [self](int32_t index) {
      if (self) self->OnButtonClicked(index);
    });
    // Pushed even when no Button was found, so that the position in m_Buttons stays equal to the
    // page index.
    m_Buttons.push_back(std::move(button));
  }
  m_CurClicked = 1;
  m_SlidePiece = engine::Ref<engine::RectTransform>(RectAt(transform(), "SliderBlockGroup/UISliderBlock"));
  // A missing marker still takes its slot, which keeps the order left, centre, right; RestX
  // answers 0 for it.
  for (const char* p : {"SliderBlockGroup/PointLeft", "SliderBlockGroup/PointCenter", "SliderBlockGroup/PointRight"})
    m_SlidePos.emplace_back(RectAt(transform(), p));
}

void UIMainSlideBottom::OnDestroy() {
  if (m_SlideTween) m_SlideTween->Kill();
  m_SlideTween.reset();
  m_Buttons.clear();
}

void UIMainSlideBottom::HookInput(UIInput* input, std::function<void(bool)> pauseScroll) {
  pauseScroll_ = std::move(pauseScroll);
  if (!input) return;
  engine::Ref<UIMainSlideBottom> self(this);
  input->HookDragCB(this, [self](engine::Vector3 s, engine::Vector3 c, engine::Vector3 p, bool end) {
    return self ? self->OnDragUI(s, c, p, end) : false;
  });
}

void UIMainSlideBottom::AddCompanion(int32_t index, std::shared_ptr<SlideCompanion> companion) {
  if (index >= 0 && index < ButtonCount() && companion) m_Buttons[index]->AddCompanion(std::move(companion));
}

void UIMainSlideBottom::BindDone() {
  for (auto& b : m_Buttons) b->UpdateBindPos(m_CurClicked, true, false);
}

void UIMainSlideBottom::OnButtonClicked(int32_t index) {
  if (index == m_CurClicked || index < 0 || index >= ButtonCount()) return;
  const bool up = index > m_CurClicked;
  const int32_t lo = std::min(index, m_CurClicked), hi = std::max(index, m_CurClicked);
  // Every button between the old and the new page plays a part. Going from 0 to 2 gives LeftClose
  // on 0, LeftMove on 1 and LeftOpen on 2; going back gives RightClose on 2, RightMove on 1 and
  // RightOpen on 0.
  for (int32_t i = lo; i <= hi; ++i) {
    const char* state = i == m_CurClicked ? "Close" : i == index ? "Open" : "Move";
    m_Buttons[i]->Play(std::string(up ? "Left" : "Right") + state);
  }
  // Changed only after the loop, which compares against the old page, and before UpdateBindPos,
  // which is given the new one.
  m_CurClicked = index;
  for (auto& b : m_Buttons) b->UpdateBindPos(m_CurClicked, false, false);
  UpdateSlidePos(index, SlideTime, false);
}

float UIMainSlideBottom::RestX(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(m_SlidePos.size()) || !m_SlidePos[index]) return 0.0f;
  return m_SlidePos[index]->anchoredPosition().x;
}

// With `instantly` the duration is ignored and m_IsSliding is left as it was.
void UIMainSlideBottom::UpdateSlidePos(int32_t index, float duration, bool instantly) {
  if (m_SlideTween) m_SlideTween->Pause();
  if (!m_SlidePiece) {
    // Without a block the page slide still holds the click lock for its time.
    if (instantly) return;
    m_IsSliding = true;
    engine::Ref<UIMainSlideBottom> self(this);
    m_SlideTween = CommonUtils::DelayedCall(duration, [self] {
      if (self) self->m_IsSliding = false;
    });
    return;
  }
  const float x = RestX(index);
  if (instantly) {
    m_SlidePiece->SetAnchoredPosition(engine::Vector2(x, 0.0f));
    return;
  }
  m_IsSliding = true;
  engine::Ref<UIMainSlideBottom> self(this);
  m_SlideTween = engine::tween::DOAnchorPosX(m_SlidePiece.get(), x, duration)->OnComplete([self] {
    if (self) self->m_IsSliding = false;
  });
}

// Works from the previous touch point, not the current one. d is the shift in screen widths:
// positive means the finger went right, towards a lower page.
bool UIMainSlideBottom::OnDragUI(engine::Vector3 start, engine::Vector3, engine::Vector3 previous, bool is_end) {
  if (CanDrag && !CanDrag()) return false;
  const float width = static_cast<float>(std::max(1, engine::Screen::width()));
  float d = (previous.x - start.x) / width;
  const int32_t last = ButtonCount() - 1;
  if (is_end) {
    PauseScroll(false);
    m_IsSliding = false;
    CommonUtils::Log(TextFormat::Format("[11111]m_IsSliding =  {0}", false));
    const float t = engine::Time::unscaledTime() - m_StartTime;
    // A zero-length drag time counts as the fastest fling.
    const float speed = t > 0.0f ? std::fabs(d * SlideButton::PageWidth) / t : (d != 0.0f ? 1e9f : 0.0f);
    // A short but fast flick is raised past the half-page mark. From page 1, d = 0.2 becomes 0.6,
    // and 1 - 0.6 = 0.4 rounds to page 0.
    if (std::fabs(d) < 0.5f && speed > 1000.0f) d = d > 0.0f ? 0.6f : -0.6f;
    if (std::fabs(d) >= 0.5f) {
      const float target = std::nearbyint(std::clamp(static_cast<float>(m_CurClicked) - d, 0.0f,
                                                     static_cast<float>(last)));
      const int32_t page = static_cast<int32_t>(target);
      if (page != m_CurClicked) {
        OnButtonClicked(page);
        return true;
      }
    }
    ResetBtns();
    return true;
  }
  const float at = static_cast<float>(m_CurClicked) - d;
  // A drag beyond the first or last page is refused before anything moves.
  if (at < 0.0f || at > static_cast<float>(last)) return false;
  for (auto& b : m_Buttons) b->Slide(m_CurClicked, d);
  // Entered once per drag, so the start time used for the speed is that of the first accepted
  // move.
  if (!m_IsSliding) {
    m_IsSliding = true;
    CommonUtils::Log(TextFormat::Format("[22222]m_IsSliding =  {0}", true));
    m_StartTime = engine::Time::unscaledTime();
    PauseScroll(true);
  }
  SlidePiece(m_CurClicked, d);
  return true;
}

void UIMainSlideBottom::SlidePiece(int32_t start, float ratio) {
  const int32_t n = static_cast<int32_t>(std::ceil(std::fabs(ratio)));
  if (n == 0 || !m_SlidePiece) return;
  const int32_t count = static_cast<int32_t>(m_SlidePos.size());
  const int32_t b = std::clamp(ratio > 0.0f ? start - n : start + n, 0, std::max(0, count - 1));
  if (m_SlideTween) m_SlideTween->Kill();
  m_SlideTween.reset();
  if (b == start) return;
  const float x0 = RestX(start), x1 = RestX(b);
  // The share of the way from the start marker to marker b. From page 2 with ratio 1.5, n is 2 and
  // b is 0, so the block stands at -1.5 / -2 = 0.75 of the way; b == start has returned above, as
  // it would divide by zero.
  const float x = x0 + (-ratio / static_cast<float>(b - start)) * (x1 - x0);
  m_SlidePiece->SetAnchoredPosition(engine::Vector2(x, 0.0f));
}

void UIMainSlideBottom::ResetBtns() {
  for (auto& b : m_Buttons) b->UpdateBindPos(m_CurClicked, false, true);
  UpdateSlidePos(m_CurClicked, 0.0f, true);
}

ENGINE_REGISTER_COMPONENT(UIMainSlideBottom, engine::Behaviour);
