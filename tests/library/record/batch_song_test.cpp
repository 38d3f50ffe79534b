// The batch lists' records and one song's way from a USB disk into the store.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <sys/statfs.h>
#include <unistd.h>

#include "library/record/batch_song.h"
#include "library/record/song_temp.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_mount.h"
#include "support/test_root.h"

namespace {
constexpr unsigned long long MB = 1ull << 20;

// Pads head with spaces to size - 2 and ends it with CR LF, so the result is exactly size bytes:
// record("12345", 65) is 5 digits, 58 spaces and the line end. A head longer than size - 2 would
// be cut.
std::string record(const std::string& head, int size) {
    std::string r = head;
    r.resize((size_t)size - 2, ' ');
    return r + "\r\n";
}

class BatchSong : public ::testing::Test {
protected:
    TestRoot root;
    // The space figures are set through free functions and not held by the fixture, so they are
    // cleared here or the next test would see them.
    void TearDown() override { plat_mount_clear_space(); }
};

TEST(BatchRecord, NumbersOfRecords) {
    // Five-digit numbers gain three zeros in front, eight-digit ones are taken as they are, and
    // one byte that is no digit refuses the number.
    const struct {
        const char* bytes;
        bool five;
        bool ok;
        const char* no;
    } cases[] = {
        {"12345", true, true, "00012345"},      {"87654321", false, true, "87654321"},
        {"00012345", false, true, "00012345"},  {"1/../", true, false, ""},
        {"../../x\r\n", false, false, ""},      {"1234 ", true, false, ""},
        {"8765432\xB0", false, false, ""},
    };
    for (const auto& c : cases) {
        char rec[16] = {};
        memcpy(rec, c.bytes, strlen(c.bytes));
        // Filled beforehand, so that the empty string expected after a refusal shows that the call
        // itself cleared the buffer.
        char no[9] = "xxxxxxxx";
        EXPECT_EQ(batch_record_song_no(rec, c.five, no), c.ok) << c.bytes;
        EXPECT_STREQ(no, c.no) << c.bytes;
    }
}

TEST(BatchRecord, ListNamesChooseTheForm) {
    // The file name has to match exactly, small letters included, and with a directory in front:
    // the bare "add_song.txt" gets the eight-digit sizes, 173 and 10. A delete record is the
    // digits and CR LF, so 5 + 2 = 7 or 8 + 2 = 10.
    const struct {
        const char* path;
        int add, del;
        bool is_add5;
    } cases[] = {
        {"/mnt/net2/add_song.txt", 65, 10, true},    {"/mnt/net2/add_song_8.txt", 173, 10, false},
        {"/mnt/net2/del_song.txt", 173, 7, false},   {"/mnt/net2/ADD_SONG.TXT", 173, 10, false},
        {"add_song.txt", 173, 10, false},            {"/a/add_song.txt.bak", 173, 10, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(batch_add_record_size(c.path), c.add) << c.path;
        EXPECT_EQ(batch_del_record_size(c.path), c.del) << c.path;
        EXPECT_EQ(batch_list_is(c.path, "add_song.txt"), c.is_add5) << c.path;
    }
}

TEST_F(BatchSong, WholeRecordsAndTheirLineEnds) {
    // 17 bytes: two records of 7 and a tail of 3, which is too short to be read as a record.
    root.write("/mnt/net2/del_song.txt", "12345\r\n54321\r\n999");
    FILE* fp = plat_fopen("/mnt/net2/del_song.txt", "rb");
    ASSERT_NE(fp, nullptr);
    char rec[7];
    int n = 0;
    while (batch_list_next(fp, rec, 7) == 1) {
        EXPECT_TRUE(batch_record_has_crlf(rec, 7));
        n++;
    }
    fclose(fp);
    EXPECT_EQ(n, 2);  // the short tail ends the list
    // Two LFs fill the last two bytes but are not a line end; CR has to come before LF.
    EXPECT_FALSE(batch_record_has_crlf("12345\n\n", 7));
}

TEST_F(BatchSong, DestinationFollowsTheNumbersTree) {
    // The zeros in front of a five-digit number are dropped before the path is built: 00012345 is
    // stored as 1/23/12345, while an eight-digit number uses its first three pairs as directories.
    const struct {
        const char* no;
        int ext;
        const char* path;
    } cases[] = {
        {"00012345", 2, "/mnt/net2/song/1/23/12345.mpg"},
        {"87654321", 4, "/mnt/net2/song/87/65/43/87654321.avi"},
    };
    for (const auto& c : cases) {
        char dst[256];
        ASSERT_EQ(batch_song_destination(2, c.no, c.ext, dst), 0) << c.no;
        EXPECT_STREQ(dst, c.path);
        std::string dir = c.path;
        // The call also makes the directories above the song, so that a copy can be put there; the
        // song file itself is not written here.
        EXPECT_TRUE(root.exists(dir.substr(0, dir.rfind('/')))) << c.no;
    }
    char dst[256];
    // A refused number leaves dst empty, so no earlier path can be taken for the answer.
    EXPECT_EQ(batch_song_destination(2, "1/../..", 2, dst), -1);
    EXPECT_STREQ(dst, "");
}

TEST_F(BatchSong, SourceBesideTheListWhateverTheCase) {
    root.write("/mnt/net2/list/12345.MPG", "m");
    root.write("/mnt/net2/list/87654321.avi", "a");
    char src[256];
    // The result is the index of the file's type, here 2 for mpg and 4 for avi, and src keeps the
    // name's case as it is on the disk.
    EXPECT_EQ(batch_song_source("/mnt/net2/list/add_song.txt", "00012345", true, src), 2);
    EXPECT_STREQ(src, "/mnt/net2/list/12345.MPG");
    EXPECT_EQ(batch_song_source("/mnt/net2/list/add_song_8.txt", "87654321", false, src), 4);
    // In the eight-digit form the zeros count as part of the name, so 12345.MPG in the same
    // directory is no match for 00012345.
    EXPECT_EQ(batch_song_source("/mnt/net2/list/add_song_8.txt", "00012345", false, src), -1);
}

struct Reports {
    uint64_t bytes = 0;
    int calls = 0;
};
void count_report(void* ctx, uint64_t bytes, int) {
    auto* r = static_cast<Reports*>(ctx);
    // The bytes given are those since the last report, not a running total, so they are summed.
    r->bytes += bytes;
    r->calls++;
}

TEST_F(BatchSong, CopyThroughTheTemporary) {
    // The odd 77 bytes make the last block a partial one, and the last report covers the 48 blocks
    // left after 202 and those 77 bytes.
    std::string media(BATCH_COPY_BLOCK * 250 + 77, '\0');
    for (size_t i = 0; i < media.size(); i++) media[i] = (char)(i * 31);
    root.write("/mnt/net2/12345.mpg", media);
    char tmp[256], tmp2[256];
    ASSERT_EQ(batch_temp_file(1, tmp), 0);
    ASSERT_EQ(batch_temp_file(1, tmp2), 0);
    EXPECT_STRNE(tmp, tmp2);
    EXPECT_EQ(std::string(tmp).rfind("/mnt/net1/song/s-", 0), 0u) << tmp;

    Reports r;
    EXPECT_EQ(batch_copy_to_temp("/mnt/net2/12345.mpg", tmp, nullptr, count_report, &r), BATCH_COPY_OK);
    EXPECT_EQ(root.read(tmp), media);
    EXPECT_EQ(r.bytes, media.size());
    EXPECT_EQ(r.calls, 3);  // after 101 and 202 blocks, and the rest

    // Set before the copy starts, so the call has to notice it without help from another thread,
    // and has to remove its temporary.
    std::atomic<int> stop{1};
    EXPECT_EQ(batch_copy_to_temp("/mnt/net2/12345.mpg", tmp2, &stop, nullptr, nullptr), BATCH_COPY_CANCELLED);
    EXPECT_FALSE(root.exists(tmp2));
    ASSERT_EQ(batch_temp_file(1, tmp2), 0);
    EXPECT_EQ(batch_copy_to_temp("/mnt/net2/missing.mpg", tmp2, nullptr, nullptr, nullptr), BATCH_COPY_READ_FAILED);
    EXPECT_FALSE(root.exists(tmp2));

    // A temporary something wrote into meanwhile is emptied first: no stale tail behind the copy.
    ASSERT_EQ(batch_temp_file(1, tmp2), 0);
    root.write(tmp2, std::string(BATCH_COPY_BLOCK * 3, 'x'));
    root.write("/mnt/net2/short.mpg", "short");
    EXPECT_EQ(batch_copy_to_temp("/mnt/net2/short.mpg", tmp2, nullptr, nullptr, nullptr), BATCH_COPY_OK);
    EXPECT_EQ(root.read(tmp2), "short");

    // An empty source is a whole copy of nothing, not a failed read, so its temporary stays.
    root.write("/mnt/net2/empty.mpg", "");
    ASSERT_EQ(batch_temp_file(1, tmp2), 0);
    EXPECT_EQ(batch_copy_to_temp("/mnt/net2/empty.mpg", tmp2, nullptr, nullptr, nullptr), BATCH_COPY_OK);
    EXPECT_TRUE(root.exists(tmp2));
}

// A source that ends before the length it had as its copy began (cut short while it is copied:
// here at the first report) is a failed read, and its temporary goes.
TEST_F(BatchSong, ACopyCutShortFails) {
    root.write("/mnt/net2/12345.mpg", std::string(BATCH_COPY_BLOCK * 8, 'm'));
    char tmp[256];
    ASSERT_EQ(batch_temp_file(1, tmp), 0);
    struct Cut {
        std::string source;
        int reports = 0;
    } cut{root.host("/mnt/net2/12345.mpg")};
    const auto report = [](void* ctx, uint64_t, int) {
        auto* c = static_cast<Cut*>(ctx);
        // truncate is the host's own call, so it needs the host path from root.host and not the
        // machine path.
        if (c->reports++ == 0) truncate(c->source.c_str(), BATCH_COPY_BLOCK * 3);
    };
    // With a report after two blocks, the first one cuts the file from 8 blocks to 3. The third
    // block is still read, then the file ends 5 blocks short of its starting length.
    EXPECT_EQ(batch_copy_to_temp_in("/mnt/net2/12345.mpg", tmp, BATCH_COPY_BLOCK, 2, nullptr, report, &cut),
              BATCH_COPY_READ_FAILED);
    EXPECT_EQ(cut.reports, 2) << "after two blocks, and the one more the file then held";
    EXPECT_FALSE(root.exists(tmp));
}

// A whole copy takes the song's name over its old file; only then do the song's files of other
// extensions go. A rename that fails leaves the old song as it was.
TEST_F(BatchSong, PuttingACopyInPlaceNeverLeavesTheNumberWithoutASong) {
    const std::string dir = "/mnt/net1/song/12/34/56/";
    const struct {
        const char* name;
        bool rename_fails;
        const char* mpg;  // what the song's files hold afterwards; null: gone
        const char* dat;
    } cases[] = {
        {"rename over the old file", false, "new", nullptr},
        {"rename fails", true, "old mpg", "old dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        root.write(dir + "12345678.mpg", "old mpg");
        root.write(dir + "12345678.dat", "old dat");
        // This name begins with the same eight digits, so it would go too if old files were
        // matched by prefix without the dot.
        root.write(dir + "123456789.mpg", "another number");
        char tmp[256];
        ASSERT_EQ(batch_temp_file(1, tmp), 0);
        root.write(tmp, "new");
        if (c.rename_fails) plat_remove(tmp);  // gone from under the copy: the rename cannot happen
        EXPECT_EQ(batch_put_in_place(tmp, (dir + "12345678.mpg").c_str()), c.rename_fails ? -1 : 0);
        // A missing file is compared as "(gone)", so one check covers both a wrong content and a
        // wrong presence.
        EXPECT_EQ(root.exists(dir + "12345678.mpg") ? root.read(dir + "12345678.mpg") : "(gone)", c.mpg ? c.mpg : "(gone)");
        EXPECT_EQ(root.exists(dir + "12345678.dat") ? root.read(dir + "12345678.dat") : "(gone)", c.dat ? c.dat : "(gone)");
        EXPECT_EQ(root.read(dir + "123456789.mpg"), "another number");
        EXPECT_FALSE(root.exists(tmp));
    }
}

TEST_F(BatchSong, DrivesWithRoom) {
    for (int n = 1; n <= 3; n++) root.write("/mnt/net" + std::to_string(n) + "/vod_tolm/x", "");
    plat_mount_set_space("/mnt/net1", 1000 * MB, 10000 * MB);
    plat_mount_set_space("/mnt/net2", 2048 * MB, 10000 * MB);
    plat_mount_set_space("/mnt/net3", 5000 * MB, 10000 * MB);
    // The list's own drive is passed over and drive 1 has too little free, which leaves drive 3. A
    // result of 0 means that no drive will do.
    EXPECT_EQ(batch_first_drive("/mnt/net2/add_song.txt", 3), 3);
    EXPECT_EQ(batch_first_drive("/mnt/net3/add_song.txt", 3), 0);  // 2048 MB is not more than 2048
    EXPECT_EQ(batch_room_drive(1, 3, 100 * MB), 3);
    // Even with 0 bytes asked for, neither drive 1 nor drive 2 is taken: the 2048 MB limit holds
    // here too.
    EXPECT_EQ(batch_room_drive(1, 2, 0), 0);
    // One MB above the limit is enough to make drive 1 eligible.
    plat_mount_set_space("/mnt/net1", 2049 * MB, 10000 * MB);
    EXPECT_EQ(batch_first_drive("/mnt/net3/add_song.txt", 3), 1);
    EXPECT_EQ(batch_first_drive("/mnt/net1/add_song.txt", 3), 3);  // drive 1 holds the list
}

TEST_F(BatchSong, FuseMountsSayFuse) {
    root.write("/etc/mtab", "/dev/sdb1 /mnt/net2 fuseblk rw 0 0\n/dev/sdc1 /mnt/net3 vfat rw 0 0\n");
    // These files make the two mount directories exist under the test root; the type reported then
    // follows each mount's line in mtab.
    root.write("/mnt/net2/a", "");
    root.write("/mnt/net3/a", "");
    struct statfs st;
    ASSERT_EQ(plat_statfs("/mnt/net2", &st), 0);
    EXPECT_EQ((long)st.f_type, 0x65735546L);
    ASSERT_EQ(plat_statfs("/mnt/net3", &st), 0);
    EXPECT_NE((long)st.f_type, 0x65735546L);
}

TEST_F(BatchSong, RecordingOnTheDrive) {
    const std::string r5 = record("12345", 65);
    // A 65-byte record goes unchanged into both the new-songs list and the drive's song list.
    ASSERT_EQ(batch_record_song(2, r5.data(), 65), 0);
    EXPECT_EQ(root.read("/mnt/net2/vod_tolm/NewAddSong.txt"), r5);
    EXPECT_EQ(root.read("/mnt/net2/vod_tolm/song_vexo.txt"), r5);

    // The eight-digit new-songs list holds 68-byte records, so the 173-byte one is shortened to
    // its first 66 bytes and CR LF, and is put in front of what the list held. The song list keeps
    // all 173 bytes.
    const std::string old68 = record("11111111", 68);
    root.write("/mnt/net2/vod_tolm/NewAddSong_8.txt", old68);
    const std::string r8 = record("87654321", 173);
    ASSERT_EQ(batch_record_song(2, r8.data(), 173), 0);
    const std::string head = root.read("/mnt/net2/vod_tolm/NewAddSong_8.txt");
    ASSERT_EQ(head.size(), 68u * 2);
    EXPECT_EQ(head.substr(0, 8), "87654321");
    EXPECT_EQ(head.substr(66, 2), "\r\n");
    EXPECT_EQ(head.substr(68), old68);
    EXPECT_EQ(root.read("/mnt/net2/vod_tolm/song_vexo_8.txt"), r8);
}
}  // namespace

// A batch add from a slowed drive (kvod --read-speed) takes the time its bytes need there: the
// long-work pages can make a copy long.
TEST_F(BatchSong, ACopyFromASlowedDriveTakesItsTime) {
    root.write("/mnt/net2/slow.mpg", std::string(500 * 1024, 's'));
    char tmp[256];
    ASSERT_EQ(batch_temp_file(1, tmp), 0);
    // On the manual clock the time taken can be checked exactly, without the host's own copying
    // time in it.
    plat_clock_set_manual(true);
    plat_mount_set_read_speed("/mnt/net2", 100);
    const uint64_t from = plat_clock_ms();
    EXPECT_EQ(batch_copy_to_temp("/mnt/net2/slow.mpg", tmp, nullptr, nullptr, nullptr), BATCH_COPY_OK);
    const uint64_t took = plat_clock_ms() - from;
    // TearDown resets the drives' space but not the read speed or the clock, so both are put back
    // here for the tests that follow.
    plat_mount_set_read_speed("/mnt/net2", 0);
    plat_clock_set_manual(false);
    EXPECT_EQ(took, 5000u) << "500 KiB at 100 KiB a second";
    EXPECT_EQ(root.read(tmp).size(), 500u * 1024);
}
