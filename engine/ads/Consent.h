#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/AdTypes.h"

namespace engine::ads {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

// Whether the app must offer an entry point to the privacy options form.
enum class PrivacyOptionsRequirementStatus { Unknown = 0, NotRequired = 1, Required = 2 };

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

// A consent information or consent form failure.
using FormError = AdError;

// The consent (user-messaging) part of the advertising platform: what it knows of the player's
// consent and the forms that ask for it. Answers come on the main thread in a later frame.
// Until the application installs one, a platform without consent service answers every update
// with an error.
class ConsentPlatform {
public:
    virtual ~ConsentPlatform() = default;

    // Consent information.
    virtual void Update(const ConsentRequestParameters& parameters,
                        std::function<void(std::optional<FormError>)> onUpdated) = 0;
    virtual ConsentStatus consentStatus() const = 0;
    virtual bool CanRequestAds() const = 0;
    virtual PrivacyOptionsRequirementStatus privacyOptionsRequirementStatus() const = 0;
    // Forgets the stored consent: the next update finds it required again where it applies.
    virtual void Reset() = 0;

    // Consent forms. The answer comes once the form has been dismissed, or at once (in a later
    // frame) when no form is needed.
    virtual void LoadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> onDismissed) = 0;
    virtual void ShowPrivacyOptionsForm(std::function<void(std::optional<FormError>)> onDismissed) = 0;

    static ConsentPlatform& Current();
    // Null puts back the platform without consent service.
    static void Install(std::shared_ptr<ConsentPlatform> platform);
};

}  // namespace engine::ads
