// The value visualizers.
#include "debug/objectview/ValueVisualizers.h"

#include <algorithm>
#include <cinttypes>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <cstdio>
#include <limits>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/routines/AnimationCurve.h"
#include "framework/utils/TextFormat.h"

namespace DataInspector {

using Reflection::DateTime;
using Reflection::DateTimeKind;
using Reflection::TimeSpan;
using Reflection::TypeKind;
using Reflection::TypeOf;

// ----- composite ---------------------------------------------------------------------------------------------
bool CompositeVisualizer::InspectSelf(Inspector&, const std::string&, Value& data, const TypeInfo* type) {
  // `type` may be null, which leaves the name empty; a null value of type Foo reads "null [Foo]".
  std::string typeName = type ? type->name : std::string();
  GUITools::gui().Label(data.IsNull() ? "null [" + typeName + "]" : typeName, 0);
  GUITools::gui().FlexibleSpace();
  return false;
}

// Picks one of the four static/public combinations per call, so the order of the calls in
// InspectChildren sets the order of the rows.
void CompositeVisualizer::AppendFields(std::vector<const MemberInfo*>& fields, const TypeInfo* type, BindingFlags flags) {
  if (!type) return;
  // The members of a type list its bases' fields first, as declared.
  for (auto& m : type->members)
    if (!m.isProperty && m.isStatic == flags.isStatic && m.isPublic == flags.isPublic) fields.push_back(&m);
}

bool CompositeVisualizer::InspectChildren(Inspector& inspector, const std::string& path, Value& data, const TypeInfo* type) {
  if (data.IsNull() || !type) return false;
  auto& o = inspector.options;
  std::vector<const MemberInfo*> fields;
  if (o.showStaticFields) {
    AppendFields(fields, type, {true, true});
    if (o.showNonPublicFields) AppendFields(fields, type, {true, false});
  }
  AppendFields(fields, type, {false, true});
  if (o.showNonPublicFields) AppendFields(fields, type, {false, false});
  // Without sorting, rows run static before instance and public before non-public within each. The
  // stable sort keeps that order between fields of equal name. Properties are added later and stay
  // in declared order.
  if (o.sortFields)
    std::stable_sort(fields.begin(), fields.end(), [](const MemberInfo* a, const MemberInfo* b) { return a->name < b->name; });
  bool changed = false;
  // `|=` does not short-circuit, so the remaining rows are still drawn after one of them reports a
  // change.
  for (auto* f : fields) changed |= InspectField(inspector, path, data, *f, "");
  if (o.showProperties)
    for (auto& p : type->members)
      if (p.isProperty && !p.isStatic) changed |= InspectProperty(inspector, path, data, p);
  return changed;
}

// Reads the field into a separate Value, lets the inspector edit that, then stores the result back
// into `data`. Returning true tells the caller that `data` itself changed, which is how an edit
// climbs from a nested member to the root.
bool CompositeVisualizer::InspectField(Inspector& inspector, const std::string& path, Value& data,
                                       const MemberInfo& fieldInfo, const std::string& prefix) {
  Value value = fieldInfo.get(data);
  bool readOnly = fieldInfo.readOnly || !fieldInfo.set;
  // The runtime type is preferred, so a field declared as a base class shows the members of the
  // object it holds. The declared type serves when the field is null.
  const TypeInfo* type = value.HasValue() ? value.type() : fieldInfo.Type();
  const TypeInfo* mark = TypeTools::GetAttribute(fieldInfo, TypeOf<IMark>());
  bool called = false;
  Value recorded;
  // Stays empty for a read-only field, in which case `called` remains false and nothing is stored.
  std::function<void(const Value&)> cb;
  if (!readOnly)
    cb = [&](const Value& v) {
      // The lambda captures these locals by reference, so it must not be kept beyond the Inspect
      // call below.
      called = true;
      recorded = v;
    };
  inspector.Inspect(prefix + fieldInfo.name, path + "." + fieldInfo.name, value, type, mark, cb);
  // The callback, not the result of Inspect, decides whether the field is written.
  if (!called) return false;
  fieldInfo.set(data, recorded);
  return true;
}

bool CompositeVisualizer::InspectProperty(Inspector& inspector, const std::string& path, Value& data,
                                          const MemberInfo& propertyInfo) {
  // An indexed property needs an argument to be read, so it gets no row.
  if (propertyInfo.indexed) return false;
  if (!propertyInfo.get) {
    GUITools::LabelField(propertyInfo.name, "unreadable");
    return false;
  }
  Value value;
  // A getter runs code of the inspected type and may throw. The property then loses its row, while
  // the rest of the object is still drawn.
  try {
    value = propertyInfo.get(data);
  } catch (...) {
    return false;
  }
  return inspector.Inspect(propertyInfo.name, path + "." + propertyInfo.name, value);
}

// ----- primitives ----------------------------------------------------------------------------------------
int64_t PrimitiveVisualizer::ParseLong(const std::string& text, int64_t defaultLong) {
  auto v = GameGUITools::ParseLong(text);
  return v ? *v : defaultLong;
}

// Accepts surrounding blanks, one leading '+' and decimal digits. Anything else, including a minus
// sign, an empty text or a number above the 64-bit range, gives the default.
uint64_t PrimitiveVisualizer::ParseULong(const std::string& text, uint64_t defaultLong) {
  std::string t = text;
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.erase(t.begin());
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.pop_back();
  if (!t.empty() && t[0] == '+') t.erase(t.begin());
  if (t.empty()) return defaultLong;
  uint64_t acc = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return defaultLong;
    unsigned d = static_cast<unsigned>(c - '0');
    // Tests for overflow before multiplying. With 1844674407370955161 read so far, a next digit 5
    // passes and gives the maximum 18446744073709551615, while a 6 lowers the limit to
    // 1844674407370955160 and is refused.
    if (acc > (std::numeric_limits<uint64_t>::max() - d) / 10) return defaultLong;
    acc = acc * 10 + d;
  }
  return acc;
}

