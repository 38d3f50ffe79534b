// The singer editor's table: what a load keeps of the singer files, and the delete, move and
// add keys of the list page.
#include "tools/catalogue_gen.h"
#include "tv_ui/setup/singer_rig.h"

namespace {
using Names = std::vector<std::string>;

struct LoadCase {
    const char* what;
    std::string data_file;  // empty: no file in the data directory
    std::string drive_file;  // on drive 2 (two drives mounted) when not empty
    Names numbers;
    const char* stderr_has;
    Names or_numbers = {};  // where either of two records may stay
};

class SingerLoad : public SingerRig {};

TEST_F(SingerLoad, KeepsValidRecordsOnceByNumberAndByNameInFileOrder) {
    const std::string a = singer_record("1001", "A"), b = singer_record("2002", "B");
    const LoadCase cases[] = {
        {"a letter inside a number", a + singer_record("1a23", "X") + b, "", {"1001", "2002"}, ""},
        {"a letter leads the number", singer_record("r001", "R") + singer_record("a001", "X") + a, "", {"r001", "1001"}, ""},
        {"the same number twice", a + b + singer_record("1001", "C"), "", {"1001", "2002"}, ""},
        {"the same name in categories 1 and 7", a + singer_record("9001", "A") + b, "", {"1001", "2002"}, "",
         {"9001", "2002"}},
        {"a short last record", a + b + "1003AB", "", {"1001", "2002"}, ""},
        {"drive 2 adds singers", a + b, singer_record("3003", "C") + singer_record("1001", "A") + singer_record("4004", "D"),
         {"1001", "2002", "3003", "4004"}, ""},
        {"no data-directory file", "", singer_record("3003", "C"), {"3003"},
         "Can't open /mnt/vod_tolm/singer_vexo.txt ...\n"},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A table left from an earlier load must not survive a missing file.
        TVSetup_SingerCount = 5;
        links.root.write("/tmp/mount_count", c.drive_file.empty() ? "1" : "2");
        if (c.data_file.empty()) std::filesystem::remove(links.root.host(kSingerFile));
        else links.root.write(kSingerFile, c.data_file);
        if (!c.drive_file.empty()) links.root.write("/mnt/net2/vod_tolm/singer_vexo.txt", c.drive_file);
        testing::internal::CaptureStderr();
        ReadSongTxtFlag = 0;
        TVSetupReadSingerTxt();
        const std::string err = testing::internal::GetCapturedStderr();
        if (c.or_numbers.empty() || numbers() != c.or_numbers) {
            EXPECT_EQ(numbers(), c.numbers);
        }
        EXPECT_NE(err.find(c.stderr_has), std::string::npos) << err;
        EXPECT_EQ(ReadSongTxtFlag, 1u);
        std::filesystem::remove(links.root.host("/mnt/net2/vod_tolm/singer_vexo.txt"));
    }
}

TEST_F(SingerLoad, StopsAtNineteenThousandSingers) {
    const std::string file = many_singers(TVSETUP_SINGER_MAX + 1);
    links.root.write(kSingerFile, file);
    TVSetupReadSingerTxt();
    ASSERT_EQ(TVSetup_SingerCount, TVSETUP_SINGER_MAX);
    EXPECT_EQ(trimmed(TVSetup_SingerArray[TVSETUP_SINGER_MAX - 1].sname), "S18999");
}

// A generated catalogue on three drives: every singer of the three files once, in the files'
// order (the drives' numbers repeat the data directory's, which a merge does not compare).
TEST_F(SingerLoad, GeneratedFilesOfThreeDrivesMergeInFileOrder) {
    CatalogueShape shape;
    shape.data_songs = 20;
    shape.singers = 300;
    shape.drive_singers = {120, 80};
    shape.stroke_dictionary = false;
    const GeneratedCatalogue made = make_catalogue(shape);
    TVSetupReadSingerTxt();
    ASSERT_EQ(TVSetup_SingerCount, 500);
    for (int i = 0; i < TVSetup_SingerCount; i++) {
        ASSERT_EQ(std::string(TVSetup_SingerArray[i].sname, 10), made.singers[(size_t)i]) << i;
        ASSERT_NE(singer_category(TVSetup_SingerArray[i].sno[0]), 0) << i;
    }
    // A full table takes no drive's singers.
    links.root.write(kSingerFile, many_singers(TVSETUP_SINGER_MAX));
    write_machine_file("/mnt/net2/vod_tolm/singer_vexo.txt", singer_record("1001", "NEW"));
    links.root.write("/tmp/mount_count", "2");
    TVSetupReadSingerTxt();
    EXPECT_EQ(TVSetup_SingerCount, TVSETUP_SINGER_MAX);
    EXPECT_EQ(trimmed(TVSetup_SingerArray[TVSETUP_SINGER_MAX - 1].sname), "S18999");
}

class SingerEdit : public SingerRig {};

TEST_F(SingerEdit, MovesAcrossTheEndsOfACategory) {
    struct Case {
        char key;
        int page, row;  // the moved singer's place before
        Names order;
        int page_after, row_after;
    } cases[] = {
        {55, 1, 4, {"L", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "A"}, 0, 1},
        {52, 0, 1, {"L", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "A"}, 1, 4},
        {55, 0, 2, {"A", "C", "B", "D", "E", "F", "G", "H", "I", "J", "K", "L"}, 0, 3},
        {55, 0, 8, {"A", "B", "C", "D", "E", "F", "G", "I", "H", "J", "K", "L"}, 1, 1},
        {52, 1, 1, {"A", "B", "C", "D", "E", "F", "G", "I", "H", "J", "K", "L"}, 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << (int)c.key << " on page " << c.page << " row " << c.row);
        open_category(1, category_one(12) + singer_record("7001", "Z"));
        show_page(c.page, c.row);
        Exchange_SingerPosition(c.key);
        EXPECT_EQ(names(1), c.order);
        EXPECT_EQ(SingerNPage, c.page_after);
        EXPECT_EQ(SetupIChoiceCount, c.row_after);
        EXPECT_EQ(names(5), Names{"Z"});
        // The window shows the table.
        EXPECT_EQ(trimmed(SingerList[c.page_after * 8 + c.row_after - 1]), c.order[c.page_after * 8 + c.row_after - 1]);
    }
}

TEST_F(SingerEdit, MovingPastAWindowLoadsTheNextOne) {
    open_category(1, category_one(100));
    show_page(11, 8);
    Exchange_SingerPosition(55);
    EXPECT_EQ(SingerNPage, 12);
    EXPECT_EQ(SingerAPage, 1);
    EXPECT_EQ(SetupIChoiceCount, 1);
    EXPECT_EQ(trimmed(SingerList[0]), "S096");
    EXPECT_EQ(names(1)[96], "S096");
    EXPECT_EQ(names(1)[95], "S097");
    // The singer file is not written by a move.
    EXPECT_EQ(links.root.read(kSingerFile), category_one(100));
}

TEST_F(SingerEdit, DeletingKeepsThePageOrStepsBack) {
    struct Case {
        int count, page, row;
        int page_after, row_after;
        Names first_names;
    } cases[] = {
        {12, 0, 3, 0, 3, {"A", "B", "D"}},
        {9, 1, 1, 0, 8, {"A", "B", "C"}},    // the one-row last page goes
        {12, 1, 4, 1, 3, {"A", "B", "C"}},   // the last row of the last page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " singers, page " << c.page << " row " << c.row);
        open_category(1, category_one(c.count));
        show_page(c.page, c.row);
        Proc_DeleSinger();
        const Names left = names(1);
        EXPECT_EQ((int)left.size(), c.count - 1);
        EXPECT_EQ(Names(left.begin(), left.begin() + 3), c.first_names);
        EXPECT_EQ(SingerNPage, c.page_after);
        EXPECT_EQ(SetupIChoiceCount, c.row_after);
        EXPECT_EQ(links.root.read(kSingerFile), category_one(c.count));
    }
}

TEST_F(SingerEdit, DeletingTheLastSingerOfACategoryWritesTheFileAtOnce) {
    const std::string others = singer_record("2001", "B") + singer_record("3001", "C");
    open_category(5, singer_record("1001", "A") + others + singer_record("7001", "X"));
    Proc_DeleSinger();
    EXPECT_EQ(SetupPageFlag, 50);
    EXPECT_EQ(links.root.read(kSingerFile), singer_record("1001", "A") + others);
    ASSERT_FALSE(shots().empty());
    EXPECT_EQ(shots().back().ms, 1000u);
    // "No Singer" in red on the panel.
    EXPECT_GT(shots().back().count(200, 175, 520, 223, reddish), 100);

    // A singer file that cannot be replaced: the save prompt comes back (OK tries again, Back
    // discards), the table keeps the delete.
    open_category(5, singer_record("1001", "A") + singer_record("7001", "X"));
    std::filesystem::remove(links.root.host(kSingerFile));
    std::filesystem::create_directory(links.root.host(kSingerFile));
    testing::internal::CaptureStderr();
    Proc_DeleSinger();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("/mnt/vod_tolm/singer_vexo.txt keeps the singers it had"), std::string::npos);
    EXPECT_EQ(SetupPageFlag, 241);
    EXPECT_EQ(numbers(), Names{"1001"});
    EXPECT_TRUE(std::filesystem::is_directory(links.root.host(kSingerFile)));
}

