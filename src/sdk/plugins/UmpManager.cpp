// The consent chain: information update, form load, form shown while required, and again after it closes.
#include "sdk/plugins/UmpManager.h"

#include "engine/core/ComponentRegistry.h"
#include "sdk/util/DebugUtil.h"

namespace Pluvex {

ENGINE_REGISTER_COMPONENT(UmpManager);

namespace {
using QuenlowSDK::DebugUtil;

void LogFailure(const ConsentError& error) {
  DebugUtil::LogError("UMP: {0}", error.message);
  DebugUtil::LogError("UMP: {0}", error.code);
}
}  // namespace

void UmpManager::Init() {
  DebugUtil::Log("UMP: request consent info update");
  // Consent counts as unknown from here until an answer arrives; a failed request leaves it so.
  consentKnown_ = false;
  // The answer may come after this component is gone, so the callback holds a reference it can
  // test and does nothing when the test fails.
  engine::Ref<UmpManager> self(this);
  OutsideServices::Consent().RequestConsentInfoUpdate(false, [self](const ConsentError* error) {
    if (self) self->OnConsentInfoUpdated(error);
  });
}

void UmpManager::Reset() { OutsideServices::Consent().Reset(); }

void UmpManager::OnConsentInfoUpdated(const ConsentError* error) {
  if (error) {
    LogFailure(*error);
    return;
  }
  auto& consent = OutsideServices::Consent();
  // With a form on offer, the status is judged in OnFormLoaded and not here.
  if (consent.IsConsentFormAvailable()) {
    LoadForm();
    return;
  }
  DebugUtil::Log("UMP: OnConsentInfoUpdated not available");
  // No form is offered: the service's status says whether consent stands.
  ConsentStatus status = consent.GetConsentStatus();
  consentKnown_ = status == ConsentStatus::NotRequired || status == ConsentStatus::Obtained;
}

void UmpManager::LoadForm() {
  DebugUtil::Log("UMP: load consent form");
  engine::Ref<UmpManager> self(this);
  OutsideServices::Consent().LoadForm([self](const ConsentError* error) {
    if (self) self->OnFormLoaded(error);
  });
}

void UmpManager::OnFormLoaded(const ConsentError* error) {
  if (error) {
    // The chain stops at a failed load, with no retry; consentKnown_ keeps the value it had.
    LogFailure(*error);
    return;
  }
  _consentForm = true;
  auto& consent = OutsideServices::Consent();
  ConsentStatus status = consent.GetConsentStatus();
  // Narrower than consentKnown_: for NotRequired this is false while consentKnown_ becomes true.
  Obtained = status == ConsentStatus::Obtained;
  if (status == ConsentStatus::Required) {
    // Cleared before the form is shown, so consent is not taken as known while the user is still
    // deciding.
    consentKnown_ = false;
    engine::Ref<UmpManager> self(this);
    consent.ShowForm([self](const ConsentError* closeError) {
      if (self) self->OnFormClosed(closeError);
    });
    return;
  }
  DebugUtil::Log("UMP: OnConsentInfoUpdated {0}", ConsentStatusName(status));
  consentKnown_ = status == ConsentStatus::NotRequired || status == ConsentStatus::Obtained;
}

void UmpManager::OnFormClosed(const ConsentError* error) {
  if (error) {
    LogFailure(*error);
    return;
  }
  // Loading again makes OnFormLoaded read the status the user's choice left. While it is still
  // Required the form is shown once more; with another status, or an error, the loop ends.
  LoadForm();
}

}  // namespace Pluvex
