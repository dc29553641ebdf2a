// The user-interface root: built from its prefab when no scene supplies one; window asset lookup and creation.
#include "ui/UIRoot.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <cstring>

#include "engine/assets/Resources.h"
#include "engine/core/Clock.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/net/WebRequest.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/core/ServiceHooks.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsTime.h"
#include "framework/utils/TextFormat.h"
#include "sdk/platform/DeviceHelper.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/Utils.h"
#include "storage/CommonRecord.h"
#include "ui/widgets/input/SliderZero.h"

using engine::GameObject;

namespace {

// Missing steps collapse to null: a null start or a path with no match both give null, so callers
// can test the result once instead of each lookup.
GameObject* Child(GameObject* from, const char* path) {
  auto* t = from ? from->transform()->Find(path) : nullptr;
  return t ? t->gameObject() : nullptr;
}

// Tests the type itself first and then climbs the registered base links until BaseOf has none. A
// UIPopWindowController passes through UIWindowController to UIWindow and is accepted. A class
// whose base link was not registered ends the climb early and is refused, even if it derives from
// UIWindow in C++.
bool IsWindowClass(std::type_index type) {
  for (std::optional<std::type_index> t = type; t; t = engine::ComponentRegistry::BaseOf(*t))
    if (*t == typeid(UIWindow)) return true;
  return false;
}

}  // namespace

bool IsPadScreen() {
  float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  // The ratio ignores orientation: 2048x1536 and 1536x2048 both give 1.33 and count as a pad,
  // while 1334x750 gives 1.78 and does not. The zero test keeps a screen without a size out of the
  // division.
  float shortSide = std::min(w, h);
  return shortSide > 0 && std::max(w, h) / shortSide <= 1.7f;
}

void UIRoot::InitImmediately() {
  engine::DontDestroyOnLoad(engine::Ref<GameObject>(gameObject()));
  // Has to run before FindLoadingChildren, which starts from the mUILoading set here.
  BuildFromPrefab();
  if (!MainEventSystem) {
    // An event system already in the scene is preferred; one is added to the root only when the
    // search finds none.
    MainEventSystem = engine::FindObjectOfType<engine::EventSystem>();
    if (!MainEventSystem) MainEventSystem = gameObject()->AddComponent<engine::EventSystem>();
  }
  FindLoadingChildren();
}

// On creation, so that a root a scene supplies listens as well as one the instance getter makes.
void UIRoot::Awake() {
  // A non-zero token means the root is already subscribed, so a second call cannot add a second
  // listener.
  if (fontRebuiltToken_) return;
  // The listener holds a Ref and tests it on each call instead of capturing a bare this, which
  // could outlive the root.
  engine::Ref<UIRoot> self(this);
  fontRebuiltToken_ = engine::Font::textureRebuilt().Add([self](const std::string& font) {
    if (auto* root = self.get()) root->OnFontTextureRebuilt(font);
  });
}

void UIRoot::OnDestroy() {
  if (fontRebuiltToken_) engine::Font::textureRebuilt().Remove(fontRebuiltToken_);
  fontRebuiltToken_ = 0;
}

// Only notes the font and leaves the work to LateUpdate, so several rebuilds of one font within a
// frame cost a single walk over the texts.
void UIRoot::OnFontTextureRebuilt(const std::string& font) {
  dirtyFont = font;
  isDirty = true;
}

void UIRoot::LateUpdate() {
  if (!isDirty) return;
  isDirty = false;
  // Rare (a glyph texture overflowed), so walking every text element here is fine.
  for (auto* graphic : engine::Graphic::All())
    if (auto* text = dynamic_cast<engine::Text*>(graphic->self()); text && text->font == dirtyFont)
      text->FontTextureChanged();
  dirtyFont.clear();
}

void UIRoot::BuildFromPrefab() {
  // A window root that is already set, by a scene or an earlier call, is kept, and nothing is
  // instantiated over it.
  if (mRoot) return;
  auto prefab = engine::Resources::Load<engine::Prefab>(RootPrefabPath);
  if (!prefab) {
    CommonUtils::LogError("UIRoot: no root asset at " + RootPrefabPath);
    return;
  }
  auto canvas = engine::Instantiate(prefab, transform(), false);
  if (!canvas) return;
  mRootCanvas = canvas;
  // The named children are optional. One that the prefab lacks leaves its Ref empty, which is why
  // later users test these fields before touching them.
  if (auto* root = Child(canvas.get(), "UIWindowRoot")) mRoot = engine::Ref<GameObject>(root);
  if (auto* world = Child(canvas.get(), "UIWindowRoot/WorldRoot")) worldRoot = engine::Ref<GameObject>(world);
  if (auto* guide = Child(canvas.get(), "UIWindowRoot/GuideRoot")) guideRoot = engine::Ref<GameObject>(guide);
  if (auto* loading = Child(canvas.get(), "UIWindowRoot/UILoading")) mUILoading = engine::Ref<GameObject>(loading);
}

