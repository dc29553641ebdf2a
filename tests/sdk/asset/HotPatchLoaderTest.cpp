// The hot-patch loader: list order, re-initialising unloads by module, and no patch reaches the interpreter
// without a valid signature by the configured key (none by default).
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "framework/utils/Base64.h"
#include "sdk/asset/HotPatchLoader.h"
#include "sdk/asset/ResourcesManager.h"
#include "support/EngineTest.h"
#include "support/ScopedEnv.h"
#include "support/SdkLogCapture.h"

using namespace QuenlowSDK::Asset;
namespace fs = std::filesystem;

namespace {

// Writes patches, their signatures and a patch list into a package folder of its own, runs
// HotPatchLoader::Init and reads the outcome from a recording interpreter and the log. The set-up
// points the resource root at that folder, installs the interpreter and makes a key pair: the
// private half signs the patches here, and the public half reaches the loader in base64 through an
// environment variable that must be set before Init. The recorder keeps its entries across Init
// calls, so later expectations count from the first one.
class HotPatchLoaderTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(log);
    root = dataDir + "/package";
    fs::create_directories(root + "/Patches");
    engine::Resources::SetOverlay("");
    engine::Resources::SetRoot(root);
    interpreter = std::make_shared<RecordingHotPatchInterpreter>();
    HotPatchLoader::SetInterpreter(interpreter);
    // A fresh Ed25519 key pair.
    EVP_PKEY* made = nullptr;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr),
                                                                     EVP_PKEY_CTX_free);
    ASSERT_TRUE(ctx && EVP_PKEY_keygen_init(ctx.get()) == 1 && EVP_PKEY_keygen(ctx.get(), &made) == 1);
    // The generated key is a raw pointer until here; from now on the member owns it and frees it
    // with EVP_PKEY_free.
    key.reset(made);
    // A raw Ed25519 public key is 32 bytes long; the signature made in Signed is 64.
    std::vector<uint8_t> pub(32);
    size_t length = pub.size();
    EVP_PKEY_get_raw_public_key(key.get(), pub.data(), &length);
    publicKey = Framework::Base64::Encode(pub);
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(root + "/Patches/" + name, std::ios::binary) << bytes;
    engine::Resources::Refresh();
  }
  // A patch with its signature beside it.
  void Signed(const std::string& name, const std::string& bytes, bool good = true) {
    Write(name + ".bytes", bytes);
    // The bad signature is a genuine one over a longer text, so its key and length are right and
    // it fails only because the stored bytes differ.
    std::string signedBytes = good ? bytes : bytes + "tampered";
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> md(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    std::vector<unsigned char> sig(64);
    size_t length = sig.size();
    // Ed25519 takes no separate digest, hence the null type, and OpenSSL signs with it in a single
    // call, without update steps.
    ASSERT_EQ(EVP_DigestSignInit(md.get(), nullptr, nullptr, nullptr, key.get()), 1);
    ASSERT_EQ(EVP_DigestSign(md.get(), sig.data(), &length, reinterpret_cast<const unsigned char*>(signedBytes.data()),
                             signedBytes.size()), 1);
    Write(name + ".sig.bytes", std::string(sig.begin(), sig.end()));
  }

  std::string root, publicKey;
  std::shared_ptr<RecordingHotPatchInterpreter> interpreter;
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{nullptr, EVP_PKEY_free};
};

TEST_F(HotPatchLoaderTest, SignedPatchesLoadInListOrderAndASecondInitUnloadsTheirModulesFirst) {
  engine::testing::ScopedEnv env("HALVORY_PATCH_PUBLIC_KEY", publicKey);
  Signed("a.patch", "patch of a");
  Signed("b.patch", "patch of b");
  // "\r\n" lines, an empty line and a name listed twice.
  Write("patchlist.txt", "a.patch\r\n\r\nb.patch\na.patch\n");
  HotPatchLoader::Init();
  EXPECT_EQ(interpreter->loaded, (std::vector<std::string>{"patch of a", "patch of b"}));
  EXPECT_EQ(HotPatchLoader::PatchNames(), (std::vector<std::string>{"a.patch", "b.patch"}));
  EXPECT_TRUE(LogContains("HotPatchLoader: the patch a.patch is listed twice"));
  EXPECT_TRUE(interpreter->unloaded.empty());

  HotPatchLoader::Init();
  // A module has its patch's name without ".patch". The 4 loads below are two from each Init.
  EXPECT_EQ(interpreter->unloaded, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(interpreter->loaded.size(), 4u);

  // Without a list the patches of the earlier call still go.
  fs::remove(root + "/Patches/patchlist.txt");
  engine::Resources::Refresh();
  // The list was read before, so a cached copy could still answer although the file is gone.
  ResourcesManager::Instance()->Clear();
  HotPatchLoader::Init();
  EXPECT_EQ(interpreter->unloaded, (std::vector<std::string>{"a", "b", "a", "b"}));
  EXPECT_TRUE(HotPatchLoader::PatchNames().empty());
}

TEST_F(HotPatchLoaderTest, WithoutTheKeyOrWithABadSignatureEachPatchIsRefusedWithOneLine) {
  Signed("a.patch", "patch of a");
  Signed("b.patch", "patch of b", false);
  Write("c.patch.bytes", "unsigned");
  Write("patchlist.txt", "a.patch\nb.patch\nc.patch\n");
  HotPatchLoader::Init();  // the default: no public key
  EXPECT_TRUE(interpreter->loaded.empty());
  EXPECT_TRUE(LogContains("HotPatchLoader: refused the patch a.patch: no public key is set"));
  EXPECT_TRUE(LogContains("HotPatchLoader: refused the patch c.patch: no public key is set"));

  // Set only after the first Init, which shows that the loader looks for the key again on a later
  // call.
  engine::testing::ScopedEnv env("HALVORY_PATCH_PUBLIC_KEY", publicKey);
  log.clear();
  HotPatchLoader::Init();
  EXPECT_EQ(interpreter->loaded, std::vector<std::string>{"patch of a"});
  // Refusing b does not end the walk: c still gets its own line.
  EXPECT_TRUE(LogContains("HotPatchLoader: refused the patch b.patch: its signature does not match"));
  EXPECT_TRUE(LogContains("HotPatchLoader: refused the patch c.patch: it has no signature"));
}

}  // namespace