TEST_F(SingerEdit, AnAddOpensAfterTheLastSingerUnlessTheTableIsFull) {
    open_category(1, category_one(8));
    Proc_AddSinger();
    EXPECT_EQ(ADD_SINGERFLAG, 1);
    EXPECT_EQ(Modified_SingerNameFlag, 1);
    EXPECT_EQ(Add_Position, 1);  // the last page is full: a new page
    EXPECT_EQ(TVSetup_NInputPoint, 2);
    snapshot("singer_add_entry.png");

    // Back removes the new row: the last page without it.
    Cancel_SpareInput();
    EXPECT_EQ(ADD_SINGERFLAG, 0);
    EXPECT_EQ(Modified_SingerNameFlag, 0);
    EXPECT_EQ(SingerNPage, 0);
    EXPECT_EQ(SingerTPage, 1);
    EXPECT_EQ(SetupIChoiceCount, 8);
    EXPECT_EQ((int)names(1).size(), 8);

    open_category(1, category_one(5));
    Proc_AddSinger();
    EXPECT_EQ(Add_Position, 6);

    const std::string full = many_singers(TVSETUP_SINGER_MAX);
    open_category(1, full);
    Modified_SingerNameFlag = 0;
    Proc_AddSinger();
    EXPECT_EQ(ADD_SINGERFLAG, 0);
    EXPECT_EQ(Modified_SingerNameFlag, 0);
}

