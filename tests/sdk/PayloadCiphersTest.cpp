// The payload ciphers: RC4 against published vectors and its text form, AES-ECB for setting resources,
// AES-CFB with its random vector and padding checks.
#include <gtest/gtest.h>

#include <stdexcept>

#include "sdk/util/AESUtils.h"
#include "sdk/util/EncryptDecrypt.h"
#include "sdk/util/RC4.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

using namespace QuenlowSDK;

namespace {

// The view leaves out the closing zero of a literal, so "Key" becomes three bytes.
RC4::Bytes B(std::string_view s) { return RC4::Bytes(s.begin(), s.end()); }

std::string Hex(const RC4::Bytes& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (uint8_t b : bytes) {
    // The high half of the byte comes first and letters are upper case, matching the expected
    // texts: 0xBB gives "BB".
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

class PayloadCiphersTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(sdkLog);
  }
  std::vector<std::string> sdkLog;
};

TEST_F(PayloadCiphersTest, RC4MatchesPublishedVectorsAndIsItsOwnInverse) {
  EXPECT_EQ(Hex(RC4::Encrypt(B("Key"), B("Plaintext"))), "BBF316E8D940AF0AD3");
  // RFC 6229, key 0x0102030405: the first eight keystream bytes.
  EXPECT_EQ(Hex(RC4::Encrypt(RC4::Bytes{1, 2, 3, 4, 5}, RC4::Bytes(8, 0))), "B2396305F03DC027");
  RC4::Bytes body = B("a server body");
  EXPECT_EQ(RC4::Decrypt(B("secret"), RC4::Encrypt(B("secret"), body)), body);
  // Every message starts from the first keystream byte.
  RC4::Bytes longer = RC4::Encrypt(B("secret"), B("abc"));
  EXPECT_EQ(RC4::Encrypt(B("secret"), B("ab")), RC4::Bytes(longer.begin(), longer.begin() + 2));
  EXPECT_TRUE(RC4::Encrypt(B("k"), RC4::Bytes{}).empty());
  // An empty key is refused, while an empty body above is fine and gives an empty result.
  EXPECT_THROW(RC4::Encrypt(RC4::Bytes{}, body), std::invalid_argument);
}

TEST_F(PayloadCiphersTest, RC4TextFormRestoresAnyText) {
  // The texts cover characters of one, two, three and four bytes in UTF-8, and the empty text.
  for (std::string text : {"", "hello", "héllo wörld", "登录成功 🎉"}) {
    std::string cipher = RC4::Encrypt("key text", text);
    EXPECT_EQ(RC4::Decrypt("key text", cipher), text);
  }
  // The three letters are taken as two bytes each before the cipher, which makes the six.
  EXPECT_EQ(RC4::Encrypt("k", "abc").size(), 8u);  // 6 bytes: 4 x ceil(6 / 3)
  EXPECT_THROW(RC4::Decrypt("k", "not base64!"), std::invalid_argument);
  EXPECT_THROW(RC4::Encrypt("", "abc"), std::invalid_argument);
  // 0xC3 opens a two-byte character but 0x28 cannot continue it, so the text is not valid UTF-8
  // and is refused.
  EXPECT_THROW(RC4::Encrypt("k", std::string("\xC3\x28", 2)), std::invalid_argument);
}

TEST_F(PayloadCiphersTest, EncryptDecryptPadsToWholeBlocks) {
  using Asset::EncryptDecrypt;
  // Padding is always added: 15 bytes fill up to 16, while 16 bytes, already whole, gain a full
  // block and become 32.
  EXPECT_EQ(EncryptDecrypt::EncryptBytes(EncryptDecrypt::Bytes(15, 'a')).size(), 16u);
  EXPECT_EQ(EncryptDecrypt::EncryptBytes(EncryptDecrypt::Bytes(16, 'a')).size(), 32u);
  // Empty input gives no value in either direction, so callers must check before using the result.
  EXPECT_FALSE(EncryptDecrypt::Encrypt(""));
  EXPECT_FALSE(EncryptDecrypt::Decrypt(""));
  auto cipher = EncryptDecrypt::Encrypt("{\"unit\":\"abc\"}");
  ASSERT_TRUE(cipher);
  EXPECT_EQ(EncryptDecrypt::Decrypt(*cipher), "{\"unit\":\"abc\"}");
  EXPECT_THROW(EncryptDecrypt::Decrypt("%%%%"), std::runtime_error);
  EXPECT_THROW(EncryptDecrypt::DecryptBytes(EncryptDecrypt::Bytes(15, 1)), std::runtime_error);
}

TEST_F(PayloadCiphersTest, AESUtilsCarriesAFreshVectorAndChecksThePadding) {
  AESUtils::SetKeySource([] { return std::string("0123456789abcdef"); });
  auto empty = AESUtils::AESEncrypt(AESUtils::Bytes{});
  ASSERT_TRUE(empty);
  // 16 bytes of vector and, for an empty message, one block made of padding alone.
  EXPECT_EQ(empty->size(), 32u);
  // AESDecryptBytes leaves the padding in place, here sixteen bytes of value 16; AESDecrypt below
  // takes it off.
  EXPECT_EQ(AESUtils::AESDecryptBytes(*empty), AESUtils::Bytes(16, 16));
  EXPECT_EQ(AESUtils::AESDecrypt(*empty), "");

  auto one = AESUtils::AESEncrypt(std::string("a player's text"));
  auto two = AESUtils::AESEncrypt(std::string("a player's text"));
  ASSERT_TRUE(one && two);
  // The vector is new for each message, so equal texts give different bytes and cannot be compared
  // in their enciphered form.
  EXPECT_NE(*one, *two);
  EXPECT_EQ(AESUtils::AESDecrypt(*one), "a player's text");
  EXPECT_EQ(AESUtils::AESDecrypt(*two), "a player's text");

  // A changed last byte spoils the padding: none, not a cut text.
  auto damaged = *one;
  // The text is 15 bytes long, so its padding is a single 1. In CFB a change to the last cipher
  // byte changes the same plain byte: 1 xor 0x5A is 0x5B, or 91, more than a block can hold.
  damaged.back() ^= 0x5A;
  EXPECT_FALSE(AESUtils::AESDecrypt(damaged));
  EXPECT_FALSE(AESUtils::AESDecryptBytes(AESUtils::Bytes(20, 0)));  // not whole blocks
  // Too short to hold even the 16-byte vector, which throws, while the 20 bytes above merely give
  // no value.
  EXPECT_THROW(AESUtils::AESDecryptBytes(AESUtils::Bytes(8, 0)), std::invalid_argument);

  AESUtils::SetKeySource([] { return std::string("ten bytes!"); });
  // Counted from here, since the failures above may have logged lines of their own.
  size_t before = sdkLog.size();
  // A ten-byte key fits no AES key size. Each of the three calls gives no value and logs one line,
  // hence the three more.
  EXPECT_FALSE(AESUtils::AESEncrypt(AESUtils::Bytes{1}));
  EXPECT_FALSE(AESUtils::AESDecryptBytes(AESUtils::Bytes(32, 0)));
  EXPECT_FALSE(AESUtils::AESDecrypt(AESUtils::Bytes(32, 0)));
  EXPECT_EQ(sdkLog.size(), before + 3);
  // Having no key source at all is treated differently from a bad key: the call throws.
  AESUtils::SetKeySource(nullptr);
  EXPECT_THROW(AESUtils::AESEncrypt(AESUtils::Bytes{1}), std::invalid_argument);
}

}  // namespace
