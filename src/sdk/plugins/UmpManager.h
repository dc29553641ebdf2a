// The player's consent through the consent service: its form is shown for as long as consent stays required.
// The ads read ConsentKnown before they serve anything.
#pragma once
#include <string>

#include "framework/core/Manager.h"
#include "sdk/plugins/OutsideServices.h"

namespace Pluvex {

class UmpManager : public Framework::Manager<UmpManager> {
 public:
  // Asks for the consent information and runs the chain to its end (the status no longer "required", or an error).
  void Init();
  // Clears the service's stored consent information.
  void Reset();

  // Consent has been obtained.
  bool Obtained = false;
  // The chain has ended with consent obtained or not required: ads may be served. False while the form is due or
  // after a failure, so that no ad is served without a known consent.
  bool ConsentKnown() const { return consentKnown_; }

 private:
  void OnConsentInfoUpdated(const ConsentError* error);
  void LoadForm();
  void OnFormLoaded(const ConsentError* error);
  void OnFormClosed(const ConsentError* error);
  bool _consentForm = false;
  bool consentKnown_ = false;
};

}  // namespace Pluvex
