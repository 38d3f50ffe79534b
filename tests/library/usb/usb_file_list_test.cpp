// The media mode's file search on a stand-in stick and its pages on the TV: kinds by suffix,
// the 1000-file limit, links, depth and long paths, the NTFS names, and the page keys.
#include <unistd.h>

#include <functional>
#include <vector>

#include "library/usb/usb_rig.h"
#include "tv_ui/text_convert.h"

namespace {
constexpr uint32_t WHITE = 0xFFFFFFFF, SELECTED = 0xFF0080C0;

using UsbFileList = UsbRig;

// The table works on names alone; no file is made. Modes 1 to 3 accept their own kind, 4 accepts
// each of the three, and a result of 0 means no match. A longer suffix is not taken for a shorter
// one: a.Ts is kind 1, a.tsx is nothing.
TEST_F(UsbFileList, SuffixesMatchOnTheirFirstFourCharactersInTheModesKinds) {
    const struct {
        const char* name;
        int mode;
        int kind;
    } cases[] = {
        {"Clip.M2TS", 1, 1}, {"song.MP3", 3, 3},  {"a.Ts", 1, 1},       {"photo.jpeg", 2, 0}, {"film.mpeg", 1, 0},
        {"track.flac", 3, 0}, {"avc", 1, 0},      {"x.mov", 4, 1},      {"p.BMP", 4, 2},      {"m.wav", 4, 3},
        {"m.wav", 1, 0},      {"p.jpg", 3, 0},    {"v.mkv", 2, 0},      {"c.txt", 4, 0},      {"a.tsx", 1, 0},
    };
    for (const auto& c : cases) {
        const std::string path = std::string(STICK) + "/" + c.name;
        EXPECT_EQ(usb_file_kind(path.c_str(), c.mode), c.kind) << c.name << " in mode " << c.mode;
    }
}

TEST_F(UsbFileList, AThousandFilesAreTakenAndTheLimitIsLoggedOnce) {
    // Together 600 and 405 files are five over the limit. At ten a page, 1000 files give 100
    // pages, and the log must hold one line, not one for each file turned away.
    for (int i = 0; i < 600; i++) file(std::string(STICK) + "/a/" + std::to_string(i) + ".mp3");
    for (int i = 0; i < 405; i++) file(std::string(STICK) + "/b/" + std::to_string(i) + ".mp3");
    CaptureFd err(2);
    scan(STICK);
    const std::string log = err.finish();
    EXPECT_EQ(g_USB_file_count, 1000);
    EXPECT_EQ(g_USB_file_page, 100);
    size_t lines = 0;
    for (size_t at = log.find("Too much files"); at != std::string::npos; at = log.find("Too much files", at + 1))
        lines++;
    EXPECT_EQ(lines, 1u);
}

// Bytes compare as unsigned: B (0x42) comes before a (0x61), and the name starting with 0xE6 comes
// last. Compared as signed, it would come first.
TEST_F(UsbFileList, TheListIsSortedByItsRawBytes) {
    for (const char* name : {"/b/z.mp3", "/a.mp3", "/B.mp3", "/b/a.mp3", "/\xE6\x97\xA5.mp3", "/c.txt"})
        file(std::string(STICK) + name);
    scan(STICK);
    const std::vector<std::string> want = {"/mnt/net3/B.mp3", "/mnt/net3/a.mp3", "/mnt/net3/b/a.mp3",
                                           "/mnt/net3/b/z.mp3", "/mnt/net3/\xE6\x97\xA5.mp3"};
    ASSERT_EQ(g_USB_file_count, (int)want.size());
    for (size_t i = 0; i < want.size(); i++) EXPECT_EQ(g_USB_file_list[i], want[i]) << i;
    EXPECT_LT(cmp_file(g_USB_file_list[0], g_USB_file_list[1]), 0);
    EXPECT_EQ(cmp_file(g_USB_file_list[1], g_USB_file_list[1]), 0);
    EXPECT_GT(cmp_file(g_USB_file_list[4], g_USB_file_list[0]), 0);
}

TEST_F(UsbFileList, LinksDepthAndLongPathsCannotRunAwayOrLeaveCutEntries) {
    namespace fs = std::filesystem;
    // Each case builds its own stick through make and names what the scan must find; the level
    // case is judged by count instead, so its list is empty.
    const struct {
        const char* what;
        std::function<void(UsbRig&)> make;
        std::vector<std::string> found;
    } cases[] = {
        {"a link loop",
         [](UsbRig& r) {
             r.file("/mnt/net3/a/x.mp3");
             fs::create_directory_symlink("..", r.root.host("/mnt/net3/a/loop"));
             fs::create_symlink("x.mp3", r.root.host("/mnt/net3/a/link.mp3"));
         },
         {"/mnt/net3/a/x.mp3"}},
        {"32 levels searched, not 33",
         [](UsbRig& r) {
             // Each level holds one file named by its number, so the count found tells how many
             // levels were searched.
             std::string dir = "/mnt/net3";
             for (int level = 1; level <= 33; level++) {
                 dir += "/d";
                 r.file(dir + "/" + std::to_string(level) + ".mp3");
             }
         },
         {}},
        {"a path longer than an entry",
         [](UsbRig& r) {
             // The first path is 10 + 200 + 1 + 64 = 275 bytes and is left out whole; the second,
             // 10 + 200 + 1 + 42 = 253, fits.
             r.file("/mnt/net3/" + std::string(200, 'n') + "/" + std::string(60, 'm') + ".mp3");
             r.file("/mnt/net3/" + std::string(200, 'n') + "/" + std::string(38, 'k') + ".mp3");
         },
         {"/mnt/net3/" + std::string(200, 'n') + "/" + std::string(38, 'k') + ".mp3"}},
        {"disc mode without a second drive",
         [](UsbRig& r) {
             r.drives(1);
             // Disc mode lifts the need for a second drive; with one drive and this at 0 the scan
             // finds nothing.
             g_DVD_Mode = 1;
             r.file("/mnt/net3/x.mp3");
         },
         {"/mnt/net3/x.mp3"}},
    };
    for (const auto& c : cases) {
        fs::remove_all(root.host(STICK));
        fs::create_directories(root.host(STICK));
        c.make(*this);
        scan(STICK);
        std::vector<std::string> found;
        for (int i = 0; i < g_USB_file_count; i++) found.emplace_back(g_USB_file_list[i]);
        if (std::string(c.what) == "32 levels searched, not 33") {
            EXPECT_EQ(found.size(), (size_t)USB_SEARCH_MAX_LEVELS) << c.what;
            for (const auto& f : found) EXPECT_EQ(f.find("/33.mp3"), std::string::npos) << c.what;
        } else {
            EXPECT_EQ(found, c.found) << c.what;
        }
        // The disc case changes both the mode and the drive count, which the next case would
        // inherit.
        g_DVD_Mode = 0;
        drives(3);
    }
}

TEST_F(UsbFileList, NothingIsSearchedWithoutASecondDriveOutsideDiscMode) {
    file("/mnt/net3/x.mp3");
    drives(1);
    scan(STICK);
    EXPECT_EQ(g_USB_file_count, 0);
}

TEST_F(UsbFileList, AnNtfsStickShowsGbkKeepsUtf8AndTheNextStickJudgesItself) {
    const char* utf8 = "/mnt/net3/\xE6\x97\xA5\xE6\x9C\xAC.mp3";  // 日本
    file(utf8);
    file("/mnt/net3/sub/y.mp3");
    ASSERT_EQ(plat_mount_table_add("/dev/sdc1", STICK, "fuseblk", "rw"), 0);
    scan(STICK);
    EXPECT_EQ(zav_usb_b_ntfs_disk, 1);
    ASSERT_EQ(g_USB_file_count, 2);
    // The list keeps the UTF-8 bytes of the name on the stick; conversion happens when the name is
    // shown.
    EXPECT_STREQ(g_USB_file_list[1], utf8);  // after "/mnt/net3/sub/..."
    char shown[ZAV_CONVERT_BUFFER];
    EXPECT_STREQ(usb_shown_name(g_USB_file_list[1], shown, 38), "\xC8\xD5\xB1\xBE.mp3");
    // A stick without subdirectories after it: its own (vfat) file system, names as they are.
    root.write("/mnt/net4/z.mp3", "x");
    ASSERT_EQ(plat_mount_table_add("/dev/sdd1", "/mnt/net4", "vfat", "rw"), 0);
    drives(4);
    scan("/mnt/net4");
    plat_umount("/mnt/net4");
    // The flag must come from the stick just scanned, not stay at 1 from the NTFS one before it.
    EXPECT_EQ(zav_usb_b_ntfs_disk, 0);
    EXPECT_STREQ(usb_shown_name(g_USB_file_list[0], shown, 38), "z.mp3");
}

TEST_F(UsbFileList, ALongNameShowsItsEndWholeCharactersOnly) {
    // The limit of 38 bytes holds 19 two-byte characters, so the 100 bytes of gbk50 lose their
    // first 62. With a in front the cut falls at 63, again between two characters. The plain name
    // has 44 bytes and loses six letters, keeping its suffix.
    std::string gbk50;
    for (int i = 0; i < 50; i++) gbk50 += "\xC8\xD5";
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {gbk50, std::string(gbk50.end() - 38, gbk50.end())},
        {"a" + gbk50, std::string(gbk50.end() - 38, gbk50.end())},
        {std::string(40, 'x') + ".mp3", std::string(34, 'x') + ".mp3"},
        {"short.mp3", "short.mp3"},
    };
    for (const auto& c : cases) {
        const std::string entry = "/mnt/net3/dir/" + c.name;
        char shown[ZAV_CONVERT_BUFFER];
        EXPECT_EQ(usb_shown_name(entry.c_str(), shown, 38), c.shown) << c.name;
    }
}