void UIRoot::FindLoadingChildren() {
  GameObject* loading = mUILoading.get();
  if (!loading) return;
  if (!loading->GetComponent<engine::Slider>())
    if (auto* slider = Child(loading, "Slider"); slider && !slider->GetComponent<engine::Slider>())
      slider->AddComponent<engine::Slider>();
  // After the slider, so that it finds it: the bar reads 0 whenever the screen is hidden.
  if (!loading->GetComponent<SliderZero>()) loading->AddComponent<SliderZero>();
  // A missing child yields an empty Ref and no error; LoginClosed tests each one before using it.
  auto ref = [&](const char* path) {
    GameObject* found = Child(loading, path);
    return found ? engine::Ref<GameObject>(found) : engine::Ref<GameObject>();
  };
  m_LoadingBG = ref("BG");
  m_Furniture = ref("BG/UIFurniture");
  m_People = ref("UIPersons");
  m_People_pad = ref("UIPersons_Pad");
  m_Logo = ref("logo");
  if (auto* mail = Child(loading, "MailButton"))
    if (auto button = mail->GetComponent<engine::Button>()) button->onClick.AddListener([this] { OnMailButton(); });
}

std::shared_ptr<engine::Prefab> UIRoot::LoadObj(const std::string& name) {
  // A custom prefix replaces the default entirely and is joined to the name as it stands, so it
  // must bring its own trailing slash. With no custom prefix, "UIShop" loads from
  // "Prefabs/UI/UIShop".
  std::string prefix = CustomeUIPathPrefix.empty() ? std::string("Prefabs/UI/") : CustomeUIPathPrefix;
  CommonUtils::Log("Load Window " + name + " with prefix " + prefix + " at " + CommonUtils::GetCurTimeStampStr(),
                   ColorOfLog::lightblue);
  return QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(prefix + name);
}

// Tries up to four places and keeps the first hit. For "UIShop" on a pad these are the prefixed
// "UIShop_Pad", "Loading/UIShop_Pad", the prefixed "UIShop" and "Loading/UIShop"; other screens
// start at the third. A window without a pad variant therefore still opens on a pad with the
// common one.
std::shared_ptr<engine::Prefab> UIRoot::LoadPrefab(const std::string& path) {
  std::shared_ptr<engine::Prefab> prefab;
  if (IsPadScreen()) {
    prefab = LoadObj(path + "_Pad");
    if (!prefab) prefab = engine::Resources::Load<engine::Prefab>("Loading/" + path + "_Pad");
  }
  if (!prefab) prefab = LoadObj(path);
  if (!prefab) prefab = engine::Resources::Load<engine::Prefab>("Loading/" + path);
  return prefab;
}

// The window type and layer are accepted but not used here. The new window is neither shown nor
// opened by this method; that is left to the caller.
UIWindow* UIRoot::CreateWindow(const std::string& path, UIWindowType, UIWindowLayer, const std::string& className) {
  auto prefab = LoadPrefab(path);
  if (!prefab) {
    CommonUtils::LogError(TextFormat::Format("{0}.CreateWindow, cannot find window resource : {1}", "UIRoot", path));
    return nullptr;
  }
  // The class name comes from the last path segment unless the caller gives one: "Shop/UIShop"
  // gives last "UIShop" and the class "UIShopController". A path without a slash is used whole.
  size_t slash = path.rfind('/');
  std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string name = className.empty() ? last + "Controller" : className;
  auto type = engine::ComponentRegistry::TypeOf(name);
  // The class is checked before anything is instantiated, so a wrong name leaves no stray copy in
  // the scene.
  if (!type || !IsWindowClass(*type) || !engine::ComponentRegistry::Has(name)) {
    CommonUtils::LogError(TextFormat::Format(
        "Cant find UIWindow: {0}, check the name or remove any outter namespace.", name));
    return nullptr;
  }
  // Windows hang under the window root; if that was never built, they fall back to the UI root's
  // own transform.
  auto instance = engine::Instantiate(prefab, mRoot ? mRoot->transform() : transform(), false);
  if (!instance) return nullptr;
  auto* window = dynamic_cast<UIWindow*>(engine::ComponentRegistry::Create(name, *instance));
  if (!window) {
    // Without a window class the copy would sit under the window root and catch touches.
    instance->SetActive(false);
    engine::Destroy(instance);
    return nullptr;
  }
  // The history takes the asset's last path segment, not the class name, and is reached only once
  // the window exists.
  PushNewWindow(last);
  return window;
}

