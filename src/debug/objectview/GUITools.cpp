// The inspector's GUI facade, its scopes and the run-time field rows.
#include "debug/objectview/GUITools.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "framework/utils/TextFormat.h"

namespace DataInspector {

namespace {
IGUITools* g_tools = nullptr;
IImmediateGUI* g_gui = nullptr;

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}
}  // namespace

GameGUITools& GUITools::gameTools() {
  static GameGUITools tools;
  return tools;
}
IGUITools& GUITools::tools() { return g_tools ? *g_tools : gameTools(); }
void GUITools::SetTools(IGUITools* t) { g_tools = t; }
IImmediateGUI& GUITools::gui() {
  if (!g_gui) throw std::logic_error("The inspector draws only inside a GUI pass");
  return *g_gui;
}
IImmediateGUI* GUITools::CurrentGUI() { return g_gui; }
void GUITools::SetGUI(IImmediateGUI* g) { g_gui = g; }

GUIEditorIndent::GUIEditorIndent() { ++GUITools::indentLevel; }
GUIEditorIndent::~GUIEditorIndent() { --GUITools::indentLevel; }

GUIHorizontal::GUIHorizontal(float width) { GUITools::gui().BeginHorizontal(width); }
GUIHorizontal::~GUIHorizontal() { GUITools::gui().EndHorizontal(); }

GUIVertical::GUIVertical(float width) { GUITools::gui().BeginVertical(width); }
GUIVertical::~GUIVertical() { GUITools::gui().EndVertical(); }

GUIScroll::GUIScroll(float& x, float& y) { GUITools::gui().BeginScroll(x, y); }
GUIScroll::~GUIScroll() { GUITools::gui().EndScroll(); }

GUIColor::GUIColor(const GUIColorValue& color) : orgColor(GUITools::gui().GetColor()) { GUITools::gui().SetColor(color); }
GUIColor::~GUIColor() { GUITools::gui().SetColor(orgColor); }

// ----- rows ---------------------------------------------------------------------------------------------------
void GameGUITools::ShowIndent() {
  GUITools::gui().Box(static_cast<float>(GUITools::indentLevel * GUITools::indentOffset));
}

void GameGUITools::LayoutIndentedLabel(const std::string& label) {
  ShowIndent();
  GUITools::gui().Label(label, static_cast<float>(GUITools::labelWidth - GUITools::indentLevel * GUITools::indentOffset));
}

bool GameGUITools::Foldout(bool foldout, const std::string& content) {
  GUIHorizontal row;
  ShowIndent();
  auto& g = GUITools::gui();
  bool pressed = g.Button(foldout ? "-" : "+ ", 10, true);
  if (!pressed) pressed = g.Button(content, 0, true);
  return pressed ? !foldout : foldout;
}

void GameGUITools::LabelField(const std::string& label) {
  GUIHorizontal row;
  LayoutIndentedLabel(label);
}

void GameGUITools::LabelField(const std::string& label, const std::string& label2) {
  GUIHorizontal row;
  LayoutIndentedLabel(label);
  GUITools::gui().Label(label2, 0);
}

std::optional<int32_t> GameGUITools::ParseInt(const std::string& text) {
  auto v = ParseLong(text);
  if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(*v);
}

std::optional<int64_t> GameGUITools::ParseLong(const std::string& text) {
  std::string t = Trim(text);
  if (t.empty()) return std::nullopt;
  size_t i = 0;
  bool neg = false;
  if (t[0] == '+' || t[0] == '-') {
    neg = t[0] == '-';
    i = 1;
  }
  if (i == t.size()) return std::nullopt;
  uint64_t acc = 0;
  const uint64_t limit = neg ? uint64_t(std::numeric_limits<int64_t>::max()) + 1 : uint64_t(std::numeric_limits<int64_t>::max());
  for (; i < t.size(); ++i) {
    char c = t[i];
    if (c < '0' || c > '9') return std::nullopt;
    unsigned d = static_cast<unsigned>(c - '0');
    if (acc > (limit - d) / 10) return std::nullopt;
    acc = acc * 10 + d;
  }
  if (neg) return acc == uint64_t(std::numeric_limits<int64_t>::max()) + 1 ? std::numeric_limits<int64_t>::min()
                                                                           : -static_cast<int64_t>(acc);
  return static_cast<int64_t>(acc);
}

