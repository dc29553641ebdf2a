// The player-data replies and stored values as their readers take them: player properties, personas (and the
// stored "PlayerPropertiesPb"), the payment replies applied to the open payments (and the stored
// "unfulfilled_payments"), gifts, coupons, the support conversation and uploads. The first byte picks one.
#include "FuzzSupport.h"

#include "config/PlayerPropertiesManager.h"
#include "engine/platform/Prefs.h"
#include "monetisation/PurchaseSubSystem.h"
#include "network/proto/account.pb.h"
#include "network/proto/coupon.pb.h"
#include "network/proto/gift.pb.h"
#include "network/proto/helpers.pb.h"
#include "network/proto/payment.pb.h"
#include "network/proto/personas_api.pb.h"
#include "sdk/util/Utils.h"
#include "services/ContactUsModel.h"

using namespace QuenlowSDK::Network::API::Protocol;

namespace {
// Feeds everything after the first byte to one of twelve readers, either as a protobuf reply or as
// a stored value that its owner then loads. Replies go through Parse, which stops at bytes that do
// not decode and also serialises what did. Apart from the store in case 5, no exception is caught,
// so one escaping a reader ends the run as a finding.
template <typename M>
bool Parse(M& m, const std::string& text) {
  if (!m.ParseFromString(text)) return false;
  (void)m.SerializeAsString();
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  // Without a first byte there is nothing to pick by, and size - 1 would wrap round to a huge
  // length.
  if (size == 0) return 0;
  const std::string text(fuzzing::Text(data + 1, size - 1));
  // A seed may start with a printable character: '0' is 48 and picks case 0, ';' is 59 and picks
  // case 11.
  switch (data[0] % 12) {
    case 0: {
      SGetPlayerProperties m;
      if (Parse(m, text) && m.has_player_properties()) (void)m.player_properties().max_level_id();
      break;
    }
    case 1: {
      SGetPersonas m;
      if (Parse(m, text) && m.has_personas()) (void)m.personas().abtest_config().size();
      break;
    }
    case 2:
      // Stored without going through Parse, so Load also meets bytes that do not decode.
      engine::Prefs::SetString(PlayerPropertiesManager::PLAYER_PROPERTIES_KEY, text);
      PlayerPropertiesManager::Instance()->Load();
      break;
    case 3: {
      SListUnfulfilledPayments m;
      if (Parse(m, text)) (void)PurchaseSubSystem::Instance()->ApplyUnfulfilledPayments(m);
      break;
    }
    case 4: {
      SPreparePayment prepare;
      SFulfillPayment fulfil;
      // Both replies try the same bytes independently. An unset payment reads as protobuf's
      // default instance, so no presence check is needed.
      if (Parse(prepare, text)) (void)prepare.payment().payment_id();
      if (Parse(fulfil, text)) (void)fulfil.payment().status();
      break;
    }
    case 5: {
      // The stored open payments, deciphered or not.
      try {
        QuenlowSDK::Utils::SaveToLocal(QuenlowSDK::IAPManager::UNFULFILLED_PAYMENTS_KEY, text);
      } catch (const std::exception&) {
        // If the save throws, the raw text goes under the same key, so the load below still has
        // this input to read.
        engine::Prefs::SetString(QuenlowSDK::IAPManager::UNFULFILLED_PAYMENTS_KEY, text);
      }
      engine::Application::ResetForTests();
      PurchaseSubSystem::Instance()->LoadUnfulfilledPayments();
      break;
    }
    case 6: {
      SListGifts m;
      if (Parse(m, text))
        for (const auto& g : m.gifts()) (void)g.has_gift_info();
      break;
    }
    case 7: {
      SClaimGifts claim;
      SReplyGifts reply;
      (void)Parse(claim, text);
      (void)Parse(reply, text);
      break;
    }
    case 8: {
      SClaimCoupon m;
      if (Parse(m, text))
        for (const auto& r : m.coupon().rewards()) (void)r.reward_value();
      break;
    }
    case 9: {
      SListUserComplainMessage m;
      if (Parse(m, text)) ContactUsModel::Instance()->TakeConversation(m);
      break;
    }
    case 10:
      (void)ContactUsModel::Check(text);
      break;
    case 11: {
      SUploadFile m;
      (void)Parse(m, text);
      break;
    }
  }
  // Refused inputs return 0 too, which lets libFuzzer keep them in its corpus.
  return 0;
}
