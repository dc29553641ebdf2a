// SHA-1 digests of texts (UTF-8), as Base64 or lower-case hexadecimal.
#pragma once
#include <string>

class Sha1 {
 public:
  // Base64 of the 20-byte digest: 28 characters, one padding sign.
  static std::string Hash(const std::string& text);
  // 40 lower-case hexadecimal digits.
  static std::string HashEx(const std::string& text);
};
