// The plug-in utilities: the native message codec, the product record form, number and text helpers, the pool.
#include <gtest/gtest.h>

#include "sdk/plugins/Constants.h"
#include "sdk/plugins/PluginStructs.h"
#include "sdk/plugins/Util.h"
#include "support/EngineTest.h"

namespace {

using namespace Pluvex;
using Strings = std::vector<std::string>;

// Checks the text formats and small helpers that the plug-ins pass data through, comparing each
// result with a literal. The codec tests run from fields to one joined string and back, and the
// product test sends a record along the same path. Nearly all calls depend on their arguments
// alone. The pool is the exception: it is obtained by reference and keeps its contents between
// calls, so that test empties it first and its later steps rely on the earlier ones.
class PluginUtilTest : public engine::testing::EngineTest {};

TEST_F(PluginUtilTest, MessagesAndFieldsSplitAtTheirDelimitersKeepingEmptyPieces) {
  const std::string empty;
  EXPECT_TRUE(Util::DecodeStructString(&empty).empty());
  EXPECT_TRUE(Util::DecodeStructString(nullptr).empty());
  // Two delimiters give three pieces, the last two empty, whereas an empty or null message gives
  // no pieces at all.
  const std::string two = "a\x01\x01";
  EXPECT_EQ(Util::DecodeStructString(&two), (Strings{"a", "", ""}));
  Strings ab{"a", "b"};
  // The literal is cut in two because a hex escape takes every hex digit after it: "\x01b" would
  // be the single character 0x1B.
  EXPECT_EQ(Util::EncodeStructString(&ab), "a\x01" "b");
  EXPECT_EQ(Util::EncodeStructString(nullptr), "");
  // A host message has two levels: the outer delimiter separates messages, and each message is
  // then split into fields.
  const std::string host = std::string("m1") + Constants::kHostSendMessageDelimiter + "f1\x01" "f2";
  auto messages = Util::DecodeHostMessage(&host);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(Util::DecodeStructString(&messages[1]), (Strings{"f1", "f2"}));
}

TEST_F(PluginUtilTest, ProductRecordsRoundTripAndAnIncompleteTailIsIgnored) {
  PluginStructs::ProductInfo info;
  info.productId = "gem_pack";
  info.productType = 1;
  info.price = 499;
  info.title = "Gems";
  auto fields = info.Encode();
  // The empty field keeps its slot, so the record stays five strings long and the title is still
  // found at the last position.
  EXPECT_EQ(fields, (Strings{"gem_pack", "1", "499", "", "Gems"}));
  std::string wire = Util::EncodeStructString(&fields);
  auto back = Util::DecodeStructString(&wire);
  auto decoded = PluginStructs::ProductInfo::Decode(&back, 0);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->productId, "gem_pack");
  EXPECT_EQ(decoded->price, 499);
  EXPECT_EQ(decoded->description, "");
  // Starting at index 1 leaves four strings, one short of a record, and the result is null rather
  // than a partly filled product.
  EXPECT_EQ(PluginStructs::ProductInfo::Decode(&back, 1), nullptr);

  Strings eleven;
  // Positions 1 and 2 of each group of five are type and price and must parse as numbers. Eleven
  // strings make two records and one leftover, the second starting at index 5 with "t5".
  for (int i = 0; i < 11; ++i) eleven.push_back(i % 5 == 1 || i % 5 == 2 ? std::to_string(i) : "t" + std::to_string(i));
  auto many = PluginStructs::ProductInfo::DecodeMany(&eleven, 0);
  ASSERT_EQ(many.size(), 2u);
  EXPECT_EQ(many[1].productId, "t5");
  Strings badType{"id", "x", "1", "d", "t"};
  // A full-length record with a type that is not a number throws, unlike a short one, which gives
  // null.
  EXPECT_THROW(PluginStructs::ProductInfo::Decode(&badType, 0), std::invalid_argument);
  EXPECT_EQ(info.ToString(), "[ProductInfo id:gem_pack title:Gems price:499 localePrice: type:1 description:]");
}