char PrimitiveVisualizer::ParseChar(const std::string& text, char defaultChar) { return text.empty() ? defaultChar : text[0]; }


// Each editable case draws a field, boxes the result in the value's own type and lets
// ApplyValueIfNotEqual decide whether that is a change. The kind comes from the value, not from
// the type argument, so null has to be handled first.
bool PrimitiveVisualizer::InspectSelf(Inspector&, const std::string& name, Value& data, const TypeInfo*) {
  if (data.IsNull()) {
    GUITools::LabelField(name, "null");
    return false;
  }
  auto apply = [&](const Value& income) { return ApplyValueIfNotEqual(data, income); };
  switch (data.type()->kind) {
    case TypeKind::Bool: return apply(Value::Box<bool>(GUITools::Toggle(name, data.As<bool>())));
    case TypeKind::UInt8: return apply(Value::Box<uint8_t>(static_cast<uint8_t>(GUITools::IntField(name, data.As<uint8_t>()))));
    case TypeKind::Int8: return apply(Value::Box<int8_t>(static_cast<int8_t>(GUITools::IntField(name, data.As<int8_t>()))));
    case TypeKind::Int16: return apply(Value::Box<int16_t>(static_cast<int16_t>(GUITools::IntField(name, data.As<int16_t>()))));
    case TypeKind::UInt16: return apply(Value::Box<uint16_t>(static_cast<uint16_t>(GUITools::IntField(name, data.As<uint16_t>()))));
    case TypeKind::Int32: return apply(Value::Box<int32_t>(GUITools::IntField(name, data.As<int32_t>())));
    // Goes through the long field because an int field cannot hold values above 2147483647.
    case TypeKind::UInt32: return apply(Value::Box<uint32_t>(static_cast<uint32_t>(GUITools::LongField(name, data.As<uint32_t>()))));
    case TypeKind::Int64: {
      int64_t old = data.As<int64_t>();
      auto text = GUITools::TextField(name, std::to_string(old));
      // The old value is the parse default, so text that is not a number leaves the value as it
      // was and reports no change.
      return apply(Value::Box<int64_t>(ParseLong(text.value_or(""), old)));
    }
    case TypeKind::UInt64: {
      uint64_t old = data.As<uint64_t>();
      auto text = GUITools::TextField(name, std::to_string(old));
      return apply(Value::Box<uint64_t>(ParseULong(text.value_or(""), old)));
    }
    case TypeKind::IntPtr:
    // Pointer-sized integers are for display: the text that comes back is dropped.
    case TypeKind::UIntPtr: GUITools::TextField(name, data.ToString()); return false;
    case TypeKind::Char: {
      char old = data.As<char>();
      auto text = GUITools::TextField(name, std::string(1, old));
      return apply(Value::Box<char>(ParseChar(text.value_or(""), old)));
    }
    case TypeKind::Float: return apply(Value::Box<float>(GUITools::FloatField(name, data.As<float>())));
    case TypeKind::Double: return apply(Value::Box<double>(GUITools::DoubleField(name, data.As<double>())));
    // Reached when this visualizer is set for a kind without a case above; the message carries the
    // type's full name.
    default: throw NotImplementedError(data.type()->fullName);
  }
}