// Turns a safe area into four margins in the window root's space. With a root 750 high and a safe
// area 700 high centred at y = -25, dh is 50, so top is 25 + 25 = 50 and bottom is -25 + 25 = 0. A
// size difference of 1 unit or less counts as none, and a missing safe area means zero margins.
bool UIRoot::FitUIPos(engine::RectTransform* element, engine::RectTransform* safeArea) {
  if (!element) return false;
  auto* root = mRoot ? dynamic_cast<engine::RectTransform*>(mRoot->transform()) : nullptr;
  if (!safeArea || !root) return FitUIPos(element, 0, 0, 0, 0);
  engine::Vector3 p = root->InverseTransformPoint(safeArea->position());
  float dh = std::fabs(safeArea->rect().height - root->rect().height);
  float dw = std::fabs(safeArea->rect().width - root->rect().width);
  float top = dh > 1 ? dh * 0.5f - p.y : 0, bottom = dh > 1 ? p.y + dh * 0.5f : 0;
  float left = dw > 1 ? p.x + dw * 0.5f : 0, right = dw > 1 ? dw * 0.5f - p.x : 0;
  return FitUIPos(element, top, bottom, left, right);
}

bool UIRoot::FitUIPos(engine::RectTransform* element, float top, float bottom, float left, float right) {
  auto* root = mRoot ? dynamic_cast<engine::RectTransform*>(mRoot->transform()) : nullptr;
  if (!element || !root) return false;
  // From here on sizes are halves, measured from the middle of the root. The sums take each
  // position as the middle of its rect, so they fit elements and a root with centred pivots.
  float w = element->rect().width * 0.5f, h = element->rect().height * 0.5f;
  float W = root->rect().width * 0.5f, H = root->rect().height * 0.5f;
  engine::Vector3 p = root->InverseTransformPoint(element->position());
  bool moved = false;
  // Checks only the edge on the side where the element's centre lies. With a root half-width of
  // 667, an element half-width of 100 and a right margin of 50, the limit is 517, so x = 600
  // becomes 517 and x = 300 stays.
  auto clamp = [&](float& v, float half, float Half, float high, float low) {
    if (v > 0 && v >= Half - high - half) v = Half - high - half, moved = true;
    else if (v <= 0 && v <= -(Half - low - half)) v = -(Half - low - half), moved = true;
  };
  clamp(p.x, w, W, right, left);
  clamp(p.y, h, H, top, bottom);
  // The position is written back only after a clamp, so an element that already fits is not
  // touched.
  if (moved) element->SetPosition(root->TransformPoint(p));
  return moved;
}

void UIRoot::EventTimeBegin(const std::string& name) { m_EventTime[name] = engine::WallClock::NowUtcMs(); }

void UIRoot::EventTimeEnd(const std::string& name, const std::string&, const std::string&) {
  if (!m_EventTime.contains(name)) CommonUtils::LogError("End Event " + name + " with no start");
}

void UIRoot::EnableTouch(bool enable) {
  auto group = mRootCanvas ? mRootCanvas->GetComponent<engine::CanvasGroup>() : nullptr;
  // Without a CanvasGroup on the root canvas the call has no effect.
  if (!group) return;
  group->interactable = enable;
  group->blocksRaycasts = enable;
}

void UIRoot::SwitchCanvasScaler(bool wide) {
  auto scaler = mRootCanvas ? mRootCanvas->GetComponent<engine::CanvasScaler>() : nullptr;
  // Both reference sizes have nearly the same shape, about 1.78 to 1, so the switch changes how
  // large the layout is drawn rather than its proportions.
  if (scaler) scaler->SetReferenceResolution(wide ? engine::Vector2(1365, 768) : engine::Vector2(1334, 750));
}

