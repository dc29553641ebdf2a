// AES-256-CBC over OpenSSL's EVP interface, the strict Base64 codec and the key settings.
#include "storage/RijndaelManager.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include "engine/assets/JsonText.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "framework/utils/Base64.h"

namespace QuenlowSDK::Util {

namespace {

// Lets unique_ptr release the cipher context on each way out of RunInto, including its throws.
struct CtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// Run before each cipher operation because the setters accept any length and a failed
// InitImmediately leaves both values empty. The key is tested first, so it is the one named when
// both are bad.
void Check(const Bytes& key, const Bytes& iv) {
  if (key.empty()) throw std::invalid_argument("Key");
  if (iv.empty()) throw std::invalid_argument("IV");
  if (key.size() != 32) throw std::invalid_argument("Key");
  if (iv.size() != 16) throw std::invalid_argument("IV");
}

// Runs the cipher into the start of `out`, which grows only when it is too small; the bytes written.
size_t RunInto(bool encrypt, const uint8_t* data, size_t size, const Bytes& key, const Bytes& iv, Bytes& out) {
  std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
    throw std::runtime_error("cipher set-up failed");
  // PKCS#7 adds 1 to 16 bytes, so size + 16 is enough: 15 bytes encipher to 16, and 16 bytes to
  // 32. The buffer may stay longer than the result, so callers must go by the returned count.
  if (out.size() < size + 16) out.resize(size + 16);
  int n1 = 0, n2 = 0;
  // The final call writes the last block after the n1 bytes already produced. When enciphering it
  // adds the padding; when deciphering it checks and removes it, and fails if the input is not
  // whole blocks.
  if (EVP_CipherUpdate(ctx.get(), out.data(), &n1, data, static_cast<int>(size)) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), out.data() + n1, &n2) != 1)
    throw std::runtime_error("Padding is invalid and cannot be removed.");
  return static_cast<size_t>(n1 + n2);
}

Bytes Run(bool encrypt, const uint8_t* data, size_t size, const Bytes& key, const Bytes& iv) {
  Bytes out;
  // RunInto grows the buffer before resize cuts it to the bytes written: 17 plain bytes take a
  // 33-byte buffer and leave 32.
  out.resize(RunInto(encrypt, data, size, key, iv, out));
  return out;
}

// One member of the pair, from its environment variable when that is set, else from the settings.
bool LoadPart(const char* variable, const nlohmann::json& settings, const char* member, size_t size, Bytes& out,
              std::string& error) {
  const std::string what = " must be " + std::to_string(size) + " bytes in Base64";
  // A variable that is set but invalid is an error in itself; the settings are not tried as a
  // fallback. The message names the variable and the expected size, not the value.
  if (const char* value = std::getenv(variable)) {
    if (RijndaelManager::FromBase64(value, out) && out.size() == size) return true;
    error = std::string(variable) + what;
    return false;
  }
  auto it = settings.find(member);
  // The is_string test must come before get, which throws on another JSON type.
  if (it != settings.end() && it->is_string() && RijndaelManager::FromBase64(it->get<std::string>(), out) &&
      out.size() == size)
    return true;
  error = std::string(RijndaelManager::kSettingsPath) + ": \"" + member + "\"" + what;
  return false;
}

}  // namespace

void RijndaelManager::InitImmediately() {
  // Cleared first so that a repeated call that fails cannot leave the earlier pair or an outdated
  // error in place.
  rijndaelKey.clear();
  rijndaelIV.clear();
  keyError.clear();
  nlohmann::json settings = nlohmann::json::object();
  // The settings are needed as soon as one variable is unset; with both set the asset is not
  // loaded and the object stays empty.
  if (!std::getenv(kKeyVariable) || !std::getenv(kIVVariable)) {
    auto asset = engine::Resources::Load<engine::TextAsset>(kSettingsPath);
    if (!asset) {
      keyError = std::string(kSettingsPath) + ": missing; it or " + kKeyVariable + " and " + kIVVariable +
                 " must give the storage key";
      return;
    }
    std::string why;
    // Text that does not parse becomes a null value, so the object test below covers it as well.
    settings = engine::TryParseJsonText(asset->text, why).value_or(nlohmann::json());
    if (!settings.is_object()) {
      keyError = std::string(kSettingsPath) + ": not a JSON object";
      return;
    }
  }
  // Read into locals and stored only when both parts are valid, so a good key with a bad vector
  // leaves neither set. The key is tried first, and its error ends the loading.
  Bytes key, iv;
  if (!LoadPart(kKeyVariable, settings, "key", 32, key, keyError) ||
      !LoadPart(kIVVariable, settings, "iv", 16, iv, keyError))
    return;
  rijndaelKey = std::move(key);
  rijndaelIV = std::move(iv);
}

