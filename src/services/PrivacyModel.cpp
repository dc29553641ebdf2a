// Privacy consent.
#include "services/PrivacyModel.h"

#include <stdexcept>

#include "engine/platform/Prefs.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageTarv.h"
#include "framework/core/WindowPort.h"

namespace {
QuenlowSDK::Storage::StorageTarv* Tarv() {
  try {
    return QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTarv>();
  } catch (const std::out_of_range&) {
    return nullptr;  // no save loaded: only the stored key counts
  }
}
}  // namespace

bool PrivacyModel::ShouldShowPrivacy() {
  if (engine::Prefs::HasKey(kConsentKey)) return false;
  auto* tarv = Tarv();
  return !(tarv && tarv->Privacy_agreed());
}

bool PrivacyModel::TryToShowPrivacy() {
  if (!ShouldShowPrivacy()) return false;
  return Framework::WindowPort::Open("PrivacyPolicy", Framework::WindowHost::PopupTip) != nullptr;
}

void PrivacyModel::SetPrivacyAgreed(bool agreed) {
  // Only a consent is kept on the device: a refusal stored here would let the next start skip the question and
  // go on without consent.
  if (agreed) engine::Prefs::SetInt(kConsentKey, 1);
  if (auto* tarv = Tarv()) tarv->SetPrivacy_agreed(agreed);
}
