// Prices in the device's store currency: a US-dollar price converted by a fixed table of 69 rates and shown
// after the currency symbol the store's prices use. The currency is learned once, from the first store product
// that gives it; until then prices are US dollars shown after "US$".
#pragma once
#include <string>
#include <unordered_map>

struct IAPProductInfo;

namespace QuenlowSDK {

class IAPUtils {
 public:
  static inline std::string DeviceCurrencyCode = "USD";
  static inline std::string DeviceCurrencySymbol = "US$";
  static inline bool Has_Inited = false;
  // Units of each currency per US dollar.
  static const std::unordered_map<std::string, double> ExchangeRateTable;

  // The price in the device currency; a currency the table does not hold keeps the price (with a warning).
  static double GetLocalizedPrice(double priceInUsd);
  // The symbol followed by the converted price with two decimals and digit grouping.
  static std::string GetLocalizedPriceString(double priceInUsd);
  // Learns the device currency from a store product, once: its currency code, and its price text without the
  // price formatted "#0.00", trimmed. False (logged) when this product cannot tell it.
  static bool LearnDeviceCurrency(const IAPProductInfo& product);
  static void Reset();
};

}  // namespace QuenlowSDK
