// The localised label and the loading tips.
#include "services/LocalizeTextMeshProUGUI.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/routines/Wait.h"
#include "framework/utils/CommonUtilsRandom.h"
#include "sdk/util/DebugUtil.h"
#include "services/LocalizationManager.h"

// Writes a term's text in the current locale into the text element of the same game object, and
// hands out random loading tips. Label text is written through SetText(str, clearTerm), which also
// applies the locale's font and records that locale; OnEnable compares the record to decide
// whether to write again. The element is found lazily through FindText, whose callers cope with
// null. PickupLocale has to run before GetRandomTip has a tip to give.
ENGINE_REGISTER_COMPONENT_BASE(AbstractLocalize);
ENGINE_REGISTER_COMPONENT(LocalizeTextMeshProUGUI, AbstractLocalize);

bool AbstractLocalize::NeedChangeLocalize() const {
  return CurrLocalize != LocalizationManager::Instance()->current_locale;
}

// Catches up a label that was disabled during a language change: last written in "en" and enabled
// under "fr", it is localised again.
void AbstractLocalize::OnEnable() {
  if (NeedChangeLocalize()) Localize();
}

// A miss is not cached, so an element added later is found by the next call; callers must handle
// null.
engine::Text* LocalizeTextMeshProUGUI::FindText() {
  if (!m_TmpText) m_TmpText = gameObject()->GetComponent<engine::Text>();
  return m_TmpText.get();
}

void LocalizeTextMeshProUGUI::SetText() {
  engine::Text* label = FindText();
  // Seeded with the text on show, so a label without a term writes its own text back and just goes
  // through the font step.
  std::string text = label ? label->text() : std::string();
  if (!Term.empty()) LocalizationManager::Instance()->TryGetLocalizedString(Term, text);
  SetText(text, false);
}

void LocalizeTextMeshProUGUI::SetText(const std::optional<std::string>& str, bool clearTerm) {
  if (!str) return;
  if (engine::Text* label = FindText()) {
    label->SetText(*str);
    SetFont();
    // Recorded only after a real write; without an element the old value stays, so a later enable
    // can try again.
    CurrLocalize = LocalizationManager::Instance()->current_locale;
  } else {
    QuenlowSDK::DebugUtil::LogError("{0}", "### LocalizeTextMeshProUGUI Component error: " + *str + " ###");
  }
  if (clearTerm) Term.clear();
}

namespace {
void MissingText(const engine::GameObject* go) {
  QuenlowSDK::DebugUtil::LogError("{0}", "### LocalizeTextMeshProUGUI Component error: " + (go ? go->name : std::string()) + " ###");
}
}  // namespace

std::string LocalizeTextMeshProUGUI::GetText() {
  if (engine::Text* label = FindText()) return label->text();
  MissingText(gameObject());
  return "";
}

void LocalizeTextMeshProUGUI::SetColor(const engine::Color& color) {
  if (engine::Text* label = FindText())
    label->SetColor(color);
  else
    MissingText(gameObject());
}

engine::Color LocalizeTextMeshProUGUI::GetColor() {
  engine::Text* label = FindText();
  return label ? label->color() : engine::Color(1, 1, 1, 1);
}

void LocalizeTextMeshProUGUI::HideAlpha() {
  engine::Color c = GetColor();
  c.a = 0;
  SetColor(c);
}

void LocalizeTextMeshProUGUI::ShowAlpha() {
  engine::Color c = GetColor();
  c.a = 1;
  SetColor(c);
}

void LocalizeTextMeshProUGUI::DoFade(float endvalue, float duration, std::function<void()> cb) {
  StartCoroutine(dofade(endvalue, duration, std::move(cb)));
}

engine::Routine LocalizeTextMeshProUGUI::dofade(float endvalue, float duration, std::function<void()> cb) {
  // Truncated: 0.5 seconds give 15 steps and 16 writes, as the loop includes both ends. Below 1/30
  // second the count is 0 and the single write is `endvalue`.
  const int count = static_cast<int>(duration * 30);
  engine::Color c = GetColor();
  const float step = count > 0 ? (endvalue - c.a) / static_cast<float>(count) : 0.0f;
  const float start = endvalue > 0 ? 0.0f : 1.0f;
  for (int i = 0; i <= count; ++i) {
    // The last write takes `endvalue` itself, so rounding in the steps cannot leave the alpha
    // slightly off.
    c.a = i == count ? endvalue : start + step * static_cast<float>(i);
    SetColor(c);
    co_await engine::WaitForEndOfFrame{};
  }
  if (cb) cb();
}

void LocalizeTextMeshProUGUI::SetFont() {
  if (!m_Matrial.empty()) LocalizeFont();
  LocalizeMaterial();
}

void LocalizeTextMeshProUGUI::LocalizeFont() {
  engine::Text* label = FindText();
  if (!label) return;
  if (auto font = LocalizationManager::Instance()->GetLocaleFont()) label->font = *font;
}

void LocalizeTextMeshProUGUI::LocalizeMaterial() {
  if (m_Matrial.empty() || m_Matrial == "Material") return;
  engine::Text* label = FindText();
  if (!label) return;
  if (auto material = LocalizationManager::Instance()->GetLocaleMaterial(m_Matrial)) label->SetMaterial(material);
}

const std::vector<std::string>& GameTextUtils::tips() {
  static const std::vector<std::string> kTips = [] {
    std::vector<std::string> keys;
    for (int i = 1; i <= 12; ++i) keys.push_back("&key.UI_tips_text" + std::to_string(i));
    return keys;
  }();
  return kTips;
}

namespace {
CommonUtils::Randomer& TipPick() {
  static CommonUtils::Randomer pick(0);
  return pick;
}
// Each run (and test) starts without tips.
const bool tipsReset = [] {
  // Registered during static initialisation; the hook reaches the dictionary through its function,
  // so it is built on first use whatever the order of initialisation.
  engine::Application::AddResetHook([] { GameTextUtils::localTipsDict().clear(); });
  return true;
}();
}  // namespace

std::unordered_map<std::string, std::vector<std::string>>& GameTextUtils::localTipsDict() {
  static std::unordered_map<std::string, std::vector<std::string>> dict;
  return dict;
}

void GameTextUtils::PickupLocale() {
  auto& dict = localTipsDict();
  dict.clear();
  auto* texts = LocalizationManager::Instance();
  for (const auto& code : texts->supportedLocale) {
    std::vector<std::string> list;
    for (const auto& tip : tips()) list.push_back(texts->GetLocalizedString(tip, code));
    dict[code] = std::move(list);
  }
  const engine::Random::State state = engine::Random::GetState();
  TipPick() = CommonUtils::Randomer(state.s0 ^ state.s3);
}

const std::string& GameTextUtils::GetRandomTip() {
  static const std::string none;
  auto& dict = localTipsDict();
  auto it = dict.find(LocalizationManager::Instance()->current_locale);
  // Covers a locale with no entry as well as an empty list, which would leave no index to pick.
  if (it == dict.end() || it->second.empty()) return none;
  return it->second[static_cast<size_t>(TipPick().Next(static_cast<int32_t>(it->second.size())))];
}
