/*
 * Copies the notice into the panel and text only when its version and wording have changed, and
 * counts down in real time between retries while one is shown.
 */
#include "engine/ui/PlayerNoticeView.h"

#include "engine/GameObject.h"
#include "engine/PlayerNotice.h"
#include "engine/PreferenceStore.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"

namespace engine::ui {

void PlayerNoticeView::Update() {
    if (!shown_.empty()) {
        untilRetry_ -= Time::unscaledDeltaTime();
        if (untilRetry_ <= 0.0f) {
            untilRetry_ = retrySeconds;
            PreferenceStore::Current().RetryPendingWrites();
        }
        Time::WakeAfterUnscaled(untilRetry_);
    }
    // Read after the retry, so a notice that the retry clears is hidden in this same update.
    const uint64_t version = PlayerNotice::Version();
    if (version == seenVersion_) return;
    seenVersion_ = version;
    std::string now = PlayerNotice::Text();
    if (now == shown_) return;
    // New wording in a notice already showing does not put off the next retry.
    if (shown_.empty()) untilRetry_ = retrySeconds;
    shown_ = now;
    if (text) text->SetText(now);
    if (panel) panel->SetActive(!now.empty());
}

}  // namespace engine::ui