// ----- enumerations and strings --------------------------------------------------------------------------
bool EnumVisualizer::InspectSelf(Inspector&, const std::string& name, Value& data, const TypeInfo*) {
  if (data.IsNull() || !data.type()->IsEnum()) return false;
  // Flag enumerations can combine several members, so they get a mask field instead of a single
  // choice.
  Value v = data.type()->isFlags ? GUITools::EnumMaskField(name, data) : GUITools::EnumPopup(name, data);
  return ApplyValueIfNotEqual(data, v);
}

// Gives an empty string rather than a null one, because InspectSelf offers a text field just for
// non-null strings.
Value StringVisualizer::CustomCreateInstance(const TypeInfo*, const TypeInfo*) { return Value::Box<std::string>(std::string()); }

bool StringVisualizer::InspectSelf(Inspector&, const std::string& name, Value& data, const TypeInfo*) {
  if (data.IsNull()) {
    GUITools::LabelField(name, "null");
    return false;
  }
  auto text = GUITools::TextField(name, std::optional<std::string>(data.As<std::string>()));
  return ApplyValueIfNotEqual(data, Value::Box<std::string>(text.value_or("")));
}

// ----- dates ---------------------------------------------------------------------------------------------
namespace {
constexpr int64_t kTicksPerMs = 10000;
constexpr int64_t kTicksPerSecond = 10000000;

// Rounds towards negative infinity where plain division rounds towards zero. For -1 and 10000 the
// quotient is 0 and the remainder is non-zero with differing signs, so the result is -1. Dates
// before 1970 need this to land in the right millisecond.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Milliseconds since 1970 of a date's own clock reading (no zone applied).
int64_t ClockMs(const DateTime& t) { return FloorDiv(t.ticks - DateTime::kUnixEpochTicks, kTicksPerMs); }

const char* KindName(DateTimeKind k) {
  switch (k) {
    case DateTimeKind::Utc: return "Utc";
    case DateTimeKind::Local: return "Local";
    default: return "Unspecified";
  }
}
}  // namespace

// Shows the date's own clock reading whatever its kind, so a Utc date is not shifted to local
// time.
std::string DateTimeVisualizer::FormatGeneral(const DateTime& time) {
  return engine::WallClock::FormatDefault(engine::WallClock::ToDateTime(ClockMs(time)));
}

