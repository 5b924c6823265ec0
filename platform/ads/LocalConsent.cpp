/*
 * Plays the part of a consent service: it asks the player, keeps the answer in a small JSON file,
 * and works out from the answer and the live settings whether ads may be requested and
 * personalised. A successful update sets the consent status and the privacy-options requirement,
 * and these decide whether a form may open. Results reach the caller through the engine's
 * dispatcher, and the posted work holds weak pointers, so it does not keep this object alive. An
 * answer is recorded and stored before the form closes and its caller is told.
 */
#include "platform/ads/LocalConsent.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Dispatcher.h"
#include "engine/Log.h"
#include "engine/SafeFile.h"
#include "platform/ads/AdsSettings.h"

namespace platform::ads {

using engine::ads::ConsentStatus;
using engine::ads::FormError;
using engine::ads::PrivacyOptionsRequirementStatus;

namespace {

constexpr const char* kDomain = "consent.local";

// None shares the internal error's answer to complete the switch; callers test for None before
// they ask for an error.
FormError ErrorFor(ConsentError kind) {
    switch (kind) {
        case ConsentError::Network: return {2, kDomain, "Network error: the consent information could not be fetched."};
        case ConsentError::InvalidOperation: return {3, kDomain, "Invalid operation."};
        case ConsentError::Timeout: return {4, kDomain, "Timeout: the consent service did not answer in time."};
        case ConsentError::Internal:
        case ConsentError::None: break;
    }
    return {1, kDomain, "Internal error."};
}

// The words for the two answers are those LoadStored looks for, so they must change together.
// "none" does not reach the file, as Store removes the file in that case.
const char* DecisionText(LocalConsent::Decision d) {
    switch (d) {
        case LocalConsent::Decision::Consented: return "consented";
        case LocalConsent::Decision::Refused: return "refused";
        case LocalConsent::Decision::None: break;
    }
    return "none";
}

}  // namespace

// Reading the stored answer here lets CanRequestAds say yes from an earlier session's consent
// before any update has run.
LocalConsent::LocalConsent(std::shared_ptr<Overlay> overlay, std::string storePath)
    : overlay_(std::move(overlay)), storePath_(std::move(storePath)) {
    LoadStored();
}

void LocalConsent::LoadStored() {
    decision_ = Decision::None;
    if (storePath_.empty()) return;
    // The answer is a line of JSON; whatever else sits at the name is read as no answer,
    // without waiting on a FIFO or reading a device without end.
    engine::FileText file = engine::ReadFileCapped(storePath_, 4096);
    // No file means that no answer was stored, which is normal and not logged.
    if (file.status == engine::ReadStatus::Missing) return;
    // A failed read is parsed as an empty text, which is no JSON object, so unreadable, malformed
    // and unknown content all end in the error branch below.
    auto doc = nlohmann::json::parse(file.ok() ? file.text : std::string(), nullptr, false);
    std::string d = doc.is_object() && doc.contains("decision") && doc["decision"].is_string()
                        ? doc["decision"].get<std::string>()
                        : std::string();
    if (d == "consented") {
        decision_ = Decision::Consented;
    } else if (d == "refused") {
        decision_ = Decision::Refused;
    } else {
        // Asking again is the safe reading of an answer that cannot be read.
        engine::Log::Error(storePath_ + " holds no readable consent answer; the player will be asked again");
    }
}

void LocalConsent::Store() {
    if (storePath_.empty()) return;
    std::error_code ec;
    // No decision is stored as no file. Removing one that does not exist is not an error, so a
    // reset without a stored answer stays silent.
    if (decision_ == Decision::None) {
        std::filesystem::remove(storePath_, ec);
        if (ec) engine::Log::Error("Cannot remove the stored consent " + storePath_ + ": " + ec.message());
        return;
    }
    // A crash leaves the old answer or the new one, and a link planted at the name or beside
    // it is replaced, never written through.
    std::string error;
    if (!engine::WriteFileReplacing(storePath_, nlohmann::json{{"decision", DecisionText(decision_)}}.dump() + "\n",
                                    error)) {
        engine::Log::Error("Cannot store the consent answer: " + error);
    }
}

void LocalConsent::Update(const engine::ads::ConsentRequestParameters& parameters,
                          std::function<void(std::optional<FormError>)> onUpdated) {
    ++updateCount_;
    const AdsSettings& s = Settings();
    // A missing network outranks the configured update error.
    std::optional<FormError> error;
    if (!s.network) error = ErrorFor(ConsentError::Network);
    else if (s.updateError != ConsentError::None) error = ErrorFor(s.updateError);
    const bool required = s.consentRequired;
    const PrivacyOptions privacy = s.privacyOptions;
    const bool underAge = parameters.tagForUnderAgeOfConsent;
    std::weak_ptr<LocalConsent> weak = weak_from_this();
    // The error, the requirement and the privacy choice were copied above, so changing the
    // settings during the wait does not alter this reply. The decision is read on delivery, so an
    // answer given in the meantime counts.
    engine::Dispatcher::Post(
        [weak, error, required, privacy, underAge, onUpdated] {
            auto self = weak.lock();
            // A failed update leaves the earlier status and requirement in place. The callback
            // below runs either way, even when this object is gone.
            if (self && !error) {
                self->updated_ = true;
                self->underAge_ = underAge;
                if (!required) self->status_ = ConsentStatus::NotRequired;
                else
                    self->status_ =
                        self->decision_ == Decision::None ? ConsentStatus::Required : ConsentStatus::Obtained;
                switch (privacy) {
                    case PrivacyOptions::Auto:
                        self->privacy_ = required ? PrivacyOptionsRequirementStatus::Required
                                                  : PrivacyOptionsRequirementStatus::NotRequired;
                        break;
                    case PrivacyOptions::Unknown: self->privacy_ = PrivacyOptionsRequirementStatus::Unknown; break;
                    case PrivacyOptions::NotRequired:
                        self->privacy_ = PrivacyOptionsRequirementStatus::NotRequired;
                        break;
                    case PrivacyOptions::Required: self->privacy_ = PrivacyOptionsRequirementStatus::Required; break;
                }
            }
            if (onUpdated) onUpdated(error);
        },
        s.consentLatency);
}

// A stored consent is enough without an update, while a refusal depends on the setting at the time
// of the call. Otherwise a successful update must have found that no consent is required.
bool LocalConsent::CanRequestAds() const {
    if (decision_ == Decision::Consented) return true;
    if (decision_ == Decision::Refused && Settings().adsAfterRefusal) return true;
    return updated_ && status_ == ConsentStatus::NotRequired;
}

// The under-age tag of the last successful update rules personalisation out, even with consent.
// Where consent is required, a refusal can leave CanRequestAds true while this is false.
bool LocalConsent::Personalized() const {
    if (underAge_ || !CanRequestAds()) return false;
    return decision_ == Decision::Consented || (updated_ && status_ == ConsentStatus::NotRequired);
}

// The decision has to be cleared before Store, which then deletes the file instead of writing the
// old answer back.
void LocalConsent::Reset() {
    decision_ = Decision::None;
    status_ = ConsentStatus::Unknown;
    privacy_ = PrivacyOptionsRequirementStatus::Unknown;
    updated_ = false;
    Store();
}

// Overlay ids start at 1, so 0 stands for no form. The overlay is asked too, since an id that is
// still held does not prove that its panel is on the screen.
bool LocalConsent::formShowing() { return formId_ != 0 && overlay_->IsShowing(formId_); }

void LocalConsent::LoadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> onDismissed) {
    // Covers an unknown status as well: without a successful update first, the caller hears of no
    // error and no form appears.
    if (status_ != ConsentStatus::Required) {
        engine::Dispatcher::Post([onDismissed] {
            if (onDismissed) onDismissed(std::nullopt);
        });
        return;
    }
    ShowForm("Your privacy", std::move(onDismissed));
}

