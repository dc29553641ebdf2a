// Base64 texts: the standard vectors, and every length and byte value reading back through the strict decoder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/utils/Base64.h"

namespace {

// Checks the encoder against fixed pairs, then feeds its output for growing inputs back through
// the decoder. The pairs cover both padding lengths, no padding, empty input and bytes above 127.
TEST(Base64Test, EncodesTheStandardVectors) {
  const std::pair<std::string, std::string> cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                                                       {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                                                       {"foobar", "Zm9vYmFy"}, {"\xff\xfe\xfd", "//79"}};
  for (const auto& [plain, text] : cases)
    EXPECT_EQ(Framework::Base64::Encode(reinterpret_cast<const uint8_t*>(plain.data()), plain.size()), text) << plain;
}

TEST(Base64Test, EveryLengthAndByteReadsBack) {
  std::vector<uint8_t> bytes;
  for (int n = 0; n < 300; ++n) {
    const std::string text = Framework::Base64::Encode(bytes);
    std::vector<uint8_t> back;
    ASSERT_TRUE(Framework::Base64::Decode(text, back)) << "length " << n << ": " << text;
    ASSERT_EQ(back, bytes) << "length " << n;
    // 37 is odd, so 256 steps in a row give 256 different bytes. The longest input has 299 bytes
    // and therefore holds each value at least once.
    bytes.push_back(static_cast<uint8_t>(n * 37 + 11));
  }
}

}  // namespace
