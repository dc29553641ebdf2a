// AES-128-ECB with PKCS#7 through libcrypto.
#include "sdk/util/EncryptDecrypt.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <openssl/evp.h>

#include "engine/assets/Asset.h"
#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"

#include "framework/utils/Base64.h"
#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK::Asset {

namespace {

// Runs a whole buffer through the cipher in either direction, fetching the key anew for each call.
// The text forms wrap the byte forms: Encrypt enciphers and then encodes as Base64, Decrypt
// decodes and then deciphers. Key tries the environment variable, then the settings file, and
// returns an empty text when neither fits, which is turned into an exception here.
EncryptDecrypt::Bytes Transform(const EncryptDecrypt::Bytes& input, bool encipher) {
  std::string key = EncryptDecrypt::Key();
  if (key.size() != 16) throw std::runtime_error("EncryptDecrypt: no resource key is set");
  // Owned by a smart pointer so that the throws below free the context too.
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                                nullptr, encipher ? 1 : 0) != 1)
    throw std::runtime_error("EncryptDecrypt: the cipher could not be set up");
  // Padding adds 1 to 16 bytes, so one extra block is room enough: 20 bytes become 32, and 16 also
  // become 32.
  EncryptDecrypt::Bytes out(input.size() + 16);
  int written = 0, tail = 0;
  // Final writes behind what Update wrote. Enciphering 20 bytes, Update gives 16 and Final the
  // other 16; when deciphering, Final is also where the padding is checked.
  if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1)
    throw std::runtime_error("EncryptDecrypt: the cipher text's length or padding is invalid");
  // Cuts the spare room off; a deciphered 32-byte input may shrink to 20.
  out.resize(static_cast<size_t>(written + tail));
  return out;
}

}  // namespace

std::string EncryptDecrypt::Key() {
  if (const char* value = std::getenv(kKeyVariable)) {
    std::string key(value);
    if (key.size() == 16) return key;
    // Limits the message to one per process; the search still falls through to the settings file
    // each time.
    static bool told = false;
    if (!told) DebugUtil::LogError("{0} is not 16 bytes long; the settings file's key is used", kKeyVariable);
    told = true;
  }
  // Collects the reason for the single line at the end; when parsing fails neither branch below
  // changes it, so the parser's own text is shown.
  std::string why;
  if (auto asset = engine::Resources::Load<engine::TextAsset>(kSettingsPath)) {
    auto json = engine::TryParseJsonText(asset->text, why);
    if (json && json->is_object() && json->contains("key") && (*json)["key"].is_string()) {
      std::string key = (*json)["key"].get<std::string>();
      if (key.size() == 16) return key;
      why = "\"key\" is not 16 characters long";
    } else if (json) {
      why = "no text member \"key\"";
    }
  } else {
    why = "missing";
  }
  static bool told = false;
  if (!told) DebugUtil::LogError("{0}: {1}; no resource key is set (nor {2})", kSettingsPath, why, kKeyVariable);
  told = true;
  return "";
}

EncryptDecrypt::Bytes EncryptDecrypt::EncryptBytes(const Bytes& input) { return Transform(input, true); }
EncryptDecrypt::Bytes EncryptDecrypt::DecryptBytes(const Bytes& input) { return Transform(input, false); }

// Empty input is answered before the cipher is reached, where padding alone would have produced a
// full block.
std::optional<std::string> EncryptDecrypt::Encrypt(const std::string& input) {
  if (input.empty()) return std::nullopt;
  return Framework::Base64::Encode(EncryptBytes(Bytes(input.begin(), input.end())));
}

std::optional<std::string> EncryptDecrypt::Decrypt(const std::string& input) {
  if (input.empty()) return std::nullopt;
  Bytes cipher;
  if (!Framework::Base64::Decode(input, cipher)) throw std::runtime_error("EncryptDecrypt: the text is not Base64");
  Bytes plain = DecryptBytes(cipher);
  return std::string(plain.begin(), plain.end());
}

}  // namespace QuenlowSDK::Asset
