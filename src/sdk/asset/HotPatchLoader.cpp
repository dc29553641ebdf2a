// The patch list, the signature check and the hand-over to the interpreter.
#include "sdk/asset/HotPatchLoader.h"

#include <openssl/evp.h>

#include <cstdlib>
#include <iterator>

#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "framework/core/SubSystem.h"
#include "framework/utils/Base64.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK::Asset {

namespace {

const bool resetRegistered = (Framework::detail::RegisterSingletonReset([] { HotPatchLoader::Reset(); }), true);

// The public key's text: the environment, else the settings asset; empty when neither has one.
std::string PublicKeyText() {
  if (const char* env = std::getenv("HALVORY_PATCH_PUBLIC_KEY"); env && *env) return env;
  auto asset = engine::Resources::Load<engine::TextAsset>(HotPatchLoader::SettingsPath);
  if (!asset) return {};
  std::string why;
  auto json = engine::TryParseJsonText(asset->text, why);
  if (!json || !json->is_object() || !json->contains("PatchPublicKey") || !(*json)["PatchPublicKey"].is_string()) {
    DebugUtil::LogError("HotPatchLoader: " + std::string(HotPatchLoader::SettingsPath) + " does not read: no text \"PatchPublicKey\"");
    return {};
  }
  return (*json)["PatchPublicKey"].get<std::string>();
}

// Why a patch is refused; empty when its signature holds.
std::string CheckSignature(const std::string& key, const std::string& bytes, const std::shared_ptr<engine::TextAsset>& sig) {
  if (key.empty()) return "no public key is set";
  std::vector<uint8_t> raw;
  if (!Framework::Base64::Decode(key, raw) || raw.size() != 32) return "the public key is not Base64 of 32 bytes";
  if (!sig) return "it has no signature";
  std::vector<uint8_t> signature(sig->text.begin(), sig->text.end());
  if (signature.size() != 64) {
    std::string text = sig->text;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    if (!Framework::Base64::Decode(text, signature) || signature.size() != 64) return "its signature is not 64 bytes";
  }
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, raw.data(), raw.size()), EVP_PKEY_free);
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!pkey || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
    return "the public key is not an Ed25519 key";
  if (EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                       bytes.size()) != 1)
    return "its signature does not match";
  return {};
}

}  // namespace

void RecordingHotPatchInterpreter::Load(std::istream& patch, bool) {
  loaded.emplace_back(std::istreambuf_iterator<char>(patch), std::istreambuf_iterator<char>());
}

IHotPatchInterpreter& HotPatchLoader::Interpreter() {
  if (!interpreter_) interpreter_ = std::make_shared<RecordingHotPatchInterpreter>();
  return *interpreter_;
}

void HotPatchLoader::SetInterpreter(std::shared_ptr<IHotPatchInterpreter> interpreter) { interpreter_ = std::move(interpreter); }

std::shared_ptr<engine::TextAsset> HotPatchLoader::LoadAsset(const std::string& name) {
  return ResourcesManager::Instance()->LoadResource<engine::TextAsset>(std::string(ASSET_PATH) + "/" + name, false, true);
}

void HotPatchLoader::Init() {
  Clear();
  auto list = LoadAsset(PATCH_LIST);
  if (!list) return;
  const std::string key = PublicKeyText();
  const std::string& text = list->text;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string name = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? text.size() + 1 : end + 1;
    // A list written with "\r\n" names its patches without the "\r".
    if (!name.empty() && name.back() == '\r') name.pop_back();
    if (name.empty()) continue;
    if (streams.count(name)) {
      DebugUtil::LogWarning("HotPatchLoader: the patch " + name + " is listed twice; the second is skipped");
      continue;
    }
    auto patch = LoadAsset(name);
    if (!patch) {
      DebugUtil::LogWarning("HotPatchLoader: the patch " + name + " is listed but missing; skipped");
      continue;
    }
    if (std::string why = CheckSignature(key, patch->text, LoadAsset(name + ".sig")); !why.empty()) {
      DebugUtil::LogWarning("HotPatchLoader: refused the patch " + name + ": " + why);
      continue;
    }
    auto stream = std::make_unique<std::istringstream>(patch->text);
    Interpreter().Load(*stream, true);
    streams.emplace(name, std::move(stream));
  }
}

void HotPatchLoader::Clear() {
  for (auto& [name, stream] : streams) {
    std::string module = name;
    for (size_t at; (at = module.find(".patch")) != std::string::npos;) module.erase(at, 6);
    Interpreter().Unload(module);
  }
  streams.clear();
}

std::vector<std::string> HotPatchLoader::PatchNames() {
  std::vector<std::string> names;
  for (const auto& [name, stream] : streams) names.push_back(name);
  return names;
}

void HotPatchLoader::Reset() {
  streams.clear();
  interpreter_.reset();
}

}  // namespace QuenlowSDK::Asset