TEST_F(SingerEdit, TheListPageAndARenameEntryOnIt) {
    ui_language('0');
    open_category(1, category_one(12));
    show_page(0, 6);
    TVSetupMenuShow_SingerList(1, 0);
    SetupIChoiceCount = 6;
    singer_page_draw_rows();
    snapshot("singer_list_page.png");
    // Row 6 (right column, second row) is highlighted: blue text.
    const auto blue_at = [](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) n += (px(x, y) & 0xFFFFFF) < 0x6060 && (px(x, y) & 0xFF) > 0xC0;
        return n;
    };
    EXPECT_GT(blue_at(345, 175, 640, 210), 50);
    EXPECT_EQ(blue_at(100, 175, 330, 210), 0);

    Proc_ModifiedSingerName();
    snapshot("singer_rename_entry.png");
    EXPECT_EQ(px(600, 180), 0xFFFFFF00u);  // the row's box is yellow
    EXPECT_EQ(px(630, 460), 0xFF0000FFu);  // the help bar
    EXPECT_GT(inked(85, 355, 181, 390), 100);  // the input method's caption
    EXPECT_EQ(entry_name(), "F");
}

TEST_F(SingerEdit, ARenameTakesTheNameWithoutItsPadding) {
    struct Case {
        std::string name;
        std::string taken;
    } cases[] = {
        {"ABC", "ABC"},
        {"A B", "A B"},
        {"ABCDEFGHIJ", "ABCDEFGHIJ"},
        {"\xD5\xC5\xD1\xA7\xD3\xD1", "\xD5\xC5\xD1\xA7\xD3\xD1"},
        {"A  B", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open_category(1, singer_record("1001", c.name));
        SetupIChoiceCount = 1;
        Proc_ModifiedSingerName();
        EXPECT_EQ(Modified_SingerNameFlag, 1);
        EXPECT_EQ(TVSeup_SpareInputChange_Flag, 0);
        EXPECT_EQ(entry_name(), c.taken);
        EXPECT_EQ(TVSetup_NInputPoint, 2 + c.taken.size());
    }
}
}  // namespace
