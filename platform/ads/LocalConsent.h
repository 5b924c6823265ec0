#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/Consent.h"
#include "platform/ads/AdsOverlay.h"

namespace platform::ads {

// The local consent platform. Whether consent is required, how updates and forms fail and how
// long they take come from the settings (AdsSettings.h). The player's answer to the form is kept
// in a small file of the data directory, so a later run finds it and shows no form, until the
// stored consent is reset.
//
// Ads may be requested once the player has answered the form, or where no consent is required;
// after a refusal they are not personalised, and with the setting adsAfterRefusal false none may
// be requested. A player who answered is not shown the form again until a reset.
class LocalConsent : public engine::ads::ConsentPlatform, public std::enable_shared_from_this<LocalConsent> {
public:
    enum class Decision { None, Consented, Refused };
    static constexpr const char* kFormName = "AdsConsentForm";
    static constexpr const char* kAcceptName = "ConsentButton";
    static constexpr const char* kDeclineName = "DoNotConsentButton";

    // `storePath` empty: the answer lives in memory only.
    LocalConsent(std::shared_ptr<Overlay> overlay, std::string storePath);

    void Update(const engine::ads::ConsentRequestParameters& parameters,
                std::function<void(std::optional<engine::ads::FormError>)> onUpdated) override;
    engine::ads::ConsentStatus consentStatus() const override { return status_; }
    bool CanRequestAds() const override;
    engine::ads::PrivacyOptionsRequirementStatus privacyOptionsRequirementStatus() const override { return privacy_; }
    void Reset() override;
    void LoadAndShowConsentFormIfRequired(
        std::function<void(std::optional<engine::ads::FormError>)> onDismissed) override;
    void ShowPrivacyOptionsForm(std::function<void(std::optional<engine::ads::FormError>)> onDismissed) override;

    Decision decision() const { return decision_; }
    // Personalised ads: consent given, or none required (and not under the age of consent).
    bool Personalized() const;
    bool formShowing();
    int updateCount() const { return updateCount_; }
    int formsShown() const { return formsShown_; }
    // The player's answer, as the form's buttons give it.
    void Answer(bool consent);
    // Takes the form off the screen without an answer: the flow hears that it was dismissed,
    // nothing is stored, ads may not be requested yet, and the next start asks again.
    void DismissUnanswered();

private:
    using Done = std::function<void(std::optional<engine::ads::FormError>)>;
    void ShowForm(const std::string& title, Done onDismissed);
    void Store();
    // Takes the form off the screen and tells its caller, on a later frame, that it closed.
    void CloseForm();
    void LoadStored();

    std::shared_ptr<Overlay> overlay_;
    std::string storePath_;
    Decision decision_ = Decision::None;
    engine::ads::ConsentStatus status_ = engine::ads::ConsentStatus::Unknown;
    engine::ads::PrivacyOptionsRequirementStatus privacy_ = engine::ads::PrivacyOptionsRequirementStatus::Unknown;
    bool updated_ = false;
    bool underAge_ = false;
    int formId_ = 0;
    Done pendingForm_;
    int updateCount_ = 0;
    int formsShown_ = 0;
};

}  // namespace platform::ads
