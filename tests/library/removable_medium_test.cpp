// A failed read of a removable medium said in the log: a read error while the medium is there,
// one plain "taken out" line when it is gone (however many reads fail after it, from whichever
// thread), said again after the medium came back and went again.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "library/removable_medium.h"
#include "platform/host/plat_clock.h"
#include "support/test_root.h"

namespace {
constexpr const char* kOneDrive = "major minor  #blocks  name\n\n   8        1  976760832 sda1\n";
constexpr const char* kTwoDrives =
    "major minor  #blocks  name\n\n   8        1  976760832 sda1\n   8       17    7831520 sdb1\n";

size_t count_of(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

struct MediumTakenOut : ::testing::Test {
    TestRoot root;
    void SetUp() override { plat_clock_set_manual(true); }
    void TearDown() override {
        medium_back(MEDIUM_STICK);
        plat_clock_set_manual(false);
    }
    // The reads of path that fail on the player's thread, as the player's probe meets them: what
    // the log got.
    static std::string failed_reads_elsewhere(const char* path, int reads) {
        CaptureFd err(2);
        std::thread player([&] {
            for (int i = 0; i < reads; i++) DPRINTF_MEDIUM_READ(path, "can't open media file '%s' for probing\n", path);
        });
        player.join();
        return err.finish();
    }
};

TEST_F(MediumTakenOut, PathsOnTheDiscAndTheUsbDisks) {
    const struct {
        const char* path;
        RemovableMedium medium;
    } cases[] = {{nullptr, MEDIUM_DISC},           {"/mnt/cdrom/video_ts/vts_01_1.vob", MEDIUM_DISC},
                 {"/mnt/net2/a.mpg", MEDIUM_STICK},   {"/mnt/net12/clips/b.avi", MEDIUM_STICK},
                 {"/mnt/net2", MEDIUM_STICK},         {"/mnt/net1/song/1/23/12345.mpg", MEDIUM_NONE},
                 {"/mnt/net2x/a.mpg", MEDIUM_NONE},   {"/mnt/vod_tolm/song_vexo_8.txt", MEDIUM_NONE}};
    for (const auto& c : cases) EXPECT_EQ(removable_medium_of(c.path), c.medium) << (c.path ? c.path : "(raw reads)");
}

TEST_F(MediumTakenOut, AStickPulledIsSaidOnceAsTakenOutNotAsAReadError) {
    const std::string error_mark = "\33[0;31m[";
    const std::string taken_out = "can't open media file '/mnt/net2/a.mpg' for probing: the USB disk was taken out";

    root.write("/proc/partitions", kTwoDrives);
    std::string log = failed_reads_elsewhere("/mnt/net2/a.mpg", 1);
    EXPECT_EQ(count_of(log, error_mark + "removable_medium_test.cpp]"), 1u) << "the stick there: a read error\n" << log;
    EXPECT_EQ(count_of(log, "taken out"), 0u) << log;

    root.write("/proc/partitions", kOneDrive);
    log = failed_reads_elsewhere("/mnt/net2/a.mpg", 3);
    EXPECT_EQ(count_of(log, error_mark), 0u) << log;
    EXPECT_EQ(count_of(log, taken_out), 1u) << log;

    // Plugged and pulled again: said again.
    medium_back(MEDIUM_STICK);
    log = failed_reads_elsewhere("/mnt/net2/a.mpg", 2);
    EXPECT_EQ(count_of(log, error_mark), 0u) << log;
    EXPECT_EQ(count_of(log, taken_out), 1u) << log;

    // A path on the song drive is no removable medium's: its failure is an error at once.
    log = failed_reads_elsewhere("/mnt/net1/song/1/23/12345.mpg", 1);
    EXPECT_EQ(count_of(log, error_mark), 1u) << log;
}
}  // namespace
