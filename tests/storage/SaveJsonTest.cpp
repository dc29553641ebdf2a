// Save JSON text: the direct writer against the JSON library's own dump, and the order-keeping parser.
#include <cmath>
#include <limits>

#include "network/proto/profile.pb.h"
#include "storage/RijndaelManager.h"
#include "storage/SaveJsonParser.h"
#include "storage/StorageTestSupport.h"

using namespace storage_testing;

namespace {

template <typename Write>
std::string Written(Write write) {
  std::string text;
  SaveJsonWriter out(&text, nullptr);
  out.Open('[');
  write(out);
  out.Close(']');
  out.Finish();
  return text;
}

// The library's dump of what it read back is the text itself: same escapes, same number layout.
TEST(SaveJsonWriterTest, WritesWhatTheJsonLibraryWouldDump) {
  const float floats[] = {0.0f, -0.0f, 0.1f, 1.5f, 100000.0f, 123456.7f, 1e-5f, 1e-4f, 3.0e-4f, 1e15f, 1e16f,
                          16777217.0f, 3.4028235e38f, 1.17549435e-38f, 1e-45f, -2.75f};
  for (float f : floats) {
    std::string text = Written([&](SaveJsonWriter& w) { w.Floating(f); });
    auto back = nlohmann::ordered_json::parse(text);
    EXPECT_EQ(back.dump(), text) << f;
    EXPECT_EQ(static_cast<float>(back[0].get<double>()), f) << text;
  }
  for (double d : {1e-7, 0.1, 1e300, -123.456}) {
    std::string text = Written([&](SaveJsonWriter& w) { w.Floating(d); });
    EXPECT_EQ(nlohmann::ordered_json::parse(text).dump(), text) << d;
  }
  EXPECT_EQ(Written([](SaveJsonWriter& w) { w.Floating(std::numeric_limits<float>::quiet_NaN()); }), "[null]");
  std::string ints = Written([](SaveJsonWriter& w) {
    w.Integer(std::numeric_limits<int64_t>::min());
    w.Integer(std::numeric_limits<uint64_t>::max());
    w.Bool(false);
  });
  EXPECT_EQ(ints, "[-9223372036854775808,18446744073709551615,false]");
  const char* strings[] = {"", "plain", "q\"b\\s/", "\b\f\n\r\t\x01\x1f\x7f", "\xC3\xBC\xE4\xBD\xA0\xF0\x9F\x98\x80"};
  for (const char* s : strings) {
    std::string text = Written([&](SaveJsonWriter& w) { w.String(s); });
    EXPECT_EQ(nlohmann::ordered_json::parse(text).dump(), text) << s;
  }
}

TEST(SaveJsonWriterTest, InvalidUtf8BecomesReplacementCharactersSoTheSaveStillReads) {
  const char* bad[] = {"a\xFF\x62", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "cut \xE4\xBD"};
  for (const char* s : bad) {
    std::string text = Written([&](SaveJsonWriter& w) { w.String(s); });
    auto back = nlohmann::ordered_json::parse(text, nullptr, false);
    ASSERT_FALSE(back.is_discarded()) << text;
    EXPECT_NE(back[0].get<std::string>().find("\xEF\xBF\xBD"), std::string::npos) << text;
  }
}

// Names and strings of every short length (each copied its own way), in a text that grows many times over and
// one that starts with room to spare, come out exactly as the library builds the same document.
TEST(SaveJsonWriterTest, PiecesOfEveryLengthComeOutWholeHoweverTheTextGrows) {
  nlohmann::ordered_json expected = nlohmann::ordered_json::object();
  auto write = [&](std::string& text) {
    SaveJsonWriter out(&text, nullptr);
    out.Open('{');
    for (int round = 0; round < 60; ++round)
      for (size_t n = 0; n <= 40; ++n) {
        std::string name = std::to_string(round) + "_" + std::string(n, static_cast<char>('a' + n % 26));
        std::string value(n, static_cast<char>('A' + (n + static_cast<size_t>(round)) % 26));
        if (n % 7 == 3) value += "\n\"";
        out.Name(name.c_str());
        out.String(value);
        expected[name] = value;
      }
    out.Close('}');
    out.Finish();
  };
  std::string grown;
  write(grown);
  EXPECT_EQ(grown, expected.dump());
  std::string roomy;
  roomy.reserve(4 * grown.size());
  write(roomy);
  EXPECT_EQ(roomy.size(), grown.size());
  EXPECT_EQ(roomy, grown);
}

TEST(SaveJsonWriterTest, OneWalkWritesTheStoredAndTheServersCopy) {
  std::string stored, server;
  SaveJsonWriter out(&stored, &server);
  out.Open('{');
  out.UnsetMember("first");
  out.Name("a");
  out.Integer(1);
  out.UnsetMember("middle");
  out.Name("b");
  out.Open('{');
  out.UnsetMember("only");
  out.Close('}');
  out.UnsetMember("last");
  out.Close('}');
  out.Finish();
  EXPECT_EQ(stored, R"({"a":1,"b":{}})");
  EXPECT_EQ(server, R"({"first":null,"a":1,"middle":null,"b":{"only":null},"last":null})");
}

TEST(SaveJsonParserTest, KeepsMemberOrderAndRefusesBrokenTextSayingWhere) {
  SaveDom doc;
  std::string why;
  ASSERT_TRUE(SaveJsonParser::Parse(R"({"b":1,"a":{"20":[1,{"z":null}],"3":true},"b":2})", doc, why));
  EXPECT_EQ(doc.dump(), R"({"b":1,"a":{"20":[1,{"z":null}],"3":true},"b":2})");
  EXPECT_FALSE(SaveJsonParser::Parse(R"({"a":[1,x,2]})", doc, why));
  EXPECT_EQ(why, "not JSON (stopped at byte 9)");  // names the place, never the text
  EXPECT_TRUE(doc.is_null());
  EXPECT_FALSE(SaveJsonParser::Parse("{} trailing", doc, why));
}

class SaveJsonTest : public StorageTest {};

void DropNullMembers(nlohmann::ordered_json& j) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end();) {
      if (it->is_null()) {
        it = j.erase(it);
      } else {
        DropNullMembers(*it);
        ++it;
      }
    }
  } else if (j.is_array()) {
    for (auto& item : j) DropNullMembers(item);
  }
}

