// The copy engine on USB sources: the target drive, the stored names, the cancel key, read and
// write failures, a stick pulled out, the space reserve, the status line and the bar.
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sys/wait.h>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "library/record/batch_tv_rig.h"
#include "library/record/record_list.h"
#include "library/record/copy_entry.h"
#include "library/record/record_run.h"
#include "library/record/song_temp.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "support/tv_fonts.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/tv_osd.h"
#include "playback/next_song_picks.h"

namespace {
constexpr uint8_t DELETE_KEY = 0x55;

class CopyEngine : public BatchTvRig {
protected:
    static uint32_t osd(int x, int y) { return static_cast<uint32_t*>(g_TV_surface_addr)[y * 720 + x]; }
    void SetUp() override {
        BatchTvRig::SetUp();
        catalogue_of({"00099999"});
        catalogue.resize(16);  // room behind the songs for the new ones
        g_SongData = catalogue.data();
        memset(COPYDATA, 0, sizeof COPYDATA);
        memset(USB_LIST, 0, sizeof USB_LIST);
        memset(cdfsize, 0, sizeof cdfsize);
        usb_copy_flag = 1;
        CD_Flag = 0;
        COPY_DISC_STATUS = 1;
        now_copy_to_up_hdd = 0;
        now_get_up_hdd_no = 1;
        copy_icount = -1;
    }
    void TearDown() override {
        record_run_note = nullptr;
        usb_copy_flag = 0;
        COPY_DISC_STATUS = 0;
        BatchTvRig::TearDown();
    }
    // List entry i: the stick file at path (bytes given, when not 0), chosen, numbered 00500000 + i.
    void entry(int i, const std::string& path, size_t bytes, const char* suffix) {
        if (bytes > 0) file(path, bytes);
        USB_SONG_LIST& u = USB_LIST[i];
        snprintf(u.file_path, sizeof u.file_path, "%s", path.c_str());
        snprintf(u.suffix, sizeof u.suffix, "%s", suffix);
        cdfsize[i] = (long long)bytes;
        copy_test_entry(i);
        if (i > copy_icount) copy_icount = i;
        symbol_count = copy_icount;
    }
    std::string run() {
        CaptureFd err(2);
        MTCopy_Source_File();
        return err.finish();
    }
    // run() from a stick whose reads take time, so that the speed can be measured.
    std::string run_at_stick_speed() {
        const StickReadTime stick;
        return run();
    }
    std::string song(int drive, int i, const char* ext) const {
        char no[12];
        snprintf(no, sizeof no, "%08d", 500000 + i);
        return media_path(drive, no, ext);
    }
    static std::string marks() {
        std::string m;
        for (int i = 0; i <= copy_icount; i++) m += COPYDATA[i].LF[0] == 'A' ? 'A' : '-';
        return m;
    }
    std::vector<std::string> temporaries() const { return copy_temporaries(root()); }
};

TEST_F(CopyEngine, FilesAreStoredUnderTheirNumberWithTheListedSuffixInSmallLetters) {
    const struct {
        const char* name;
        const char* suffix;
        const char* stored;
    } cases[] = {
        {"clip.MPG", "mpg", "mpg"},         {"song.mpg.bak", "mpg", "mpg"}, {"a.ts", "TS", "ts"},
        {"b.M2TS", "M2TS", "m2ts"},          {"c.wma", "wma", "wma"},        {"d.mkv", "MKV", "mkv"},
    };
    for (const auto& c : cases) {
        memset(COPYDATA, 0, sizeof COPYDATA);
        copy_icount = -1;
        entry(0, std::string("/mnt/net2/") + c.name, 3 * 131072 + 5, c.suffix);
        const std::string log = run();
        const std::string stored = song(1, 0, c.stored);
        EXPECT_TRUE(root().exists(stored)) << c.name << " as " << stored << "\n" << log;
        EXPECT_EQ(root().read(stored).size(), 3u * 131072 + 5) << c.name;
        EXPECT_EQ(songinfo_copysong, 1) << c.name;
        EXPECT_FALSE(root().exists("/mnt/net2/song")) << "nothing written to the stick";
    }
    const std::string list = root().read("/mnt/net1/vod_tolm/song_vexo_8.txt");
    EXPECT_EQ(list.size(), 6u * 173) << "one record a recorded file";
}

TEST_F(CopyEngine, TheStickDriveIsNeverTheTarget) {
    // Drive 1 too small for the 300 MiB file: with the stick on drive 2 only, nothing fits.
    plat_mount_set_space("/mnt/net1", 200 * MB, 10000 * MB);
    plat_mount_set_space("/mnt/net2", 9000 * MB, 10000 * MB);
    entry(0, "/mnt/net2/big.mpg", 0, "mpg");
    cdfsize[0] = 300 * (long long)MB;
    std::string log = run();
    EXPECT_NE(log.find("HDD Avaliable too less"), std::string::npos) << log;
    EXPECT_NE(log.find("need300 MB "), std::string::npos) << log;
    EXPECT_TRUE(names("/mnt/net2", "song").empty()) << "nothing written to the stick's drive";
    EXPECT_EQ(songinfo_copysong, 0);

    // A third drive with room takes the run.
    plat_mount_set_space("/mnt/net3", 9000 * MB, 10000 * MB);
    drives(3);
    entry(0, "/mnt/net2/small.mpg", 1000, "mpg");
    cdfsize[0] = 300 * (long long)MB;
    log = run();
    EXPECT_EQ(now_get_up_hdd_no, 3);
    EXPECT_TRUE(root().exists(song(3, 0, "mpg"))) << log;
}

TEST_F(CopyEngine, DeleteDuringTheThirdOfFiveEndsTheRun) {
    for (int i = 0; i < 5; i++)
        if (i != 2) entry(i, "/mnt/net2/f" + std::to_string(i) + ".mpg", 200000, "mpg");
    // The third file is long; [Delete] comes as the key box would send it once its second block
    // is on the target (in the copy's temporary file: the song's name comes when it is whole),
    // more than any of the short files holds.
    entry(2, "/mnt/net2/f2.mpg", 256 * 131072, "mpg");
    std::string log;
    {
        WhenACopyHolds presser(root(), 2 * 131072, [] {
            proc_key1(0x97);
            proc_key1(DELETE_KEY);
        });
        log = run();
    }
    EXPECT_EQ(COPY_DISC_STATUS, 4);
    EXPECT_NE(log.find("USB get delete key"), std::string::npos) << log;
    EXPECT_EQ(songinfo_copysong, 2);
    EXPECT_EQ(g_local_song_cnt, 3u) << "two new songs in the catalogue";
    EXPECT_TRUE(root().exists(song(1, 0, "mpg")));
    EXPECT_TRUE(root().exists(song(1, 1, "mpg")));
    EXPECT_FALSE(root().exists(song(1, 2, "mpg"))) << "the partial third file is removed";
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
    EXPECT_FALSE(root().exists(song(1, 3, "mpg")));
    EXPECT_EQ(marks(), "AA---");
}

// A file that ends before the length it had as its copy began (cut short while it was copied)
// is a failed copy: its temporary removed, no song filed, the run going on with the next file,
// and the summary and an error line naming it.
TEST_F(CopyEngine, AFileCutShortDuringItsCopyIsNotFiled) {
    entry(0, "/mnt/net2/f0.mpg", 256 * 131072, "mpg");
    entry(1, "/mnt/net2/f1.mpg", 200000, "mpg");
    std::string log;
    {
        const std::string source = root().host("/mnt/net2/f0.mpg");
        WhenACopyHolds cutter(root(), 2 * 131072, [source] { std::filesystem::resize_file(source, 5 * 131072); });
        log = run();
        ASSERT_TRUE(cutter.acted());
    }
    EXPECT_NE(log.find("/mnt/net2/f0.mpg ends at "), std::string::npos) << log;
    EXPECT_NE(log.find(" of 33554432 bytes: the copy is cut short"), std::string::npos) << log;
    EXPECT_NE(log.find("song 00500000 not recorded: its source was not read whole"), std::string::npos) << log;
    EXPECT_FALSE(root().exists(song(1, 0, "mpg")));
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
    EXPECT_EQ(record_failure[0], RECORD_READ_FAILED);
    EXPECT_TRUE(root().exists(song(1, 1, "mpg")));
    EXPECT_EQ(record_failure[1], RECORD_KEPT);
    EXPECT_EQ(songinfo_copysong, 1);
    EXPECT_EQ(marks(), "-A");
    EXPECT_EQ(root().read("/mnt/net1/vod_tolm/song_vexo_8.txt").size(), 173u) << "one record, the whole song's";
}

// A [Delete] typed before the run (it waits behind the key that started it) cancels nothing.
TEST_F(CopyEngine, ADeleteTypedBeforeTheRunCancelsNothing) {
    entry(0, "/mnt/net2/f0.mpg", 200000, "mpg");
    entry(1, "/mnt/net2/f1.mpg", 200000, "mpg");
    type_remote_key(DELETE_KEY);
    const std::string log = run();
    EXPECT_EQ(log.find("USB get delete key"), std::string::npos) << log;
    EXPECT_EQ(songinfo_copysong, 2);
    EXPECT_TRUE(root().exists(song(1, 1, "mpg")));
}

// A recording killed while it copies (power cut, kill -9) leaves no part of a song under the
// song's name: the copy is in a temporary file of the drive, which the next start removes.
TEST_F(CopyEngine, AKillDuringACopyLeavesNoSongUnderItsNameAndTheNextStartClearsTheCopy) {
    entry(0, "/mnt/net2/long.mpg", 256 * 131072, "mpg");
    fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The machine is killed in the middle of its copy: at its third read of the song, with
        // two blocks read and written, however fast the host lets it copy.
        plat_fs_set_read_hook([](const char* path, size_t bytes) {
            static size_t read = 0;
            if (strcmp(path, "/mnt/net2/long.mpg") != 0) return;
            read += bytes;
            if (read > 2 * 131072) kill(getpid(), SIGKILL);
        });
        MTCopy_Source_File();
        _exit(3);  // the copy ended before the kill: the test cannot tell
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the copy ended before it was killed";
    EXPECT_FALSE(root().exists(song(1, 0, "mpg"))) << "a torn song under its own name";
    ASSERT_EQ(temporaries().size(), 1u);
    batch_clear_stale_temps(2);  // what the next start does before any copy runs
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
    // Names that are no copy of ours stay.
    root().write("/mnt/net1/song/s-notours", "x");
    root().write("/mnt/net1/song/s-0123abcd.mpg", "x");
    batch_clear_stale_temps(2);
    EXPECT_TRUE(root().exists("/mnt/net1/song/s-notours"));
    EXPECT_TRUE(root().exists("/mnt/net1/song/s-0123abcd.mpg"));
}

// A number recorded again keeps its old song until the new copy is whole: a copy that fails
// leaves the old file, one that succeeds replaces every old file of the number.
TEST_F(CopyEngine, AnOldSongOfTheNumberStaysUntilTheNewCopyIsWhole) {
    constexpr size_t BYTES = 2 * 131072 + 7;
    for (bool fails : {true, false}) {
        SCOPED_TRACE(fails ? "the copy fails" : "the copy succeeds");
        memset(COPYDATA, 0, sizeof COPYDATA);
        copy_icount = -1;
        root().write(song(1, 0, "mpg"), "old song");
        root().write(song(1, 0, "dat"), "old song too");
        entry(0, "/mnt/net2/again.mpg", BYTES, "mpg");
        if (fails) plat_fs_fail_reads_at("/mnt/net2/again.mpg", 131072 + 5);
        run();
        plat_fs_clear_read_faults();
        if (fails) {
            EXPECT_EQ(root().read(song(1, 0, "mpg")), "old song");
            EXPECT_EQ(root().read(song(1, 0, "dat")), "old song too");
        } else {
            EXPECT_EQ(root().read(song(1, 0, "mpg")).size(), BYTES);
            EXPECT_FALSE(root().exists(song(1, 0, "dat")));
        }
        EXPECT_EQ(temporaries(), std::vector<std::string>{});
    }
}

TEST_F(CopyEngine, AFailedFileIsRemovedAndWritesNoRecord) {
    enum Kind { DiskFull, Missing };
    const struct {
        const char* name;
        Kind kind;
        const char* notice;
    } cases[] = {
        {"disk full", DiskFull, "Write Error!"},
        {"source missing", Missing, "Read Fail!"},
    };
    for (const auto& c : cases) {
        memset(COPYDATA, 0, sizeof COPYDATA);
        copy_icount = -1;
        plat_mount_set_space("/mnt/net1", 8000 * MB, 10000 * MB);
        switch (c.kind) {
        case DiskFull:
            entry(0, "/mnt/net2/grew.mpg", 3 * 131072, "mpg");
            plat_mount_set_space("/mnt/net1", 200000, 10000 * MB);
            break;
        case Missing:
            entry(0, "/mnt/net2/gone.mpg", 0, "mpg");
            break;
        }
        cdfsize[0] = 1024;  // as listed; a file that grew since does not fit the drive
        const std::string log = run();
        EXPECT_NE(log.find(c.notice), std::string::npos) << c.name << "\n" << log;
        EXPECT_FALSE(root().exists(song(1, 0, "mpg"))) << c.name;
        EXPECT_EQ(temporaries(), std::vector<std::string>{}) << c.name;
        EXPECT_EQ(songinfo_copysong, 0) << c.name;
        EXPECT_EQ(marks(), "-") << c.name << ": the summary does not list it";
    }
}

// A bad place inside the second of three files on the stick: that file fails with its partial
// copy removed and no record, the others are recorded.
TEST_F(CopyEngine, AReadErrorInsideAFileRemovesItAndTheRunGoesOn) {
    constexpr size_t BYTES = 3 * 131072 + 5;
    const struct {
        const char* name;
        long long bad_from;
    } cases[] = {
        {"first byte", 0},
        {"inside the second block", 131072 + 100},
        {"at a block's start", 2 * 131072},
        {"last byte", (long long)BYTES - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        memset(COPYDATA, 0, sizeof COPYDATA);
        copy_icount = -1;
        plat_remove("/mnt/net1/vod_tolm/song_vexo_8.txt");
        for (int i = 0; i < 3; i++) {
            EXPECT_NE(delete_match_file(song(1, i, "").c_str()), DELETE_MATCH_KEPT);
            entry(i, "/mnt/net2/f" + std::to_string(i) + ".mpg", BYTES, "mpg");
        }
        plat_fs_fail_reads_at("/mnt/net2/f1.mpg", c.bad_from);
        const std::string log = run();
        plat_fs_clear_read_faults();
        EXPECT_EQ(count_of(log, "Read Error!"), 1) << log;
        EXPECT_EQ(root().read(song(1, 0, "mpg")).size(), BYTES);
        EXPECT_FALSE(root().exists(song(1, 1, "mpg"))) << "the partial copy is removed";
        EXPECT_EQ(temporaries(), std::vector<std::string>{});
        EXPECT_EQ(root().read(song(1, 2, "mpg")).size(), BYTES);
        EXPECT_EQ(songinfo_copysong, 2);
        EXPECT_EQ(root().read("/mnt/net1/vod_tolm/song_vexo_8.txt").size(), 2u * 173) << "no record of the failed file";
        EXPECT_EQ(marks(), "A-A") << "the summary does not list it";
    }
}

// The stick pulled while its second file is copied: the copy's next read fails, and the page
// and the summary say the stick was taken out, never a read error; the third file finds no
// stick either. The drive count may leave the stick a moment after its reads fail (on the board
// the kernel drops the partition as the reads already fail): that too is a stick taken out.
TEST_F(CopyEngine, AStickPulledDuringACopyIsSaidTakenOut) {
    constexpr size_t BYTES = 3 * 131072;
    static const TestRoot* pulled;
    static int sleeps_before_the_count;  // the pull shows in the drive count after this many sleeps
    static int sleeps_left;
    const struct {
        const char* name;
        int sleeps;
    } cases[] = {{"the count drops with the reads", 0}, {"the count drops a sleep later", 1},
                 {"the count drops half a second later", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        memset(COPYDATA, 0, sizeof COPYDATA);
        copy_icount = -1;
        root().write("/tmp/mount_count", "2");
        if (root().exists("/var/usb-pulled")) std::filesystem::rename(root().host("/var/usb-pulled"), root().host("/mnt/net2"));
        plat_remove("/mnt/net1/vod_tolm/song_vexo_8.txt");
        for (int i = 0; i < 3; i++) {
            EXPECT_NE(delete_match_file(song(1, i, "").c_str()), DELETE_MATCH_KEPT);
            entry(i, "/mnt/net2/f" + std::to_string(i) + ".mpg", BYTES, "mpg");
        }
        pulled = &root();
        sleeps_before_the_count = c.sleeps;
        sleeps_left = -1;
        plat_fs_set_read_hook([](const char* path, size_t) {
            if (strcmp(path, "/mnt/net2/f1.mpg") != 0 || !pulled->exists(path)) return;
            std::filesystem::rename(pulled->host("/mnt/net2"), pulled->host("/var/usb-pulled"));
            sleeps_left = sleeps_before_the_count;
            if (sleeps_left == 0) pulled->write("/tmp/mount_count", "1");
        });
        plat_clock_set_sleep_hook([](uint64_t) {
            if (sleeps_left > 0 && --sleeps_left == 0) pulled->write("/tmp/mount_count", "1");
        });
        const std::string log = run();
        plat_fs_set_read_hook(nullptr);
        plat_clock_set_sleep_hook(nullptr);
        EXPECT_EQ(count_of(log, "song 00500001 not recorded: the USB disk was taken out"), 1) << log;
        EXPECT_EQ(count_of(log, "song 00500002 not recorded: the USB disk was taken out"), 1) << log;
        EXPECT_EQ(count_of(log, ",219) USB disk taken out"), 1) << log;
        EXPECT_EQ(count_of(log, "Read Error!"), 0) << log;
        EXPECT_EQ(record_failure[1], RECORD_STICK_GONE);
        EXPECT_EQ(root().read(song(1, 0, "mpg")).size(), BYTES);
        EXPECT_FALSE(root().exists(song(1, 1, "mpg")));
        EXPECT_EQ(temporaries(), std::vector<std::string>{});
    }
}

TEST_F(CopyEngine, AStickPulledBeforeAFileSkipsIt) {
    entry(0, "/mnt/net2/a.mpg", 1000, "mpg");
    entry(1, "/mnt/net2/b.mpg", 1000, "mpg");
    root().write("/tmp/mount_count", "1");
    const uint64_t start = plat_clock_ms();
    const std::string log = run();
    EXPECT_EQ(count_of(log, "(125,175) USB plug in ?"), 2) << log;
    EXPECT_EQ(plat_clock_ms() - start, 1000u) << "500 ms a file";
    EXPECT_EQ(songinfo_copysong, 0);
}

TEST_F(CopyEngine, TheRunStopsAtTheSpaceReserve) {
    plat_mount_set_space("/mnt/net1", 4300 * MB, 10000 * MB);
    for (int i = 0; i < 4; i++) entry(i, "/mnt/net2/f" + std::to_string(i) + ".mpg", 1000, "mpg");
    cdfsize[0] = 100 * (long long)MB;  // counted, not copied: the estimate follows the listed size
    cdfsize[1] = 150 * (long long)MB;
    const std::string log = run();
    EXPECT_EQ(copy_disc_now_hd_size, 4300 - 250);
    EXPECT_NE(log.find("(213,239) HDD space too less"), std::string::npos) << log;
    EXPECT_EQ(songinfo_copysong, 2);
    EXPECT_EQ(marks(), "AA--");
}

// A run refused for want of room, or stopped at the reserve, leaves the reason for its summary;
// a run that records all it was given leaves none.
TEST_F(CopyEngine, ARunLeavesTheSummaryWhyItStopped) {
    const struct {
        const char* name;
        long long free_mb, listed_mb;
        bool note;
    } cases[] = {{"refused", 100, 500, true}, {"stopped at the reserve", 4300, 300, true}, {"whole", 9000, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plat_mount_set_space("/mnt/net1", c.free_mb * MB, 10000 * MB);
        entry(0, "/mnt/net2/f0.mpg", 1000, "mpg");
        cdfsize[0] = c.listed_mb * (long long)MB;
        run();
        EXPECT_EQ(record_run_note, c.note ? Add_Song[40] : nullptr);
    }
}

// A run that stops at the reserve after a song long enough for status lines leaves no time to
// finish on the line beside the notice.
TEST_F(CopyEngine, AtTheReserveTheStatusLineGoesBlank) {
    // The line's words drawn, not only logged: fonts (made in a root of their own).
    const std::unique_ptr<TestRoot> fonts = make_tv_fonts();
    plat_set_root(root().dir().c_str());
    place_build_tree(fonts->dir(), root().host("/mnt/vod_tolm/font"));
    Open_FNT();
    plat_mount_set_space("/mnt/net1", 4300 * MB, 10000 * MB);
    entry(0, "/mnt/net2/long.mpg", 200 * 131072, "mpg");
    entry(1, "/mnt/net2/next.mpg", 1000, "mpg");
    cdfsize[0] = 300 * (long long)MB;
    const std::string log = run_at_stick_speed();
    ASSERT_GE(count_of(log, "(60,282) "), 1) << log;
    EXPECT_NE(log.find("HDD space too less"), std::string::npos) << log;
    int text = 0;
    for (int y = 282; y < 314; y++)
        for (int x = 60; x < 680; x++) text += osd(x, y) != 0xFF0000FFu;
    EXPECT_EQ(text, 0);
    EXPECT_EQ(marks(), "A-");
    Close_FNT();
}

// The run's last line: what was written, in the time the run took, and what of it was kept.
TEST_F(CopyEngine, TheRunsFiguresAreWhatWasWrittenInTheTimeItTook) {
    constexpr size_t BYTES = 3 * 131072 + 5;
    const struct {
        const char* name;
        unsigned long long free_bytes;
        long long written_kb, kept_kb;
    } cases[] = {
        {"the song is kept", 8000 * MB, (long long)BYTES / 1024, (long long)BYTES / 1024},
        {"the disk is full after a block", 131072 + 100, 128, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        memset(COPYDATA, 0, sizeof COPYDATA);
        copy_icount = -1;
        EXPECT_NE(delete_match_file(song(1, 0, "").c_str()), DELETE_MATCH_KEPT);
        entry(0, "/mnt/net2/f.mpg", BYTES, "mpg");
        cdfsize[0] = 1024;  // as listed: the drive looks roomy enough
        plat_mount_set_space("/mnt/net1", c.free_bytes, 10000 * MB);
        const uint64_t start = plat_clock_ms();
        const std::string log = run();
        const uint64_t took = plat_clock_ms() - start;
        const size_t at = log.find("total ");
        ASSERT_NE(at, std::string::npos) << log;
        long long kb = -1, speed = -1, kept = -1;
        unsigned long long ms = 0;
        EXPECT_EQ(sscanf(log.c_str() + at, "total %lld KB in %llu ms, %lld KB/s, %lld KB kept", &kb, &ms, &speed, &kept), 4)
            << log.substr(at, 80);
        EXPECT_EQ(kb, c.written_kb);
        EXPECT_EQ(ms, took);
        EXPECT_EQ(speed, kb * 1000 / (long long)(took > 0 ? took : 1));
        EXPECT_EQ(kept, c.kept_kb);
        plat_mount_clear_space();
    }
}

TEST_F(CopyEngine, TheStatusLineAndTheBar) {
    char text[64];
    batch_speed_text(20480, 1000 * 1024, text, sizeof text);
    EXPECT_STREQ(text, "20.00 MB/s,Left1000 MB,or50S finish");
    // 300 blocks: three status lines, the bar grows to 404 and no further.
    entry(0, "/mnt/net2/long.mpg", 300 * 131072, "mpg");
    const std::string log = run_at_stick_speed();
    EXPECT_GE(count_of(log, "(60,282) "), 1) << log;
    EXPECT_EQ(log.find("(60,282)  0.00"), std::string::npos) << "no line without a speed";
    for (int x = 170; x < 170 + 404; x += 101) EXPECT_EQ(osd(x, 245), 0xFFFF0000u) << x;
    EXPECT_NE(osd(170 + 404, 245), 0xFFFF0000u) << "never past 404";
    EXPECT_EQ(songinfo_copysong, 1);
}
}  // namespace

namespace {
TEST_F(CopyEngine, ASongRecordedUnderARecordedOnlyTypeIsFoundByItsNumber) {
    const struct {
        const char* name;
        const char* suffix;
        const char* ext;
        char video_type;
    } cases[] = {
        {"b.M2TS", "M2TS", "m2ts", 0}, {"a.ts", "TS", "ts", 0}, {"t.TP", "TP", "tp", 0}, {"c.wma", "wma", "wma", 4},
    };
    for (const auto& c : cases) {
        memset(COPYDATA, 0, sizeof COPYDATA);
        copy_icount = -1;
        entry(0, std::string("/mnt/net2/") + c.name, 1000, c.suffix);
        EXPECT_NE(delete_match_file(song(1, 0, "").c_str()), DELETE_MATCH_KEPT);
        run();
        char found[256] = {};
        const int ext = find_song_on_drives("00500000", found);
        ASSERT_GE(ext, 0) << c.name;
        EXPECT_STREQ(song_file_types[ext], c.ext) << c.name;
        EXPECT_EQ(std::string(found), song(1, 0, c.ext)) << c.name;
        EXPECT_EQ(video_type_of(song_file_types[ext]), c.video_type) << c.name;
    }
    // An older file of one of the ten types wins over a recorded-only one.
    file(song(1, 0, "mpg"), 10);
    char found[256] = {};
    EXPECT_STREQ(song_file_types[find_song_on_drives("00500000", found)], "mpg");
}
}  // namespace
