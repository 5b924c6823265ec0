// The sound's volume beside the stored on/off answer: old stores keep their answer, the menu's
// sound button mutes and brings back the last volume, and every sound plays at that volume.
#include "engine/Announcer.h"
#include "state/Choices.h"
#include "tests/menu/MenuFixture.h"

namespace menu_tests {
namespace {

// Puts values in the test store, either directly or through state::SetVolume, then compares the
// stored keys with the menu's static SelSound and SelVolume and with state::SoundScale. A stored
// SelSound of 1 means off, and SelVolume is a percentage from 1 to 100. The statics keep their
// values between reads, so tests first put a wrong number in them to prove that the read replaced
// it.
class Volume : public MenuFixture {};

TEST_F(Volume, StoresWithoutAVolumeKeepTheirOnOffAnswer) {
    struct Case {
        int storedSound;  // -1: no such key
        bool wantSound;
        float wantScale;
    } cases[] = {{-1, true, 1.0f}, {0, true, 1.0f}, {1, false, 0.0f}, {2, true, 1.0f}};
    // The case without a key has to come first, because the loop never removes SelSound once a
    // case has stored it.
    for (const Case& c : cases) {
        if (c.storedSound >= 0) store->SetInt("SelSound", c.storedSound);
        menu::MenuScript::SelVolume = 7;
        menu::MenuScript::ReadSetting();
        EXPECT_EQ(menu::MenuScript::SelSound, c.wantSound) << "stored sound " << c.storedSound;
        EXPECT_EQ(menu::MenuScript::SelVolume, 100) << "no stored volume is the full volume";
        EXPECT_FLOAT_EQ(state::SoundScale(), c.wantScale);
    }
    EXPECT_FALSE(Stored("SelVolume")) << "reading writes nothing";
}

TEST_F(Volume, ASetVolumeIsKeptAndOutOfRangeStoresReadFull) {
    state::SetVolume(40);
    EXPECT_EQ(StoredValue("SelVolume"), 40);
    EXPECT_EQ(StoredValue("SelSound"), 0);
    state::SetVolume(0);
    EXPECT_EQ(StoredValue("SelSound"), 1) << "0 is the muted answer older versions read";
    EXPECT_EQ(StoredValue("SelVolume"), 40) << "and the last volume stays for the sound button";
    EXPECT_FLOAT_EQ(state::SoundScale(), 0.0f);
    state::SetVolume(250);
    EXPECT_EQ(StoredValue("SelVolume"), 100);
    // A stored 0 is out of range as well: muting is recorded in SelSound, so SelVolume has no use
    // for it.
    for (int stored : {0, -3, 101}) {
        store->SetInt("SelVolume", stored);
        state::ReadChoices();
        EXPECT_EQ(menu::MenuScript::SelVolume, 100) << "stored volume " << stored;
    }
}

TEST_F(Volume, TheSoundButtonMutesAndBringsBackTheLastVolume) {
    state::SetVolume(40);
    // Changes only the static, so the 40 expected below can come only from the store.
    menu::MenuScript::SelVolume = 100;
    menu::MenuScript* m = EnterMenuAndSettle();
    EXPECT_EQ(menu::MenuScript::SelVolume, 40) << "the menu reads the stored volume";
    m->RunMainProc("Pb_Sound");
    EXPECT_FALSE(menu::MenuScript::SelSound);
    EXPECT_EQ(StoredValue("SelSound"), 1);
    EXPECT_EQ(engine::Announcer::Last(), "Sound off");
    m->RunMainProc("Pb_Sound");
    EXPECT_TRUE(menu::MenuScript::SelSound);
    EXPECT_EQ(engine::Announcer::Last(), "Sound on, 40 percent");
    EXPECT_EQ(StoredValue("SelSound"), 0);
    EXPECT_EQ(StoredValue("SelVolume"), 40);

    m->RunMainProc("Pb_ChallengeA");
    Frames(90);
    // Drops the sounds of the button and the panel change, leaving the locked cell's sound as the
    // one entry counted.
    audio->played.clear();
    m->RunMainProc("Cell3");  // locked: the error sound
    ASSERT_EQ(audio->played.size(), 1u);
    // The sound's own volume is multiplied by the player's 40 percent: 0.75 * 0.4 = 0.3.
    EXPECT_FLOAT_EQ(audio->played[0].volume, 0.75f * 0.4f);
}

}  // namespace
}  // namespace menu_tests