// Tries month/day/year with AM or PM, then the same without it, then year-month-day. The kind is
// attached to the result and does not shift the time. Text that fits no form, or holds an
// impossible hour, gives the default.
DateTime DateTimeVisualizer::ParseDateTime(const std::string& time, DateTimeKind kind, const DateTime& defaultValue) {
  int mo = 0, d = 0, y = 0, h = 0, mi = 0, s = 0;
  char ampm[3] = {0, 0, 0};
  int n = 0;
  bool ok = false;
  // `%n` stores how many characters were consumed and is not counted in the result of sscanf.
  // Comparing it with the text's length refuses trailing text; `n` is reset before each further
  // attempt so that an old count cannot match.
  if (std::sscanf(time.c_str(), " %d/%d/%d %d:%d:%d %2s %n", &mo, &d, &y, &h, &mi, &s, ampm, &n) == 7 &&
      static_cast<size_t>(n) == time.size()) {
    std::string ap(ampm);
    if ((ap == "AM" || ap == "PM") && h >= 1 && h <= 12) {
      // The remainder turns 12 into 0 before the PM offset is added: 12 AM becomes 0, 12 PM
      // becomes 12 and 1 PM becomes 13.
      h = h % 12 + (ap == "PM" ? 12 : 0);
      ok = true;
    }
  } else if (n = 0; std::sscanf(time.c_str(), " %d/%d/%d %d:%d:%d %n", &mo, &d, &y, &h, &mi, &s, &n) == 6 &&
                    static_cast<size_t>(n) == time.size()) {
    ok = true;
  } else if (n = 0; std::sscanf(time.c_str(), " %d-%d-%d %d:%d:%d %n", &y, &mo, &d, &h, &mi, &s, &n) == 6 &&
                    static_cast<size_t>(n) == time.size()) {
    ok = true;
  }
  if (!ok || y < 1 || y > 9999) return defaultValue;
  // A calendar field that the clock refuses with out_of_range is treated like unreadable text.
  try {
    int64_t ms = engine::WallClock::FromDateTime(y, mo, d, h, mi, s);
    return DateTime{DateTime::kUnixEpochTicks + ms * kTicksPerMs, kind};
  } catch (const std::out_of_range&) {
    return defaultValue;
  }
}

// Counts whole seconds from CTIME_BEGIN to the date in UTC. Dates before it give a message instead
// of a number, and later ones are capped at 4294967295, the largest unsigned 32-bit value.
std::string DateTimeVisualizer::ToUnixTimestampString(const DateTime& time) {
  int64_t utcMs = ClockMs(time);
  // Unspecified dates are converted as if they were local; Utc ones are used as they stand.
  if (time.kind != DateTimeKind::Utc) utcMs = engine::WallClock::LocalToUtcMs(utcMs);
  // The zone conversion works in milliseconds, so the ticks below one millisecond are set aside
  // here and added back on the next line.
  int64_t sub = FloorDiv(time.ticks, kTicksPerMs) * kTicksPerMs;
  int64_t utcTicks = DateTime::kUnixEpochTicks + utcMs * kTicksPerMs + (time.ticks - sub);
  if (utcTicks < CTIME_BEGIN.ticks) return "[Bad date: Under 1970 UTC]";
  int64_t seconds = (utcTicks - CTIME_BEGIN.ticks) / kTicksPerSecond;
  return std::to_string(std::min<int64_t>(seconds, std::numeric_limits<uint32_t>::max()));
}

std::optional<std::string> DateTimeVisualizer::GetLabelPostfix(Inspector&, const Value& data, const TypeInfo*) {
  if (data.IsNull()) return std::nullopt;
  return std::string(" ") + KindName(data.As<DateTime>().kind);
}

bool DateTimeVisualizer::InspectSelf(Inspector&, const std::string&, Value& data, const TypeInfo*) {
  if (data.IsNull()) return false;
  DateTime old = data.As<DateTime>();
  std::string shown = FormatGeneral(old);
  std::string text = GUITools::TextField(shown);
  // Unchanged text is not parsed again. The parser reads whole seconds, so a round trip would cut
  // off the fraction and report an edit nobody made.
  DateTime next = text == shown ? old : ParseDateTime(text, old.kind, old);
  return ApplyValueIfNotEqual(data, Value::Box<DateTime>(next));
}

// Exposes the raw parts of the date. The time stamp row is for reading, while ticks and kind can
// be edited.
bool DateTimeVisualizer::InspectChildren(Inspector&, const std::string&, Value& data, const TypeInfo*) {
  if (data.IsNull()) return false;
  DateTime old = data.As<DateTime>();
  GUITools::LabelField("Unix Time Stamp", ToUnixTimestampString(old));
  int64_t ticks = GUITools::LongField("Ticks", old.ticks);
  Value kind = GUITools::EnumPopup("Kind", Value::Box<DateTimeKind>(old.kind));
  DateTimeKind k = kind.HasValue() ? kind.As<DateTimeKind>() : old.kind;
  // A new kind keeps the ticks: the clock reading stays the same and just its meaning changes.
  if (ticks == old.ticks && k == old.kind) return false;
  // Ticks outside the range of a date discard the whole edit, including a kind chosen in the same
  // pass.
  if (ticks < 0 || ticks > DateTime::kMaxTicks) return false;
  return ApplyValueIfNotEqual(data, Value::Box<DateTime>(DateTime{ticks, k}));
}

