// The operator corrects a song's singer from the TV with the remote on the running demo
// machine (kvod-peer playing the remote): the number, the singer typed by pinyin, the save.
#include <cstdlib>
#include <gtest/gtest.h>

#include "support/test_pictures.h"
#include "system/remote_press.h"
#include "system/tv_picture.h"

namespace {
constexpr size_t LONG_SINGER = 70;  // the singer's offset in a long list record

bool is_panel(uint32_t p) {
    return tv_channel(p, 16) < 0x20 && std::abs(tv_channel(p, 8) - 0x80) < 0x20 && std::abs(tv_channel(p, 0) - 0xC0) < 0x20;
}
bool is_yellow(uint32_t p) { return tv_channel(p, 16) > 0xE0 && tv_channel(p, 8) > 0xE0 && tv_channel(p, 0) < 0x40; }

// The singer field of the song's long list record, or "" when the list has no such song.
std::string long_singer(const std::string& list, const std::string& no) {
    for (size_t at = 0; at + 173 <= list.size(); at += 173)
        if (list.compare(at, 8, no) == 0) return list.substr(at + LONG_SINGER, 40);
    return "";
}

void keep(TvShots& tv, const std::string& name) {
    TvPicture picture(tv.take());
    EXPECT_EQ(plat_png_write(test_picture_path(name).c_str(), picture.px.data(), picture.w, picture.h), 0);
}

TEST(KvodSongEditor, ASingerTypedByPinyinIsSavedIntoTheCatalogue) {
    TvDemo m(false, "fnt32chs.txt fnt48chs.txt dic.txt");
    ASSERT_TRUE(m.idle());
    const std::string list = "/mnt/vod_tolm/song_vexo_8.txt";
    ASSERT_NE(long_singer(m.root.read(list), "20000001"), "");

    ASSERT_TRUE(press_read(m.peer, m.kvod, "setup")) << m.kvod.err();
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("Key_Pause, g_paused_flag = 1"); }, 10000)) << m.kvod.err();
    // The password page stands before its digits come.
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return page.has(90, 90, 110, 110, is_panel); }));
    ASSERT_TRUE(press_read(m.peer, m.kvod, "5 9 2 0 1 8 ok")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return page.has(140, 140, 640, 188, is_blue); })) << m.kvod.err();
    // Song data maintenance, its third item: the number of the song to edit.
    ASSERT_TRUE(press_read(m.peer, m.kvod, "down down ok")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return page.has(140, 140, 640, 188, is_blue); })) << m.kvod.err();
    ASSERT_TRUE(press_read(m.peer, m.kvod, "down down ok")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return page.has(320, 175, 510, 220, is_yellow); })) << m.kvod.err();
    ASSERT_TRUE(press_read(m.peer, m.kvod, "2 0 0 0 0 0 0 1")) << m.kvod.err();
    // The editor: the channel row chosen on its yellow box.
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return page.has(165, 146, 200, 180, is_yellow); })) << m.kvod.err();
    // The singer row, emptied, then "ge" by pinyin and its fourth candidate ("个各格歌").
    ASSERT_TRUE(press_read(m.peer, m.kvod, "down down")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return page.has(165, 226, 320, 260, is_yellow); })) << m.kvod.err();
    ASSERT_TRUE(press_read(m.peer, m.kvod, "delete delete delete delete delete delete delete delete delete delete")) << m.kvod.err();
    ASSERT_TRUE(type_letter(m.peer, m.kvod, '4', 1) && type_letter(m.peer, m.kvod, '3', 2)) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return page.has(190, 356, 230, 390, is_yellow); })) << m.kvod.err();
    ASSERT_TRUE(press_read(m.peer, m.kvod, "ok")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return page.has(230, 382, 262, 414, is_blue); })) << m.kvod.err();
    keep(m.tv, "kvod_song_editor_candidates.png");
    ASSERT_TRUE(press_read(m.peer, m.kvod, "4")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return !page.has(230, 382, 262, 414, is_blue); })) << m.kvod.err();
    keep(m.tv, "kvod_song_editor_singer.png");

    // The save: the list holds the new singer ("歌"), then the page asks for a number again.
    ASSERT_TRUE(press_read(m.peer, m.kvod, "next")) << m.kvod.err();
    ASSERT_TRUE(peer_wait_until([&] { return long_singer(m.root.read(list), "20000001") == "\xB8\xE8" + std::string(38, ' '); },
                                10000))
        << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return page.has(320, 175, 510, 220, is_yellow); })) << m.kvod.err();
    // Leaving the setup reads the catalogue again from the lists.
    for (int i = 0; i < 3; i++) {
        ASSERT_TRUE(press_read(m.peer, m.kvod, "back")) << m.kvod.err();
        ASSERT_TRUE(m.tv.shows([](const TvPicture&) { return true; }));
    }
    EXPECT_TRUE(peer_wait_until([&] { return m.logged("SetupPageFlag = 0"); }, 10000)) << m.kvod.err();
    EXPECT_EQ(m.stop(), 0);
}
}  // namespace