Bytes RijndaelManager::EncryptStringToBytes(const std::string& plainText) const {
  if (plainText.empty()) throw std::invalid_argument("plainText");
  Check(rijndaelKey, rijndaelIV);
  return Run(true, reinterpret_cast<const uint8_t*>(plainText.data()), plainText.size(), rijndaelKey, rijndaelIV);
}

std::string RijndaelManager::DecryptStringFromBytes(const Bytes& cipherText) const {
  if (cipherText.empty()) throw std::invalid_argument("cipherText");
  Check(rijndaelKey, rijndaelIV);
  Bytes plain = Run(false, cipherText.data(), cipherText.size(), rijndaelKey, rijndaelIV);
  // Drops a leading UTF-8 byte order mark, so that it does not become part of the text.
  // DecryptBytesFromBytes returns its bytes unaltered.
  size_t skip = (plain.size() >= 3 && plain[0] == 0xEF && plain[1] == 0xBB && plain[2] == 0xBF) ? 3 : 0;
  return std::string(plain.begin() + static_cast<std::ptrdiff_t>(skip), plain.end());
}

Bytes RijndaelManager::EncryptBytesToBytes(const Bytes& plainBytes) const {
  if (plainBytes.empty()) throw std::invalid_argument("plainBytes");
  Check(rijndaelKey, rijndaelIV);
  return Run(true, plainBytes.data(), plainBytes.size(), rijndaelKey, rijndaelIV);
}

Bytes RijndaelManager::DecryptBytesFromBytes(const Bytes& cipherBytes) const {
  if (cipherBytes.empty()) throw std::invalid_argument("cipherBytes");
  Check(rijndaelKey, rijndaelIV);
  return Run(false, cipherBytes.data(), cipherBytes.size(), rijndaelKey, rijndaelIV);
}

std::string RijndaelManager::EncryptToBase64(const std::string& plainText) const {
  if (plainText.empty()) throw std::invalid_argument("plainText");
  Check(rijndaelKey, rijndaelIV);
  // The cipher text only passes through on its way to Base64: a buffer kept per thread spares each save of a
  // whole save a large allocation and its clearing.
  thread_local Bytes cipher;
  // Only the first n bytes belong to this text. After a 100-byte text the buffer holds 116 bytes,
  // and a 10-byte text then fills just 16 of them.
  const size_t n = RunInto(true, reinterpret_cast<const uint8_t*>(plainText.data()), plainText.size(), rijndaelKey,
                           rijndaelIV, cipher);
  return Framework::Base64::Encode(cipher.data(), n);
}

std::string RijndaelManager::DecryptFromBase64(const std::string& stored) const {
  Bytes bytes;
  // Empty text is refused here, so it is reported as bad stored data rather than as the
  // invalid_argument that DecryptStringFromBytes throws for an empty argument.
  if (!FromBase64(stored, bytes) || bytes.empty()) throw std::runtime_error("not valid Base64");
  return DecryptStringFromBytes(bytes);
}

std::string RijndaelManager::ToBase64(const Bytes& bytes) { return Framework::Base64::Encode(bytes.data(), bytes.size()); }

bool RijndaelManager::FromBase64(const std::string& text, Bytes& out) {
  // Decoded into a local first, so a failed decode leaves the caller's buffer as it was.
  std::vector<uint8_t> bytes;
  if (!Framework::Base64::Decode(text, bytes)) return false;
  out.assign(bytes.begin(), bytes.end());
  return true;
}

}  // namespace QuenlowSDK::Util