std::optional<std::string> UnixTimeStampVisualizer::GetLabelPostfix(Inspector&, const Value&, const TypeInfo*) {
  return " [" + engine::WallClock::Current().ZoneName() + "]";
}

bool UnixTimeStampVisualizer::InspectSelf(Inspector&, const std::string&, Value& data, const TypeInfo*) {
  if (data.IsNull()) return false;
  // Widened before multiplying, since a 32-bit product would overflow for time stamps above
  // 2147483 seconds.
  int64_t ms = static_cast<int64_t>(data.As<int32_t>()) * 1000;
  auto local = engine::WallClock::ToDateTime(engine::WallClock::UtcToLocalMs(ms));
  GUITools::gui().Label(TextFormat::FormatDateTime(local, "MM/dd/yyyy HH:mm:ss"), 0);
  return false;
}

// The row above shows the local date as a label; the number behind it is edited here, in seconds.
bool UnixTimeStampVisualizer::InspectChildren(Inspector&, const std::string&, Value& data, const TypeInfo*) {
  if (data.IsNull()) return false;
  return ApplyValueIfNotEqual(data, Value::Box<int32_t>(GUITools::IntField("Unix Time Stamp", data.As<int32_t>())));
}

// ----- time spans ----------------------------------------------------------------------------------------
std::string TimeSpanVisualizer::Format(const TimeSpan& span) {
  int64_t t = span.ticks;
  std::string out;
  // The magnitude is taken in unsigned arithmetic because the lowest int64 has no positive
  // counterpart and negating it as signed would be undefined.
  uint64_t a = t < 0 ? uint64_t(0) - uint64_t(t) : uint64_t(t);
  if (t < 0) out += "-";
  uint64_t days = a / (86400ULL * kTicksPerSecond);
  uint64_t rest = a % (86400ULL * kTicksPerSecond);
  char buf[64];
  if (days) out += std::to_string(days) + ".";
  const uint64_t hours = rest / (3600ULL * kTicksPerSecond), minutes = rest / (60ULL * kTicksPerSecond) % 60,
                 seconds = rest / kTicksPerSecond % 60;
  std::snprintf(buf, sizeof buf, "%02" PRIu64 ":%02" PRIu64 ":%02" PRIu64, hours, minutes, seconds);
  out += buf;
  if (uint64_t frac = rest % kTicksPerSecond) {
    std::snprintf(buf, sizeof buf, ".%07" PRIu64, frac);
    out += buf;
  }
  return out;
}

