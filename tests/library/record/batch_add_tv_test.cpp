// The TV batch add: reading the list, matching the media beside it, the target drive, the
// overwrite question, the copy with its cancel and failures, filing and the lists written.
#include <atomic>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <thread>
#include <unistd.h>

#include "library/record/batch_tv_rig.h"
#include "platform/host/plat_fs.h"

namespace {
// These are raw key bytes, queued in the rig's answers or handed to proc_key1. DELETE_KEY 0x55 is
// the letter 'U'.
constexpr uint8_t ENTER = 'Q', DELETE_KEY = 0x55, BACK_KEY = '@';

// Most tests lay out a list and its media on the stick, /mnt/net2, run the real batch add, and
// then check the captured log, the files on the drives and the list files written.
class BatchAddTv : public BatchTvRig {
protected:
    // Runs the batch add from the stick's directory dir; the log it wrote.
    std::string add_from(const char* dir) {
        // The directory has to be chosen before the job starts. The capture covers file descriptor
        // 2 for the whole run, so the texts and positions the tests look for are found in the
        // returned log.
        chosen_dir(dir);
        CaptureFd err(2);
        BatchAddSong_Analysis(2);
        return err.finish();
    }
    // The drive number is the N of /mnt/netN, so lists(3, name) reads /mnt/net3/vod_tolm/name.
    std::string lists(int drive, const char* name) const {
        return root().read("/mnt/net" + std::to_string(drive) + "/vod_tolm/" + name);
    }
};

TEST_F(BatchAddTv, TheSpeedLineChoosesItsUnitByWhatIsLeft) {
    // The speed is in KB a second and the table's room in MB. 6000 MB at 10240 KB/s is 600 s,
    // shown as 10M. A GB is counted as 1000 MB here: 5121 MB shows as 5.1, where dividing by 1024
    // would give 5.0. Fractions are cut, not rounded: 1000 KB/s is 0.976 MB/s and shows 0.97, and
    // 3414 s shows 56M. The time's unit follows the room left, so 1024 MB stays in seconds even at
    // 1048S.
    const struct {
        int64_t speed, left_mb;
        const char* text;
    } cases[] = {
        {10240, 6000, "10.00 MB/s,Left6.0 GB,or10M finish"},
        {10240, 2000, "10.00 MB/s,Left2.00 GB,or200S finish"},
        {10240, 500, "10.00 MB/s,Left500 MB,or50S finish"},
        {1536, 5121, " 1.50 MB/s,Left5.1 GB,or56M finish"},
        {1000, 1024, " 0.97 MB/s,Left1024 MB,or1048S finish"},
    };
    for (const auto& c : cases) {
        char text[128];
        batch_speed_text(c.speed, c.left_mb * 1024, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.speed << " " << c.left_mb;
    }
}

TEST_F(BatchAddTv, TheListReaderTakesWholeRecordsUpToNineHundred) {
    // A short record is 65 bytes, the last two of them CR LF. The reader returns 1 for a list it
    // could read, 2 for a file of another form and 0 for one it cannot open.
    const std::string good = list_record("12345", 65);
    const struct {
        const char* name;
        std::string bytes;
        int result, count;
    } cases[] = {
        {"901 records", [&] { std::string s; for (int i = 0; i < 901; i++) s += good; return s; }(), 1, 900},
        {"first record without CR LF", list_record("12345", 65, false) + good, 2, 0},
        {"a later record without CR LF", good + list_record("12346", 65, false) + good, 2, 0},
        // Each record followed by an empty line: the first reads well, the others out of step.
        {"records of 67 bytes", good + "\r\n" + list_record("12346", 65) + "\r\n", 2, 0},
        {"a short tail", good + "123", 1, 1},
        {"empty", "", 1, 0},
    };
    // The buffer holds BATCH_TV_MAX_RECORDS records of 65 bytes and no more, so a reader that went
    // on past its limit would write beyond the end.
    std::vector<char> buffer(65 * BATCH_TV_MAX_RECORDS);
    for (const auto& c : cases) {
        root().write("/mnt/net2/add_song.txt", c.bytes);
        // Starting from -1 shows that the reader sets the count itself, also for an empty file and
        // for a refused one, where the good records before the bad one are not counted.
        int count = -1;
        EXPECT_EQ(ReadADDSongTxt("/mnt/net2/add_song.txt", &count, buffer.data(), 65), c.result) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
    }
    // A missing file gives 0 where an empty one gives 1. Both leave a count of 0, so the result
    // alone tells them apart.
    int count = -1;
    EXPECT_EQ(ReadADDSongTxt("/mnt/net2/missing.txt", &count, buffer.data(), 65), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(BatchAddTv, FiveDigitSongsAreMatchedByNameAndFiledUnderTheirNumbers) {
    // 99999 is in the catalogue but in no list on the drives, so the count of 3 checked at the end
    // can come only from loading the catalogue again.
    catalogue_of({"00099999"});
    // Five records take five paths: a plain match, near misses, a double match, another extension,
    // and a number that is not all digits. The last is dropped without a notice, which is why "No
    // song file" is expected once and not twice.
    root().write("/mnt/net2/pack/add_song.txt", list_record("12345", 65) + list_record("23456", 65) +
                                                    list_record("34567", 65) + list_record("45678", 65) +
                                                    list_record("9x999", 65));
    file("/mnt/net2/pack/12345.MPG", 300000);  // on a case-sensitive disk: opened as listed
    file("/mnt/net2/pack/23456_a.mpg", 10);    // neither matches 23456
    file("/mnt/net2/pack/23456.mpeg", 10);
    file("/mnt/net2/pack/34567.mpg", 20);  // two files, one song
    file("/mnt/net2/pack/34567.avi", 20);
    file("/mnt/net2/pack/45678.dat", 40);
    const std::string log = add_from("/mnt/net2/pack");
    // The folders come from the digits: 12345 goes to 1/23/12345. The extension is stored in lower
    // case although the source file is .MPG.
    EXPECT_EQ(root().read("/mnt/net1/song/1/23/12345.mpg").size(), 300000u);
    EXPECT_FALSE(root().exists(media_path(1, "00023456", "mpg")));
    // Either file may win, since a directory is listed in no fixed order. EXPECT_NE on the two
    // flags acts as an exclusive or: it fails when both were copied and when neither was.
    const bool mpg = root().exists(media_path(1, "00034567", "mpg")), avi = root().exists(media_path(1, "00034567", "avi"));
    EXPECT_NE(mpg, avi) << "matched once";
    EXPECT_TRUE(root().exists(media_path(1, "00045678", "dat")));
    // Filed records end in CR LF.
    const std::string vexo = lists(1, "song_vexo.txt");
    // ASSERT stops the test here on a wrong size, because the substr calls below throw when they
    // start past the end. Three records make 195 bytes, so the last CR LF is at 193.
    ASSERT_EQ(vexo.size(), 3u * 65);
    // The records keep the order of the add list, and the unmatched 23456 leaves no gap between
    // 12345 and 34567.
    EXPECT_EQ(vexo.substr(0, 5), "12345");
    EXPECT_EQ(vexo.substr(65, 5), "34567");
    EXPECT_EQ(vexo.substr(130, 5), "45678");
    EXPECT_EQ(vexo.substr(193, 2), "\r\n");
    EXPECT_EQ(lists(1, "NewAddSong.txt"), vexo);
    EXPECT_TRUE(names("/mnt/net1/song", "s-").empty()) << "no temporary left";
    EXPECT_EQ(g_local_song_cnt, 3u) << "catalogue loaded from the lists";
    EXPECT_EQ(count_of(log, "No song file"), 1) << "23456 has no file";
    EXPECT_EQ(count_of(log, "Read Song fail"), 0) << "no file failed its read";
    EXPECT_EQ(copy_del_keyflag, 0) << "the add and delete page was drawn again";
    EXPECT_EQ(SetupPageFlag, 2);
}

TEST_F(BatchAddTv, EightDigitListsFileWhereTheSongSearchLooks) {
    catalogue_of({"00099999"});
    // Records of the eight-digit list are 173 bytes long. 00012345 has three leading zeros and is
    // filed in the five-digit place, 1/23/12345, while 12345678 uses its full number, 12/34/56.
    root().write("/mnt/net2/eight/add_song_8.txt", list_record("00012345", 173) + list_record("12345678", 173));
    file("/mnt/net2/eight/00012345.avi", 100);
    file("/mnt/net2/eight/12345678.AVI", 200);
    add_from("/mnt/net2/eight");
    EXPECT_TRUE(root().exists("/mnt/net1/song/1/23/12345.avi"));
    char found[256];
    EXPECT_GE(find_song_on_drives("00012345", found), 0) << "found by its number";
    EXPECT_TRUE(root().exists("/mnt/net1/song/12/34/56/12345678.avi"));
    const std::string vexo8 = lists(1, "song_vexo_8.txt");
    EXPECT_EQ(vexo8.size(), 2u * 173);
    const std::string head = lists(1, "NewAddSong_8.txt");
    // The long new-song list has its own record size, 68 bytes, and runs newest first. The short
    // NewAddSong.txt in the test above keeps the order of filing.
    ASSERT_EQ(head.size(), 2u * 68);
    EXPECT_EQ(head.substr(0, 8), "12345678") << "the last filed at the head";
    EXPECT_EQ(g_song_change, 1);
}

TEST_F(BatchAddTv, AnOverwrittenSongLeavesEveryDrive) {
    catalogue_of({"00012345"});
    // Drive 3 another song drive holding the old file and record.
    root().write("/mnt/net3/vod_tolm/song_vexo.txt", list_record("12345", 65) + list_record("55555", 65));
    // The old file is filled with 'o' and the new one with 'n', so the content shows which of them
    // is in place. The old one also has another extension, so writing the new copy cannot replace
    // it by name.
    file(media_path(3, "00012345", "dat"), 10, 'o');
    root().write("/mnt/net1/vod_tolm/song_vexo.txt", list_record("12345", 65));
    // 100 MB is below the 2048 MB a target drive must have, so the copy goes to drive 1, yet it is
    // ample for writing drive 3's list again.
    plat_mount_set_space("/mnt/net3", 100 * MB, 1000 * MB);
    drives(3);
    std::filesystem::create_directories(root().host("/mnt/net2/new"));
    root().write("/mnt/net2/new/add_song.txt", list_record("12345", 65));
    file("/mnt/net2/new/12345.mpg", 50, 'n');
    answers = {ENTER};
    chosen_dir("/mnt/net2/new");
    CaptureFd err(2);
    BatchAddSong_Analysis(2);
    const std::string log = err.finish();
    EXPECT_NE(log.find("The Same No.,check..."), std::string::npos);
    EXPECT_FALSE(root().exists(media_path(3, "00012345", "dat"))) << "the old file is gone";
    EXPECT_EQ(root().read("/mnt/net1/song/1/23/12345.mpg"), std::string(50, 'n'));
    EXPECT_EQ(lists(3, "song_vexo.txt"), list_record("55555", 65));
    // The old and new records are the same bytes, so what this proves is the number: a record left
    // behind or added twice would make the list 130 bytes long.
    EXPECT_EQ(lists(1, "song_vexo.txt"), list_record("12345", 65)) << "one record, the new one";
}

// An overwrite whose old song cannot be taken away is said and counted as not added: an old file
// that stays keeps the old song whole and drops the copy; old records that stay (their drive
// full) keep naming the song, now its new file, and no second record is added.
TEST_F(BatchAddTv, AnOverwriteWhoseOldSongStaysIsCountedNotAdded) {
    // The cases block opposite halves of the removal. With the file kept, the new copy must go.
    // With the records kept, the old file is already gone, so the new copy must stay for those
    // records to have a file.
    const struct {
        const char* name;
        bool file_stays;
    } cases[] = {{"old file not removed", true}, {"old records not removed", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        catalogue_of({"00012345"});
        root().write("/mnt/net3/vod_tolm/song_vexo.txt", list_record("12345", 65) + list_record("55555", 65));
        file(media_path(3, "00012345", "dat"), 10, 'o');
        root().write("/mnt/net1/vod_tolm/song_vexo.txt", list_record("12345", 65));
        // With no free space drive 3 cannot take a new copy of its list, so its records stay. With
        // 100 MB the list could be written, and it is the failing file removal that stops the
        // overwrite.
        plat_mount_set_space("/mnt/net3", c.file_stays ? 100 * MB : 0, 1000 * MB);
        drives(3);
        if (c.file_stays) plat_fs_fail_removes_of("/mnt/net3/song");
        std::filesystem::create_directories(root().host("/mnt/net2/new"));
        root().write("/mnt/net2/new/add_song.txt", list_record("12345", 65));
        file("/mnt/net2/new/12345.mpg", 50, 'n');
        answers = {ENTER};
        const std::string log = add_from("/mnt/net2/new");
        // The failure is a global setting. It is taken off here so that it does not reach the next
        // case, which needs the old file to be removable.
        plat_fs_fail_removes_of(nullptr);
        EXPECT_NE(log.find("Write Song fail"), std::string::npos) << log;
        EXPECT_NE(log.find("Added 0, failed 1"), std::string::npos) << log;
        EXPECT_EQ(root().exists(media_path(3, "00012345", "dat")), c.file_stays);
        EXPECT_EQ(root().exists("/mnt/net1/song/1/23/12345.mpg"), !c.file_stays);
        EXPECT_TRUE(names("/mnt/net1/song", "s-").empty());
        EXPECT_EQ(lists(3, "song_vexo.txt"), list_record("12345", 65) + list_record("55555", 65));
        EXPECT_EQ(lists(1, "song_vexo.txt"), list_record("12345", 65)) << "the old record alone";
    }
}

TEST_F(BatchAddTv, SongsAlreadyThereAreLeftWithoutAnOverwrite) {
    // An empty queue means no key arrives, so the question has to run out by itself and be taken
    // as a no.
    const struct {
        const char* name;
        std::deque<uint8_t> keys;
    } cases[] = {{"[Delete]", {DELETE_KEY}}, {"no answer in 10 s", {}}};
    for (const auto& c : cases) {
        catalogue_of({"00012345"});
        root().write("/mnt/net2/same/add_song.txt", list_record("12345", 65));
        file("/mnt/net2/same/12345.mpg", 10);
        answers = c.keys;
        const uint64_t start = plat_clock_ms();
        const std::string log = add_from("/mnt/net2/same");
        // The countdown is printed two characters wide: "10" at the start and " 1" at the end,
        // hence the second space in the text looked for below.
        EXPECT_NE(log.find("(570,245) 10"), std::string::npos) << c.name;
        if (c.keys.empty()) {
            EXPECT_NE(log.find("(570,245)  1"), std::string::npos) << c.name;
            EXPECT_GE(plat_clock_ms() - start, 10000u) << c.name;
        }
        // The song left alone was the only one listed, so nothing remains to copy and the job ends
        // as it does for a list without matches.
        EXPECT_NE(log.find("No Data"), std::string::npos) << c.name;
        EXPECT_FALSE(root().exists("/mnt/net1/song/1/23/12345.mpg")) << c.name;
    }
}

// The stick is never the target; a song drive with less room than the touch's batch add asks for
// is refused with the same words the touch says of it.
TEST_F(BatchAddTv, TheStickIsNeverTheTarget) {
    // Both sizes are under the 2048 MB limit, one far below it and one nearer.
    for (unsigned long long free_mb : {500ull, 1500ull}) {
        plat_mount_set_space("/mnt/net1", free_mb * MB, 10000 * MB);
        // The stick has by far the most room, so a choice made by free space alone would pick it.
        plat_mount_set_space("/mnt/net2", 90000 * MB, 100000 * MB);
        root().write("/mnt/net2/pack/add_song.txt", list_record("12345", 65));
        file("/mnt/net2/pack/12345.mpg", 10);
        const std::string log = add_from("/mnt/net2/pack");
        EXPECT_NE(log.find("HDD Avaliable too less"), std::string::npos) << free_mb;
        EXPECT_NE(log.find("HDD Space<2048 MB"), std::string::npos) << free_mb;
        EXPECT_FALSE(root().exists("/mnt/net2/song")) << free_mb;
        EXPECT_FALSE(root().exists("/mnt/net1/song/1/23/12345.mpg")) << free_mb;
    }
}

TEST_F(BatchAddTv, AListThatCannotBeUsedEndsTheJob) {
    // Three different ends are told apart. A bad form is named as such; 4 bytes hold no whole
    // 65-byte record, which counts as a list that could not be opened; and a good list without
    // media beside it has no data.
    const struct {
        const char* name;
        std::string list;
        const char* text;
    } cases[] = {
        {"first record without CR LF", list_record("12345", 65, false), "Not an add list; none added"},
        {"records of 67 bytes", list_record("12345", 65) + "\r\n" + list_record("12346", 65) + "\r\n",
         "Not an add list; none added"},
        {"no whole record", "1234", "Open Songlist fail"},
        {"nothing matched", list_record("12345", 65), "No Data"},
    };
    for (const auto& c : cases) {
        root().write("/mnt/net2/bad/add_song.txt", c.list);
        const std::string log = add_from("/mnt/net2/bad");
        EXPECT_NE(log.find(c.text), std::string::npos) << c.name;
        EXPECT_TRUE(names("/mnt/net1/song").empty()) << c.name;
    }
}

TEST_F(BatchAddTv, AFullDriveFailsTheSongAndLeavesNoTemporary) {
    // 11111 has no file; while its notice is up the drive fills to less than one chunk.
    root().write("/mnt/net2/pack/add_song.txt", list_record("11111", 65) + list_record("12345", 65));
    file("/mnt/net2/pack/12345.mpg", 3 * BATCH_TV_CHUNK);
    // The drive must look roomy when the target is chosen and be full when the copy writes. The
    // notice for 11111 falls between the two, and its sleep of half a second or more is the
    // signal. Shorter sleeps are let through, and once 1000 bytes or fewer are left the hook does
    // nothing more.
    plat_clock_set_sleep_hook([](uint64_t us) {
        struct statfs st;
        if (us < 500000 || plat_statfs("/mnt/net1", &st) != 0) return;
        // The cast comes before the multiplication, so the product is worked out in 64 bits.
        const unsigned long long left = (unsigned long long)st.f_bavail * st.f_bsize;
        if (left > 1000) plat_mount_spend_space("/mnt/net1", left - 1000);
    });
    const std::string log = add_from("/mnt/net2/pack");
    const size_t write_fail = log.find("Write Song fail");
    ASSERT_NE(write_fail, std::string::npos);
    // The search starts at the write failure, so the copy failure has to be reported after it.
    EXPECT_NE(log.find("Copy Song fail", write_fail), std::string::npos);
    EXPECT_TRUE(names("/mnt/net1/song", "s-").empty());
    EXPECT_FALSE(root().exists("/mnt/net1/song/1/23/12345.mpg"));
    EXPECT_EQ(lists(1, "song_vexo.txt"), "");
}

TEST_F(BatchAddTv, BackDuringTheFirstFileCancelsAndReloads) {
    root().write("/mnt/net1/vod_tolm/song_vexo.txt", list_record("77777", 65));
    root().write("/mnt/net2/pack/add_song.txt", list_record("12345", 65) + list_record("23456", 65));
    // The file is 256 chunks long so that the copy is still running when the key sent after the
    // first chunk arrives.
    file("/mnt/net2/pack/12345.mpg", 256 * BATCH_TV_CHUNK);
    file("/mnt/net2/pack/23456.mpg", 10);
    // [Back] comes as the key box would send it, once the first chunk is in the temporary file.
    CopyWatch presser(*this, BATCH_TV_CHUNK, [] {
        // The two bytes go in one after the other, 0x97 first and the key itself second.
        proc_key1(0x97);
        proc_key1(BACK_KEY);
    });
    const std::string log = add_from("/mnt/net2/pack");
    // The watcher uses the fixture, so it has to finish before the test does.
    presser.join();
    EXPECT_NE(log.find("Cancel Record"), std::string::npos);
    EXPECT_TRUE(names("/mnt/net1/song", "s-").empty());
    EXPECT_FALSE(root().exists("/mnt/net1/song/1/23/12345.mpg"));
    EXPECT_FALSE(root().exists("/mnt/net1/song/2/34/23456.mpg")) << "the batch stopped";
    EXPECT_NE(log.find("Data saving , wait!"), std::string::npos);
    // The one song is 77777, whose record was on the drive beforehand; the cancelled song added
    // none.
    EXPECT_EQ(g_local_song_cnt, 1u) << "catalogue loaded again";
}

TEST_F(BatchAddTv, AFileGoneBeforeItsCopyIsPassedOver) {
    // 11111 has no file; while its notice is up, the file of 34567 (matched already) goes.
    root().write("/mnt/net2/pack/add_song.txt",
                 list_record("11111", 65) + list_record("23456", 65) + list_record("34567", 65));
    file("/mnt/net2/pack/23456.mpg", 10);
    file("/mnt/net2/pack/34567.mpg", 10);
    // The hook's lambda captures nothing, so the path reaches it through a static, set again at
    // each run.
    static std::string gone;
    gone = root().host("/mnt/net2/pack/34567.mpg");
    plat_clock_set_sleep_hook([](uint64_t us) {
        // A later long sleep may call this again; removing a file that is already gone only
        // returns false.
        if (us >= 500000) std::filesystem::remove(gone);
    });
    const std::string log = add_from("/mnt/net2/pack");
    EXPECT_TRUE(root().exists("/mnt/net1/song/2/34/23456.mpg"));
    EXPECT_FALSE(root().exists("/mnt/net1/song/3/45/34567.mpg"));
    // The two notices separate a song that never had a file from one that was matched and then
    // could not be opened.
    EXPECT_EQ(count_of(log, "No song file"), 1) << "11111";
    EXPECT_EQ(count_of(log, "Read Song fail"), 1) << "34567";
    EXPECT_EQ(lists(1, "song_vexo.txt"), list_record("23456", 65));
}
// The stick pulled once the first song is filed: the second, matched before, is gone with it,
// and the page says the stick was taken out, not that the song could not be read.
TEST_F(BatchAddTv, AStickPulledIsSaidTakenOutNotAReadFailure) {
    root().write("/mnt/net2/pack/add_song.txt", list_record("12345", 65) + list_record("23456", 65));
    file("/mnt/net2/pack/12345.mpg", 10);
    file("/mnt/net2/pack/23456.mpg", 10);
    static const TestRoot* pulled;
    pulled = &root();
    // Opening a list on drive 1 marks the moment the first song is being filed. The 19 is the
    // length of "/mnt/net1/vod_tolm/". Once the folder has been renamed the file is no longer
    // found, so the hook acts a single time.
    plat_fs_set_open_hook([](const char* path) {
        if (strncmp(path, "/mnt/net1/vod_tolm/", 19) != 0 || !pulled->exists("/mnt/net2/pack/23456.mpg")) return;
        std::filesystem::rename(pulled->host("/mnt/net2/pack"), pulled->host("/pulled"));
        pulled->write("/tmp/mount_count", "1");
    });
    const std::string log = add_from("/mnt/net2/pack");
    // The hook is global and is taken off before the checks, which read files themselves.
    plat_fs_set_open_hook(nullptr);
    EXPECT_TRUE(root().exists("/mnt/net1/song/1/23/12345.mpg"));
    EXPECT_FALSE(root().exists("/mnt/net1/song/2/34/23456.mpg"));
    EXPECT_EQ(count_of(log, "USB disk taken out"), 1) << log;
    EXPECT_EQ(count_of(log, "Read Song fail"), 0) << log;
}
}  // namespace
