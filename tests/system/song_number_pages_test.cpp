// The operator sets a song's own volume and deletes a song by its number on the running demo
// machine, with kvod-peer playing the remote.
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

#include "support/test_pictures.h"
#include "system/remote_press.h"
#include "system/tv_picture.h"

namespace {
bool is_panel(uint32_t p) {
    return tv_channel(p, 16) < 0x20 && std::abs(tv_channel(p, 8) - 0x80) < 0x20 && std::abs(tv_channel(p, 0) - 0xC0) < 0x20;
}
bool is_white(uint32_t p) { return tv_channel(p, 16) > 0xE0 && tv_channel(p, 8) > 0xE0 && tv_channel(p, 0) > 0xE0; }
bool is_yellow(uint32_t p) { return tv_channel(p, 16) > 0xE0 && tv_channel(p, 8) > 0xE0 && tv_channel(p, 0) < 0x40; }

// The byte at offset in the long list record of the song, or -1 when the list has no such song.
int long_record_byte(const std::string& list, const std::string& no, size_t offset) {
    for (size_t at = 0; at + 173 <= list.size(); at += 173)
        if (list.compare(at, 8, no) == 0) return (unsigned char)list[at + offset];
    return -1;
}

void keep(TvShots& tv, const std::string& name) {
    TvPicture picture(tv.take());
    EXPECT_EQ(plat_png_write(test_picture_path(name).c_str(), picture.px.data(), picture.w, picture.h), 0);
}

// The list record of the song in a list of 173-byte records, or "" when it has none.
std::string long_record(const std::string& list, const std::string& no) {
    for (size_t at = 0; at + 173 <= list.size(); at += 173)
        if (list.compare(at, 8, no) == 0) return list.substr(at, 173);
    return "";
}

// The 68-byte favourites record of a song of the long list: number, type, language, the first
// 20 bytes of its name and 10 of its singer, blanks, CR LF.
std::string favourite(const std::string& long_rec) {
    std::string r = long_rec.substr(0, 10) + long_rec.substr(10, 20) + long_rec.substr(70, 10);
    r.resize(66, ' ');
    return r + "\r\n";
}

// A second song drive listing 20000002 (and 20000001) with its media, with neither a singer list
// nor new-song lists (as a stick of songs has none); member 77777 keeps both as favourites.
void second_drive(const TestRoot& root) {
    const std::string list = root.read("/mnt/net1/vod_tolm/song_vexo_8.txt");
    root.write("/mnt/net2/vod_tolm/song_vexo_8.txt", long_record(list, "20000001") + long_record(list, "20000002"));
    root.write("/mnt/net2/song/20/00/00/20000002.mpg", "m");
    root.write("/mnt/net2/song/20/00/00/20000002.dat", "m");
    root.write("/tmp/mount_count", "2");
    root.write("/mnt/vod_tolm/collection/love77777_8.txt",
               favourite(long_record(list, "20000002")) + favourite(long_record(list, "20000001")));
}

// The lines of the log from the offset on that name a drive-2 list as a failure.
std::vector<std::string> drive2_list_complaints(const std::string& log, size_t from) {
    std::vector<std::string> out;
    std::istringstream in(log.substr(from));
    for (std::string line; std::getline(in, line);) {
        const bool singer = line.find("/mnt/net2/vod_tolm/singer_vexo.txt") != std::string::npos &&
                            line.find("Can't open") != std::string::npos;
        const bool new_songs = line.find("write /mnt/net2/vod_tolm/NewAddSong") != std::string::npos;
        if (singer || new_songs) out.push_back(line);
    }
    return out;
}

TEST(KvodSongNumberPages, AnOwnVolumeIsStoredAndASongDeletedByItsNumber) {
    TvDemo m(false, "fnt32chs.txt fnt48chs.txt", second_drive);
    ASSERT_TRUE(m.idle());
    const std::string list = "/mnt/vod_tolm/song_vexo_8.txt";
    ASSERT_EQ(long_record_byte(m.root.read(list), "20000001", 165), ' ');

    m.peer.say("keys setup");
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("Key_Pause, g_paused_flag = 1"); }, 10000)) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return page.has(90, 90, 110, 110, is_panel); }));
    m.peer.say("keys 5 9 2 0 1 8 ok");
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return page.has(140, 140, 640, 188, is_blue); })) << m.kvod.err();

    // Song data maintenance, its first item: the volume page, its number row showing the eight
    // digits it wants. A song without its own volume shows 100 on the chosen second row.
    m.peer.say("keys down down ok ok");
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) {
        return page.has(140, 135, 300, 183, is_blue) && page.has(430, 170, 500, 185, is_white);
    })) << m.kvod.err();
    m.peer.say("keys 2 0 0 0 0 0 0 1");
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) {
        return page.has(140, 195, 300, 243, is_blue) && page.has(310, 195, 380, 243, is_white);
    })) << m.kvod.err();
    keep(m.tv, "kvod_song_volume_page.png");
    m.peer.say("keys left left ok");
    ASSERT_TRUE(peer_wait_until([&] { return long_record_byte(m.root.read(list), "20000001", 165) == 90; }, 10000))
        << m.kvod.err();

    // The page starts again once the notice has stood its second (keys meanwhile are lost).
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) {
        return page.has(140, 135, 300, 183, is_blue) && !page.has(310, 195, 380, 243, is_white);
    })) << m.kvod.err();
    // Back twice to the main menu; the add and delete page, its third item, "5": the number page.
    // One key at a time, each seen on the TV: a key that comes while one is pending is lost.
    const auto chosen = [](int n) {
        return [n](const TvPicture& page) { return page.has(140, 140 + 55 * (n - 1), 640, 188 + 55 * (n - 1), is_blue); };
    };
    m.peer.say("keys back");
    ASSERT_TRUE(m.tv.shows(chosen(1))) << m.kvod.err();
    m.peer.say("keys back");
    ASSERT_TRUE(m.tv.shows(chosen(3))) << m.kvod.err();
    m.peer.say("keys up");
    ASSERT_TRUE(m.tv.shows(chosen(2))) << m.kvod.err();
    m.peer.say("keys ok");
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return page.has(80, 420, 640, 460, is_gold); })) << m.kvod.err();
    // The page opens on its second item: the first, the disc, is grey (the demo has no drive).
    m.peer.say("keys down");
    ASSERT_TRUE(m.tv.shows(chosen(3))) << m.kvod.err();
    m.peer.say("keys ok");
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return !page.has(80, 420, 640, 460, is_gold); })) << m.kvod.err();
    // The number page: its box shows the eight digits it wants.
    m.peer.say("keys 5");
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) {
        return page.has(320, 175, 510, 220, is_yellow) && page.has(440, 205, 510, 224, is_blue);
    })) << m.kvod.err();
    keep(m.tv, "kvod_delete_by_number.png");
    const size_t before_deletion = m.kvod.err().size();
    m.peer.say("keys 2 0 0 0 0 0 0 2");
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return !page.has(320, 175, 510, 220, is_yellow); })) << m.kvod.err();
    keep(m.tv, "kvod_delete_confirm.png");
    const std::string record = long_record(m.root.read("/mnt/net1/vod_tolm/song_vexo_8.txt"), "20000002");
    ASSERT_EQ(record.size(), 173u);
    const std::string history = "/mnt/net1/vod_tolm/del_historylist_8.txt";
    const std::string before = m.root.read(history);
    m.peer.say("keys ok");
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("delete media of [20000002]"); }, 10000)) << m.kvod.err();
    // Its media and records left both drives (the log line comes with the first drive's media);
    // the history gained one entry a drive.
    for (const char* media : {"/mnt/net1/song/20/00/00/20000002.mpg", "/mnt/net2/song/20/00/00/20000002.mpg",
                              "/mnt/net2/song/20/00/00/20000002.dat"})
        EXPECT_TRUE(peer_wait_until([&] { return !m.root.exists(media); }, 10000)) << media;
    for (const char* drive : {"/mnt/net1", "/mnt/net2"}) {
        const std::string list = m.root.read(std::string(drive) + "/vod_tolm/song_vexo_8.txt");
        EXPECT_EQ(long_record(list, "20000002"), "") << drive;
        EXPECT_EQ(long_record(list, "20000001").size(), 173u) << drive;
        EXPECT_EQ(long_record(m.root.read(std::string(drive) + "/vod_tolm/song_vexo_8.txt1.txt"), "20000002").size(), 173u);
    }
    // The whole delete hands the dropped records to the history after the media went: wait for
    // drive 2's entry too.
    std::string entry = record;
    entry.replace(171, 2, "\r\n");
    const std::string want = before + entry + long_record(m.root.read("/mnt/net2/vod_tolm/song_vexo_8.txt1.txt"), "20000002");
    EXPECT_TRUE(peer_wait_until([&] { return m.root.read(history) == want; }, 10000));
    EXPECT_EQ(m.root.read(history), want);
    // Back on the number page, ready for the next number.
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return page.has(320, 175, 510, 220, is_yellow); })) << m.kvod.err();

    // The setup left, a page at a time (the catalogue reloads): drive 2's missing lists were no
    // failure.
    const size_t leaving = m.kvod.err().size();
    const auto reloaded = [&] { return m.kvod.err().find("g_TotalSinger = ", leaving) != std::string::npos; };
    for (int page = 0; page < 6 && !reloaded(); page++) {
        ASSERT_TRUE(press(m.peer, m.kvod, "back", 64)) << m.kvod.err();
        peer_wait_until(reloaded, 3000);
    }
    ASSERT_TRUE(reloaded()) << m.kvod.err();
    EXPECT_EQ(drive2_list_complaints(m.kvod.err(), before_deletion), std::vector<std::string>{});
    // Member 77777's favourites no longer offer the deleted song: the first row is 20000001, which
    // plays when ordered (the files keep both).
    m.peer.say("keys close menu 7");
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return page.has(175, 165, 370, 190, is_yellow); }))
        << m.kvod.err();
    const size_t ordered = m.kvod.err().size();
    m.peer.say("keys 7 7 7 7 7 right ok");
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return !page.has(169, 159, 379, 194, is_yellow); }))
        << m.kvod.err();
    keep(m.tv, "kvod_favourites_after_deletion.png");
    m.peer.say("keys 1");
    EXPECT_TRUE(peer_wait_until([&] {
        return m.kvod.err().find("g_play_path = /mnt/net1/song/20/00/00/20000001.mpg", ordered) != std::string::npos;
    }, 30000)) << m.kvod.err().substr(ordered);
    EXPECT_EQ(m.kvod.err().find("20000002", ordered), std::string::npos) << "the deleted song was offered";
    EXPECT_EQ(m.root.read("/mnt/vod_tolm/collection/love77777_8.txt").size(), 2u * 68);
    EXPECT_EQ(m.stop(), 0);
}

