// The setup password on the running demo machine, with kvod-peer playing the remote: the setup
// key pauses the public-play song and asks for the password; Back lets the song go on; the
// default password and OK open the setup main menu. While an ordered song starts the key is
// refused with a notice, and the password typed after it is not taken as a song number.
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>

#include "system/tv_picture.h"

namespace {
size_t count_of(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

bool is_panel(uint32_t p) {
    return tv_channel(p, 16) < 0x20 && std::abs(tv_channel(p, 8) - 0x80) < 0x20 && std::abs(tv_channel(p, 0) - 0xC0) < 0x20;
}
bool is_black(uint32_t p) { return tv_channel(p, 16) < 0x10 && tv_channel(p, 8) < 0x10 && tv_channel(p, 0) < 0x10; }

// The red "歌曲播放中" box: its corners and the row above its text.
bool shows_notice(const TvPicture& tv) {
    return is_red(tv.at(203, 153)) && is_red(tv.at(416, 153)) && is_red(tv.at(203, 182)) && is_red(tv.at(416, 182));
}
// The song-number entry's blue field.
bool shows_number_entry(const TvPicture& tv) { return is_blue(tv.at(600, 290)) && is_blue(tv.at(440, 290)); }

TEST(KvodSetupPassword, BackLetsTheSongGoOnAndThePasswordOpensTheMenu) {
    TvDemo m(false, "fnt32chs.txt fnt48chs.txt");  // the setup pages write with the 48-pixel font
    ASSERT_TRUE(m.idle());

    // The setup key pauses the song for the page; Back resumes it. A pause that came as its song
    // ended has nothing to resume (the song after it plays): the key is pressed again.
    bool resumed = false;
    for (int tries = 0; tries < 3 && !resumed; tries++) {
        const size_t from = m.kvod.err().size();
        m.peer.say("keys setup");
        ASSERT_TRUE(peer_wait_until([&] { return m.kvod.err().find(kPaused, from) != std::string::npos; }, 10000))
            << m.kvod.err();
        const size_t paused = m.kvod.err().find(kPaused, from);
        m.peer.say("keys back");
        ASSERT_TRUE(peer_wait_until([&] { return song_goes_on(m.kvod, paused); }, 10000)) << m.kvod.err();
        const std::string since = m.kvod.err().substr(from);
        resumed = since.find(kResumed) != std::string::npos;
        if (resumed) {
            EXPECT_EQ(count_of(since, "Key_Pause, g_paused_flag"), 2u) << since;
        }
    }
    ASSERT_TRUE(resumed) << m.kvod.err();

    // Again, with the default password: the setup main menu, its panel on black.
    const size_t again = m.kvod.err().size();
    m.peer.say("keys setup");
    ASSERT_TRUE(peer_wait_until([&] { return m.kvod.err().find(kPaused, again) != std::string::npos; }, 10000));
    // The remote's keys are typed once the page shows (a key pressed while it is drawn is lost,
    // as on the machine).
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return is_panel(page.at(100, 100)) && is_black(page.at(40, 40)); }));
    m.peer.say("keys 5 9 2 0 1 8 ok");
    // The main menu: its red title and the first item chosen in blue.
    EXPECT_TRUE(m.tv.shows([](const TvPicture& menu) {
        return is_panel(menu.at(85, 400)) && is_black(menu.at(40, 40)) && menu.has(80, 85, 640, 133, is_red) &&
               menu.has(140, 140, 640, 188, is_blue);
    })) << m.kvod.err();
    EXPECT_EQ(m.stop(), 0);
}
// The setup key while the song just ordered starts: the notice stays up three seconds over the
// song start's banner, and the operator's password typed at once never shows in the song-number
// entry. A digit typed after the notice is a song number again.
TEST(KvodSetupPassword, RefusedWhileASongStartsItsNoticeOutlastsTheBannerAndThePasswordIsNotTyped) {
    using Clock = std::chrono::steady_clock;
    TvDemo m(false);
    ASSERT_TRUE(m.idle());
    m.peer.say("keys 1 2 3 4 5 ok");
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("g_play_path = /mnt/net1/song/1/23/12345.mpg"); }, 20000))
        << m.kvod.err();
    m.peer.say("keys setup 5 9 2 0 1 8");
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("IR_KEY = 0x47,"); }, 10000)) << m.kvod.err();
    const Clock::time_point key = Clock::now();
    const std::string started = "(item_start): g_BBEVolume = ";

    // Every picture taken within 2.8 s of the key shows the notice once it is drawn (the key is
    // logged just before), those after the song start's clear too; none shows the entry.
    int pictures = 0, after_start = 0;
    bool drawn = false;
    while (true) {
        const bool start_done = m.logged(started);
        const TvPicture tv(m.tv.take());
        const auto since = Clock::now() - key;
        if (since >= std::chrono::milliseconds(2800)) break;
        pictures++;
        EXPECT_FALSE(shows_number_entry(tv)) << "picture " << pictures;
        drawn = drawn || shows_notice(tv);
        if (!drawn) continue;
        EXPECT_TRUE(shows_notice(tv)) << "picture " << pictures << " at "
                                      << std::chrono::duration_cast<std::chrono::milliseconds>(since).count() << " ms";
        if (start_done) after_start++;
    }
    EXPECT_TRUE(drawn);
    EXPECT_GT(after_start, 0) << "no picture after the song start within 2.8 s of the key";
    EXPECT_TRUE(m.logged(started)) << m.kvod.err();

    // The notice ends; the password never reached the entry; a digit now does.
    EXPECT_TRUE(m.tv.shows([](const TvPicture& tv) { return !shows_notice(tv) && !shows_number_entry(tv); }));
    m.peer.say("keys 7");
    EXPECT_TRUE(m.tv.shows(shows_number_entry)) << m.kvod.err();
    EXPECT_EQ(count_of(m.kvod.err(), "dropped: typed while the playing notice is up"), 6u);
    EXPECT_EQ(m.stop(), 0);
}
}  // namespace