// Gated by the privacy requirement and not by the status, so a player who has already answered can
// change the choice. Unlike the call above, having no form to show is reported as an error.
void LocalConsent::ShowPrivacyOptionsForm(std::function<void(std::optional<FormError>)> onDismissed) {
    if (privacy_ != PrivacyOptionsRequirementStatus::Required) {
        engine::Dispatcher::Post([onDismissed] {
            if (onDismissed)
                onDismissed(FormError{3, kDomain, "Invalid operation: no privacy options form is required."});
        });
        return;
    }
    ShowForm("Privacy options", std::move(onDismissed));
}

void LocalConsent::ShowForm(const std::string& title, Done onDismissed) {
    const AdsSettings& s = Settings();
    std::optional<FormError> error;
    if (formShowing()) error = FormError{3, kDomain, "Invalid operation: a consent form is already showing."};
    else if (!s.network) error = ErrorFor(ConsentError::Network);
    else if (s.formError != ConsentError::None) error = ErrorFor(s.formError);
    std::weak_ptr<LocalConsent> weak = weak_from_this();
    // Loading the form takes as long as an update.
    engine::Dispatcher::Post(
        [weak, error, title, onDismissed] {
            auto self = weak.lock();
            if (error || !self) {
                if (onDismissed) onDismissed(error);
                return;
            }
            // Checked again because two requests can both pass the first check while they wait;
            // the later one is turned away here.
            if (self->formShowing()) {
                if (onDismissed)
                    onDismissed(FormError{3, kDomain, "Invalid operation: a consent form is already showing."});
                return;
            }
            ++self->formsShown_;
            self->pendingForm_ = onDismissed;
            // Back does not dismiss a consent form: the player has to answer it.
            engine::GameObject* root = self->overlay_->PushModal(kFormName, nullptr, self->formId_, [weak] {
                if (auto me = weak.lock()) me->DismissUnanswered();
            });
            // Centred and 6000 units on a side, it reaches far beyond the canvas width of 1080 and
            // covers tall screens too.
            Overlay::Panel(root, "Backdrop", {0, 0}, {6000, 6000}, colors::kBackdrop)->raycastTarget = true;
            engine::GameObject* card = Overlay::Panel(root, "Card", {0, 0}, {920, 980}, colors::kCard)->gameObject();
            Overlay::Label(card, "Title", title, {0, 380}, {860, 90}, 60, colors::kInk);
            const char* lines[] = {"This game shows ads. With your consent,",
                                   "our advertising partners may use data from",
                                   "this device to choose ads that suit you.", "You can change your choice at any time",
                                   "with the privacy button of the menu."};
            // The five lines land at y 250, 190, 130, 70 and 10, above the caption at -100. There
            // is room for a sixth at -50; a seventh at -110 would run into the caption.
            float y = 250;
            int n = 0;
            for (const char* line : lines) {
                Overlay::Label(card, "Line" + std::to_string(n++), line, {0, y}, {860, 56}, 34, colors::kInk);
                y -= 60;
            }
            Overlay::Label(card, "Caption", "Test consent form", {0, -100}, {860, 40}, 26, colors::kQuiet);
            // The buttons hold weak pointers: this object owns a share of the overlay, so a strong
            // one would tie the two in a cycle while the form is up.
            Overlay::AddButton(card, kAcceptName, "Consent", {0, -230}, {640, 110}, colors::kAccent, [weak] {
                if (auto me = weak.lock()) me->Answer(true);
            });
            Overlay::AddButton(card, kDeclineName, "Do not consent", {0, -380}, {640, 110}, colors::kQuiet, [weak] {
                if (auto me = weak.lock()) me->Answer(false);
            });
            FormAnswer automatic = Settings().formAnswer;
            // Posted, so the form is really shown before the settings answer it. If the player or
            // CloseAll was quicker, Answer finds no form and does nothing.
            if (automatic != FormAnswer::Ask)
                engine::Dispatcher::Post([weak, automatic] {
                    if (auto me = weak.lock()) me->Answer(automatic == FormAnswer::Consent);
                });
        },
        s.consentLatency);
}

// Without an open form this does nothing, so a second tap cannot change the answer. The state is
// set and stored before the form closes, so the dismissal callback already sees the new decision.
void LocalConsent::Answer(bool consent) {
    if (!formShowing()) return;
    decision_ = consent ? Decision::Consented : Decision::Refused;
    status_ = ConsentStatus::Obtained;
    Store();
    CloseForm();
}

// Leaves decision and status alone: a required consent is still required and is asked for again,
// and an earlier answer stands.
void LocalConsent::DismissUnanswered() {
    if (formShowing()) CloseForm();
}

void LocalConsent::CloseForm() {
    overlay_->RemoveModal(formId_);
    formId_ = 0;
    // The id and the callback are cleared before the callback runs, so it may open another form. A
    // moved-from std::function has no specified content, hence the explicit nullptr.
    Done done = std::move(pendingForm_);
    pendingForm_ = nullptr;
    // Reports no error for an unanswered form too, so the caller has to look at the consent state
    // to learn whether there was an answer.
    engine::Dispatcher::Post([done] {
        if (done) done(std::nullopt);
    });
}

}  // namespace platform::ads
