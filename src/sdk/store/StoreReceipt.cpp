// Making, checking and storing the test store's receipts.
#include "sdk/store/StoreReceipt.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "framework/utils/Ed25519.h"
#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK::StoreReceipt {

namespace {

// A member of the settings asset; empty when the asset or the member is not there.
std::string Setting(const char* env, const char* member) {
  // An environment variable that is set but empty counts as unset, so the asset is still
  // consulted. A non-empty one wins before the asset is loaded, and its value is returned
  // unchecked.
  if (const char* value = std::getenv(env); value && *value) return value;
  auto asset = engine::Resources::Load<engine::TextAsset>(kSettingsPath);
  if (!asset) return {};
  std::string why;
  auto json = engine::TryParseJsonText(asset->text, why);
  // Two failures share this branch. Text that parses to, say, an array brings no parse error, so
  // an empty `why` is reported as "not an object".
  if (!json || !json->is_object()) {
    DebugUtil::LogError("{0}: {1} does not read: {2}", "StoreReceipt", kSettingsPath, why.empty() ? "not an object" : why);
    return {};
  }
  auto it = json->find(member);
  if (it == json->end()) return {};
  if (!it->is_string()) {
    DebugUtil::LogError("{0}: {1} member {2} is not a text", "StoreReceipt", kSettingsPath, member);
    return {};
  }
  return it->get<std::string>();
}

// Gives nothing for a missing member and for one of another type, so a number never reaches
// get<std::string>(), which would throw. An empty text is still a value, and callers that mind
// must test for it.
std::optional<std::string> Text(const nlohmann::json& json, const char* member) {
  auto it = json.find(member);
  if (it == json.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

std::string PublicKey() {
  std::string key = Setting("HALVORY_RECEIPT_PUBLIC_KEY", "ReceiptPublicKey");
  return key.empty() ? kTestPublicKey : key;
}

// Has no built-in fallback, unlike PublicKey: with neither the variable nor the member set the
// result is empty.
std::string TestStorePrivateKey() { return Setting("HALVORY_TEST_STORE_KEY", "TestStorePrivateKey"); }

std::optional<std::string> Make(const std::string& productId, const std::string& transactionId, int64_t purchaseTime,
                                const std::string& privateKey) {
  // The payload is serialised once, and this exact text is both signed and embedded below as a
  // JSON string. Embedding it as a nested object would let a later dump change its bytes, and the
  // signature would no longer match.
  const std::string payload =
      nlohmann::json{{"productId", productId}, {"transactionId", transactionId}, {"purchaseTime", purchaseTime}}.dump();
  auto signature = Framework::Ed25519::Sign(privateKey, payload);
  if (!signature) return std::nullopt;
  return nlohmann::json{{"Store", kStoreName}, {"Payload", payload}, {"Signature", *signature}}.dump();
}

// Returns the reason of the first check that fails. The payload is parsed only after its signature
// holds, so the ids compared at the end come from signed bytes. A genuine receipt for transaction
// "a1" checked against "a2" passes the signature and stops at the last comparison.
std::string Verify(const std::string& receipt, const std::string& productId, const std::string& transactionId,
                   const std::string& publicKey) {
  if (receipt.empty()) return "no receipt";
  std::string why;
  auto json = engine::TryParseJsonText(receipt, why);
  if (!json || !json->is_object()) return "the receipt is not a JSON object";
  auto store = Text(*json, "Store");
  auto payload = Text(*json, "Payload");
  auto signature = Text(*json, "Signature");
  if (!store || !payload || !signature) return "the receipt lacks Store, Payload or Signature";
  if (*store != kStoreName) return "the receipt is from another store";
  if (auto bad = Framework::Ed25519::Verify(publicKey, *payload, *signature); !bad.empty()) return bad;
  auto body = engine::TryParseJsonText(*payload, why);
  if (!body || !body->is_object()) return "the receipt's payload is not a JSON object";
  // Text gives an optional, and an empty optional never equals a string, so a payload without the
  // member fails here too, even when the expected id is empty.
  if (Text(*body, "productId") != productId) return "the receipt is for another product";
  if (Text(*body, "transactionId") != transactionId) return "the receipt is for another transaction";
  return {};
}

// `why` matters only when nothing is returned.
std::optional<StoredTransaction> ReadTransaction(const std::string& text, std::string& why) {
  auto json = engine::TryParseJsonText(text, why);
  if (!json) return std::nullopt;
  if (!json->is_object()) {
    why = "not a JSON object";
    return std::nullopt;
  }
  StoredTransaction t;
  auto productId = Text(*json, "productId");
  auto transactionId = Text(*json, "transactionId");
  auto receipt = Text(*json, "receipt");
  // Both ids must be non-empty, but the receipt need only be present: an empty one is accepted
  // here and turned down later by Verify.
  if (!productId || productId->empty() || !transactionId || transactionId->empty() || !receipt) {
    why = "productId, transactionId or receipt missing or not a text";
    return std::nullopt;
  }
  t.productId = *productId;
  t.transactionId = *transactionId;
  t.receipt = *receipt;
  return t;
}

// The inverse of ReadTransaction, with the same three member names. It checks nothing, so a
// transaction with an empty id is written but will not read back.
std::string WriteTransaction(const StoredTransaction& t) {
  return nlohmann::json{{"productId", t.productId}, {"transactionId", t.transactionId}, {"receipt", t.receipt}}.dump();
}

}  // namespace QuenlowSDK::StoreReceipt