// A full save with every record and collection populated, strings with escapes and non-ASCII
// text, and one nested record whose strings are unset.
TEST_F(SaveJsonTest, AFullSaveIsCanonicalJsonAndTheUploadSendsWhatWasStored) {
  InitManager();
  FillAll(records, 5, 4);
  Get<StorageMain>()->CommonData() = StorageCommonData();
  Login();
  Manager()->SetLocalVersion(3);
  Manager()->UploadProfile();
  ASSERT_EQ(transport->pending.size(), 1u);
  QuenlowSDK::Network::API::Protocol::CUpdateProfile sent;
  ASSERT_TRUE(sent.ParseFromString(transport->pending.front().body));
  std::string server = sent.profile().json();
  // Written in the same walk as the stored copy, after the save's time stamp.
  EXPECT_EQ(server, Manager()->ToJson());
  EXPECT_EQ(nlohmann::ordered_json::parse(server).dump(), server);
  EXPECT_NE(server.find(R"("lastPopupLikeUs":null)"), std::string::npos);

  std::string stored =
      QuenlowSDK::Util::RijndaelManager::Instance()->DecryptFromBase64(engine::Prefs::GetString("StorageData"));
  auto serverDoc = nlohmann::ordered_json::parse(server);
  DropNullMembers(serverDoc);
  EXPECT_EQ(stored, serverDoc.dump());
}

}  // namespace