// Reads what Format writes and some shorter forms: "5" is five days and "1:30" is one hour and
// thirty minutes. Malformed text gives the default.
TimeSpan TimeSpanVisualizer::ParseTimeSpan(const std::string& str, const TimeSpan& defaultValue) {
  std::string s = str;
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.erase(s.begin());
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  // The sign is taken off first and applied to the total at the end, so "-1.02:00:00" means minus
  // 26 hours.
  bool neg = !s.empty() && s[0] == '-';
  if (neg) s.erase(s.begin());
  if (s.empty()) return defaultValue;
  auto allDigits = [](const std::string& x) {
    // At most ten digits pass, which keeps std::stoll from throwing on an oversized number.
    return !x.empty() && x.size() <= 10 && std::all_of(x.begin(), x.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  int64_t days = 0, h = 0, m = 0, sec = 0, frac = 0;
  auto colon = s.find(':');
  if (colon == std::string::npos) {
    if (!allDigits(s)) return defaultValue;
    days = std::stoll(s);
  } else {
    std::string head = s.substr(0, colon);
    // A dot before the first colon separates days from hours; one after it starts the fraction.
    auto dot = head.find('.');
    if (dot != std::string::npos) {
      if (!allDigits(head.substr(0, dot))) return defaultValue;
      days = std::stoll(head.substr(0, dot));
      head = head.substr(dot + 1);
    }
    std::string tail = s.substr(colon + 1);
    std::string mins = tail, secs;
    auto colon2 = tail.find(':');
    if (colon2 != std::string::npos) {
      mins = tail.substr(0, colon2);
      secs = tail.substr(colon2 + 1);
    }
    std::string fracText;
    // A reference, so cutting off the fraction below shortens `secs` or `mins` itself before the
    // digit checks.
    auto& last = colon2 != std::string::npos ? secs : mins;
    if (auto fd = last.find('.'); fd != std::string::npos) {
      fracText = last.substr(fd + 1);
      last = last.substr(0, fd);
      if (!allDigits(fracText) || fracText.size() > 7) return defaultValue;
    }
    if (!allDigits(head) || !allDigits(mins) || (colon2 != std::string::npos && !allDigits(secs))) return defaultValue;
    h = std::stoll(head);
    m = std::stoll(mins);
    sec = secs.empty() ? 0 : std::stoll(secs);
    if (h > 23 || m > 59 || sec > 59) return defaultValue;
    if (!fracText.empty()) {
      // Padding on the right turns the digits into ticks of 100 ns: "5" becomes "5000000", half a
      // second.
      fracText.resize(7, '0');
      frac = std::stoll(fracText);
    }
  }
  if (days > 10675199) return defaultValue;
  int64_t ticks = ((days * 24 + h) * 60 + m) * 60 * kTicksPerSecond + sec * kTicksPerSecond + frac;
  return TimeSpan{neg ? -ticks : ticks};
}

bool TimeSpanVisualizer::InspectSelf(Inspector&, const std::string& name, Value& data, const TypeInfo*) {
  if (data.IsNull()) return false;
  TimeSpan old = data.As<TimeSpan>();
  std::string shown = Format(old);
  auto text = GUITools::TextField(name, std::optional<std::string>(shown));
  // Text equal to what was shown, or no text at all, keeps the old span without parsing. `*text`
  // is reached just when the field returned a differing text.
  TimeSpan next = text.value_or(shown) == shown ? old : ParseTimeSpan(*text, old);
  return ApplyValueIfNotEqual(data, Value::Box<TimeSpan>(next));
}

// ----- callback lists ------------------------------------------------------------------------------------
bool MulticastDelegateVisualizer::InspectSelf(Inspector&, const std::string&, Value& data, const TypeInfo*) {
  if (data.HasValue()) GUITools::gui().Label("", 0);
  return false;
}

// Lists the method, an empty target and the entries of the callback list. Their results are
// ignored and false is returned, so this level reports no change to its parent.
bool MulticastDelegateVisualizer::InspectChildren(Inspector& inspector, const std::string& path, Value& data, const TypeInfo*) {
  if (data.IsNull() || !data.type()->IsA(TypeOf<Reflection::MulticastDelegate>())) return false;
  const MemberInfo* method = data.type()->FindMember("Method");
  inspector.Inspect("Method", path + ".Method", method && method->get ? method->get(data) : Value());
  // A callable of the standard library does not tell its target.
  inspector.Inspect("Target", path + ".Target", Value());
  if (data.type()->invocationList) {
    auto entries = data.type()->invocationList(data);
    for (size_t i = 0; i < entries.size(); ++i) {
      // If the list contains the value itself, that entry is skipped; otherwise unfolding it would
      // lead back to the same list without end. The other entries keep their original index as
      // name.
      if (entries[i].Equals(data)) continue;
      inspector.Inspect(std::to_string(i), path + "." + std::to_string(i), entries[i]);
    }
  }
  return false;
}

// ----- engine objects ------------------------------------------------------------------------------------
namespace {
// A type without an `alive` function has no notion of being destroyed, so having a value is
// enough.
bool IsLive(const Value& v) { return v.HasValue() && (!v.type()->alive || v.type()->alive(v.ptr())); }

// A component's class name, also for classes the registry has not described ("Transform").
std::string ComponentName(const Value& c) {
  // A type other than the plain Component base is described in the registry and brings its own
  // name. For the base, the name comes from the object's dynamic type.
  if (c.type() != &TypeOf<engine::Component>()) return c.type()->name;
  int status = 0;
  const auto* component = static_cast<const engine::Component*>(c.ptr());
  const char* raw = typeid(*component).name();
  // __cxa_demangle returns memory from malloc, hence the deleter `std::free`. If it fails, the raw
  // name is used.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
  std::string full = status == 0 && demangled ? demangled.get() : raw;
  // Cuts the namespaces: "engine::Transform" becomes "Transform".
  auto colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}
}  // namespace

bool HostObjectVisualizer::InspectSelf(Inspector&, const std::string&, Value& data, const TypeInfo* type) {
  if (data.HasValue() && !IsLive(data)) {
    // A destroyed object counts as none: the handle empties without a reported change.
    GUITools::ObjectField(Value::Null(type), type);
    data = Value::Null(type);
    return false;
  }
  return ApplyValueIfNotEqual(data, GUITools::ObjectField(data, type));
}

// Differs from the composite version in passing the declared type instead of the runtime one, and
// no mark. Write-back works the same way: the callback records the value and the setter runs after
// Inspect returns.
bool HostObjectVisualizer::InspectField(Inspector& inspector, const std::string& path, Value& data, const MemberInfo& fieldInfo) {
  Value value = fieldInfo.get(data);
  bool called = false;
  Value recorded;
  std::function<void(const Value&)> cb;
  if (!fieldInfo.readOnly && fieldInfo.set)
    cb = [&](const Value& v) {
      called = true;
      recorded = v;
    };
  inspector.Inspect(fieldInfo.name, path + "." + fieldInfo.name, value, fieldInfo.Type(), nullptr, cb);
  if (!called) return false;
  fieldInfo.set(data, recorded);
  return true;
}

bool HostObjectVisualizer::InspectProperty(Inspector& inspector, const std::string& path, Value& data, const MemberInfo& p) {
  // Asked before the getter runs, so a property that CanInspect refuses is not read at all.
  if (!CanInspect(p)) {
    GUITools::LabelField(p.name, "unreadable");
    return false;
  }
  return CompositeVisualizer::InspectProperty(inspector, path, data, p);
}

// Draws components first, then fields, then instance properties. The inspector's options for
// static, non-public and property rows are not consulted here. Members come from the object's
// runtime type, not from the type passed in.
bool HostObjectVisualizer::InspectChildren(Inspector& inspector, const std::string& path, Value& data, const TypeInfo*) {
  if (!IsLive(data)) return false;
  bool changed = false;
  const TypeInfo* t = data.type();
  if (t->components)
    for (auto& c : t->components(data.ptr())) {
      // An empty component slot still gets a row, named "null".
      std::string n = c.HasValue() ? ComponentName(c) : "null";
      changed |= inspector.Inspect(n, path + "." + n, c);
    }
  for (auto& m : t->members)
    if (!m.isProperty) changed |= InspectField(inspector, path, data, m);
  for (auto& m : t->members)
    if (m.isProperty && !m.isStatic) changed |= InspectProperty(inspector, path, data, m);
  return changed;
}

// ----- the engine's small value types --------------------------------------------------------------------
bool HostTypeVisualizer::InspectSelf(Inspector&, const std::string& name, Value& data, const TypeInfo* type) {
  // The message needs a name even when no type was given, hence the "null" fallback.
  if (GUITools::IsInEditor()) throw NotImplementedError(type ? type->fullName : "null");
  // Boxes, rectangles and curves show their text form; colours and vectors only their name.
  if (type && (type == &TypeOf<engine::Bounds>() || type == &TypeOf<engine::Rect>() ||
               type == &TypeOf<engine::AnimationCurve>()) && data.HasValue())
    GUITools::LabelField(name, data.ToString());
  else
    GUITools::LabelField(name);
  return false;
}

bool HostTypeVisualizer::InspectChildren(Inspector& inspector, const std::string& path, Value& data, const TypeInfo* type) {
  if (GUITools::IsInEditor()) return false;
  // Asks the inspector for its composite visualizer instead of creating one, so a replacement set
  // through SetSpecialVisualizer also applies to these types.
  return inspector.GetSpecialVisualizer(Inspector::SpecialVisualizer::Composite)->InspectChildren(inspector, path, data, type);
}

}  // namespace DataInspector
