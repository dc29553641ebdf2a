// The triple-match recharge gift packs.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/tables/RemoteConfigManager.h"

namespace Quenlow::Config::TMRechargeGiftPack {

// Declares the gift-pack row and its manager, which fills BaseList from the given text or, when
// that is empty, no object or without "base", from the packaged copy.
struct Base {
  int32_t Id = 0;
  int32_t ShopId = 0;
  int32_t Discount = 0;
  std::vector<int32_t> ItemIds, ItemNums;
  TABLE_COLUMNS(Base, Id, ShopId, Discount, ItemIds, ItemNums);
};

class TMRechargeGiftPackConfigManager : public RemoteConfigManager<TMRechargeGiftPackConfigManager> {
 public:
  std::vector<Base> BaseList;

  template <typename F>
  void ForEachTable(F&& f) {
    // The only key CheckTable asks for; further members of the text are ignored.
    f("base", BaseList);
  }
  std::optional<std::string> PackagedPath() const {
    return "CCJson/Events/TMRechargeGiftPack/eventtmrechargegiftpack";
  }
};

}  // namespace Quenlow::Config::TMRechargeGiftPack
