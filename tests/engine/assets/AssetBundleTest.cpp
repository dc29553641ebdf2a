// The bundle container: entries decode as the same files would, plain and enciphered, from a file or memory;
// unloading keeps loaded objects; every malformed bundle is one error line naming it, never a crash.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/Texture2D.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Packs a few small entries into a bundle, opens it from memory, from a file or over several
// frames, and checks what the entries decode to. An open bundle also answers for Resources paths
// under its own name, so the cases clear the resource cache when they need to know where an object
// came from. The decryption key is set on the AssetBundle class and not on a bundle, so a case
// that enciphers sets it before packing and loading. Malformed input is written by RawBundle or
// cut from good bytes, and each one must give no bundle and one error line.
class AssetBundleTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Resources::SetRoot(dataDir + "/assets");
    // The width of 4 serves as a mark: the atlas case checks it to show that this picture was the
    // one found.
    Texture2D picture(4, 2);
    auto png = picture.EncodeToPNG();
    // The atlas names its texture by the full path "roomres/rooms/bg", which is the bundle's name
    // without its ending plus the entry "bg.png". It resolves only if the bundle is packed under
    // that name.
    entries = {
        {"room3/room.prefab.json", R"({"name": "room", "children": [{"name": "Sofa"}]})"},
        {"bg.png", std::string(png.begin(), png.end())},
        {"pics.atlas.json", R"({"texture": "roomres/rooms/bg", "sprites": ["sofa"]})"},
        {"noad.txt", "no ads today"},
        {"room3/notes.txt", "second text"},
    };
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = dataDir + "/" + name;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before its path is returned. Binary mode keeps the bytes as they are.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  Entries entries;
};

TEST_F(AssetBundleTest, EntriesDecodeAsTheirFilesFromAFileOrMemoryPlainOrEnciphered) {
  // The key stays set for the plain bundles too, which shows that having one does not disturb
  // them.
  AssetBundle::SetDecryptionKey("bundle key text");
  for (bool encipher : {false, true})
    for (bool fromFile : {false, true}) {
      SCOPED_TRACE(std::string(encipher ? "enciphered" : "plain") + (fromFile ? ", file" : ", memory"));
      const std::string bytes = AssetBundle::Pack("roomres/rooms.ab", {"spriteatlas.ab"}, entries, encipher);
      // The first four bytes stay readable in both forms.
      EXPECT_EQ(bytes.compare(0, 4, "HVB1"), 0);
      // The entry's text must be visible in the plain bytes and absent from the enciphered ones,
      // so the flag has a real effect.
      EXPECT_EQ(bytes.find("no ads today") == std::string::npos, encipher);
      auto bundle = fromFile ? AssetBundle::LoadFromFile(Write("rooms.ab", bytes)) : AssetBundle::LoadFromMemory(bytes);
      ASSERT_TRUE(bundle);
      EXPECT_EQ(bundle->name(), "roomres/rooms.ab");
      EXPECT_EQ(bundle->dependencies(), std::vector<std::string>{"spriteatlas.ab"});
      EXPECT_EQ(bundle->GetAllAssetNames().size(), entries.size());

      auto text = bundle->LoadAsset<TextAsset>("NoAd");  // any letter case
      ASSERT_TRUE(text);
      EXPECT_EQ(text->text, "no ads today");
      // By its file name or by its path inside the bundle.
      auto prefab = bundle->LoadAsset<Prefab>("room");
      ASSERT_TRUE(prefab);
      // Compares pointers: the short name and the full path must give the same object, not two
      // decoded copies.
      EXPECT_EQ(bundle->LoadAsset<Prefab>("room3/room"), prefab);
      auto go = Instantiate(prefab);
      ASSERT_TRUE(go);
      EXPECT_TRUE(go->transform()->Find("Sofa"));
      // A reference inside an entry reaches the bundle's other entries.
      auto atlas = bundle->LoadAsset<SpriteAtlas>("pics");
      ASSERT_TRUE(atlas);
      ASSERT_TRUE(atlas->texture);
      EXPECT_EQ(atlas->texture->width, 4);
      EXPECT_TRUE(atlas->GetSprite("sofa"));
      // An entry called "noad" exists, but as text. The lookup goes by name and type, and a miss
      // logs no error, as the count below confirms.
      EXPECT_FALSE(bundle->LoadAsset<Prefab>("noad")) << "no prefab of that name";
      EXPECT_EQ(bundle->LoadAllAssets<TextAsset>().size(), 4u);  // the .txt and .json entries, not the picture
      EXPECT_EQ(CountLog(LogType::Error), 0u);

      // Unloaded: what was loaded stays alive; nothing more loads, from the bundle or its paths.
      bundle->Unload(false);
      EXPECT_EQ(text->text, "no ads today");
      EXPECT_FALSE(bundle->LoadAsset<TextAsset>("noad"));
      // Without this the cache could answer for the path. No such file exists under the assets
      // folder either, so the load has to come back empty.
      Resources::ClearCache();
      EXPECT_FALSE(Resources::Load<TextAsset>("roomres/rooms/room3/notes"));
    }
}

