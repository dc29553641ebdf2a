// Localised labels: `AbstractLocalize` keeps a term and the locale it was last written in;
// `LocalizeTextMeshProUGUI` writes it into the text element beside it, with colour and fade helpers.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Text.h"

class AbstractLocalize : public engine::Behaviour {
 public:
  // The localisation key shown (with or without the "&key" marker); empty once a text set by code replaced it.
  std::string Term;
  // The locale the text was last written in.
  std::string CurrLocalize;
  ENGINE_SERIALIZE(AbstractLocalize, Term);

  // Sets the key and writes its text at once.
  void SetTerm(const std::string& term) {
    Term = term;
    Localize();
  }
  const std::string& GetTerm() const { return Term; }
  const std::string& Key() const { return Term; }
  void SetKey(const std::string& key) { Term = key; }
  bool NeedChangeLocalize() const;
  virtual void Localize() = 0;

 protected:
  void OnEnable() override;
  void Start() override { Localize(); }
};

class LocalizeTextMeshProUGUI : public AbstractLocalize {
 public:
  // Empty: the element keeps its font and material; "Material": the font follows the locale; any other value:
  // the font and the locale material of that suffix.
  std::string m_Matrial;
  ENGINE_SERIALIZE(LocalizeTextMeshProUGUI, m_Matrial);

  // Shows `str` (nothing happens for none); `clearTerm` drops the term so the text stays on a language change.
  // Without a text element one error line carries `str`.
  void SetText(const std::optional<std::string>& str, bool clearTerm = true);
  // Writes the term's text in the current locale (a key not found shows the bare key); without a term the
  // element keeps its text and only takes the locale's font.
  void SetText();
  void Localize() override { SetText(); }
  std::string GetText();
  engine::Text* GetTmpText() const { return m_TmpText.get(); }
  engine::Text* TextRaw() const { return m_TmpText.get(); }
  void SetColor(const engine::Color& color);
  engine::Color GetColor();
  void HideAlpha();
  void ShowAlpha();
  void SetEffectColor(const engine::Color&) {}
  // Fades the alpha to `endvalue` in duration × 30 steps, one a frame, then calls `cb`.
  void DoFade(float endvalue, float duration, std::function<void()> cb = nullptr);
  void SetFont();
  void LocalizeFont();
  void LocalizeMaterial();

 protected:
  void Awake() override { FindText(); }

 private:
  engine::Text* FindText();
  engine::Routine dofade(float endvalue, float duration, std::function<void()> cb);
  engine::Ref<engine::Text> m_TmpText;
};

// The tips of the loading screen.
class GameTextUtils {
 public:
  static const std::vector<std::string>& tips();
  // Every supported locale's tip texts; run once the tables are loaded. It also seeds the tip pick from the
  // engine's random source without drawing from it, so a run's tips repeat with its seed and its other
  // draws stay as they were.
  static void PickupLocale();
  // A tip of the current locale, or the empty text before `PickupLocale`; held until the next `PickupLocale`.
  static const std::string& GetRandomTip();
  static std::unordered_map<std::string, std::vector<std::string>>& localTipsDict();
};