namespace {
// A decimal number with an optional sign, group separators and an exponent.
std::optional<double> ParseDecimal(const std::string& text) {
  std::string t = Trim(text);
  std::string clean;
  for (char c : t)
    if (c != ',') clean += c;
  if (clean.empty()) return std::nullopt;
  for (char c : clean)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return std::nullopt;
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(clean.c_str(), &end);
  if (end != clean.c_str() + clean.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
  return v;
}
}  // namespace

std::optional<double> GameGUITools::ParseDouble(const std::string& text) { return ParseDecimal(text); }

std::optional<float> GameGUITools::ParseFloat(const std::string& text) {
  auto v = ParseDecimal(text);
  if (!v || std::fabs(*v) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(*v);
}

template <typename T>
T GameGUITools::PrimitiveField(const std::string& label, T value, std::optional<T> (*parse)(const std::string&), T def) {
  GUIHorizontal row;
  LayoutIndentedLabel(label);
  std::string shown = TextFormat::ToText(TextFormat::Arg(value));
  std::string text = GUITools::gui().TextField(shown);
  auto parsed = parse(text);
  return parsed ? *parsed : def;
}

int32_t GameGUITools::IntField(const std::string& label, int32_t value) { return PrimitiveField<int32_t>(label, value, &ParseInt, 0); }
int64_t GameGUITools::LongField(const std::string& label, int64_t value) { return PrimitiveField<int64_t>(label, value, &ParseLong, 0); }
float GameGUITools::FloatField(const std::string& label, float value) { return PrimitiveField<float>(label, value, &ParseFloat, 0.0f); }
double GameGUITools::DoubleField(const std::string& label, double value) { return PrimitiveField<double>(label, value, &ParseDouble, 0.0); }

Value GameGUITools::EnumMaskField(const std::string& label, const Value& enumValue) {
  LabelField(label, enumValue.ToString());
  return enumValue;
}

Value GameGUITools::EnumPopup(const std::string& label, const Value& enumValue) {
  LabelField(label, enumValue.ToString());
  return enumValue;
}

std::string GameGUITools::TextField(const std::string& text) { return GUITools::gui().TextField(text); }

std::optional<std::string> GameGUITools::TextField(const std::string& label, const std::optional<std::string>& text) {
  GUIHorizontal row;
  LayoutIndentedLabel(label);
  if (!text) {
    GUITools::gui().Label("null", 0);
    return std::nullopt;
  }
  return GUITools::gui().TextField(*text);
}

Value GameGUITools::ObjectField(const Value& obj, const TypeInfo*) {
  bool live = obj.HasValue() && (!obj.type()->alive || obj.type()->alive(obj.ptr()));
  LabelField(live && obj.type()->objectName ? obj.type()->objectName(obj.ptr()) : std::string("-"));
  return obj;
}

bool GameGUITools::Toggle(const std::string& label, bool value) {
  GUIHorizontal row;
  GUITools::gui().Space(static_cast<float>(GUITools::toggleExtraIndent + GUITools::indentLevel * GUITools::indentOffset));
  return GUITools::gui().Toggle(label, value);
}

void GameGUITools::SetLabelWidth(int32_t w) { GUITools::labelWidth = w; }
int32_t GameGUITools::GetIndentLevel() { return GUITools::indentLevel; }
GUIEditorIndent GameGUITools::Indent() { return GUIEditorIndent(); }

}  // namespace DataInspector