TEST_F(PluginUtilTest, FieldsWithDelimitersInsideSplitThereAndEmojiAreStripped) {
  // A field holding U+0001 becomes two on the way back: the record form has no escape.
  Strings fields{"a\x01" "b", "c"};
  std::string wire = Util::EncodeStructString(&fields);
  EXPECT_EQ(Util::DecodeStructString(&wire), (Strings{"a", "b", "c"}));
  // The four-byte sequence goes and leaves both spaces around it, while the three-byte star and
  // the two-byte letter stay.
  EXPECT_EQ(Util::RemoveEmojiFromString("Come back \xF0\x9F\x8E\x81 now \xE2\x98\x85 \xC3\xA9"), "Come back  now \xE2\x98\x85 \xC3\xA9");
  EXPECT_EQ(Util::RemoveEmojiFromString(""), "");
}

TEST_F(PluginUtilTest, FractionsMapOntoTheRangeWithAnUpperCapOnly) {
  struct Case {
    float v;
    int32_t a, b, expected;
  };
  // The first case passes its bounds in descending order. 2.0 is held at 3, but -1.0 gives -3,
  // below the range, so a caller that needs a result inside it must not pass a negative fraction.
  for (const Case& c : {Case{0.5f, 3, 0, 2}, Case{1.0f, 0, 3, 3}, Case{0.0f, 5, 5, 5}, Case{2.0f, 0, 3, 3},
                        Case{-1.0f, 0, 3, -3}})
    EXPECT_EQ(Util::Float01MapToInteger(c.v, c.a, c.b), c.expected) << c.v << " " << c.a << " " << c.b;
}

struct Pooled {
  int n = 0;
};

TEST_F(PluginUtilTest, APoolReusesTheLastFreedAndShrinksToTheOlderHalf) {
  auto& pool = ObjectPool::Get<Pooled>();
  while (pool.Count()) pool.AllocTyped();
  std::vector<std::shared_ptr<Pooled>> objects;
  for (int i = 0; i < 5; ++i) {
    objects.push_back(pool.AllocTyped());
    objects.back()->n = i;
  }
  for (auto& o : objects) pool.Free(o);
  EXPECT_EQ(pool.AllocTyped()->n, 4);
  // Puts the fifth object back so that the halving starts from five: 5 / 2 leaves two, those
  // numbered 0 and 1, and the next allocation returns 1.
  pool.Free(objects[4]);
  ObjectPool::Shrink();
  EXPECT_EQ(pool.Count(), 2u);
  EXPECT_EQ(pool.AllocTyped()->n, 1);
  EXPECT_EQ(pool.Count(), 1u);
  // Halving rounds down, so a pool of one becomes empty.
  pool.Shrink();
  EXPECT_EQ(pool.Count(), 0u);
}

TEST_F(PluginUtilTest, CollectionHelpers) {
  Strings abc{"a", "b", "c"};
  EXPECT_EQ(IEnumerableExtensions::IndexOfEx(abc, std::string("b")), 1);
  EXPECT_EQ(IEnumerableExtensions::IndexOfEx(abc, std::string("d")), -1);
  EXPECT_EQ(IEnumerableExtensions::IndexOfEx(Strings{}, std::string("a")), -1);
  EXPECT_EQ(IEnumerableExtensions::IndexOfEx(abc, JudgeDelegate<std::string>{}), -1);
  EXPECT_TRUE(IEnumerableExtensions::CheckContains(abc, std::string("c")));
  EXPECT_EQ(IEnumerableExtensions::ToStringEx(&abc, "s"), "s = {\n\ta,\n\tb,\n\tc,\n}");
  // The type is named because it cannot be deduced from nullptr. A null list prints as one without
  // elements.
  EXPECT_EQ(IEnumerableExtensions::ToStringEx<Strings>(nullptr, "s"), "s = {\n}");
  EXPECT_EQ(ArrayExtensions::GetWithDefault(&abc, 5, std::string("z")), "z");
  std::unordered_map<std::string, int> m{{"k", 1}};
  EXPECT_EQ(DictionaryExtensions::GetDefault(&m, std::string("x"), 9), 9);
  EXPECT_EQ(DictionaryExtensions::GetValue(m, std::string("k")), 1);
}

}  // namespace
