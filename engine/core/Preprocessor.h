// Preprocessor walks over argument lists (C++20 __VA_OPT__), used by the field-list macros.
#pragma once

#define ENGINE_PP_PARENS ()
#define ENGINE_PP_EXPAND(...) ENGINE_PP_EXPAND4(ENGINE_PP_EXPAND4(ENGINE_PP_EXPAND4(ENGINE_PP_EXPAND4(__VA_ARGS__))))
#define ENGINE_PP_EXPAND4(...) ENGINE_PP_EXPAND3(ENGINE_PP_EXPAND3(ENGINE_PP_EXPAND3(ENGINE_PP_EXPAND3(__VA_ARGS__))))
#define ENGINE_PP_EXPAND3(...) ENGINE_PP_EXPAND2(ENGINE_PP_EXPAND2(ENGINE_PP_EXPAND2(ENGINE_PP_EXPAND2(__VA_ARGS__))))
#define ENGINE_PP_EXPAND2(...) ENGINE_PP_EXPAND1(ENGINE_PP_EXPAND1(ENGINE_PP_EXPAND1(ENGINE_PP_EXPAND1(__VA_ARGS__))))
#define ENGINE_PP_EXPAND1(...) __VA_ARGS__

// m(ctx, x) for each x, with nothing between them.
#define ENGINE_PP_FOR_EACH(m, ctx, ...) __VA_OPT__(ENGINE_PP_EXPAND(ENGINE_PP_FE_HELPER(m, ctx, __VA_ARGS__)))
#define ENGINE_PP_FE_HELPER(m, ctx, a1, ...) m(ctx, a1) __VA_OPT__(ENGINE_PP_FE_AGAIN ENGINE_PP_PARENS(m, ctx, __VA_ARGS__))
#define ENGINE_PP_FE_AGAIN() ENGINE_PP_FE_HELPER

// m(ctx, x) for each x, separated by commas.
#define ENGINE_PP_FOR_EACH_LIST(m, ctx, ...) __VA_OPT__(ENGINE_PP_EXPAND(ENGINE_PP_FL_HELPER(m, ctx, __VA_ARGS__)))
#define ENGINE_PP_FL_HELPER(m, ctx, a1, ...) m(ctx, a1) __VA_OPT__(, ENGINE_PP_FL_AGAIN ENGINE_PP_PARENS(m, ctx, __VA_ARGS__))
#define ENGINE_PP_FL_AGAIN() ENGINE_PP_FL_HELPER

#define ENGINE_PP_CAT(a, b) ENGINE_PP_CAT_INNER(a, b)
#define ENGINE_PP_CAT_INNER(a, b) a##b

// 1 when the argument is in parentheses, "(a, b)", else 0.
#define ENGINE_PP_IS_PAREN(x) ENGINE_PP_SECOND(ENGINE_PP_IS_PAREN_PROBE x, 0, )
#define ENGINE_PP_IS_PAREN_PROBE(...) ~, 1
#define ENGINE_PP_SECOND(...) ENGINE_PP_SECOND_INNER(__VA_ARGS__)
#define ENGINE_PP_SECOND_INNER(a, b, ...) b
