// AES-128-ECB with PKCS#7 for the enciphered setting resources (the ad-unit table, the plug-in configuration);
// the key is a setting (member "key" of "Settings/SdkResourceCipher", or the environment), never built in.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace QuenlowSDK::Asset {

class EncryptDecrypt {
 public:
  // The environment variable that replaces the key (16 characters).
  static constexpr const char* kKeyVariable = "HALVORY_SDK_RESOURCE_KEY";
  // The settings file of the key: a JSON object whose member "key" is the 16-character key.
  static constexpr const char* kSettingsPath = "Settings/SdkResourceCipher";
  using Bytes = std::vector<uint8_t>;

  // None for an empty text; otherwise Base64 of the enciphered UTF-8 bytes.
  static std::optional<std::string> Encrypt(const std::string& input);
  // None for an empty text; throws std::runtime_error for text that is not Base64 or does not decipher.
  static std::optional<std::string> Decrypt(const std::string& input);
  static Bytes EncryptBytes(const Bytes& input);
  // Throws std::runtime_error when the cipher text's length or padding does not check.
  static Bytes DecryptBytes(const Bytes& input);

  // The key in use: the variable's when it is 16 bytes, else the settings file's; empty (said once, and every
  // operation throws std::runtime_error) when neither gives one.
  static std::string Key();
};

}  // namespace QuenlowSDK::Asset
