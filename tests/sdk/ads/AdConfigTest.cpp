// The ad weights: seeded once from the plug-in configuration, stored and read back; a damaged stored map is
// moved aside and seeded again; updates keep only positive weights; the eCPM floors.
#include <gtest/gtest.h>

#include "engine/platform/Prefs.h"
#include "sdk/ads/AdConfig.h"
#include "sdk/ads/AdsPlacementEcpmMap.h"
#include "sdk/util/Utils.h"
#include "tests/sdk/ads/AdsTesting.h"

namespace {

using namespace Pluvex;
using QuenlowSDK::Utils;

// Holds both kept and dropped weights: Admob has 3 for ads but 0 for interstitials, and Tapjoy has
// only a 0. No network has an offer wall weight, so that map seeds empty.
const char* kNetworks = R"({"m_Map":{
  "Admob":{"adsWeight":3,"interstitialWeight":0,
           "AndroidInterstitialPlacementsWithEcpmFloor":[{"key":"p1","value":"x"},{"key":"p1","value":"2.5"}]},
  "AppLovin":{"adsWeight":5,"interstitialWeight":2},
  "Tapjoy":{"adsWeight":0}}})";

std::string Stored(const char* key) { return Utils::ReadFromLocal(key, "<none>"); }

class AdConfigTest : public ads_testing::AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    UseConfig(kNetworks);
  }
  AdConfig Fresh() { return AdConfig(); }
};

TEST_F(AdConfigTest, TheFirstStartSeedsAndStoresAndLaterStartsReadTheStoredMaps) {
  // Building the object does the work: it reads the stored maps or seeds them, and writes the
  // result back. Each new AdConfig therefore stands for another start of the game.
  AdConfig first;
  EXPECT_EQ(Stored(AdConfig::AD_GLOBAL_KEY), R"({"Admob":3,"AppLovin":5})");
  EXPECT_EQ(Stored(AdConfig::AD_INTERSIT_GLOBAL), R"({"AppLovin":2})");
  EXPECT_EQ(Stored(AdConfig::AD_OFFERWALL_GLOBAL), "{}");
  EXPECT_EQ(first.GetAdWeightByPluginName("AppLovin"), 5);
  EXPECT_EQ(first.GetInterstitialWeightByPluginName("Admob"), 0);
  EXPECT_EQ(first.GetAdWeightByPluginName(""), 0);
  // The bad floor is skipped with its line; the later pair of the same key sets it.
  EXPECT_FLOAT_EQ(first.GetEcpmFloorByAdPlacementID("p1"), 2.5f);
  EXPECT_TRUE(Logged("placement p1 ecpm value format error. value is x."));
  EXPECT_FLOAT_EQ(first.GetEcpmFloorByAdPlacementID("nowhere"), 0.0f);

  // The configuration is no longer read once the maps are stored, an empty one included.
  Utils::SaveToLocal(AdConfig::AD_GLOBAL_KEY, R"({"IronSource":7,"Admob":-1})");
  UseConfig(R"({"m_Map":{}})");
  AdConfig later;
  EXPECT_EQ(later.GetAdWeight().size(), 1u);
  EXPECT_EQ(later.GetAdWeightByPluginName("IronSource"), 7);
  EXPECT_EQ(later.GetInterstitialWeightByPluginName("AppLovin"), 2);
  EXPECT_TRUE(later.GetOfferwallWeight().empty());
  // The floors are not stored; they come from the configuration at each start, so an empty one
  // leaves none.
  EXPECT_TRUE(later.AdUnitPlacementEcpmDic.empty());
  EXPECT_EQ(Stored(AdConfig::AD_GLOBAL_KEY), R"({"IronSource":7})");
}

TEST_F(AdConfigTest, StoredMapsWithoutAPositiveWeightStayEmptyAndAreStoredAsEmpty) {
  // No positive weight is not damage. Seeding again would show here as Admob 3 and AppLovin 5.
  for (const char* text : {R"({"Admob":0,"AppLovin":-2})", "{}"}) {
    Utils::SaveToLocal(AdConfig::AD_GLOBAL_KEY, text);
    AdConfig config;
    EXPECT_TRUE(config.GetAdWeight().empty()) << text;
    EXPECT_EQ(Stored(AdConfig::AD_GLOBAL_KEY), "{}") << text;
  }
}

TEST_F(AdConfigTest, ADamagedStoredMapIsMovedAsideWithOneLineAndSeeded) {
  // Unreadable text, a list, a weight as text, a fraction, and a number beyond the 32-bit limit of
  // 2147483647. A single bad weight condemns the whole map.
  for (const char* text : {"not json", "[1]", R"({"Admob":"3"})", R"({"Admob":1.5})", R"({"Admob":99999999999})"}) {
    log.clear();
    Utils::SaveToLocal(AdConfig::AD_GLOBAL_KEY, text);
    AdConfig config;
    EXPECT_EQ(config.GetAdWeightByPluginName("AppLovin"), 5) << text;
    size_t said = 0;
    for (const auto& l : log) said += l.text.find(AdConfig::AD_GLOBAL_KEY) != std::string::npos;
    EXPECT_EQ(said, 1u) << text;
    EXPECT_TRUE(engine::Prefs::HasKey(std::string(AdConfig::AD_GLOBAL_KEY) + ".damaged")) << text;
    // Removed so that the next pass cannot succeed on the copy left by this one.
    engine::Prefs::DeleteKey(std::string(AdConfig::AD_GLOBAL_KEY) + ".damaged");
  }
  // A stored value that does not decipher goes the same way.
  engine::Prefs::SetString(AdConfig::AD_INTERSIT_GLOBAL, "%%%");
  AdConfig config;
  EXPECT_EQ(config.GetInterstitialWeightByPluginName("AppLovin"), 2);
  EXPECT_TRUE(engine::Prefs::HasKey(std::string(AdConfig::AD_INTERSIT_GLOBAL) + ".damaged"));
}

TEST_F(AdConfigTest, UpdatesKeepPositiveWeightsInOrderAndIgnoreEmptyOnes) {
  AdConfig config;
  // Nothing is left of this map once its 0 is dropped, so the update is ignored, like the null
  // one, and the stored 2 survives.
  AdWeightMap zero{{"IronSource", 0}};
  config.UpdateInterstitialConfig(&zero);
  config.UpdateInterstitialConfig(nullptr);
  EXPECT_EQ(Stored(AdConfig::AD_INTERSIT_GLOBAL), R"({"AppLovin":2})");
  AdWeightMap next{{"Tapjoy", 4}, {"IronSource", -1}, {"Admob", 1}};
  config.UpdateOfferwallConfig(&next);
  // The order given is kept, not sorted: Tapjoy stays before Admob after the negative entry
  // between them is gone.
  EXPECT_EQ(Stored(AdConfig::AD_OFFERWALL_GLOBAL), R"({"Tapjoy":4,"Admob":1})");

  auto* floors = AdsPlacementEcpmMap::Instance();
  // "0" does not count as a placement: its 9 is never returned. For a real one the later Put wins,
  // 2.5 over 1.5.
  floors->Put("0", 9);
  floors->Put("a", 1.5f);
  floors->Put("a", 2.5f);
  EXPECT_FLOAT_EQ(floors->GetEcpmFloor("a"), 2.5f);
  EXPECT_FLOAT_EQ(floors->GetEcpmFloor("0"), 0.0f);
  EXPECT_FLOAT_EQ(floors->GetEcpmFloor("unknown"), 0.0f);
}

}  // namespace
