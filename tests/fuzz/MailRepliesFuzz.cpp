// The mail service's replies as the mailbox reads them: the mail list (texts by locale, rewards, ids), the
// claim echo and the claim-check map, and the stored claim notes. The first byte picks the reader; a reply that
// does not parse is dropped.
#include "FuzzSupport.h"

#include "economy/mail/MailModel.h"
#include "network/proto/mail.pb.h"

using namespace QuenlowSDK::Network::API::Protocol;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  if (size == 0) return 0;
  const std::string text(fuzzing::Text(data + 1, size - 1));
  auto* box = MailModel::Instance();
  switch (data[0] % 4) {
    case 0: {
      SListMail reply;
      if (!reply.ParseFromString(text)) break;
      box->OnResponseMailList(reply);
      for (const auto& mail : box->MailList()) {
        (void)mail->Title();
        (void)mail->Content();
        (void)mail->GetRewards();
        (void)mail->GetID();
        (void)mail->HasLink();
      }
      // Keeps the mailbox from growing across inputs.
      for (const auto& mail : box->MailList()) box->RemoveMail(mail);
      break;
    }
    case 1: {
      SClaimMail reply;
      if (reply.ParseFromString(text)) (void)reply.mail_id();
      break;
    }
    case 2: {
      SCheckClaimMails reply;
      if (!reply.ParseFromString(text)) break;
      for (const auto& [id, ok] : reply.check_result())
        if (ok) box->AddMail2Claim(id);
      box->OnResponseMailCheck(reply);
      break;
    }
    case 3: {
      std::string why;
      (void)MailModel::ParseClaimNotes(text, why);
      break;
    }
  }
  return 0;
}