// Gives screen pixels per canvas unit for each axis, or 1 and 1 while there is no window root to
// measure.
std::pair<float, float> UIRoot::GetScreenCanvasScale() const {
  auto* rt = mRoot ? dynamic_cast<engine::RectTransform*>(mRoot->transform()) : nullptr;
  if (!rt) return {1.0f, 1.0f};
  auto rect = rt->rect();
  return {static_cast<float>(engine::Screen::width()) / rect.width, static_cast<float>(engine::Screen::height()) / rect.height};
}

// Sets up the common look first and then overrides it on pads, where the "_Pad" figures replace
// the ordinary ones, the logo is hidden and the furniture shrinks to 0.7.
void UIRoot::LoginClosed() {
  if (m_LoadingBG) m_LoadingBG->transform()->SetLocalScale(engine::Vector3(0.9f, 0.9f, 1));
  if (m_Furniture) m_Furniture->SetActive(true);
  if (m_People) m_People->SetActive(true);
  if (!IsPadScreen()) return;
  if (m_People) m_People->SetActive(false);
  if (m_Logo) m_Logo->SetActive(false);
  if (m_People_pad) m_People_pad->SetActive(true);
  if (m_Furniture) m_Furniture->transform()->SetLocalScale(engine::Vector3(0.7f, 0.7f, 1));
}

void UIRoot::PushNewWindow(const std::string& name) {
  // Matched as a substring, so any name containing one of these stays out of the history and also
  // leaves the collected events alone.
  for (const char* skip : {"UITouchMask", "UITransition", "UIGetReward"})
    if (name.find(skip) != std::string::npos) return;
  m_UsedWindow.push_back(name);
  // Keeps the six newest names, oldest first: a seventh push drops the first.
  if (m_UsedWindow.size() > 6) m_UsedWindow.erase(m_UsedWindow.begin());
  // The event list covers the time since the last recorded window, so each recorded window starts
  // it afresh.
  m_TriggeredEvent.clear();
}

void UIRoot::TriggerWindowEvent(const std::string& name, bool skipLatest, const std::string& data3,
                                const std::string& data4) {
  std::string joined;
  int taken = 0;
  // Walks back from the newest name, at most PastUICount of them. With A, B, C, D, E in the
  // history and skipLatest set, the log shows "D|C|B". The empty test keeps the iterator from
  // being moved past rend.
  for (auto it = m_UsedWindow.rbegin() + (skipLatest && !m_UsedWindow.empty() ? 1 : 0);
       it != m_UsedWindow.rend() && taken < PastUICount; ++it, ++taken)
    joined += (taken ? "|" : "") + *it;
  CommonUtils::Log(name + " pre ui " + joined, ColorOfLog::lightblue);
  m_TriggeredEvent.push_back({name, data3, data4});
}

std::string UIRoot::SupportMailLink(const std::string& address, const std::string& playerId,
                                    const std::string& deviceId) {
  // Both ids are put into the body before it is escaped, so characters special to a link cannot
  // break out of the "body" field.
  std::string body = TextFormat::Format("player_id:{0}_device_id:{1}", playerId, deviceId);
  // Each part is escaped once; escaping the finished link again would break "mailto:" and "?".
  using engine::http::WebRequest;
  return "mailto:" + WebRequest::EscapeURL(address, "@+") + "?subject=HelpMail_from_" + WebRequest::EscapeURL(playerId) +
         "&body=" + WebRequest::EscapeURL("\n\n" + body);
}

std::string UIRoot::SupportMailAddress() {
  const char* address = std::getenv("HALVORY_SUPPORT_MAIL");
  // A variable that is set but empty counts as unset and gives the default.
  return address && *address ? address : "support@halvory.example";
}

void UIRoot::OnMailButton() {
  // The id in the form the player sees and support reads back.
  auto* common = QuenlowSDK::CommonRecord();
  // Without a common record the mail is still offered, with an empty player id.
  std::string playerId = common ? QuenlowSDK::Utils::PlayerIdToString(common->PlayerId()) : std::string();
  std::string link = SupportMailLink(SupportMailAddress(), playerId, QuenlowSDK::DeviceHelper::GetDeviceId());
  // The log gets the link's shape only: the player and device ids are personal.
  CommonUtils::Log(SupportMailLink(SupportMailAddress(), "*", "*"), ColorOfLog::black);
  engine::UrlOpener::OpenURL(link);
}

ENGINE_REGISTER_COMPONENT(UIRoot);
