#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <pthread.h>
#include <thread>
#include <unistd.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/settings/side_settings.h"
#include "core/catalogue/song_data.h"
#include "library/add_song.h"
#include "library/disc.h"
#include "platform/host/plat_clock.h"
#include "playback/next_song.h"
#include "playback/next_song_picks.h"
#include "playback/vexo_player_tv.h"
#include "support/test_root.h"
#include "support/wait_real.h"
#include "tv_ui/play_list.h"
#include "tv_ui/tv_menu.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/vga_pages.h"

namespace {
const std::string FILLER = "/mnt/vod_tolm/conti0.mpg";

// A machine root with one drive, a catalogue, an empty ring and the next-song thread past its
// boot step; every pass is made here on the manual clock, as the thread makes it on status 1.
struct NextSong : ::testing::Test {
    TestRoot root;
    std::vector<SONGDATA> catalogue;

    void SetUp() override {
        plat_clock_set_manual(true);
        root.write("/mnt/vod_tolm/.keep", "");
        memset(g_Play_List, 0, sizeof g_Play_List);
        SONG_LIMIT = PLAY_LIST_ROWS;
        g_cur_point = g_save_point = 0;
        OrderSongCount = 0;
        g_play_list_public_head = false;
        g_play_list_head_waits = false;
        g_song_play_status = 1;
        first_play = 1;
        F9_Flag = 0;
        F8_Flag = 0;
        Device_Effect_Flag = 0;
        Multi_PublicPlayFlag = 0;
        memset(MultiPlayList, 0, sizeof MultiPlayList);
        PublicPlay_Order = 0;
        Multi_PublicPlayNo = 0;
        g_basic_setting.Coin_InputerFlag = '0';
        Message_Flag = 0;
        PlayedSong_Count = 0;
        g_SetupFlag = 0;
        SetupPageFlag = 0;
        g_Preview_Flag = 0;
        usb_copy_flag = copy_disc_flag = 0;
        usb_list_total_count = preview_npage = OSDSongCursorIndex = 0;
        g_USB_Mode = 0;
        g_DVD_Mode = 0;
        drives(1);
        g_play_path[0] = '\0';
        g_wav_flag = 0;
        g_dance_flag = 0;
        next_song_reset();
        next_song_pass();  // the boot step, with no boot video: the status stays 1
    }
    // The drive count, as the drive refresh reads it at every pass.
    void drives(int n) {
        root.write("/tmp/mount_count", std::string(1, (char)('0' + n)));
        g_MountCount = (char)n;
    }
    void TearDown() override {
        g_SongData = nullptr;
        g_local_song_cnt = 0;
        g_play_list_head_waits = false;
        plat_clock_set_manual(false);
    }

