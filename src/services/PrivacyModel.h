// Privacy consent: asked once per install, kept in the stored settings ("GDPR") and in the save.
#pragma once

class PrivacyModel {
 public:
  static constexpr const char* kConsentKey = "GDPR";
  // Consent is needed while the key is absent and the save's flag is clear.
  static bool ShouldShowPrivacy();
  // Opens the privacy window when consent is needed; false when it could not be opened.
  static bool TryToShowPrivacy();
  static void SetPrivacyAgreed(bool agreed);
};
