// A quiet machine for the tablet's commands: the TV's surfaces (fills recorded), a catalogue of
// local songs 1..400 with their media and cloud-only songs 1001..1020, an empty play list and
// download queue, and pairing off; helpers to lay out the ring and the queue and to read them back as numbers.
#pragma once
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <vector>

#include "core/boot/main_held.h"
#include "core/boot/main_loop_wait.h"
#include "core/setup.h"
#include "net/ftp_server.h"
#include "net/tablet/palm.h"
#include "platform/host/plat_clock.h"
#include "support/song_media.h"
#include "support/song_records.h"
#include "tv_ui/osd/banner_rig.h"
#include "vexo_vga/vga_pages.h"

class TabletRig : public BannerRig {
protected:
    static constexpr int LOCAL = 400, CLOUD = 20, FIRST_CLOUD = 1001;

    void SetUp() override {
        BannerRig::SetUp();
        catalogue.clear();
        for (int i = 1; i <= LOCAL; i++) catalogue.push_back(test_song_record(i));
        for (int i = 0; i < CLOUD; i++) catalogue.push_back(test_song_record(FIRST_CLOUD + i));
        g_SongData = catalogue.data();
        g_local_song_cnt = LOCAL;
        g_CloudCount = CLOUD;
        put_song_media(root, catalogue.data(), LOCAL);
        clear_words();
        palm_pairing_reset();
        g_palm_pairing = false;
    }
    void TearDown() override {
        g_SongData = nullptr;
        g_local_song_cnt = g_CloudCount = 0;
        clear_words();
        palm_pairing_reset();
        BannerRig::TearDown();
    }
    static void clear_words() {
        FtpDownSongCount = 0;
        Ftp_Palm_DownLoad_Flag = 0;
        Ftp_Del_First_Song = 0;
        Ftp_Pause_Start_Flag = 0;
        g_needed_reshow_inquery = 0;
        F8_Flag = 0;
        g_play_list_head_waits = false;
    }

    // Waits (real time, up to 2 s) until a datagram waits on the machine's request socket: a
    // datagram sent on the loopback is handed over by the kernel's deferred work, which a busy
    // host can run after the sender's call has returned, so a pass at once could find nothing.
    static bool arrives() {
        pollfd p{socket_receive_palm, POLLIN, 0};
        return poll(&p, 1, 2000) == 1;
    }

    static std::string number(int no) {
        char digits[12];
        snprintf(digits, sizeof digits, "%08d", no);
        return digits;
    }
    static int number_of(const char* no) { return std::stoi(std::string(no, 8)); }

    // The ring from ring index cur: songs in queue order, the first one playing.
    static void ring(const std::vector<int>& songs, int cur = 0, int limit = PLAY_LIST_ROWS) {
        for (SONGDATA& s : g_Play_List) memset(&s, ' ', sizeof s);
        SONG_LIMIT = (uint16_t)limit;
        g_cur_point = cur;
        int i = cur;
        for (int no : songs) {
            g_Play_List[i] = test_song_record(no);
            i = (i + 1) % limit;
        }
        g_save_point = i;
        OrderSongCount = (uint16_t)songs.size();
    }
    static std::vector<int> list() {
        std::vector<int> q;
        for (int k = 0, i = g_cur_point; k < OrderSongCount; k++, i = (i + 1) % SONG_LIMIT)
            q.push_back(number_of(g_Play_List[i].SongNo));
        return q;
    }
    static std::vector<int> count_up(int from, int n) {
        std::vector<int> v;
        for (int i = 0; i < n; i++) v.push_back(from + i);
        return v;
    }

    static void down_queue(const std::vector<int>& songs) {
        memset(g_Down_List, 0, sizeof g_Down_List);
        for (size_t i = 0; i < songs.size(); i++) g_Down_List[i] = test_song_record(songs[i]);
        FtpDownSongCount = (uint16_t)songs.size();
    }
    static std::vector<int> queued() {
        std::vector<int> q;
        for (int i = 0; i < FtpDownSongCount; i++) q.push_back(number_of(g_Down_List[i].SongNo));
        return q;
    }
    // The queue file's records as numbers.
    std::vector<int> queue_file() const {
        const std::string bytes = root.read(CLOUD_DATA_DIR "/vexo_download_list.txt");
        std::vector<int> q;
        for (size_t i = 0; i + sizeof(SONGDATA) <= bytes.size(); i += sizeof(SONGDATA)) q.push_back(number_of(&bytes[i]));
        return q;
    }

    std::vector<SONGDATA> catalogue;
};

// Work that holds the main loop, for as long as the object lives, under the manual clock: a pass
// begun MAIN_HELD_MS ago and the first held turn taken. Its end is the pass's own turn of the
// remote clients (vexo_main_served) and the pass's wait.
struct HeldMainLoop {
    HeldMainLoop() {
        vexo_main_loop_pass_begins();
        plat_clock_advance_us(MAIN_HELD_MS * 1000u);
        vexo_main_held_turn();
    }
    ~HeldMainLoop() { end(); }
    void end() {
        vexo_main_served();
        if (vexo_main_loop_in_pass(nullptr)) vexo_main_loop_wait();
    }
    HeldMainLoop(const HeldMainLoop&) = delete;
    HeldMainLoop& operator=(const HeldMainLoop&) = delete;
};