// The byte at offset in the five-digit list record of the song (65-byte records), or -1 when
// the list has no such song.
int short_record_byte(const std::string& list, const std::string& no, size_t offset) {
    for (size_t at = 0; at + 65 <= list.size(); at += 65)
        if (list.compare(at, 5, no) == 0) return (unsigned char)list[at + offset];
    return -1;
}

// Five digits and OK, as the remote orders a five-digit song, on each page that takes a song's
// number: the volume page finds the song, the number page asks to delete it, the editor opens.
TEST(KvodSongNumberPages, FiveDigitsAndOkAreTakenAsTheOrderEntryTakesThem) {
    TvDemo m(false, "fnt32chs.txt fnt48chs.txt");
    ASSERT_TRUE(m.idle());
    const auto keys = [&](const std::string& names) { return press_read(m.peer, m.kvod, names); };
    const auto chosen = [](int n) {
        return [n](const TvPicture& page) { return page.has(140, 140 + 55 * (n - 1), 640, 188 + 55 * (n - 1), is_blue); };
    };
    const auto box = [](const TvPicture& page) { return page.has(320, 175, 510, 220, is_yellow); };
    const std::string list = "/mnt/vod_tolm/song_vexo.txt";
    ASSERT_EQ(short_record_byte(m.root.read(list), "10001", 60), ' ');

    ASSERT_TRUE(keys("setup")) << m.kvod.err();
    ASSERT_TRUE(peer_wait_until([&] { return m.logged("Key_Pause, g_paused_flag = 1"); }, 10000)) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return page.has(90, 90, 110, 110, is_panel); }));
    ASSERT_TRUE(keys("5 9 2 0 1 8 ok")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows(chosen(1))) << m.kvod.err();
    // The volume page: 10001 and OK choose the song's volume row (100: none of its own).
    ASSERT_TRUE(keys("down down ok")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows(chosen(1))) << m.kvod.err();
    ASSERT_TRUE(keys("ok")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return page.has(430, 170, 500, 185, is_white); })) << m.kvod.err();
    ASSERT_TRUE(keys("1 0 0 0 1 ok")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) {
        return page.has(140, 195, 300, 243, is_blue) && page.has(310, 195, 380, 243, is_white);
    })) << m.kvod.err();
    keep(m.tv, "kvod_song_volume_five_digits.png");
    ASSERT_TRUE(keys("left ok")) << m.kvod.err();
    ASSERT_TRUE(peer_wait_until([&] { return short_record_byte(m.root.read(list), "10001", 60) == 95; }, 10000))
        << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) {
        return page.has(140, 135, 300, 183, is_blue) && !page.has(310, 195, 380, 243, is_white);
    })) << m.kvod.err();

    // The number page of the smart delete: 10002 and OK ask to delete it; Back keeps it.
    ASSERT_TRUE(keys("back")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows(chosen(1))) << m.kvod.err();
    ASSERT_TRUE(keys("back")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows(chosen(3))) << m.kvod.err();
    ASSERT_TRUE(keys("up")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows(chosen(2))) << m.kvod.err();
    ASSERT_TRUE(keys("ok")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return page.has(80, 420, 640, 460, is_gold); })) << m.kvod.err();
    ASSERT_TRUE(keys("down")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows(chosen(3))) << m.kvod.err();
    ASSERT_TRUE(keys("ok")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([](const TvPicture& page) { return !page.has(80, 420, 640, 460, is_gold); })) << m.kvod.err();
    ASSERT_TRUE(keys("5")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows(box)) << m.kvod.err();
    ASSERT_TRUE(keys("1 0 0 0 2 ok")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows([&](const TvPicture& page) { return !box(page); })) << m.kvod.err();
    keep(m.tv, "kvod_delete_confirm_five_digits.png");
    ASSERT_TRUE(keys("back")) << m.kvod.err();
    ASSERT_TRUE(m.tv.shows(box)) << m.kvod.err();
    EXPECT_NE(short_record_byte(m.root.read(list), "10002", 0), -1);
    EXPECT_EQ(m.stop(), 0);
}
}  // namespace