TEST_F(AssetBundleTest, OpensOnALaterFrameAndLoadsAnAssetOnALaterFrame) {
  const std::string path = Write("rooms.ab", AssetBundle::Pack("roomres/rooms.ab", {}, entries, false));
  auto open = AssetBundle::LoadFromFileAsync(path);
  // A missing file still completes on the next frame, with a null bundle and a log line. Waiting
  // code must therefore check the bundle and not just isDone.
  auto missing = AssetBundle::LoadFromFileAsync(dataDir + "/none.ab");
  EXPECT_FALSE(open->isDone());
  RunFrames(1);
  ASSERT_TRUE(open->isDone());
  ASSERT_TRUE(open->assetBundle);
  EXPECT_TRUE(missing->isDone());
  EXPECT_FALSE(missing->assetBundle);
  EXPECT_TRUE(LogContains("none.ab"));
  auto load = open->assetBundle->LoadAssetAsync<TextAsset>("notes");
  // The bundle is already open, yet its asset arrives a frame later all the same, so callers
  // cannot read it at once.
  EXPECT_FALSE(load->isDone());
  RunFrames(1);
  ASSERT_TRUE(load->Get<TextAsset>());
  EXPECT_EQ(load->Get<TextAsset>()->text, "second text");
}

TEST_F(AssetBundleTest, AMountedBundleStandsInFrontOfTheFilesOfItsFolderUntilItIsUnloaded) {
  std::filesystem::create_directories(dataDir + "/assets/roomres/rooms");
  std::ofstream(dataDir + "/assets/roomres/rooms/noad.txt") << "the packaged copy";
  // The path differs in letter case from the folder on disk and is found anyway. This load also
  // puts the packaged copy in the cache.
  EXPECT_EQ(Resources::Load<TextAsset>("RoomRes/Rooms/noad")->text, "the packaged copy");
  auto bundle = AssetBundle::LoadFromMemory(AssetBundle::Pack("roomres/rooms.ab", {}, entries, false));
  ASSERT_TRUE(bundle);
  // The same path was loaded a moment ago, so the mounted bundle has to win over the cached object
  // as well as over the file.
  EXPECT_EQ(Resources::Load<TextAsset>("RoomRes/Rooms/noad")->text, "no ads today");
  bundle.reset();  // a bundle nobody holds is closed
  EXPECT_EQ(Resources::Load<TextAsset>("RoomRes/Rooms/noad")->text, "no ads today") << "loaded objects stay cached";
  // Closing the bundle left its text in the cache, and only after clearing does the path reach the
  // file on disk again.
  Resources::ClearCache();
  EXPECT_EQ(Resources::Load<TextAsset>("RoomRes/Rooms/noad")->text, "the packaged copy");
}

// Builds a bundle from a raw index, so that the index can say what no packer writes.
std::string RawBundle(const std::string& index, const std::string& data, uint32_t flags = 0) {
  // The header is 28 bytes long: 4 for the mark, 4 for the flags, 16 zero bytes and 4 for the
  // length of the index. The index and then the entry data follow.
  std::string out = "HVB1";
  // Written byte by byte with the lowest first, so the order does not depend on the machine.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((flags >> (8 * i)) & 0xff));
  out += std::string(16, '\0');
  const uint32_t n = static_cast<uint32_t>(index.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xff));
  return out + index + data;
}

