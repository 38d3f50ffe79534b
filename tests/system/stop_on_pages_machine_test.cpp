// The service manager's stop (SIGTERM) while the demo machine shows a page or runs a tool that
// holds its main loop: the TV setup's pages and tools (the batch tools' chooser, question and end
// pages, a recording's list and copy, the update's question, amplifier key learning), the disc
// and USB modes, and the clock page a stick can ask for at the start. Each time the machine takes
// the stop within two seconds and shuts down cleanly (status 0, before the watchdog's limit),
// whatever the page waits for: a key, the operator's answer, a drive.
#include <csignal>
#include <filesystem>
#include <functional>
#include <ostream>
#include <gtest/gtest.h>
#include <string>

#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_clock.h"
#include "system/touch_peer.h"
#include "system/tv_setup_walk.h"

namespace {
// What the batch tools' pages log as they are drawn: the chooser's hint, its folder, the
// overwrite question's count, the end page's hint.
const std::string kChooser = "(batch_text): (192,420) ", kFolder = "(batch_text): (192,175) songs/",
                  kQuestion = "(batch_text): (570,245) ", kEndPage = "(batch_text): (248,423) ";
constexpr int kTakenWithinMs = 2000;

// The batch delete's list names a song of the library, so that it asks.
void song_disk_and_delete_list(const TestRoot& root) {
    song_disk_and_drive(root);
    root.write("/mnt/net2/songs/del_song_8.txt", "000" + root.read("/mnt/vod_tolm/song_vexo.txt").substr(0, 5) + "\r\n");
}
void song_disk_and_clips(const TestRoot& root) {
    song_disk_mounted(root);
    clips_stick(root);
}
// A minute's video on the stick: the USB mode plays it in its own loop.
void song_disk_and_long_clip(const TestRoot& root) {
    song_disk_mounted(root);
    put_media(root, "song_60s.mpg", "/mnt/net2/clips/long.mpg");
}
// A stick in the port as the machine starts, with the files that ask for the clock page.
void clock_stick(const TestRoot& root) {
    for (const char* name : {"server.met", "rtc_set.met", "rtc_time.met"}) root.write(std::string("/mnt/net2/") + name, "");
}
void disc_drive(const TestRoot& root) {
    song_disk_mounted(root);
    plat_mknod("/dev/sr0", 'b', PLAT_CDROM_MAJOR, 0);
}

// The batch tool of the add and delete songs page's item, its chooser in the stick's folder.
void batch_folder(TvSetupWalk& w, int item) {
    ASSERT_TRUE(plug_stick(w.m)) << w.m.kvod.err();
    ASSERT_TRUE(open_setup(w.m.peer, w.m.kvod) && w.keys("down ok") && w.to_item(item)) << w.m.kvod.err();
    ASSERT_TRUE(w.key_then("ok", kChooser) && w.key_then("ok", kFolder)) << w.m.kvod.err();
}
// A recording from the stick's clips: its list of the stick's files.
void recording_list(TvSetupWalk& w) {
    ASSERT_TRUE(plug_stick(w.m)) << w.m.kvod.err();
    ASSERT_TRUE(open_setup(w.m.peer, w.m.kvod) && w.keys("down ok") && w.to_item(5)) << w.m.kvod.err();
    ASSERT_TRUE(w.key_then("ok", "usb_list_total_count = 1")) << w.m.kvod.err();
}

struct Page {
    const char* name;
    void (*prepare)(const TestRoot&);
    bool starts_idle;  // the machine reaches its public play before the walk
    std::function<void(TvSetupWalk&)> reach;  // the keys to the page, ending with its wait under way
};

void PrintTo(const Page& page, std::ostream* os) { *os << page.name; }

const Page kPages[] = {
    {"TheTvSetupMenu", song_disk_and_drive, true,
     [](TvSetupWalk& w) { ASSERT_TRUE(open_setup(w.m.peer, w.m.kvod)) << w.m.kvod.err(); }},
    {"TheBatchAddChooser", song_disk_and_drive, true,
     [](TvSetupWalk& w) {
         ASSERT_TRUE(plug_stick(w.m)) << w.m.kvod.err();
         ASSERT_TRUE(open_setup(w.m.peer, w.m.kvod) && w.keys("down ok") && w.to_item(2)) << w.m.kvod.err();
         ASSERT_TRUE(w.key_then("ok", kChooser)) << w.m.kvod.err();
     }},
    {"TheBatchAddQuestion", song_disk_and_drive, true,
     [](TvSetupWalk& w) {
         ASSERT_NO_FATAL_FAILURE(batch_folder(w, 2));
         ASSERT_TRUE(w.key_then("pause", kQuestion)) << w.m.kvod.err();
     }},
    {"TheBatchAddEndPage", song_disk_and_drive, true,
     [](TvSetupWalk& w) {
         ASSERT_NO_FATAL_FAILURE(batch_folder(w, 2));
         ASSERT_TRUE(w.key_then("pause", kQuestion) && w.key_then("delete", "batch add from /mnt/net2/songs ended"))
             << w.m.kvod.err();
         ASSERT_TRUE(w.wait_log(kEndPage, w.m.kvod.err().rfind("batch add from"))) << w.m.kvod.err();
     }},
    {"TheBatchDeleteQuestion", song_disk_and_delete_list, true,
     [](TvSetupWalk& w) {
         ASSERT_NO_FATAL_FAILURE(batch_folder(w, 4));
         ASSERT_TRUE(w.key_then("pause", "batch delete asks: ")) << w.m.kvod.err();
     }},
    {"TheBatchDeleteEndPage", song_disk_and_delete_list, true,
     [](TvSetupWalk& w) {
         ASSERT_NO_FATAL_FAILURE(batch_folder(w, 4));
         ASSERT_TRUE(w.key_then("pause", "batch delete asks: ") &&
                     w.key_then("ok", "batch delete of /mnt/net2/songs/del_song_8.txt ended"))
             << w.m.kvod.err();
         ASSERT_TRUE(w.wait_log(kEndPage, w.m.kvod.err().rfind("batch delete of"))) << w.m.kvod.err();
     }},
    {"ARecordingsList", song_disk_and_clips, true, recording_list},
    {"ARecordingsCopy", song_disk_and_clips, true,
     [](TvSetupWalk& w) {
         ASSERT_NO_FATAL_FAILURE(recording_list(w));
         ASSERT_TRUE(w.key_then("ok ok", "g_play_path = /mnt/net2/clips/")) << w.m.kvod.err();
         ASSERT_TRUE(w.keys("ok down ok pause 1")) << w.m.kvod.err();
         ASSERT_TRUE(w.key_then("pause", "buff_size = ")) << w.m.kvod.err();
     }},
    {"TheStickUpdatesQuestion", song_disk_and_update, true,
     [](TvSetupWalk& w) {
         ASSERT_TRUE(plug_stick(w.m)) << w.m.kvod.err();
         ASSERT_TRUE(open_setup(w.m.peer, w.m.kvod)) << w.m.kvod.err();
         ASSERT_TRUE(w.to_item(4, 0) && w.keys("ok") && w.to_item(5, 4) && w.keys("ok ok")) << w.m.kvod.err();
         ASSERT_TRUE(w.m.tv.shows([](const TvPicture& p) { return p.has(216, 343, 246, 375, is_red); })) << w.m.kvod.err();
     }},
    {"TheStickUpdatesRestartPage", song_disk_and_update, true,
     [](TvSetupWalk& w) {
         ASSERT_TRUE(plug_stick(w.m)) << w.m.kvod.err();
         ASSERT_TRUE(open_setup(w.m.peer, w.m.kvod)) << w.m.kvod.err();
         ASSERT_TRUE(w.to_item(4, 0) && w.keys("ok") && w.to_item(5, 4) && w.keys("ok ok")) << w.m.kvod.err();
         ASSERT_TRUE(w.key_then("pause", "update from the drive ended")) << w.m.kvod.err();
     }},
    {"AmplifierKeyLearning", song_disk_and_drive, true,
     [](TvSetupWalk& w) {
         // The basic settings' third page, its item 4: the learning page; OK waits for the key.
         ASSERT_TRUE(open_setup(w.m.peer, w.m.kvod) && w.to_item(4, 0) && w.keys("ok page+ page+")) << w.m.kvod.err();
         ASSERT_TRUE(w.to_item(4, 4) && w.keys("ok ok")) << w.m.kvod.err();
     }},
    {"TheDiscMode", disc_drive, true,
     [](TvSetupWalk& w) {
         w.m.peer.say("disc insert " + std::string(KVOD_TEST_DISCS) + "/vcd.cue");
         ASSERT_TRUE(w.key_then("disc", "g_DVD_Mode = 1, CD_Flag = 1")) << w.m.kvod.err();
     }},
    {"TheUsbMode", song_disk_and_long_clip, true,
     [](TvSetupWalk& w) {
         ASSERT_TRUE(plug_stick(w.m)) << w.m.kvod.err();
         ASSERT_TRUE(w.key_then("usb 1", "g_play_path = /mnt/net2/clips/")) << w.m.kvod.err();
     }},
    {"TheClockPageOfTheStart", clock_stick, false,
     [](TvSetupWalk& w) { ASSERT_TRUE(w.keys("down")) << w.m.kvod.err(); }},
};

// The stop sent to the machine where it stands: taken within two seconds, and the shutdown ends
// cleanly before the watchdog's limit.
void expect_clean_stop(KvodProcess& kvod) {
    const size_t from = kvod.log_size();
    const uint64_t sent = plat_real_ms();
    kvod.signal(SIGTERM);
    const bool taken = kvod.wait_log(from, "catch signal signo = 15", kTakenWithinMs);
    const uint64_t taken_ms = plat_real_ms() - sent;
    const int status = kvod.wait();
    const uint64_t ended_ms = plat_real_ms() - sent;
    EXPECT_TRUE(taken) << "not taken within " << kTakenWithinMs << " ms\n" << kvod.since(from);
    EXPECT_EQ(status, 0) << "ended after " << ended_ms << " ms\n" << kvod.since(from);
    EXPECT_TRUE(in_order(kvod.since(from), {"catch signal signo = 15", "Cleanup", "EXIT"}));
    testing::Test::RecordProperty("stop_taken_ms", (int)taken_ms);
    testing::Test::RecordProperty("stop_ended_ms", (int)ended_ms);
}

class StopOnAPage : public testing::TestWithParam<Page> {};

TEST_P(StopOnAPage, EndsTheMachineCleanlyWithinTwoSeconds) {
    const Page& page = GetParam();
    TvSetupWalk w(page.prepare);
    if (page.starts_idle)
        ASSERT_TRUE(w.m.idle());
    else
        ASSERT_TRUE(w.m.made && w.m.peer.ready());
    ASSERT_NO_FATAL_FAILURE(page.reach(w));
    expect_clean_stop(w.m.kvod);
}

INSTANTIATE_TEST_SUITE_P(KvodStops, StopOnAPage, testing::ValuesIn(kPages),
                         [](const testing::TestParamInfo<Page>& info) { return std::string(info.param.name); });

// The touch setup on the 3-D skin: the program update's result, which waits for the restart.
TEST(KvodStops, TheTouchSetupsUpdateResultEndsTheMachineCleanlyWithinTwoSeconds) {
    ThreeDMachine m(touch_update_root());
    ASSERT_TRUE(m.ready()) << m.stop("not ready");
    Snapshots snaps{m.kvod};
    size_t from = 0;
    const std::string failed = run_touch_update(m.panel, snaps, m.kvod, "stop-update", from);
    ASSERT_EQ(failed, "") << m.stop(failed);
    expect_clean_stop(m.kvod);
    std::filesystem::remove_all(m.root);
}
}  // namespace
