// The singer maintenance pages as the remote drives them: the category page, paging a list,
// confirming a new singer or a rename, and saving or throwing away the edits on the prompt.
#include <cstdio>
#include <cstring>

#include "tv_ui/setup/singer_pages.h"
#include "tv_ui/setup/singer_rig.h"
#include "vexo_vga/vga_pages.h"

namespace {
using Names = std::vector<std::string>;
constexpr uint8_t NEXT = 20, PREV = 23, DOWN = 29, BACK = 64, UP = 68, OK = 81;
const std::string kBackupFile = "/mnt/vod_tolm/singer_vexo_backup.txt";

// count records of code `code` numbered from 1, named prefix + number.
std::string records(char code, int count, const char* prefix) {
    std::string file;
    for (int i = 1; i <= count; i++) {
        char no[12], name[16];
        snprintf(no, sizeof no, "%c%03d", code, i);
        snprintf(name, sizeof name, "%s%d", prefix, i);
        file += singer_record(no, name);
    }
    return file;
}

// A table record as stored: number, name padded to 10 bytes, initial, CR LF.
std::string stored(const std::string& sno, const std::string& name, char initial) {
    return sno + name + std::string(10 - name.size(), ' ') + initial + "\r\n";
}

class SingerPages : public SingerRig {
protected:
    // The singer file loaded as the song-data menu does, and page 50 shown.
    void open_categories(const std::string& file) {
        links.root.write(kSingerFile, file);
        TVSetupReadSingerTxt();
        Show_SingerInfo_Menu();
    }
    // Category n chosen on page 50.
    void choose(int n) {
        for (int i = 1; i < n; i++) press(DOWN);
        press(OK);
    }
    // An add on the open list page with the name typed into the entry.
    static void add(const std::string& name) {
        press('3');
        ASSERT_EQ(ADD_SINGERFLAG, 1);
        snprintf(SingerName_Store[Add_Position - 1], sizeof SingerName_Store[0], "*:%s", name.c_str());
        press(OK);
    }
    static std::string record_at(int i) { return std::string(reinterpret_cast<const char*>(&TVSetup_SingerArray[i]), 17); }
    static std::string table_bytes() {
        std::string all;
        for (int i = 0; i < TVSetup_SingerCount; i++) all += record_at(i);
        return all;
    }
};

TEST_F(SingerPages, PagingKeysWrapAndLoadTheWindowOfThePageShown) {
    struct Case {
        const char* what;
        int count, page, row;
        uint8_t key;
        int page_after, row_after, window_after, rows_after;
        const char* first_name;  // the first row's name after
    } const cases[] = {
        {"8 singers, Down on row 8", 8, 0, 8, DOWN, 0, 1, 0, 8, "A"},
        {"100 singers, key 20 from page 12", 100, 11, 1, NEXT, 12, 1, 1, 4, "S097"},
        {"100 singers, key 23 on page 1", 100, 0, 1, PREV, 12, 4, 1, 4, "S097"},
        {"100 singers, key 20 on page 13", 100, 12, 1, NEXT, 0, 1, 0, 8, "S001"},
        {"100 singers, Up on row 1 of page 13", 100, 12, 1, UP, 11, 8, 0, 8, "S089"},
        {"100 singers, Down on row 8 of page 12", 100, 11, 8, DOWN, 12, 1, 1, 4, "S097"},
        {"12 singers, Down inside the page", 12, 0, 3, DOWN, 0, 4, 0, 8, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_category(1, category_one(c.count));
        show_page(c.page, c.row);
        press(c.key);
        EXPECT_EQ(SingerNPage, c.page_after);
        EXPECT_EQ(SetupIChoiceCount, c.row_after);
        EXPECT_EQ(SingerAPage, c.window_after);
        EXPECT_EQ(SingerCLimit, c.rows_after);
        const int w = 8 * SingerNPage - 96 * SingerAPage;
        EXPECT_EQ(trimmed(SingerList[w]), c.first_name);
        EXPECT_EQ(SetupPageFlag, 801);
    }
}

TEST_F(SingerPages, CategoryPageOpensAListOrSaysNoSinger) {
    ui_language('0');
    open_categories(singer_record("1001", "A") + singer_record("5001", "B"));
    EXPECT_EQ(SetupPageFlag, 50);
    EXPECT_EQ(links.root.read(kBackupFile), links.root.read(kSingerFile));
    snapshot("singer_categories.png");
    // Item 1 is highlighted, the others not.
    EXPECT_GT(count(100, 145, 260, 180, blue), 30);
    EXPECT_EQ(count(100, 195, 260, 230, blue), 0);

    // Category 2 is empty: "No Singer" in red for a second, then page 50 again.
    shots_clear();
    choose(2);
    ASSERT_EQ(shots().size(), 1u);
    EXPECT_EQ(shots()[0].ms, 1000u);
    EXPECT_GT(shots()[0].count(200, 175, 520, 223, reddish), 100);
    EXPECT_EQ(SetupPageFlag, 50);
    EXPECT_EQ(SetupIChoiceCount, 1);

    // Category 3 holds "B" (code 5): its list page.
    choose(3);
    EXPECT_EQ(SetupPageFlag, 803);
    EXPECT_EQ(SingerListCount, 1);
    EXPECT_EQ(SetupIChoiceCount, 1);
    snapshot("singer_list_803.png");
    // Digits without a command do nothing.
    const std::string before = table_bytes();
    for (char k : std::string("56890")) press((uint8_t)k);
    EXPECT_EQ(table_bytes(), before);
    EXPECT_EQ(Modified_SingerNameFlag, 0);
    EXPECT_EQ(ADD_SINGERFLAG, 0);
    EXPECT_EQ(SetupPageFlag, 803);
}

TEST_F(SingerPages, ANewSingerIsFiledInItsCategoryWithAFreeNumber) {
    const std::string chinese = "\xD5\xC5\xC8\xFD";  // 张三
    struct Case {
        const char* what;
        int category;
        std::string file;
        std::string name;
        Names numbers;  // the table after
        int at;         // where the new record stands
        std::string record;
        int row;  // the cursor after
    } const cases[] = {
        {"category 3 of four codes", 3,
         singer_record("3001", "X") + singer_record("5001", "Y") + singer_record("5003", "W") + singer_record("t001", "T") +
             singer_record("v002", "V") + singer_record("7001", "Z"),
         "ABC", {"3001", "5001", "5003", "t001", "v002", "5002", "7001"}, 5, stored("5002", "ABC", 'A'), 6},
        {"a mainland singer's Chinese name", 1, singer_record("1001", "A") + singer_record("2001", "B"), chinese,
         {"1001", "1002", "2001"}, 1, stored("1002", chinese, 'A'), 2},
        {"a singer numbered 999 stays last", 1, singer_record("1001", "A") + singer_record("1999", "Z") + singer_record("2001", "B"),
         "NEW", {"1001", "1002", "1999", "2001"}, 1, stored("1002", "NEW", 'N'), 3},
        {"all numbers of the digit code taken", 7, records('9', 998, "G"), "I", {}, 998, stored("z001", "I", 'I'), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_category(c.category, c.file);
        const int before = TVSetup_SingerCount;
        add(c.name);
        ASSERT_EQ(TVSetup_SingerCount, before + 1);
        if (!c.numbers.empty()) {
            EXPECT_EQ(numbers(), c.numbers);
        }
        EXPECT_EQ(record_at(c.at), c.record);
        EXPECT_EQ(ADD_SINGERFLAG, 0);
        EXPECT_EQ(Modified_SingerNameFlag, 0);
        EXPECT_EQ(SingerNPage, SingerTPage - 1);  // the last page
        if (c.row != 0) {
            EXPECT_EQ(SetupIChoiceCount, c.row);
        }
        // The file is written only on the save prompt.
        EXPECT_EQ(links.root.read(kSingerFile), c.file);
    }
}

TEST_F(SingerPages, AMainlandSingerTakesTheInitialOfTheGeneratedTable) {
    const std::string make = std::string(KVOD_SOURCE_DIR) + "/tools/make-demo-dictionary '" + links.root.dir() + "'";
    ASSERT_EQ(system(make.c_str()), 0);
    const std::string chinese = "\xD5\xC5\xC8\xFD";  // 张三
    const struct {
        int category;
        char initial;
    } cases[] = {{1, 'Z'}, {5, 'A'}};  // a category beyond the mainland's keeps 'A'
    for (const auto& c : cases) {
        open_category(c.category, singer_record("1001", "A") + singer_record("5001", "B"));
        const int before = TVSetup_SingerCount;
        add(chinese);
        ASSERT_EQ(TVSetup_SingerCount, before + 1);
        EXPECT_EQ(record_at(c.category == 1 ? 1 : 2).substr(4), stored("", chinese, c.initial)) << c.category;
    }
}

TEST_F(SingerPages, ANewSingerIsRefusedWhenTheNameIsTakenOrTheCategoryIsFull) {
    // "B" is a singer of category 2: the entry stays open with the message shown a second.
    ui_language('2');
    open_category(1, singer_record("1001", "A") + singer_record("2001", "B"));
    shots_clear();
    add("B");
    EXPECT_EQ(TVSetup_SingerCount, 2);
    EXPECT_EQ(ADD_SINGERFLAG, 1);
    EXPECT_EQ(Modified_SingerNameFlag, 1);
    ASSERT_EQ(shots().size(), 1u);
    EXPECT_EQ(shots()[0].at(245, 225), kRed);  // the red box (240,190)-(420,232)
    EXPECT_EQ(shots()[0].at(235, 225), kPanel);
    EXPECT_EQ(px(245, 225), kPanel);  // the area put back after
    snapshot("singer_same_name.png", shots()[0].px.data());
    // Back cancels the entry.
    press(BACK);
    EXPECT_EQ(ADD_SINGERFLAG, 0);
    EXPECT_EQ(Modified_SingerNameFlag, 0);
    EXPECT_EQ(TVSetup_SingerCount, 2);

    // A category of 999 singers takes no more: the band for a second, nothing added.
    open_category(5, records('7', 999, "M"));
    shots_clear();
    add("NEW");
    EXPECT_EQ(TVSetup_SingerCount, 999);
    EXPECT_EQ(ADD_SINGERFLAG, 0);
    EXPECT_EQ(Modified_SingerNameFlag, 0);
    ASSERT_EQ(shots().size(), 1u);
    EXPECT_EQ(shots()[0].at(85, 205), kRed);  // the band (80,175)-(640,210)
    EXPECT_EQ(shots()[0].at(85, 215), kPanel);

    // An empty name closes the entry: nothing added.
    open_category(1, singer_record("1001", "A"));
    add("");
    EXPECT_EQ(TVSetup_SingerCount, 1);
    EXPECT_EQ(ADD_SINGERFLAG, 0);
    EXPECT_EQ(Modified_SingerNameFlag, 0);
}

TEST_F(SingerPages, ARenameChangesTheFirstRecordOfTheOldName) {
    open_category(1, category_one(3) + singer_record("2001", "X"));
    SetupIChoiceCount = 2;
    press('1');
    ASSERT_EQ(Modified_SingerNameFlag, 1);
    snprintf(SingerName_Store[1], sizeof SingerName_Store[1], "*:BOB");
    Save_File = 1;
    testing::internal::CaptureStdout();
    press(OK);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("find singer ok!!"), std::string::npos);
    EXPECT_EQ(names(1), (Names{"A", "BOB", "C"}));
    EXPECT_EQ(trimmed(SingerList[1]), "BOB");
    EXPECT_EQ(Modified_SingerNameFlag, 0);
    EXPECT_EQ(record_at(1), stored("1002", "BOB", 'B'));
}

TEST_F(SingerPages, TheSavePromptWritesOrThrowsAwayTheEdits) {
    ui_language('2');
    const std::string file = category_one(3) + singer_record("2001", "X");
    struct Case {
        const char* what;
        uint8_t key;
        bool backup;
        const char* stdout_has;
    } const cases[] = {
        {"OK saves", OK, true, ""},
        {"Back restores the backup", BACK, true, ""},
        {"Back without a backup", BACK, false, "Can't find /mnt/vod_tolm/singer_vexo_backup.txt "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_categories(file);
        choose(1);
        if (c.what == cases[0].what) snapshot("singer_list_801.png");
        SetupIChoiceCount = 2;
        press('1');
        snprintf(SingerName_Store[1], sizeof SingerName_Store[1], "*:BOB");
        Save_File = 1;
        press(OK);
        const std::string edited = table_bytes();
        ASSERT_NE(edited, file);
        press(BACK);
        ASSERT_EQ(SetupPageFlag, 241);
        EXPECT_EQ(px(85, 240), kRed);  // the band (80,175)-(640,245)
        EXPECT_GT(inked(80, 175, 640, 245), 500);
        if (c.what == cases[0].what) snapshot("singer_save_prompt.png");
        if (!c.backup) std::filesystem::remove(links.root.host(kBackupFile));
        ReadSongTxtFlag = 0;
        g_singer_change = 0;
        testing::internal::CaptureStdout();
        press(c.key);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(c.stdout_has), std::string::npos) << out;
        EXPECT_EQ(SetupPageFlag, 50);
        if (c.key == OK) {
            EXPECT_EQ(links.root.read(kSingerFile), edited);
            EXPECT_EQ(links.root.read(kSingerFile).size(), 17u * 4);
            EXPECT_EQ(links.root.read(kBackupFile), edited);  // page 50 took a new backup
            EXPECT_EQ(ReadSongTxtFlag, 1u);
            EXPECT_EQ(g_singer_change.load(), 1);
        } else {
            EXPECT_EQ(links.root.read(kSingerFile), file);
            EXPECT_EQ(table_bytes(), file);  // read again from the file
        }
    }
}

TEST_F(SingerPages, PromptIgnoresOtherKeys) {
    open_categories(category_one(3));
    choose(1);
    press(BACK);
    ASSERT_EQ(SetupPageFlag, 241);
    for (uint8_t k : {DOWN, UP, NEXT, PREV, (uint8_t)28, (uint8_t)72, (uint8_t)'1', (uint8_t)85}) {
        press(k);
        EXPECT_EQ(SetupPageFlag, 241) << (int)k;
    }
    EXPECT_EQ(links.root.read(kSingerFile), category_one(3));
}
}  // namespace
