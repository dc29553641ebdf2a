// The test store's receipts and stored transactions. A receipt is a JSON object {"Store", "Payload",
// "Signature"}: the payload a JSON text {"productId", "transactionId", "purchaseTime"} and the signature
// Ed25519 over the payload's bytes (Base64). A stored transaction is a JSON object {"productId",
// "transactionId", "receipt"} in a file of its own.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace QuenlowSDK::StoreReceipt {

constexpr const char* kStoreName = "TestStore";
// The settings asset of the store keys; members "ReceiptPublicKey" (what the game verifies receipts with) and
// "TestStorePrivateKey" (what the test store signs with), each Base64 of 32 bytes. HALVORY_RECEIPT_PUBLIC_KEY
// and HALVORY_TEST_STORE_KEY override them.
constexpr const char* kSettingsPath = "Settings/StoreSettings";
// The public half of the test store's key: the verification key when no setting names another.
constexpr const char* kTestPublicKey = "8vYDL76UQ5EFv3YMt1u03czGqF9Lem/VhDWkOMMiZYI=";

std::string PublicKey();
std::string TestStorePrivateKey();

// A signed receipt; none when the key does not sign.
std::optional<std::string> Make(const std::string& productId, const std::string& transactionId, int64_t purchaseTime,
                                const std::string& privateKey);
// Why the receipt does not prove this purchase (not a receipt, a bad signature, another product or
// transaction); empty when it does. Never quotes the receipt.
std::string Verify(const std::string& receipt, const std::string& productId, const std::string& transactionId,
                   const std::string& publicKey);

struct StoredTransaction {
  std::string productId;
  std::string transactionId;
  std::string receipt;
};
// The stored form of a transaction; none with `why` for a text that is not one.
std::optional<StoredTransaction> ReadTransaction(const std::string& text, std::string& why);
std::string WriteTransaction(const StoredTransaction& t);

}  // namespace QuenlowSDK::StoreReceipt
