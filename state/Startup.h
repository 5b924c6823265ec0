#pragma once
// The start-up controller's fields: the requests other scenes raise for it, what it found at
// start-up, and the advertising identifiers. StartScript owns them.
#include <string>

#include "state/Fields.h"

namespace state {

struct StartupConstants {
    // Reward hand-off states.
    static constexpr int ST_NONE = 0;
    static constexpr int ST_LOADED = 1;
    static constexpr int ST_OPENED = 2;
    static constexpr int ST_CLOSED = 3;
    static constexpr int ST_FAIL = 4;
    // The advertising platform's public test ids, the identifiers until the application's
    // advertising settings replace them.
    static constexpr const char* kTestBannerId = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* kTestInterstitialId = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* kTestAppOpenId = "ca-app-pub-3940256099942544/9257395921";
    static constexpr const char* kTestRewardedId = "ca-app-pub-3940256099942544/5224354917";
    static constexpr const char* kTestAppId = "ca-app-pub-3940256099942544~3347511713";
};

#define STATE_STARTUP_FLAGS(FIELD, ARRAY)                                                           \
    /* Requests from the scenes; each is taken (set back to false) only by the controller. */       \
    FIELD(bool, InterstitialShowFlag, false)                                                        \
    FIELD(bool, InterstitialReloadFlag, false)                                                      \
    FIELD(bool, InterstitialCloseFlag, false)                                                       \
    FIELD(bool, BannerViewReloadFlag, false)                                                        \
    FIELD(bool, BannerViewCloseFlag, false)                                                         \
    FIELD(bool, RewarShowFlag, false)                                                               \
    FIELD(bool, RewarReloadFlag, false)                                                             \
    FIELD(bool, RewarCloseFlag, false)                                                              \
    FIELD(bool, CallShowPrivacyFlag, false)                                                         \
    /* The start-up wait: its full length and what is left of it (the start scene's bar). */        \
    FIELD(float, StartTimeOrg, 7.0f)                                                                \
    FIELD(float, StartTime, 7.0f)                                                                   \
    FIELD(bool, LangZhFlag, false)        /* the device speaks Simplified or Traditional Chinese */ \
    FIELD(bool, PrivacyButtonFlag, false) /* the menu shows its privacy button */                   \
    /* Reward hand-off to the play scene: the controller fills it, the play scene collects it. */   \
    FIELD(std::string, RewardType, "")                                                              \
    FIELD(double, RewardAmount, 0.0)                                                                \
    FIELD(int, RewardStatus, ST_NONE)                                                               \
    FIELD(bool, GetRewardAmountFlag, false)                                                         \
    /* Publisher settings (ApplyIdentifiers replaces them). */                                      \
    FIELD(std::string, AD_BANNER_ID, kTestBannerId)                                                 \
    FIELD(std::string, AD_INTER_ID, kTestInterstitialId)                                            \
    FIELD(std::string, AD_OPEN_ID, kTestAppOpenId)                                                  \
    FIELD(std::string, AD_REWARD_ID, kTestRewardedId)                                               \
    FIELD(std::string, APPID, kTestAppId) /* read by no operation; kept for the publisher */

struct StartupFlags : StartupConstants {
    STATE_GROUP(STATE_STARTUP_FLAGS)
};

}  // namespace state
