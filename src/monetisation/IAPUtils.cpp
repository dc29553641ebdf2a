// The exchange table and the device currency.
#include "monetisation/IAPUtils.h"

#include <charconv>

#include "engine/core/Application.h"
#include "framework/utils/TextFormat.h"
#include "sdk/store/StoreService.h"
#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK {

namespace {
[[maybe_unused]] const bool kReset = (engine::Application::AddResetHook([] { IAPUtils::Reset(); }), true);

// White space at both ends, the no-break space (U+00A0) that store price texts use included.
std::string Trim(std::string s) {
  auto space = [](const std::string& t, size_t at) -> size_t {
    if (at < t.size() && (t[at] == ' ' || t[at] == '\t' || t[at] == '\r' || t[at] == '\n')) return 1;
    if (at + 1 < t.size() && t.compare(at, 2, "\xC2\xA0") == 0) return 2;
    return 0;
  };
  while (size_t n = space(s, 0)) s.erase(0, n);
  for (bool cut = true; cut && !s.empty();) {
    cut = false;
    if (s.size() >= 2 && space(s, s.size() - 2) == 2) s.resize(s.size() - 2), cut = true;
    else if (space(s, s.size() - 1) == 1) s.pop_back(), cut = true;
  }
  return s;
}
}  // namespace

const std::unordered_map<std::string, double> IAPUtils::ExchangeRateTable = {
    {"USD", 1},           {"EUR", 0.749625187},  {"GBP", 0.639617691},   {"CAD", 1.032308846},  {"AUD", 1.089955022},
    {"JPY", 97.473763118}, {"NZD", 1.236956522}, {"CHF", 0.926086957},   {"ZAR", 10.002848576}, {"BRL", 2.347001499},
    {"INR", 61.713643178}, {"MXN", 12.849475262}, {"CYP", 0.438736132},  {"CZK", 19.340329835}, {"DKK", 5.590329835},
    {"EEK", 11.729085457}, {"HUF", 225.142428786}, {"LTL", 2.588305847}, {"LVL", 0.526761619},  {"MTL", 0.321814093},
    {"PLN", 3.169490255},  {"SEK", 6.526986507},  {"SIT", 179.64017991}, {"SKK", 22.583208396}, {"NOK", 5.923163418},
    {"BGN", 1.466116942},  {"HRK", 5.652773613},  {"RON", 3.332833583},  {"RUB", 32.898050975}, {"TRY", 1.937331334},
    {"CNY", 6.114992504},  {"HKD", 7.754122939},  {"IDR", 10505.397301349}, {"KRW", 1113.290854573},
    {"MYR", 3.277211394},  {"PHP", 43.712893553}, {"SGD", 1.270914543},  {"THB", 31.28035982},  {"DZD", 119.7},
    {"AED", 3.67},         {"EGP", 16.07},        {"PKR", 154.6},        {"PYG", 6456.06},      {"BOB", 6.93},
    {"COP", 3332.5},       {"CRC", 568.98},       {"GEL", 2.86},         {"KZT", 383.98},       {"GHS", 5.72},
    {"QAR", 3.64},         {"KES", 100.6},        {"LBP", 1514.87},      {"BDT", 85.06},        {"PEN", 3.34},
    {"MMK", 1501.18},      {"MAD", 9.64},         {"NGN", 362.5},        {"RSD", 106.03},       {"SAR", 3.75},
    {"LKR", 181.46},       {"TWD", 30.13},        {"TZS", 2299.5},       {"UAH", 23.36},        {"IQD", 1190.4994},
    {"ILS", 3.47},         {"JOD", 0.71},         {"VND", 23172.5},      {"CLP", 759.2},        {"MOP", 8.05},
};

double IAPUtils::GetLocalizedPrice(double priceInUsd) {
  auto it = ExchangeRateTable.find(DeviceCurrencyCode);
  if (it != ExchangeRateTable.end()) return priceInUsd * it->second;
  DebugUtil::LogWarning("{0}", "IAPUtils: no exchange rate for " + DeviceCurrencyCode);
  return priceInUsd;
}

std::string IAPUtils::GetLocalizedPriceString(double priceInUsd) {
  const double local = GetLocalizedPrice(priceInUsd);
  std::string text = TextFormat::Format("{0}{1}", DeviceCurrencySymbol, TextFormat::Format("{0:N2}", local));
  DebugUtil::Log("{0}", "IAPUtils: DeviceCurrencyCode = " + DeviceCurrencyCode);
  DebugUtil::Log("{0}", "IAPUtils: price before = " + TextFormat::Format("{0}", priceInUsd));
  DebugUtil::Log("{0}", "IAPUtils: price after = " + text);
  return text;
}

bool IAPUtils::LearnDeviceCurrency(const IAPProductInfo& product) {
  if (Has_Inited) return true;
  DeviceCurrencyCode = product.isoCurrencyCode;
  double price = 0;
  const auto& p = product.localizedPrice;
  auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), price);
  if (ec != std::errc() || end != p.data() + p.size()) {
    DebugUtil::LogError("{0}", "IAPManager: Error the price of " + product.productId + " is not a decimal number");
    return false;
  }
  std::string text = product.localizedPriceString;
  const std::string amount = TextFormat::FormatValue(price, "#0.00");
  if (auto at = text.find(amount); at != std::string::npos) text.erase(at, amount.size());
  DeviceCurrencySymbol = Trim(text);
  Has_Inited = true;
  return true;
}

void IAPUtils::Reset() {
  DeviceCurrencyCode = "USD";
  DeviceCurrencySymbol = "US$";
  Has_Inited = false;
}

}  // namespace QuenlowSDK
