// The operator adds a singer and writes the TV message from the remote on the running demo
// machine (kvod-peer playing the remote): a new singer of category 1 typed in capital letters
// and another named in pinyin, both saved, then the message "HELLO" written and switched on for
// the TV: after setup the TV's marquee shows it.
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

#include "library/record/roman_dictionary.h"
#include "support/test_pictures.h"
#include "system/remote_press.h"
#include "system/tv_picture.h"

namespace {
bool is_yellow(uint32_t p) { return tv_channel(p, 16) > 0xE0 && tv_channel(p, 8) > 0xE0 && tv_channel(p, 0) < 0x40; }
bool is_white(uint32_t p) { return tv_channel(p, 16) > 0xE0 && tv_channel(p, 8) > 0xE0 && tv_channel(p, 0) > 0xE0; }
bool is_black(uint32_t p) { return tv_channel(p, 16) < 0x20 && tv_channel(p, 8) < 0x20 && tv_channel(p, 0) < 0x20; }

// The marquee band (x 170..689, y 30..61) in the message's pass: white letters edged in black
// over the song's picture, none of the next-song line's blue; the columns from the first to the
// last letter, or 0.
int message_width(const TvPicture& p) {
    if (p.has(170, 30, 690, 62, is_blue)) return 0;
    int first = -1, last = -1;
    for (int x = 170; x < 690; x++) {
        if (!p.has(x, 30, x + 1, 62, is_white) || !p.has(x - 1, 30, x + 2, 62, is_black)) continue;
        if (first < 0) first = x;
        last = x;
    }
    return first < 0 ? 0 : last - first + 1;
}

// The first character the machine's pinyin dictionary offers for syllable, GBK, or "".
std::string first_candidate(const TestRoot& root, const char* syllable) {
    FILE* dic = fopen(root.host("/mnt/vod_tolm/font/dic.txt").c_str(), "rb");
    if (dic == nullptr) return "";
    ROMAN_WORD w[4];
    const int n = roman_dictionary_read(dic, roman_syllable_index(syllable), w, 4);
    fclose(dic);
    return n > 0 ? std::string{(char)w[0].wd[1], (char)w[0].wd[0]} : "";
}

void keep(TvShots& tv, const std::string& name) {
    std::error_code ec;
    std::filesystem::copy_file(tv.take(), test_picture_path(name), std::filesystem::copy_options::overwrite_existing, ec);
}

class Remote {
public:
    explicit Remote(TvDemo& m) : m_(m) {}
    bool key(const std::string& name, int code, int times = 1) {
        for (int i = 0; i < times; i++)
            if (!press(m_.peer, m_.kvod, name, code)) return false;
        return true;
    }
    bool letter(char digit, int taps) { return type_letter(m_.peer, m_.kvod, digit, taps); }

private:
    TvDemo& m_;
};

TEST(KvodSingerAndMessage, ANewSingerIsSavedAndTheMessageIsWrittenForTheTv) {
    // The fonts, and the pinyin dictionary with its initial-letter table for the name typed in pinyin.
    // Minute-long songs: the banner of a song's start covers the marquee's band for a while.
    TvDemo m(false, "fnt32chs.txt fnt48chs.txt dic.txt new_tab.txt", use_minute_long_songs);
    ASSERT_TRUE(m.idle());
    const std::string singers = "/mnt/vod_tolm/singer_vexo.txt";
    const size_t before = m.root.read(singers).size();
    ASSERT_GT(before, 0u);
    Remote r(m);
    ASSERT_TRUE(open_setup(m.peer, m.kvod)) << m.kvod.err();

    // Song data maintenance, its singers, category 1; key 3 opens a new singer's entry.
    ASSERT_TRUE(r.key("down", 29, 2) && r.key("ok", 81) && r.key("down", 29) && r.key("ok", 81)) << m.kvod.err();
    // Page 50: its first category chosen (the menu before had its second item chosen).
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) {
        return page.has(100, 150, 300, 175, is_blue) && !page.has(100, 200, 300, 225, is_blue);
    })) << m.kvod.err();
    keep(m.tv, "kvod_singer_categories.png");
    ASSERT_TRUE(r.key("ok", 81) && r.key("3", '3')) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return page.has(100, 125, 640, 315, is_yellow); })) << m.kvod.err();
    // Capital letters: A, B, C on key 2.
    ASSERT_TRUE(r.key("mic", 92)) << m.kvod.err();
    ASSERT_TRUE(r.letter('2', 1) && r.letter('2', 2) && r.letter('2', 3)) << m.kvod.err();
    keep(m.tv, "kvod_singer_added_entry.png");
    ASSERT_TRUE(r.key("ok", 81)) << m.kvod.err();
    // Another new singer named in pinyin (the entry's first method): z-h-a-n-g, OK looks the
    // syllable up, key 1 takes the first character offered, OK files the singer.
    const std::string zhang = first_candidate(m.root, "zhang");
    ASSERT_EQ(zhang.size(), 2u);
    ASSERT_TRUE(r.key("3", '3')) << m.kvod.err();
    ASSERT_TRUE(r.letter('9', 4) && r.letter('4', 2) && r.letter('2', 1) && r.letter('6', 2) && r.letter('4', 1))
        << m.kvod.err();
    keep(m.tv, "kvod_singer_pinyin_letters.png");
    ASSERT_TRUE(r.key("ok", 81)) << m.kvod.err();
    keep(m.tv, "kvod_singer_pinyin_candidates.png");
    ASSERT_TRUE(r.key("1", '1') && r.key("ok", 81)) << m.kvod.err();
    keep(m.tv, "kvod_singer_pinyin_added.png");
    ASSERT_TRUE(r.key("back", 64)) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return page.has(80, 175, 100, 245, is_red); })) << m.kvod.err();
    keep(m.tv, "kvod_singer_save_prompt.png");
    ASSERT_TRUE(r.key("ok", 81)) << m.kvod.err();
    ASSERT_TRUE(peer_wait_until([&] { return m.root.read(singers).size() == before + 2 * 17; }, 15000)) << m.kvod.err();
    EXPECT_NE(m.root.read(singers).find("ABC       A\r\n"), std::string::npos);
    // A mainland name takes the initial of its first character's reading.
    EXPECT_NE(m.root.read(singers).find(zhang + "        Z\r\n"), std::string::npos);

    // Back to the main menu, basic settings, item 4: the message, "HELLO" in capital letters.
    ASSERT_TRUE(r.key("back", 64, 2) && r.key("down", 29) && r.key("ok", 81) && r.key("down", 29, 3) && r.key("ok", 81))
        << m.kvod.err();
    // The demo's message goes first (Delete takes a whole character; at most 20 bytes a line).
    ASSERT_TRUE(r.key("delete", 85, 10) && r.key("mic", 92)) << m.kvod.err();
    ASSERT_TRUE(r.letter('4', 2) && r.letter('3', 2) && r.letter('5', 3) && r.letter('5', 3) && r.letter('6', 3))
        << m.kvod.err();
    // Item 6: the message shown on the TV.
    ASSERT_TRUE(r.key("down", 29, 5) && r.key("left", 28)) << m.kvod.err();
    keep(m.tv, "kvod_message_page.png");
    ASSERT_TRUE(r.key("back", 64)) << m.kvod.err();
    ASSERT_TRUE(peer_wait_until([&] { return m.root.read("/mnt/vod_tolm/personalized123456789.txt") == "HELLO\n\n\n\n\n"; },
                                10000))
        << m.kvod.err();
    ASSERT_TRUE(r.key("back", 64, 2)) << m.kvod.err();
    EXPECT_TRUE(peer_wait_until([&] { return m.logged("SetupPageFlag = 0"); }, 10000)) << m.kvod.err();
    // The marquee scrolls "HELLO" (five 16-pixel cells) through its band, in turn with the songs.
    bool seen = false;
    for (int tries = 0; tries < 60 && !seen; tries++) {
        const std::string png = m.tv.take();
        const int width = message_width(TvPicture(png));
        if (width < 70 || width > 90) continue;
        std::error_code ec;
        std::filesystem::copy_file(png, test_picture_path("kvod_message_marquee.png"),
                                   std::filesystem::copy_options::overwrite_existing, ec);
        seen = true;
    }
    EXPECT_TRUE(seen) << m.kvod.err();
    // The switch is stored with the basic settings (its byte 13).
    const std::string basic = m.root.read("/mnt/vod_tolm/basicsetting123456789.dat");
    ASSERT_GT(basic.size(), 13u);
    EXPECT_EQ(basic[13], 1);
    EXPECT_EQ(m.stop(), 0);
}
}  // namespace