// The selected row's box: its row and its width (16 a byte of the name plus 20).
int selected_row(int* width) {
    for (int r = 0; r < 10; r++) {
        // Rows are 35 high from y 63 and are probed one pixel below their top, row 2 at 63 + 70 +
        // 1 = 134. The width runs from x 70 to the first pixel of another colour, or to column
        // 720. Without a selected row the result is -1 and width is not written.
        if (UsbRig::osd(70, 63 + 35 * r + 1) != SELECTED) continue;
        int x = 70;
        while (x < 720 && UsbRig::osd(x, 63 + 35 * r + 1) == SELECTED) x++;
        *width = x - 70;
        return r;
    }
    return -1;
}

TEST_F(UsbFileList, PageKeysWrapAndKeepTheSelectionOnTheList) {
    // Numbers from 10 to 34 keep each name at seven bytes, so one width fits them all.
    for (int i = 0; i < 25; i++) file("/mnt/net3/f" + std::to_string(i + 10) + ".mp3");
    scan(STICK);
    ASSERT_EQ(g_USB_file_page, 3);
    const struct {
        int key;  // 0 draw, 1 next, 2 previous
        int page, index;
    } steps[] = {{0, 0, 0}, {2, 2, 4}, {1, 0, 0}, {1, 1, 0}, {2, 0, 9}, {1, 1, 0}, {1, 2, 0}, {1, 0, 0}};
    // Next selects the first row of the new page and previous the last: from page 0 back to page 2
    // gives row 4, as 25 files leave five there, and from page 1 back to page 0 gives row 9.
    for (const auto& s : steps) {
        Show_FileList(s.key);
        EXPECT_EQ(file_page, s.page) << s.key;
        EXPECT_EQ(file_index, s.index) << s.key;
        int width = 0;
        EXPECT_EQ(selected_row(&width), s.index) << s.key;
        EXPECT_EQ(width, 16 * 7 + 20);  // "fNN.mp3"
        EXPECT_EQ(osd(5, 470), WHITE);
    }
}

