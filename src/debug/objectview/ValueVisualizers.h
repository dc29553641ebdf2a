// The visualizers of single values: objects member by member, primitives and nulls, enumerations, strings,
// dates, Unix time stamps, time spans, callback lists, engine objects and the engine's small value types.
#pragma once
#include <optional>
#include <string>

#include "debug/objectview/ObjectView.h"

namespace DataInspector {

// Lists an object member by member. HasChildren is true whatever the value, so InspectChildren has
// to cope with an object that turns out to have no members. The static helpers take all they work
// on as arguments, so they can be called without an instance of this class.
class CompositeVisualizer : public VisualizerBase {
 public:
  bool HasChildren() override { return true; }
  bool InspectSelf(Inspector& inspector, const std::string& name, Value& data, const TypeInfo* type) override;
  bool InspectChildren(Inspector& inspector, const std::string& path, Value& data, const TypeInfo* type) override;

  // Which fields are listed: static or instance, public or not.
  struct BindingFlags {
    // The defaults select public instance fields. Listing private or static ones takes a further
    // AppendFields call with other flags, since one value of this struct names a single
    // combination of the two.
    bool isStatic = false;
    bool isPublic = true;
  };
  // Takes the list by reference and returns nothing, so several calls with different types or
  // flags can gather their fields in one vector.
  static void AppendFields(std::vector<const MemberInfo*>& fields, const TypeInfo* type, BindingFlags flags);
  static bool InspectField(Inspector& inspector, const std::string& path, Value& data, const MemberInfo& fieldInfo,
                           const std::string& prefix);
  // Unlike InspectField it takes no prefix, so the two are not interchangeable in a loop over
  // members.
  static bool InspectProperty(Inspector& inspector, const std::string& path, Value& data, const MemberInfo& propertyInfo);
};

// Does not override HasChildren, so the answer for primitives and nulls is whatever VisualizerBase
// gives.
class PrimitiveVisualizer : public VisualizerBase {
 public:
  bool InspectSelf(Inspector& inspector, const std::string& name, Value& data, const TypeInfo* type) override;
  // Text and fallback are separate arguments. Signed and unsigned values have their own parsers
  // because neither 64-bit type covers the other: 18446744073709551615 fits uint64_t but not
  // int64_t, and -1 the other way round.
  static int64_t ParseLong(const std::string& text, int64_t defaultLong);
  static uint64_t ParseULong(const std::string& text, uint64_t defaultLong);
  static char ParseChar(const std::string& text, char defaultChar);
};

class EnumVisualizer : public VisualizerBase {
 public:
  bool HasChildren() override { return false; }
  bool InspectSelf(Inspector& inspector, const std::string& name, Value& data, const TypeInfo* type) override;
};

class StringVisualizer : public VisualizerBase {
 public:
  // Answers true without looking at either type, so creation of a string goes through
  // CustomCreateInstance in each case.
  bool HasCustomCreator(const TypeInfo*, const TypeInfo*) override { return true; }
  Value CustomCreateInstance(const TypeInfo* type, const TypeInfo* mark) override;
  bool InspectSelf(Inspector& inspector, const std::string& name, Value& data, const TypeInfo* type) override;
};

class DateTimeVisualizer : public VisualizerBase {
 public:
  // Marked Utc, so arithmetic against it has to use a UTC time as well; mixing in a local time
  // would shift the result by the zone's offset.
  static constexpr Reflection::DateTime CTIME_BEGIN{Reflection::DateTime::kUnixEpochTicks, Reflection::DateTimeKind::Utc};
  // Returns an optional, so a label without a postfix (nullopt) can be told from one with an empty
  // postfix.
  std::optional<std::string> GetLabelPostfix(Inspector& inspector, const Value& data, const TypeInfo* type) override;
  bool HasChildren() override { return true; }
  bool InspectSelf(Inspector& inspector, const std::string& name, Value& data, const TypeInfo* type) override;
  bool InspectChildren(Inspector& inspector, const std::string& path, Value& data, const TypeInfo* type) override;

  // The general date-and-time text ("M/d/yyyy h:mm:ss tt") of a date, and its reading back.
  static std::string FormatGeneral(const Reflection::DateTime& time);
  // FormatGeneral's text holds whole seconds and no zone: 16:05:09.250 is written "4:05:09 PM".
  // The kind therefore has to be passed in here, and a fraction of a second does not survive the
  // round trip.
  static Reflection::DateTime ParseDateTime(const std::string& time, Reflection::DateTimeKind kind,
                                            const Reflection::DateTime& defaultValue);
  static std::string ToUnixTimestampString(const Reflection::DateTime& time);
};

// Has the same set of overrides as DateTimeVisualizer, but none of its static text helpers; those
// are public there and can be called from here.
class UnixTimeStampVisualizer : public VisualizerBase {
 public:
  std::optional<std::string> GetLabelPostfix(Inspector& inspector, const Value& data, const TypeInfo* type) override;
  bool HasChildren() override { return true; }
  bool InspectSelf(Inspector& inspector, const std::string& name, Value& data, const TypeInfo* type) override;
  bool InspectChildren(Inspector& inspector, const std::string& path, Value& data, const TypeInfo* type) override;
};

// A leaf: the span is shown and edited as one line of text, with Format and ParseTimeSpan as the
// two directions. A change to one's notation has to be matched in the other.
class TimeSpanVisualizer : public VisualizerBase {
 public:
  bool HasChildren() override { return false; }
  bool InspectSelf(Inspector& inspector, const std::string& name, Value& data, const TypeInfo* type) override;
  static std::string Format(const Reflection::TimeSpan& span);
  static Reflection::TimeSpan ParseTimeSpan(const std::string& str, const Reflection::TimeSpan& defaultValue);
};

class MulticastDelegateVisualizer : public VisualizerBase {
 public:
  bool HasChildren() override { return true; }
  bool InspectSelf(Inspector& inspector, const std::string& name, Value& data, const TypeInfo* type) override;
  bool InspectChildren(Inspector& inspector, const std::string& path, Value& data, const TypeInfo* type) override;
};

class HostObjectVisualizer : public VisualizerBase {
 public:
  bool HasChildren() override { return true; }
  bool InspectSelf(Inspector& inspector, const std::string& name, Value& data, const TypeInfo* type) override;
  bool InspectChildren(Inspector& inspector, const std::string& path, Value& data, const TypeInfo* type) override;
  // Takes no prefix, unlike the method of the same name in CompositeVisualizer, from which this
  // class does not derive.
  static bool InspectField(Inspector& inspector, const std::string& path, Value& data, const MemberInfo& fieldInfo);
  static bool InspectProperty(Inspector& inspector, const std::string& path, Value& data, const MemberInfo& propertyInfo);
  // Filters on the obsolete mark alone; whether a member can be read or written is not looked at
  // here.
  static bool CanInspect(const MemberInfo& p) { return !p.obsolete; }
};

class HostTypeVisualizer : public VisualizerBase {
 public:
  // Both answers are asked of GUITools at each call and not cached. They have to stay the same
  // condition, or children could be forced open on a value that reports none.
  bool HasChildren() override { return !GUITools::IsInEditor(); }
  bool AlwaysShowChildren() override { return !GUITools::IsInEditor(); }
  bool InspectSelf(Inspector& inspector, const std::string& name, Value& data, const TypeInfo* type) override;
  bool InspectChildren(Inspector& inspector, const std::string& path, Value& data, const TypeInfo* type) override;
};

}  // namespace DataInspector
