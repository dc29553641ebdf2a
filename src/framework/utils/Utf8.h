// UTF-8 text to code points and back, strictly (no overlong forms, surrogates or stray bytes).
#pragma once
#include <string>
#include <string_view>

namespace Framework {

// False for malformed text.
bool DecodeUtf8(std::string_view s, std::u32string& out);
void AppendUtf8(char32_t cp, std::string& out);

}  // namespace Framework