    static SONGDATA song(const char* no, char type = '1', char dance = ' ', const char* mp3 = "   ") {
        SONGDATA s;
        memset(&s, ' ', sizeof s);
        memcpy(s.SongNo, no, 8);
        s.SongType = type;
        s.Dance = dance;
        memcpy(s.MP3Background, mp3, 3);
        s.LF[0] = '\r';
        s.LF[1] = '\n';
        return s;
    }
    void set_catalogue(const std::vector<const char*>& nos) {
        catalogue.clear();
        for (const char* no : nos) catalogue.push_back(song(no));
        g_SongData = catalogue.data();
        g_local_song_cnt = (uint32_t)catalogue.size();
    }
    static void order(const SONGDATA& s) {
        PlayListLock lock(0);
        play_list_append_locked(&s);
    }
    static std::string media_path(int drive, const char* no, const char* ext) {
        char path[SONG_PATH_MAX];
        get_song_path_by_no(drive, no, path);
        return std::string(path) + "." + ext;
    }
    std::string put_media(int drive, const char* no, const char* ext) {
        std::string p = media_path(drive, no, ext);
        root.write(p, "media");
        return p;
    }
    // The player asks for the next item; the status afterwards.
    static int request() {
        g_song_play_status = 1;
        next_song_pass();
        return g_song_play_status;
    }
    static std::string played(int i) { return std::string(PlayedList[i].SongNo, 8); }
};

TEST_F(NextSong, BootStepPrefersTheAdvertisementVideo) {
    struct Case {
        bool ad, boot;
        std::string path;
        int status;
    };
    const Case cases[] = {
        {true, true, "/mnt/vod_tolm/cloud_ad_krpo/adv_video0.avi", 3},
        {false, true, "/mnt/vod_tolm/boot.mpg", 3},
        {false, false, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TestRoot fresh;
        if (c.ad) fresh.write("/mnt/vod_tolm/cloud_ad_krpo/adv_video0.avi", "ad");
        if (c.boot) fresh.write("/mnt/vod_tolm/boot.mpg", "boot");
        fresh.write("/mnt/vod_tolm/.keep", "");
        next_song_reset();
        first_play = 1;
        EXPECT_EQ(request(), c.status);
        EXPECT_EQ(g_play_path, c.path);
        if (c.status == 3) {
            EXPECT_EQ(g_video_type, 2);
            EXPECT_EQ(g_song_type, '9');
            EXPECT_EQ(g_current_vocal_type, 0);
            EXPECT_EQ((int)first_play, 2);
        } else {
            // Without a boot video the next request is an ordinary pick: the filler.
            EXPECT_EQ((int)first_play, 1);
            EXPECT_EQ(request(), 3);
            EXPECT_EQ(g_play_path, FILLER);
        }
    }
}

TEST_F(NextSong, SongOnNoDriveIsSkipped) {
    set_catalogue({});
    put_media(1, "00012345", "mpg");
    first_play = 0;
    order(song("00011111"));  // playing
    order(song("00022222"));  // on no drive
    order(song("00012345"));
    EXPECT_EQ(request(), 3);
    EXPECT_EQ(g_play_path, media_path(1, "00012345", "mpg"));
    EXPECT_EQ((int)OrderSongCount, 1);
    EXPECT_EQ((int)g_cur_point, 2);

    // When it was the only one, the filler follows and the list is empty.
    order(song("00022222"));
    EXPECT_EQ(request(), 3);
    EXPECT_EQ(g_play_path, FILLER);
    EXPECT_EQ(g_video_type, 1);
    EXPECT_EQ(g_song_type, '8');
    EXPECT_EQ(g_current_vocal_type, 0);
    EXPECT_EQ((int)OrderSongCount, 0);
    EXPECT_EQ(g_cur_point, g_save_point);
    EXPECT_EQ((int)first_play, 1);
    EXPECT_EQ((int)F9_Flag, 1);
    EXPECT_EQ((int)PlayedSong_Count, 1);  // the skipped songs are not recorded
}

TEST_F(NextSong, FirstOrderDuringTheFillerPlaysWithoutAdvancing) {
    put_media(1, "00012345", "mpg");
    put_media(1, "00054321", "mpg");
    ASSERT_EQ(request(), 3);  // empty list: the filler
    ASSERT_EQ(g_play_path, FILLER);
    const int cur = g_cur_point;

    order(song("00012345"));
    F9_Flag = 0;  // as the producers do for a guest's order
    EXPECT_EQ(request(), 3);
    EXPECT_EQ(g_play_path, media_path(1, "00012345", "mpg"));
    EXPECT_EQ((int)g_cur_point, cur);
    EXPECT_EQ((int)OrderSongCount, 1);
    EXPECT_EQ((int)first_play, 0);

    order(song("00054321"));
    EXPECT_EQ(request(), 3);
    EXPECT_EQ(g_play_path, media_path(1, "00054321", "mpg"));
    EXPECT_EQ((int)g_cur_point, cur + 1);
}

TEST_F(NextSong, SongSearchGoesThroughTheDrives) {
    drives(3);
    const std::string on_third = put_media(3, "12345678", "MP4");
    first_play = 1;
    order(song("12345678"));
    EXPECT_EQ(request(), 3);
    EXPECT_EQ(g_play_path, on_third);  // the extension as it is on the drive

    // Two files for one number: the earlier extension of the list wins, mpg before mp4.
    put_media(3, "12345678", "mpg");
    order(song("12345678"));
    EXPECT_EQ(request(), 3);
    EXPECT_EQ(g_play_path, media_path(3, "12345678", "mpg"));
    EXPECT_EQ(g_video_type, 0);
}

TEST_F(NextSong, SongTypeAndFileGiveTheHandOverValues) {
    struct Case {
        char type, dance;
        const char* ext;
        char song_type, vocal, video;
        short wav;
        int dance_flag;
    };
    const Case cases[] = {
        {'B', ' ', "mpg", 'B', 1, 0, 0, 0}, {'b', '5', "vob", 'B', 1, 0, 0, 1}, {'D', '8', "WMV", 'D', 1, 3, 0, 1},
        {'1', '9', "avi", '1', 0, 2, 0, 0}, {'H', '0', "mkv", 'H', 0, 0, 0, 0}, {'3', ' ', "wav", '3', 0, 4, 1, 0},
        {'J', ' ', "mp3", 'J', 0, 4, 0, 0}, {'2', '1', "dat", '2', 1, 0, 0, 1}, {'f', ' ', "Avc", 'F', 0, 0, 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.type) + " " + c.ext);
        char no[12];
        snprintf(no, sizeof no, "%08d", 100 + n++);
        const std::string file = put_media(1, no, c.ext);
        order(song(no, c.type, c.dance, "AB7"));
        EXPECT_EQ(request(), 3);
        EXPECT_EQ(g_play_path, file);
        EXPECT_EQ(g_song_type, c.song_type);
        EXPECT_EQ(g_current_vocal_type, c.vocal);
        EXPECT_EQ(g_video_type, c.video);
        EXPECT_EQ(g_wav_flag, c.wav);
        EXPECT_EQ(g_dance_flag, c.dance_flag);
        if (c.type == 'J') {
            EXPECT_STREQ(g_mp3_name, "AB7");
        }
    }
}

TEST_F(NextSong, PlayedListKeepsTheFirst300) {
    put_media(1, "00000001", "mpg");
    put_media(1, "00000002", "mpg");
    PlayedSong_Count = PLAYED_LIST_MAX - 1;
    order(song("00000001"));
    order(song("00000002"));
    request();
    request();
    EXPECT_EQ(PlayedSong_Count.load(), PLAYED_LIST_MAX);
    EXPECT_EQ(played(PLAYED_LIST_MAX - 1), "00000001");
    request();  // the filler is never recorded
    EXPECT_EQ(g_play_path, FILLER);
    EXPECT_EQ(PlayedSong_Count.load(), PLAYED_LIST_MAX);
}

TEST_F(NextSong, CoinModeRingWrapsAt24) {
    SONG_LIMIT = PLAY_LIST_COIN_LIMIT;
    put_media(1, "00000002", "mpg");
    g_cur_point = g_save_point = 23;
    first_play = 0;
    order(song("00000001"));
    order(song("00000002"));
    EXPECT_EQ(request(), 3);
    EXPECT_EQ((int)g_cur_point, 0);
    EXPECT_EQ(g_play_path, media_path(1, "00000002", "mpg"));
}

TEST_F(NextSong, RandomPlayDrawsFromTheCatalogue) {
    F8_Flag = 1;
    // An empty catalogue cannot be drawn from: the filler plays.
    EXPECT_EQ(request(), 3);
    EXPECT_EQ(g_play_path, FILLER);

    // Songs that are on no drive: after a bounded number of draws the filler plays.
    set_catalogue({"00000001", "00000002", "00000003"});
    EXPECT_EQ(request(), 3);
    EXPECT_EQ(g_play_path, FILLER);

    for (const char* no : {"00000001", "00000002", "00000003"}) put_media(1, no, "mpg");
    for (int round = 0; round < 3; round++) {
        EXPECT_EQ(request(), 3);
        ASSERT_LT(F8_Song_Index, 3u);
        EXPECT_EQ(g_play_path, media_path(1, catalogue[F8_Song_Index].SongNo, "mpg"));
        EXPECT_EQ((int)OrderSongCount, 1);
        EXPECT_EQ((int)g_cur_point, 0);
    }
}

TEST_F(NextSong, PublicPlayTakesTheNextEntryAfterTheSongJustPlayed) {
    set_catalogue({"00000011", "00000022", "00000033"});
    put_media(1, "00000011", "mpg");
    put_media(1, "00000022", "mpg");
    Multi_PublicPlayFlag = 1;
    memcpy(MultiPlayList[0].Multi_SongNo, "00000011", 9);
    memcpy(MultiPlayList[1].Multi_SongNo, "00000033", 9);  // on no drive
    memcpy(MultiPlayList[2].Multi_SongNo, "00000022", 9);
    MultiPlayList[2].Song_Chanel = 1;
    Multi_PublicPlayNo = 11;  // entry 0 just played

    EXPECT_EQ(request(), 3);
    EXPECT_EQ(g_play_path, media_path(1, "00000022", "mpg"));
    EXPECT_EQ(PublicPlay_Order, 2);
    EXPECT_EQ(g_audio_flag, 2);
    EXPECT_EQ((int)F9_Flag, 1);
    EXPECT_EQ(Multi_PublicPlayNo, 22u);
    EXPECT_EQ((int)OrderSongCount, 1);
    EXPECT_EQ(PlayedSong_Count.load(), 0);

    // The next request wraps round to entry 0.
    EXPECT_EQ(request(), 3);
    EXPECT_EQ(g_play_path, media_path(1, "00000011", "mpg"));
    EXPECT_EQ(PublicPlay_Order, 0);
    EXPECT_EQ(g_audio_flag, 1);
}

// The queue views hear of every ring change, but only a change of a guest's songs closes the
// pop-up a guest opened over the queue page: public play's own songs coming and going do not.
TEST_F(NextSong, PublicPlaysOwnSongsCloseNoPopUpWhileAGuestsSongMovingDoes) {
    set_catalogue({"00000011", "00000022"});
    put_media(1, "00000011", "mpg");
    put_media(1, "00000022", "mpg");
    Multi_PublicPlayFlag = 1;
    memcpy(MultiPlayList[0].Multi_SongNo, "00000011", 9);
    g_other_close_request = false;
    auto notice = [](bool closes, const char* what) {
        EXPECT_EQ(g_other_close_request.exchange(false), closes) << what;
        EXPECT_EQ(g_needed_reshow_inquery.exchange(0), 1) << what;
    };
    EXPECT_EQ(request(), 3);
    notice(false, "public play's first song");
    EXPECT_EQ(request(), 3);
    notice(false, "its next song after it");
    ASSERT_EQ(MTSearch_Song("00000022", 0), 1);
    notice(true, "a guest's order");
    EXPECT_EQ(request(), 3);
    EXPECT_EQ(g_play_path, media_path(1, "00000022", "mpg"));
    notice(true, "the guest's song moves to the top");
}

// Standard output into a file while it lives (the ring lock says on it when it finds the ring
// busy); flushed at each look.
struct StdoutTap {
    std::string path = "/tmp/kvod-stdout-XXXXXX";
    int saved = -1;
    StdoutTap() {
        fflush(stdout);
        const int fd = mkstemp(path.data());
        saved = dup(1);
        dup2(fd, 1);
        close(fd);
    }
    ~StdoutTap() {
        fflush(stdout);
        dup2(saved, 1);
        close(saved);
        unlink(path.c_str());
    }
    bool says(const std::string& what) const {
        fflush(stdout);
        std::ifstream in(path);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return text.find(what) != std::string::npos;
    }
};

// A guest orders while public play puts its next song into the empty ring (the order takes the
// ring just before it): the guest's song plays as an order and is recorded as sung; public play
// puts nothing in behind it, and its songs, which follow, are never recorded.
TEST_F(NextSong, AnOrderDuringThePublicPickPlaysAsAnOrderAndNoPublicSongIsRecorded) {
    set_catalogue({"00012001", "00000007"});
    put_media(1, "00012001", "mpg");
    put_media(1, "00000007", "mpg");
    Multi_PublicPlayFlag = 1;
    memcpy(MultiPlayList[0].Multi_SongNo, "00012001", 9);
    F9_Flag = 1;  // public play was on before this pick
    std::thread pass;
    {
        StdoutTap out;
        PlayListLock ring(0);
        pass = std::thread([] { request(); });
        ASSERT_TRUE(wait_real([&] { return out.says("__LINE__="); }, 10000)) << "the pick waits for the ring";
        play_list_append_locked(&catalogue[1]);  // the guest's order,
        F9_Flag = 0;                             // which ends public play as its producers do
    }
    pass.join();
    EXPECT_EQ(g_play_path, media_path(1, "00000007", "mpg"));
    EXPECT_EQ((int)F9_Flag, 0);
    EXPECT_EQ((int)OrderSongCount, 1) << "no public song behind the order";
    // The guest's song over, public play goes on.
    EXPECT_EQ(request(), 3);
    EXPECT_EQ(g_play_path, media_path(1, "00012001", "mpg"));
    EXPECT_EQ((int)F9_Flag, 1);
    EXPECT_EQ(request(), 3);
    ASSERT_EQ(PlayedSong_Count.load(), 1);
    EXPECT_EQ(played(0), "00000007");
}

TEST_F(NextSong, PublicPlayWithoutPlayableSongsEndsInTheFiller) {
    set_catalogue({"00000011"});
    Multi_PublicPlayFlag = 1;
    memcpy(MultiPlayList[40].Multi_SongNo, "00000011", 9);  // on no drive
    EXPECT_EQ(request(), 3);
    EXPECT_EQ(g_play_path, FILLER);
    EXPECT_EQ(Multi_PublicPlayFlag, 0);
    const std::string saved = root.read("/mnt/vod_tolm/public" + std::string(SN) + "_8.dat");
    ASSERT_EQ((long)saved.size(), PUBLIC_FILE_BYTES);
    EXPECT_EQ(saved[0], 0);  // saved off
    EXPECT_EQ((int)first_play, 1);
    EXPECT_EQ((int)F9_Flag, 1);
}

TEST_F(NextSong, CoinModeWithPublicPlayOnNeverReplaysAnOldEntry) {
    // Public play is not for coin mode; the old entry at g_cur_point must not come back.
    g_basic_setting.Coin_InputerFlag = '1';
    Multi_PublicPlayFlag = 1;
    put_media(1, "00000001", "mpg");
    g_Play_List[0] = song("00000001");
    EXPECT_EQ(request(), 3);
    EXPECT_EQ(g_play_path, FILLER);
    EXPECT_EQ((int)OrderSongCount, 0);
}

TEST_F(NextSong, SetupTestSongPlaysOnlyWhenOnADrive) {
    g_SetupFlag = 2;
    SetupPageFlag = 2;
    g_Preview_Flag = 1;
    snprintf(g_play_path, sizeof g_play_path, "/mnt/net1/song/an/earlier/song.mpg");
    EXPECT_EQ(request(), 4);  // nothing to play: held until the page asks again
    EXPECT_STREQ(g_play_path, "");

    const std::string file = put_media(1, "33101009", "mpg");
    EXPECT_EQ(request(), 3);
    EXPECT_EQ(g_play_path, file);
    EXPECT_EQ(g_video_type, 0);
}

TEST_F(NextSong, EffectVideoNeverCostsTheOrderedSong) {
    put_media(1, "00000001", "mpg");
    first_play = 0;
    order(song("00000009"));  // playing
    order(song("00000001"));

    // Without the effect video the ordered song plays.
    Device_Effect_Flag = 1;
    EXPECT_EQ(request(), 3);
    EXPECT_EQ(g_play_path, media_path(1, "00000001", "mpg"));
    EXPECT_EQ((int)Device_Effect_Flag, 0);

    // With it, the effect goes first and the song follows.
    root.write("/mnt/vod_tolm/effect1.mpg", "fx");
    order(song("00000009"));
    put_media(1, "00000009", "mpg");
    Device_Effect_Flag = 1;
    EXPECT_EQ(request(), 3);
    EXPECT_EQ(g_play_path, std::string("/mnt/vod_tolm/effect1.mpg"));
    EXPECT_EQ(g_video_type, 1);
    EXPECT_EQ(g_song_type, '8');
    EXPECT_EQ((int)Device_Effect_Flag, 0);
    EXPECT_EQ(request(), 3);
    EXPECT_EQ(g_play_path, media_path(1, "00000009", "mpg"));
    EXPECT_EQ((int)OrderSongCount, 1);
    EXPECT_EQ(played(PlayedSong_Count - 1), "00000009");
}

TEST_F(NextSong, RecordingPreviewPlaysTheEntryUnderTheCursor) {
    g_SetupFlag = 2;
    g_Preview_Flag = 1;
    usb_copy_flag = 1;
    drives(2);
    usb_list_total_count = 8;
    preview_npage = 1;
    OSDSongCursorIndex = 1;
    USB_SONG_LIST& entry = USB_LIST[7];
    memset(&entry, 0, sizeof entry);
    strcpy(entry.suffix, "avi");
    strcpy(entry.file_path, "/mnt/net2/films/clip.avi");
    EXPECT_EQ(request(), 3);
    EXPECT_STREQ(g_play_path, "/mnt/net2/films/clip.avi");
    EXPECT_EQ(g_video_type, 2);

    entry.dir_flag = 1;  // a directory: nothing plays until the page writes 1
    EXPECT_EQ(request(), 4);
}

TEST_F(NextSong, UsbMediaModeTypesByExtension) {
    struct Case {
        const char* name;
        int type;
    };
    const Case cases[] = {{"A.WMV", 3}, {"b.avi", 2}, {"c.Mp3", 4}, {"d.wma", 4}, {"e.wav", 5}, {"f.mkv", 0}, {"mp3", 0}};
    g_USB_Mode = 1;
    drives(2);
    file_index = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        snprintf(g_USB_file_list[3], sizeof g_USB_file_list[3], "/mnt/net2/%s", c.name);
        clean_screen = 0;
        EXPECT_EQ(request(), 3);
        EXPECT_EQ(g_play_path, std::string("/mnt/net2/") + c.name);
        EXPECT_EQ(g_video_type, c.type);
        EXPECT_EQ(clean_screen, 1);
    }
    // All-files mode counts ten a page.
    g_USB_Mode = 4;
    file_page = 2;
    file_index = 1;
    snprintf(g_USB_file_list[21], sizeof g_USB_file_list[21], "/mnt/net2/page2.avi");
    EXPECT_EQ(request(), 3);
    EXPECT_STREQ(g_play_path, "/mnt/net2/page2.avi");
}

