// The file memory cache: the single-file limit, least-recently-used eviction within 50 MiB, replacing a key,
// keys and data that are refused, and clearing.
#include <gtest/gtest.h>

#include "sdk/asset/FileMemoryCacheManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SdkLogCapture.h"

using QuenlowSDK::FileBytes;
using QuenlowSDK::FileMemoryCacheManager;

namespace {

// Fills the shared file cache with arrays of chosen sizes and checks what stays, by the running
// total and by lookups. Each test makes its data with this helper, which allocates a new shared,
// read-only array on every call, so comparing pointers proves whether a lookup gave back the very
// array that was added. A lookup also counts as a use, so the order of reads and adds decides
// which key is dropped.
FileBytes Bytes(size_t size) { return std::make_shared<const std::vector<uint8_t>>(size, uint8_t{7}); }

class FileMemoryCacheTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(log);
  }
  // Made after the fixture's engine reset.
  FileMemoryCacheManager& cache() { return *FileMemoryCacheManager::Instance(); }
};

TEST_F(FileMemoryCacheTest, AFileOfFiveMebibytesIsRefusedAndOneByteLessIsKeptAsTheSameArray) {
  // 5242880 is 5 * 1024 * 1024. The limit itself is already too large, so 5242879 is the biggest
  // size accepted.
  cache().AddDataToMemoryCache("big", Bytes(5242880));
  EXPECT_EQ(cache().GetDataFromMemoryCache("big"), nullptr);
  EXPECT_EQ(cache().MemoryCacheSize(), 0);
  auto data = Bytes(5242879);
  cache().AddDataToMemoryCache("fits", data);
  EXPECT_EQ(cache().GetDataFromMemoryCache("fits"), data) << "held by reference, not copied";
  EXPECT_EQ(cache().MemoryCacheSize(), 5242879);
  EXPECT_TRUE(LogContains("File data memory cache size : 5242879"));
}

TEST_F(FileMemoryCacheTest, TheEleventhFileOfFiveMillionBytesDropsOnlyTheLeastRecentlyUsed) {
  for (bool readOldest : {false, true}) {
    SCOPED_TRACE(readOldest ? "the oldest read before the eleventh add" : "no reads");
    // Both passes use one cache, so the first pass's files must go before the second fills it.
    cache().ClearMemoryCache();
    for (int i = 0; i < 10; ++i) cache().AddDataToMemoryCache("f" + std::to_string(i), Bytes(5000000));
    if (readOldest) { ASSERT_NE(cache().GetDataFromMemoryCache("f0"), nullptr); }
    // Ten files make 50000000 bytes, within 52428800. An eleventh would make 55000000, so one has
    // to go and the total returns to 50000000.
    cache().AddDataToMemoryCache("f10", Bytes(5000000));
    EXPECT_EQ(cache().MemoryCacheSize(), 50000000);
    EXPECT_EQ(cache().GetDataFromMemoryCache("f0") == nullptr, !readOldest);
    EXPECT_EQ(cache().GetDataFromMemoryCache("f1") == nullptr, readOldest);
    EXPECT_NE(cache().GetDataFromMemoryCache("f2"), nullptr);
    EXPECT_NE(cache().GetDataFromMemoryCache("f10"), nullptr);
  }
}

TEST_F(FileMemoryCacheTest, AddingAKeyAgainReplacesItOnceAndMakesItTheNewest) {
  for (int i = 0; i < 10; ++i) cache().AddDataToMemoryCache("f" + std::to_string(i), Bytes(5000000));
  auto replaced = Bytes(4000000);
  cache().AddDataToMemoryCache("f0", replaced);
  // 45000000 for the nine others plus 4000000. Adding f10 would then make 54000000, so the oldest,
  // now f1, is dropped and 49000000 remain.
  EXPECT_EQ(cache().MemoryCacheSize(), 49000000);
  cache().AddDataToMemoryCache("f10", Bytes(5000000));
  EXPECT_EQ(cache().GetDataFromMemoryCache("f0"), replaced);
  EXPECT_EQ(cache().GetDataFromMemoryCache("f1"), nullptr);
  EXPECT_EQ(cache().MemoryCacheSize(), 49000000);
}

TEST_F(FileMemoryCacheTest, AnEmptyKeyOrNoDataChangeNothingAndClearingEmptiesIt) {
  cache().AddDataToMemoryCache("a", Bytes(10));
  // The accepted add above wrote a line; the refused ones must write none.
  log.clear();
  cache().AddDataToMemoryCache("", Bytes(10));
  cache().AddDataToMemoryCache("b", nullptr);
  EXPECT_EQ(cache().MemoryCacheSize(), 10);
  EXPECT_EQ(cache().GetDataFromMemoryCache(""), nullptr);
  EXPECT_TRUE(log.empty());
  cache().ClearMemoryCache();
  EXPECT_EQ(cache().MemoryCacheSize(), 0);
  EXPECT_EQ(cache().GetDataFromMemoryCache("a"), nullptr);
}

}  // namespace