TEST_F(UsbFileList, WithOnePageThePageKeysChangeNothing) {
    for (int i = 0; i < 4; i++) file("/mnt/net3/f" + std::to_string(i) + ".mp3");
    scan(STICK);
    Show_FileList(0);
    file_index = 2;
    // A marker in the first pixel: if it survives, that part of the page was not painted again.
    static_cast<uint32_t*>(g_TV_surface_addr)[0] = 0x12345678;
    for (int key : {1, 2}) {
        Show_FileList(key);
        EXPECT_EQ(file_page, 0);
        EXPECT_EQ(file_index, 2);
        EXPECT_EQ(osd(0, 0), 0x12345678u);
    }
}

TEST_F(UsbFileList, TheSelectionMovesOneRowAndRepaintsBoth) {
    for (int i = 0; i < 3; i++) file("/mnt/net3/f" + std::to_string(i) + ".mp3");
    scan(STICK);
    Show_FileList(0);
    int width = 0;
    // Mode 1 goes down a row, 2 goes up and 0 returns to the first, so the selection moves from 0
    // to 1, 2, 1 and 0.
    for (const auto& [mode, row] : std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {2, 1}, {0, 0}}) {
        Show_FileSelected(mode);
        EXPECT_EQ(file_index, row);
        EXPECT_EQ(selected_row(&width), row);
        for (int r = 0; r < 3; r++)
            if (r != row) {
                EXPECT_EQ(osd(72, 64 + 35 * r), WHITE) << r;
            }
    }
}
}  // namespace
