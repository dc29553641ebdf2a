// The cipher of stored values: AES-256-CBC with PKCS#7 under the build's key and vector, plus Base64.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/Manager.h"

namespace QuenlowSDK::Util {

using Bytes = std::vector<uint8_t>;

class RijndaelManager : public Framework::Manager<RijndaelManager> {
 public:
  // Settings file of the key and vector (Base64 members "key" and "iv"); each environment variable,
  // when set, replaces its member for a build. There is no built-in pair: a stored save read under a
  // wrong key would look damaged, so without a valid pair the cipher has no key, KeyError() says why
  // and every operation refuses. Neither value is ever logged.
  static constexpr const char* kSettingsPath = "Settings/StorageCipher";
  static constexpr const char* kKeyVariable = "HALVORY_STORAGE_KEY";
  static constexpr const char* kIVVariable = "HALVORY_STORAGE_IV";

  void InitImmediately() override;

  // A 32-byte key and a 16-byte vector are set.
  bool KeyReady() const { return rijndaelKey.size() == 32 && rijndaelIV.size() == 16; }
  // Why the settings gave no valid pair, naming the file or variable; empty when they did.
  const std::string& KeyError() const { return keyError; }

  const Bytes& RijndaelKey() const { return rijndaelKey; }
  void SetRijndaelKey(Bytes key) { rijndaelKey = std::move(key); }
  const Bytes& RijndaelIV() const { return rijndaelIV; }
  void SetRijndaelIV(Bytes iv) { rijndaelIV = std::move(iv); }

  // Throw std::invalid_argument naming the missing argument ("plainText", "Key", "IV", ...);
  // deciphering throws std::runtime_error for data that is not a whole padded cipher text.
  Bytes EncryptStringToBytes(const std::string& plainText) const;
  std::string DecryptStringFromBytes(const Bytes& cipherText) const;
  Bytes EncryptBytesToBytes(const Bytes& plainBytes) const;
  Bytes DecryptBytesFromBytes(const Bytes& cipherBytes) const;

  // The stored form: UTF-8 text enciphered, then standard Base64 with padding and no line breaks.
  std::string EncryptToBase64(const std::string& plainText) const;
  // Throws std::runtime_error when the text is not Base64 or does not decipher.
  std::string DecryptFromBase64(const std::string& stored) const;

  static std::string ToBase64(const Bytes& bytes);
  // Strict: standard alphabet, length a multiple of 4, "=" only as the last one or two characters.
  static bool FromBase64(const std::string& text, Bytes& out);

 private:
  Bytes rijndaelKey;
  Bytes rijndaelIV;
  std::string keyError;
};

}  // namespace QuenlowSDK::Util
