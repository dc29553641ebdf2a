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
