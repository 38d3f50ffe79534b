// The TV batch delete: which list is read, how its pieces are read, the groups of 100, and
// what leaves the drives, the chart lists and the catalogue.
#include "library/record/batch_tv_rig.h"

namespace {
// Deletes run with two song drives, 1 and 3, and the list on the stick, drive 2. Each test
// compares what is left in the lists, the media folders and the catalogue with the captured log.
class BatchDeleteTv : public BatchTvRig {
protected:
    // The rig's own SetUp goes first, because the files of drive 3 are written under the root it
    // prepares.
    void SetUp() override {
        BatchTvRig::SetUp();
        // Drive 3 a second song drive.
        root().write("/mnt/net3/vod_tolm/song_vexo.txt", "");
        std::filesystem::create_directories(root().host("/mnt/net3/song"));
        drives(3);
    }
    // Builds the bytes of one record of the long new-song and chart lists by copying a SONGDATA as
    // it lies in memory. stoi reads base 10, so the leading zeros of "00012345" do no harm and
    // give 12345.
    static std::string medium(const std::string& no8) {
        SONGDATA s = record(std::stoi(no8));
        return std::string(reinterpret_cast<const char*>(&s), sizeof s);
    }
    std::string delete_from(const char* dir) {
        chosen_dir(dir);
        // One [Enter] is queued before the job starts. A test that expects no question therefore
        // has to look for its text in the log, since a question asked by mistake would be answered
        // yes.
        answers = {'Q'};  // the question before anything goes
        CaptureFd err(2);
        BatchDeleteSong_Analysis(2);
        return err.finish();
    }
};

TEST_F(BatchDeleteTv, AFiveDigitListDeletesTheSongEverywhere) {
    catalogue_of({"00012345", "00055555"});
    for (int d : {1, 3}) {
        const std::string dir = "/mnt/net" + std::to_string(d) + "/vod_tolm/";
        // The song is first in song_vexo.txt and last in NewAddSong.txt, so removal is tried at
        // both ends of a list.
        root().write(dir + "song_vexo.txt", list_record("12345", 65) + list_record("55555", 65));
        root().write(dir + "NewAddSong.txt", list_record("55555", 65) + list_record("12345", 65));
        root().write(dir + "NewAddSong_8.txt", medium("00012345"));
        file(media_path(d, "00012345", "mpg"), 10);
    }
    root().write("/mnt/vod_tolm/top1_8.txt", medium("00012345") + medium("00055555"));
    // The list gives five digits, but the song must also leave the lists that hold eight-digit
    // records, so the number has to be matched as 00012345.
    root().write("/mnt/net2/list/del_song.txt", "12345\r\n");
    const std::string log = delete_from("/mnt/net2/list");
    for (int d : {1, 3}) {
        const std::string dir = "/mnt/net" + std::to_string(d) + "/vod_tolm/";
        EXPECT_EQ(root().read(dir + "song_vexo.txt"), list_record("55555", 65)) << d;
        EXPECT_EQ(root().read(dir + "NewAddSong.txt"), list_record("55555", 65)) << d;
        // The song goes whole: its record of the long new-song list too.
        EXPECT_EQ(root().read(dir + "NewAddSong_8.txt"), "") << d;
        EXPECT_FALSE(root().exists(media_path(d, "00012345", "mpg"))) << d;
    }
    EXPECT_EQ(root().read("/mnt/vod_tolm/top1_8.txt"), medium("00055555"));
    EXPECT_NE(log.find("Success Del USB song"), std::string::npos);
    // 55555 is still listed on both drives and counts as one song.
    EXPECT_EQ(g_local_song_cnt, 1u) << "catalogue loaded again";
    EXPECT_EQ(SetupPageFlag, 2);
}

TEST_F(BatchDeleteTv, TheEightDigitListIsPreferred) {
    catalogue_of({"00012345", "00023456"});
    file(media_path(1, "00012345", "mpg"), 10);
    file(media_path(1, "00023456", "mpg"), 10);
    // The two lists name different songs, so the file that disappears shows which list was read.
    // The short one is ignored, not added to the other.
    root().write("/mnt/net2/list/del_song.txt", "12345\r\n");
    root().write("/mnt/net2/list/del_song_8.txt", "00023456\r\n");
    delete_from("/mnt/net2/list");
    EXPECT_TRUE(root().exists(media_path(1, "00012345", "mpg")));
    EXPECT_FALSE(root().exists(media_path(1, "00023456", "mpg")));
}

TEST_F(BatchDeleteTv, ListsAreReadInFixedPieces) {
    // A piece is eight digits and CR LF, 10 bytes. In the first case 18 bytes make one whole piece
    // and a tail of 8, and the tail still counts as a number. "abcdefgh" has the right length and
    // ending, so it is passed over without the whole file being refused. The count covers songs
    // deleted, not lines read.
    const struct {
        const char* name;
        std::string list;
        std::vector<const char*> gone, kept;
        int counted;
    } cases[] = {
        {"last number without CR LF", "00012345\r\n00023456", {"00012345", "00023456"}, {"00034567"}, 2},
        {"listed twice: once", "00012345\r\n00012345\r\n", {"00012345"}, {"00023456"}, 1},
        {"not in the catalogue or not digits", "00099998\r\nabcdefgh\r\n00023456\r\n", {"00023456"}, {"00012345"}, 1},
    };
    for (const auto& c : cases) {
        // The catalogue and the files are laid out afresh for each case, because the case before
        // has deleted some of them.
        catalogue_of({"00012345", "00023456", "00034567"});
        for (const char* no : {"00012345", "00023456", "00034567"}) file(media_path(1, no, "mpg"), 10);
        root().write("/mnt/net2/list/del_song_8.txt", c.list);
        const std::string log = delete_from("/mnt/net2/list");
        for (const char* no : c.gone) EXPECT_FALSE(root().exists(media_path(1, no, "mpg"))) << c.name << " " << no;
        for (const char* no : c.kept) EXPECT_TRUE(root().exists(media_path(1, no, "mpg"))) << c.name << " " << no;
        EXPECT_NE(log.find("Del Success:" + std::to_string(c.counted) + " EA"), std::string::npos) << c.name;
    }
}

// A file of another form under a delete list's name (the add list's records, numbers of the other
// length, lines ending in LF alone): it is said not to be a delete list, with its name and what
// its lines should hold, and nothing goes; no question is asked.
TEST_F(BatchDeleteTv, AFileOfAnotherFormIsSaidAndDeletesNothing) {
    // Each file fails where the CR LF of its first piece should be. Read as 7-byte pieces,
    // "00012345" has "34" there; read as 10-byte pieces, "12345", CR LF, "234" has "34" there too.
    // With LF alone the ninth byte is LF and the tenth is already the next line's 0.
    const struct {
        const char* what;
        const char* name;
        std::string bytes;
        int digits;
    } cases[] = {
        {"the add list's records", "del_song.txt", list_record("12345", 65) + list_record("23456", 65) + list_record("34567", 65), 5},
        {"eight-digit numbers", "del_song.txt", "00012345\r\n00023456\r\n", 5},
        {"five-digit numbers", "del_song_8.txt", "12345\r\n23456\r\n34567\r\n", 8},
        {"lines ending in LF alone", "del_song_8.txt", "00012345\n00023456\n00034567\n", 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        catalogue_of({"00012345", "00023456", "00034567"});
        for (const char* no : {"00012345", "00023456", "00034567"}) file(media_path(1, no, "mpg"), 10);
        // The folder is emptied so that a list left by the case before cannot be read in place of
        // this one.
        std::filesystem::remove_all(root().host("/mnt/net2/list"));
        root().write(std::string("/mnt/net2/list/") + c.name, c.bytes);
        const std::string log = delete_from("/mnt/net2/list");
        for (const char* no : {"00012345", "00023456", "00034567"}) EXPECT_TRUE(root().exists(media_path(1, no, "mpg"))) << no;
        EXPECT_EQ(g_local_song_cnt, 3u);
        EXPECT_NE(log.find("Not a delete list; none deleted"), std::string::npos) << log;
        // A drawn text follows its position in the log, as in "(180,155) Process1EA", so the ") "
        // in front means that the name begins a text of its own.
        EXPECT_NE(log.find(std::string(") ") + c.name), std::string::npos) << log;
        EXPECT_NE(log.find(std::to_string(c.digits) + " digits a line"), std::string::npos) << log;
        EXPECT_EQ(log.find("listed"), std::string::npos) << "no question: " << log;
        EXPECT_EQ(SetupPageFlag, 2);
    }
}

TEST_F(BatchDeleteTv, TwoHundredFiftySongsGoInGroupsOfAHundred) {
    std::vector<std::string> numbers;
    std::string list, vexo;
    for (int i = 0; i < 250; i++) {
        char no[12];
        // Numbers from 20000000 to 20000249 keep to eight digits, which with the closing zero fit
        // the 12 bytes.
        snprintf(no, sizeof no, "%08d", 20000000 + i);
        numbers.push_back(no);
        list += std::string(no) + "\r\n";
        vexo += list_record(no, 173);
    }
    // This record is in neither the delete list nor the catalogue, and it must be the one left at
    // the end.
    vexo += list_record("30000000", 173);
    catalogue_of(numbers);
    root().write("/mnt/net1/vod_tolm/song_vexo_8.txt", vexo);
    root().write("/mnt/net2/list/del_song_8.txt", list);
    const std::string log = delete_from("/mnt/net2/list");
    // The groups are 100, 100 and 50. The "EA" in the text searched for keeps Process1 from also
    // matching Process10 or Process100. Each group passes 1 and 50, while 51 and 100 are reached
    // by the first two alone.
    EXPECT_EQ(count_of(log, "(180,155) Process1EA"), 3) << "the counter starts again with each group";
    EXPECT_EQ(count_of(log, "(180,155) Process100EA"), 2);
    EXPECT_EQ(count_of(log, "(180,155) Process50EA"), 3);
    EXPECT_EQ(count_of(log, "(180,155) Process51EA"), 2) << "the last group holds 50";
    // No media files were made for these songs, so a song that has just its records still counts
    // as deleted.
    EXPECT_NE(log.find("Del Success:250 EA"), std::string::npos);
    EXPECT_EQ(root().read("/mnt/net1/vod_tolm/song_vexo_8.txt"), list_record("30000000", 173));
}

// A song drive without room for its lists' new copies: each group keeps its songs whole (records
// and files), the line under the numbers says why, and the last page counts them apart from the
// songs that were not in the library.
TEST_F(BatchDeleteTv, AFullDriveKeepsEveryGroupWholeAndTheLastPageSaysSo) {
    std::vector<std::string> numbers;
    std::string list, vexo;
    // 120 songs make two groups, 100 and 20, which is why the line about the full disk is expected
    // twice below.
    for (int i = 0; i < 120; i++) {
        char no[12];
        snprintf(no, sizeof no, "%08d", 20000000 + i);
        numbers.push_back(no);
        list += std::string(no) + "\r\n";
        vexo += list_record(no, 173);
        file(media_path(1, no, "mpg"), 10);
    }
    list += "29999999\r\n";  // not in the library
    catalogue_of(numbers);
    root().write("/mnt/net1/vod_tolm/song_vexo_8.txt", vexo);
    root().write("/mnt/net2/list/del_song_8.txt", list);
    // 100 bytes cannot hold the new list of either group: taking out the first 100 songs still
    // leaves 20 records of 173 bytes, 3460 in all.
    plat_mount_set_space("/mnt/net1", 100, 1ull << 30);
    const std::string log = delete_from("/mnt/net2/list");
    plat_mount_clear_space();
    EXPECT_EQ(root().read("/mnt/net1/vod_tolm/song_vexo_8.txt"), vexo);
    for (const std::string& no : numbers) EXPECT_TRUE(root().exists(media_path(1, no.c_str(), "mpg"))) << no;
    EXPECT_EQ(count_of(log, "(180,285) Not deleted: disk full"), 2) << "said under each group";
    EXPECT_EQ(log.find("Del Success"), std::string::npos);
    // 29999999 is counted apart from the 120 kept songs, so the last page does not blame the full
    // disk for a number the library never had.
    EXPECT_NE(log.find("Deleted 0, 1 not in the library"), std::string::npos) << log;
    EXPECT_NE(log.find("120 not deleted: disk full"), std::string::npos) << log;
    EXPECT_EQ(g_local_song_cnt, 120u);
}

TEST_F(BatchDeleteTv, TheDiscAndAListWithNothingToDelete) {
    const struct {
        const char* name;
        const char* list;  // on the disc
        const char* text;
        bool reloaded;
    } cases[] = {
        {"a disc list", "00012345\r\n", "Success Del USB song", true},
        {"nothing in the catalogue", "00088888\r\n", "No song!!", false},
        {"no list on the disc", nullptr, "No list on the disc", false},
    };
    for (const auto& c : cases) {
        catalogue_of({"00012345", "00023456"});
        // The disc folder is made again empty for each case. Without this the list of the case
        // before would still be there when the last case expects none.
        std::filesystem::remove_all(root().host("/mnt/cdrom"));
        std::filesystem::create_directories(root().host("/mnt/cdrom"));
        if (c.list != nullptr) root().write("/mnt/cdrom/del_song_8.txt", c.list);
        if (c.reloaded) answers = {'Q'};  // the question, asked only when something would go
        CaptureFd err(2);
        Proc_DVDDelSong();
        const std::string log = err.finish();
        EXPECT_NE(log.find(c.text), std::string::npos) << c.name;
        // The saving notice must appear exactly when something was deleted; the other two cases
        // end without loading the catalogue again.
        EXPECT_EQ(log.find("Data saving , wait!") != std::string::npos, c.reloaded) << c.name;
        // The count is checked just where no reload happens. A reload takes the catalogue from the
        // drives' lists, and this test writes no song records there.
        if (!c.reloaded) {
            EXPECT_EQ(g_local_song_cnt, 2u) << c.name;
        }
    }
}
}  // namespace