// A song ordered while a mode's items play (the disc, the USB media mode's files) is not taken
// for the song that played: it waits at the head of the list, plays once the mode is left, and
// the list moves on after it.
TEST_F(NextSong, AnOrderMadeWhileAModePlaysWaitsForTheModeToEnd) {
    const struct {
        const char* name;
        char dvd;
        int usb;
    } modes[] = {{"disc", 1, 0}, {"usb media", 0, 1}};
    put_media(1, "00012345", "mpg");
    drives(2);
    snprintf(g_USB_file_list[0], sizeof g_USB_file_list[0], "/mnt/net2/a.mpg");
    file_index = 0;
    for (const auto& m : modes) {
        SCOPED_TRACE(m.name);
        F9_Flag = 1;
        ASSERT_EQ(request(), 3);
        ASSERT_EQ(g_play_path, FILLER);
        g_DVD_Mode = m.dvd;
        g_USB_Mode = m.usb;
        strcpy(g_play_path, "/mnt/cdrom/mpegav/avseq01.dat");  // the disc code's path
        ASSERT_EQ(request(), 3);  // the mode's first item
        order(song("00012345"));
        F9_Flag = 0;
        ASSERT_EQ(request(), 3);  // the order's stop key, or the mode's next item
        ASSERT_EQ(request(), 3);
        EXPECT_EQ((int)OrderSongCount, 1);
        g_DVD_Mode = 0;
        g_USB_Mode = 0;
        EXPECT_EQ(request(), 3);
        EXPECT_EQ(g_play_path, media_path(1, "00012345", "mpg"));
        EXPECT_EQ((int)OrderSongCount, 1);
        EXPECT_EQ(played(PlayedSong_Count - 1), "00012345");
        EXPECT_EQ(request(), 3);  // played once: the filler follows
        EXPECT_EQ(g_play_path, FILLER);
        EXPECT_EQ((int)OrderSongCount, 0);
    }
}

