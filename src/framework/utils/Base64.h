// Standard Base64 (with "=" padding, no line breaks) over byte arrays.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Framework::Base64 {

std::string Encode(const uint8_t* data, size_t size);
inline std::string Encode(const std::vector<uint8_t>& bytes) { return Encode(bytes.data(), bytes.size()); }
// Strict: standard alphabet, length a multiple of 4, "=" only as the last one or two characters.
bool Decode(std::string_view text, std::vector<uint8_t>& out);

}  // namespace Framework::Base64