TEST_F(AssetBundleTest, EveryMalformedBundleIsOneErrorLineNamingIt) {
  AssetBundle::SetDecryptionKey("right key");
  const std::string good = AssetBundle::Pack("a.ab", {}, {{"x.txt", "0123456789"}}, false);
  const std::string enciphered = AssetBundle::Pack("a.ab", {}, {{"x.txt", "0123456789"}}, true);
  std::string hugeIndex = good;
  // Bytes 24 to 27 hold the index length, after 4 + 4 + 16 bytes. All ones makes it far longer
  // than the file.
  hugeIndex[24] = hugeIndex[25] = hugeIndex[26] = hugeIndex[27] = '\xff';
  const auto entry = [](const std::string& name, int offset, int size) {
    return R"({"name": ")" + name + R"(", "offset": )" + std::to_string(offset) + R"(, "size": )" + std::to_string(size) + "}";
  };
  const auto index = [](const std::string& list, const std::string& name = "a.ab") {
    return R"({"name": ")" + name + R"(", "dependencies": [], "entries": [)" + list + "]}";
  };
  // The cuts at 20 and 40 fall on either side of the 28-byte header's end. An entry at offset 8
  // with size 4 ends at 12 of 10 data bytes. The overlapping pair covers 0 to 5 and 4 to 7.
  // "x.txt" and "X.TXT" clash because lookups ignore letter case.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"empty", ""},
      {"cut in the header", good.substr(0, 20)},
      {"cut in the index", good.substr(0, 40)},
      {"cut in the entries", good.substr(0, good.size() - 3)},
      {"not a bundle", "PK\x03\x04" + good.substr(4)},
      {"unknown flags", RawBundle(index(""), "", 6)},
      {"an index longer than the file", hugeIndex},
      {"an index that is no JSON", RawBundle("{\"name\":", "")},
      {"an index that is no object", RawBundle("[1, 2]", "")},
      {"no name", RawBundle(R"({"entries": []})", "")},
      {"an unsafe bundle name", RawBundle(index("", "../a.ab"), "")},
      {"an entry outside the file", RawBundle(index(entry("x.txt", 8, 4)), "0123456789")},
      {"an entry of a huge size", RawBundle(index(entry("x.txt", 0, 0) + "," + R"({"name": "y", "offset": 0, "size": 18446744073709551615})"), "01")},
      {"overlapping entries", RawBundle(index(entry("x.txt", 0, 6) + "," + entry("y.txt", 4, 4)), "0123456789")},
      {"a name twice", RawBundle(index(entry("x.txt", 0, 2) + "," + entry("X.TXT", 2, 2)), "0123456789")},
      {"an unsafe entry name", RawBundle(index(entry("../x.txt", 0, 2)), "0123456789")},
      {"an absolute entry name", RawBundle(index(entry("/etc/x", 0, 2)), "0123456789")},
      {"a negative offset", RawBundle(index(entry("x.txt", -1, 2)), "0123456789")},
      {"a dependency that is no text", RawBundle(R"({"name": "a.ab", "dependencies": [3], "entries": []})", "")},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    // Cleared for each case, so the count of one error belongs to this bundle alone.
    log.clear();
    // The second argument is the name the error line must carry, as bytes from memory have no path
    // to report.
    EXPECT_FALSE(AssetBundle::LoadFromMemory(bytes, "bad.ab"));
    EXPECT_EQ(CountLog(LogType::Error), 1u);
    EXPECT_TRUE(LogContains("AssetBundle \"bad.ab\""));
  }
  // Under another key, or none, an enciphered bundle is refused the same way.
  for (const char* key : {"wrong key", ""}) {
    SCOPED_TRACE(key);
    AssetBundle::SetDecryptionKey(key);
    log.clear();
    EXPECT_FALSE(AssetBundle::LoadFromMemory(enciphered, "bad.ab"));
    EXPECT_EQ(CountLog(LogType::Error), 1u);
  }
  AssetBundle::SetDecryptionKey("right key");
  // The same bytes open again under the key they were packed with, so the refusals above came from
  // the key and not from the bundle.
  EXPECT_TRUE(AssetBundle::LoadFromMemory(enciphered, "good.ab"));
}

}  // namespace