// A guest's song ordered while a setup holds playback (its password page, its menu, the touch
// setup) stands first in the list. When what played under the setup ends (the filler, or public
// play's song, which the list steps past), the pick hands nothing over: the player waits at 1,
// looked at again on every pass, and a tool may hold it meanwhile. As the setup ends the song
// plays, once, as the guest's; public play steps once for it.
TEST_F(NextSong, AGuestsSongWaitsWhileASetupHoldsPlayback) {
    const struct {
        const char* name;
        signed char setup;
        int touch_setup;
        bool public_play;
    } cases[] = {{"password page over the filler", 1, 0, false},
                 {"setup menu over public play", 2, 0, true},
                 {"touch setup over public play", 0, 1, true}};
    set_catalogue({"00012345", "00000007"});
    put_media(1, "00012345", "mpg");
    put_media(1, "00000007", "mpg");
    const std::string ordered = media_path(1, "00012345", "mpg");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Multi_PublicPlayFlag = c.public_play ? 1 : 0;
        memcpy(MultiPlayList[0].Multi_SongNo, "00000007", 9);
        PublicPlay_Order = 0;
        Multi_PublicPlayNo = 0;
        F9_Flag = 1;
        ASSERT_EQ(request(), 3);
        ASSERT_EQ(g_play_path, c.public_play ? media_path(1, "00000007", "mpg") : FILLER);
        const uint16_t played_before = PlayedSong_Count;
        g_SetupFlag = c.setup;
        vga_setup_flag = c.touch_setup;
        // The order, as the producers make it while a mode holds playback.
        order(song("00012345"));
        F9_Flag = 0;
        if (!c.public_play) g_play_list_head_waits = true;

        for (int pass = 0; pass < 3; pass++) EXPECT_EQ(request(), 1) << g_play_path;
        EXPECT_TRUE(g_handover_head_held);
        EXPECT_EQ(PlayedSong_Count, played_before);
        EXPECT_FALSE(handover_hold_next_item());  // held already: nothing runs
        EXPECT_EQ((int)g_song_play_status, 4);
        handover_release_player();
        next_song_pass();
        EXPECT_EQ((int)g_song_play_status, 1);

        g_SetupFlag = 0;
        vga_setup_flag = 0;
        EXPECT_EQ(request(), 3);
        EXPECT_EQ(g_play_path, ordered);
        EXPECT_FALSE(g_handover_head_held);
        EXPECT_EQ((int)OriginalF9_Flag, 0);
        ASSERT_EQ(PlayedSong_Count, played_before + 1);
        EXPECT_EQ(played(played_before), "00012345");
        EXPECT_EQ(PublicPlay_Order, c.public_play ? 1 : 0);
        EXPECT_EQ(request(), 3);  // played once: what played before follows
        EXPECT_NE(g_play_path, ordered);
        EXPECT_EQ((int)OrderSongCount, c.public_play ? 1 : 0);
    }
}

