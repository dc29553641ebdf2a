// Field lists declared once beside a type's fields, and a visitor over them (save records, table rows).
#pragma once
#include <tuple>
#include <type_traits>

namespace Reflection {

// No extra facts about a field.
struct NoMeta {};

// One declared field: its name as written in the source, its member pointer and a tag type
// the user of the list gives it meaning (the write style of a save record, nothing for a table row).
template <typename Owner, typename T, typename Meta = NoMeta>
struct Field {
  using owner_type = Owner;
  using value_type = T;
  using meta_type = Meta;
  const char* name;
  T Owner::*member;
};

template <typename Meta, typename Owner, typename T>
constexpr Field<Owner, T, Meta> MakeField(const char* name, T Owner::*member) {
  return {name, member};
}

template <typename T>
concept Reflected = requires { std::remove_cvref_t<T>::ReflectFields(); };

// Calls visitor(field, obj.*field.member) for every declared field, in declaration order.
template <typename T, typename Visitor>
void ForEachField(T& obj, Visitor&& visitor) {
  std::apply([&](const auto&... f) { (visitor(f, obj.*(f.member)), ...); }, std::remove_cvref_t<T>::ReflectFields());
}

}  // namespace Reflection

// Preprocessor helpers: apply a macro to each of up to 64 arguments, with one fixed context argument.
#define HV_EXPAND(...) __VA_ARGS__
#define HV_CALL(m, ...) m(__VA_ARGS__)
#define HV_NARGS_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34, _35, _36, _37, _38, _39, _40, _41, _42, _43, _44, _45, _46, _47, _48, _49, _50, _51, _52, _53, _54, _55, _56, _57, _58, _59, _60, _61, _62, _63, _64, n, ...) n
#define HV_NARGS(...) HV_NARGS_(__VA_ARGS__, 64, 63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1)
#define HV_CAT_(a, b) a##b
#define HV_CAT(a, b) HV_CAT_(a, b)
// m(ctx, x) for each x, separated by nothing.
#define HV_FE_1(m, c, x) m(c, x)
#define HV_FE_2(m, c, x, ...) m(c, x) HV_FE_1(m, c, __VA_ARGS__)
#define HV_FE_3(m, c, x, ...) m(c, x) HV_FE_2(m, c, __VA_ARGS__)
#define HV_FE_4(m, c, x, ...) m(c, x) HV_FE_3(m, c, __VA_ARGS__)
#define HV_FE_5(m, c, x, ...) m(c, x) HV_FE_4(m, c, __VA_ARGS__)
#define HV_FE_6(m, c, x, ...) m(c, x) HV_FE_5(m, c, __VA_ARGS__)
#define HV_FE_7(m, c, x, ...) m(c, x) HV_FE_6(m, c, __VA_ARGS__)
#define HV_FE_8(m, c, x, ...) m(c, x) HV_FE_7(m, c, __VA_ARGS__)
#define HV_FE_9(m, c, x, ...) m(c, x) HV_FE_8(m, c, __VA_ARGS__)
#define HV_FE_10(m, c, x, ...) m(c, x) HV_FE_9(m, c, __VA_ARGS__)
#define HV_FE_11(m, c, x, ...) m(c, x) HV_FE_10(m, c, __VA_ARGS__)
#define HV_FE_12(m, c, x, ...) m(c, x) HV_FE_11(m, c, __VA_ARGS__)
#define HV_FE_13(m, c, x, ...) m(c, x) HV_FE_12(m, c, __VA_ARGS__)
#define HV_FE_14(m, c, x, ...) m(c, x) HV_FE_13(m, c, __VA_ARGS__)
#define HV_FE_15(m, c, x, ...) m(c, x) HV_FE_14(m, c, __VA_ARGS__)
#define HV_FE_16(m, c, x, ...) m(c, x) HV_FE_15(m, c, __VA_ARGS__)
#define HV_FE_17(m, c, x, ...) m(c, x) HV_FE_16(m, c, __VA_ARGS__)
#define HV_FE_18(m, c, x, ...) m(c, x) HV_FE_17(m, c, __VA_ARGS__)
#define HV_FE_19(m, c, x, ...) m(c, x) HV_FE_18(m, c, __VA_ARGS__)
#define HV_FE_20(m, c, x, ...) m(c, x) HV_FE_19(m, c, __VA_ARGS__)
#define HV_FE_21(m, c, x, ...) m(c, x) HV_FE_20(m, c, __VA_ARGS__)
#define HV_FE_22(m, c, x, ...) m(c, x) HV_FE_21(m, c, __VA_ARGS__)
#define HV_FE_23(m, c, x, ...) m(c, x) HV_FE_22(m, c, __VA_ARGS__)
#define HV_FE_24(m, c, x, ...) m(c, x) HV_FE_23(m, c, __VA_ARGS__)
#define HV_FE_25(m, c, x, ...) m(c, x) HV_FE_24(m, c, __VA_ARGS__)
#define HV_FE_26(m, c, x, ...) m(c, x) HV_FE_25(m, c, __VA_ARGS__)
#define HV_FE_27(m, c, x, ...) m(c, x) HV_FE_26(m, c, __VA_ARGS__)
#define HV_FE_28(m, c, x, ...) m(c, x) HV_FE_27(m, c, __VA_ARGS__)
#define HV_FE_29(m, c, x, ...) m(c, x) HV_FE_28(m, c, __VA_ARGS__)
#define HV_FE_30(m, c, x, ...) m(c, x) HV_FE_29(m, c, __VA_ARGS__)
#define HV_FE_31(m, c, x, ...) m(c, x) HV_FE_30(m, c, __VA_ARGS__)
#define HV_FE_32(m, c, x, ...) m(c, x) HV_FE_31(m, c, __VA_ARGS__)
#define HV_FE_33(m, c, x, ...) m(c, x) HV_FE_32(m, c, __VA_ARGS__)
#define HV_FE_34(m, c, x, ...) m(c, x) HV_FE_33(m, c, __VA_ARGS__)
#define HV_FE_35(m, c, x, ...) m(c, x) HV_FE_34(m, c, __VA_ARGS__)
#define HV_FE_36(m, c, x, ...) m(c, x) HV_FE_35(m, c, __VA_ARGS__)
#define HV_FE_37(m, c, x, ...) m(c, x) HV_FE_36(m, c, __VA_ARGS__)
#define HV_FE_38(m, c, x, ...) m(c, x) HV_FE_37(m, c, __VA_ARGS__)
#define HV_FE_39(m, c, x, ...) m(c, x) HV_FE_38(m, c, __VA_ARGS__)
#define HV_FE_40(m, c, x, ...) m(c, x) HV_FE_39(m, c, __VA_ARGS__)
#define HV_FE_41(m, c, x, ...) m(c, x) HV_FE_40(m, c, __VA_ARGS__)
#define HV_FE_42(m, c, x, ...) m(c, x) HV_FE_41(m, c, __VA_ARGS__)
#define HV_FE_43(m, c, x, ...) m(c, x) HV_FE_42(m, c, __VA_ARGS__)
#define HV_FE_44(m, c, x, ...) m(c, x) HV_FE_43(m, c, __VA_ARGS__)
#define HV_FE_45(m, c, x, ...) m(c, x) HV_FE_44(m, c, __VA_ARGS__)
#define HV_FE_46(m, c, x, ...) m(c, x) HV_FE_45(m, c, __VA_ARGS__)
#define HV_FE_47(m, c, x, ...) m(c, x) HV_FE_46(m, c, __VA_ARGS__)
#define HV_FE_48(m, c, x, ...) m(c, x) HV_FE_47(m, c, __VA_ARGS__)
#define HV_FE_49(m, c, x, ...) m(c, x) HV_FE_48(m, c, __VA_ARGS__)
#define HV_FE_50(m, c, x, ...) m(c, x) HV_FE_49(m, c, __VA_ARGS__)
#define HV_FE_51(m, c, x, ...) m(c, x) HV_FE_50(m, c, __VA_ARGS__)
#define HV_FE_52(m, c, x, ...) m(c, x) HV_FE_51(m, c, __VA_ARGS__)
#define HV_FE_53(m, c, x, ...) m(c, x) HV_FE_52(m, c, __VA_ARGS__)
#define HV_FE_54(m, c, x, ...) m(c, x) HV_FE_53(m, c, __VA_ARGS__)
#define HV_FE_55(m, c, x, ...) m(c, x) HV_FE_54(m, c, __VA_ARGS__)
#define HV_FE_56(m, c, x, ...) m(c, x) HV_FE_55(m, c, __VA_ARGS__)
#define HV_FE_57(m, c, x, ...) m(c, x) HV_FE_56(m, c, __VA_ARGS__)
#define HV_FE_58(m, c, x, ...) m(c, x) HV_FE_57(m, c, __VA_ARGS__)
#define HV_FE_59(m, c, x, ...) m(c, x) HV_FE_58(m, c, __VA_ARGS__)
#define HV_FE_60(m, c, x, ...) m(c, x) HV_FE_59(m, c, __VA_ARGS__)
#define HV_FE_61(m, c, x, ...) m(c, x) HV_FE_60(m, c, __VA_ARGS__)
#define HV_FE_62(m, c, x, ...) m(c, x) HV_FE_61(m, c, __VA_ARGS__)
#define HV_FE_63(m, c, x, ...) m(c, x) HV_FE_62(m, c, __VA_ARGS__)
#define HV_FE_64(m, c, x, ...) m(c, x) HV_FE_63(m, c, __VA_ARGS__)
#define HV_FOR_EACH(m, c, ...) HV_CAT(HV_FE_, HV_NARGS(__VA_ARGS__))(m, c, __VA_ARGS__)
// m(ctx, x) for each x, separated by commas.
#define HV_FL_1(m, c, x) m(c, x)
#define HV_FL_2(m, c, x, ...) m(c, x), HV_FL_1(m, c, __VA_ARGS__)
#define HV_FL_3(m, c, x, ...) m(c, x), HV_FL_2(m, c, __VA_ARGS__)
#define HV_FL_4(m, c, x, ...) m(c, x), HV_FL_3(m, c, __VA_ARGS__)
#define HV_FL_5(m, c, x, ...) m(c, x), HV_FL_4(m, c, __VA_ARGS__)
#define HV_FL_6(m, c, x, ...) m(c, x), HV_FL_5(m, c, __VA_ARGS__)
#define HV_FL_7(m, c, x, ...) m(c, x), HV_FL_6(m, c, __VA_ARGS__)
#define HV_FL_8(m, c, x, ...) m(c, x), HV_FL_7(m, c, __VA_ARGS__)
#define HV_FL_9(m, c, x, ...) m(c, x), HV_FL_8(m, c, __VA_ARGS__)
#define HV_FL_10(m, c, x, ...) m(c, x), HV_FL_9(m, c, __VA_ARGS__)
#define HV_FL_11(m, c, x, ...) m(c, x), HV_FL_10(m, c, __VA_ARGS__)
#define HV_FL_12(m, c, x, ...) m(c, x), HV_FL_11(m, c, __VA_ARGS__)
#define HV_FL_13(m, c, x, ...) m(c, x), HV_FL_12(m, c, __VA_ARGS__)
#define HV_FL_14(m, c, x, ...) m(c, x), HV_FL_13(m, c, __VA_ARGS__)
#define HV_FL_15(m, c, x, ...) m(c, x), HV_FL_14(m, c, __VA_ARGS__)
#define HV_FL_16(m, c, x, ...) m(c, x), HV_FL_15(m, c, __VA_ARGS__)
#define HV_FL_17(m, c, x, ...) m(c, x), HV_FL_16(m, c, __VA_ARGS__)
#define HV_FL_18(m, c, x, ...) m(c, x), HV_FL_17(m, c, __VA_ARGS__)
#define HV_FL_19(m, c, x, ...) m(c, x), HV_FL_18(m, c, __VA_ARGS__)
#define HV_FL_20(m, c, x, ...) m(c, x), HV_FL_19(m, c, __VA_ARGS__)
#define HV_FL_21(m, c, x, ...) m(c, x), HV_FL_20(m, c, __VA_ARGS__)
#define HV_FL_22(m, c, x, ...) m(c, x), HV_FL_21(m, c, __VA_ARGS__)
#define HV_FL_23(m, c, x, ...) m(c, x), HV_FL_22(m, c, __VA_ARGS__)
#define HV_FL_24(m, c, x, ...) m(c, x), HV_FL_23(m, c, __VA_ARGS__)
#define HV_FL_25(m, c, x, ...) m(c, x), HV_FL_24(m, c, __VA_ARGS__)
#define HV_FL_26(m, c, x, ...) m(c, x), HV_FL_25(m, c, __VA_ARGS__)
#define HV_FL_27(m, c, x, ...) m(c, x), HV_FL_26(m, c, __VA_ARGS__)
#define HV_FL_28(m, c, x, ...) m(c, x), HV_FL_27(m, c, __VA_ARGS__)
#define HV_FL_29(m, c, x, ...) m(c, x), HV_FL_28(m, c, __VA_ARGS__)
#define HV_FL_30(m, c, x, ...) m(c, x), HV_FL_29(m, c, __VA_ARGS__)
#define HV_FL_31(m, c, x, ...) m(c, x), HV_FL_30(m, c, __VA_ARGS__)
#define HV_FL_32(m, c, x, ...) m(c, x), HV_FL_31(m, c, __VA_ARGS__)
#define HV_FL_33(m, c, x, ...) m(c, x), HV_FL_32(m, c, __VA_ARGS__)
#define HV_FL_34(m, c, x, ...) m(c, x), HV_FL_33(m, c, __VA_ARGS__)
#define HV_FL_35(m, c, x, ...) m(c, x), HV_FL_34(m, c, __VA_ARGS__)
#define HV_FL_36(m, c, x, ...) m(c, x), HV_FL_35(m, c, __VA_ARGS__)
#define HV_FL_37(m, c, x, ...) m(c, x), HV_FL_36(m, c, __VA_ARGS__)
#define HV_FL_38(m, c, x, ...) m(c, x), HV_FL_37(m, c, __VA_ARGS__)
#define HV_FL_39(m, c, x, ...) m(c, x), HV_FL_38(m, c, __VA_ARGS__)
#define HV_FL_40(m, c, x, ...) m(c, x), HV_FL_39(m, c, __VA_ARGS__)
#define HV_FL_41(m, c, x, ...) m(c, x), HV_FL_40(m, c, __VA_ARGS__)
#define HV_FL_42(m, c, x, ...) m(c, x), HV_FL_41(m, c, __VA_ARGS__)
#define HV_FL_43(m, c, x, ...) m(c, x), HV_FL_42(m, c, __VA_ARGS__)
#define HV_FL_44(m, c, x, ...) m(c, x), HV_FL_43(m, c, __VA_ARGS__)
#define HV_FL_45(m, c, x, ...) m(c, x), HV_FL_44(m, c, __VA_ARGS__)
#define HV_FL_46(m, c, x, ...) m(c, x), HV_FL_45(m, c, __VA_ARGS__)
#define HV_FL_47(m, c, x, ...) m(c, x), HV_FL_46(m, c, __VA_ARGS__)
#define HV_FL_48(m, c, x, ...) m(c, x), HV_FL_47(m, c, __VA_ARGS__)
#define HV_FL_49(m, c, x, ...) m(c, x), HV_FL_48(m, c, __VA_ARGS__)
#define HV_FL_50(m, c, x, ...) m(c, x), HV_FL_49(m, c, __VA_ARGS__)
#define HV_FL_51(m, c, x, ...) m(c, x), HV_FL_50(m, c, __VA_ARGS__)
#define HV_FL_52(m, c, x, ...) m(c, x), HV_FL_51(m, c, __VA_ARGS__)
#define HV_FL_53(m, c, x, ...) m(c, x), HV_FL_52(m, c, __VA_ARGS__)
#define HV_FL_54(m, c, x, ...) m(c, x), HV_FL_53(m, c, __VA_ARGS__)
#define HV_FL_55(m, c, x, ...) m(c, x), HV_FL_54(m, c, __VA_ARGS__)
#define HV_FL_56(m, c, x, ...) m(c, x), HV_FL_55(m, c, __VA_ARGS__)
#define HV_FL_57(m, c, x, ...) m(c, x), HV_FL_56(m, c, __VA_ARGS__)
#define HV_FL_58(m, c, x, ...) m(c, x), HV_FL_57(m, c, __VA_ARGS__)
#define HV_FL_59(m, c, x, ...) m(c, x), HV_FL_58(m, c, __VA_ARGS__)
#define HV_FL_60(m, c, x, ...) m(c, x), HV_FL_59(m, c, __VA_ARGS__)
#define HV_FL_61(m, c, x, ...) m(c, x), HV_FL_60(m, c, __VA_ARGS__)
#define HV_FL_62(m, c, x, ...) m(c, x), HV_FL_61(m, c, __VA_ARGS__)
#define HV_FL_63(m, c, x, ...) m(c, x), HV_FL_62(m, c, __VA_ARGS__)
#define HV_FL_64(m, c, x, ...) m(c, x), HV_FL_63(m, c, __VA_ARGS__)
#define HV_FOR_EACH_LIST(m, c, ...) HV_CAT(HV_FL_, HV_NARGS(__VA_ARGS__))(m, c, __VA_ARGS__)

// Plain field list: REFLECT_FIELDS(Type, a, b, c) inside the type, after the fields.
#define HV_REFLECT_ONE(T, f) ::Reflection::MakeField<::Reflection::NoMeta>(#f, &T::f)
#define REFLECT_FIELDS(T, ...) \
 public:                      \
  static auto ReflectFields() { return std::make_tuple(HV_FOR_EACH_LIST(HV_REFLECT_ONE, T, __VA_ARGS__)); }