TEST(NextSongThread, HandsOverWithinAPollPeriod) {
    // Real clock: the player side asks, the thread answers within its 10 ms period.
    TestRoot root;
    root.write("/mnt/vod_tolm/.keep", "");
    OrderSongCount = 0;
    Multi_PublicPlayFlag = 0;
    g_song_play_status = 1;
    next_song_reset();
    g_next_song_quit = false;
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, nullptr, vexo_proc_next_song, nullptr), 0);
    std::vector<uint64_t> waits;
    for (int i = 0; i < 20; i++) {
        const uint64_t start = plat_clock_us();
        handover_wait_next_item();  // the first answer follows the boot step (no boot video)
        waits.push_back(plat_clock_us() - start);
        EXPECT_EQ(g_play_path, FILLER);
        g_song_play_status = 0;  // the item runs
    }
    g_next_song_quit = true;
    pthread_join(thread, nullptr);
    std::sort(waits.begin(), waits.end());
    EXPECT_LT(waits[waits.size() / 2], 50000u);
    EXPECT_LT(waits.back(), 500000u);
}

TEST_F(NextSong, ToolsHoldAndReleaseThePlayer) {
    g_song_play_status = 0;  // an item runs
    handover_hold_player();
    EXPECT_EQ((int)g_song_play_status, 4);
    handover_release_player();
    EXPECT_EQ((int)g_song_play_status, 1);
}
}  // namespace
