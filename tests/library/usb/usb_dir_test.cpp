// The USB listing: which drives are USB disks, kinds by suffix, hidden names, whole-tree paths,
// the 1000-entry cap, disk presence, the settings file, picture paths and shortened names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/setup.h"
#include "library/usb/usb_dir.h"
#include "support/test_root.h"
#include "tv_ui/text_convert.h"

namespace {
// Runs the listing code on a TestRoot with three drives and one listing block that the searches
// fill. local() and tree() start that block afresh, whereas a direct call of a search adds to what
// it already holds.
class UsbDir : public ::testing::Test {
protected:
    TestRoot root;
    std::unique_ptr<STU_USB_DATA> data{new STU_USB_DATA{}};

    void SetUp() override {
        drives(3);
        usb_b_ntfs_disk = false;
    }
    // The count file is written before Get_MountCount is called, so that the call finds the new
    // number. A smaller n lowers the count but leaves the higher directories in place: after
    // SetUp, drives(2) still has /mnt/net3 on disk, though it no longer counts as mounted.
    void drives(int n) {
        for (int i = 1; i <= n; i++) std::filesystem::create_directories(root.host("/mnt/net" + std::to_string(i)));
        root.write("/tmp/mount_count", std::to_string(n));
        Get_MountCount(0);
    }
    void file(const std::string& path) const { root.write(path, "x"); }
    void dir(const std::string& path) const { std::filesystem::create_directories(root.host(path)); }
    void song_drive(int n) const {
        file("/mnt/net" + std::to_string(n) + "/vod_tolm/song_vexo.txt");
        dir("/mnt/net" + std::to_string(n) + "/song");
    }
    // A set drops order and repeats, so tests that care about either look at data->total or
    // data->list as well. The default flag -1 takes entries of any kind.
    std::set<std::string> entries(int flag = -1) const {
        std::set<std::string> out;
        for (int i = 0; i < data->total; i++)
            if (flag < 0 || data->list[i].flag == flag) out.insert(data->list[i].path);
        return out;
    }
    // A one-directory listing of path with the mask.
    void local(const char* path, int mask) {
        data->mode = USB_DIR_SEARCH_MODE_LOCAL;
        data->total = 0;
        usb_dir_search_file_type(data.get(), path, mask);
    }
    void tree(const char* path, int mask) {
        // This mode keeps directories out of the listing, which the local mode includes. The
        // search of path itself comes first, then the walk below it, both adding to the same
        // entries.
        data->mode = USB_DIR_SEARCH_MODE_ALL;
        data->total = 0;
        usb_dir_search_file_type(data.get(), path, mask);
        usb_dir_search_all_file(data.get(), path, mask);
    }
};

TEST_F(UsbDir, DiskListHoldsTheUsbDisksOnlyAndLogsTheSongDrive) {
    drives(4);
    song_drive(4);
    song_drive(1);
    CaptureFd err(2);
    EXPECT_TRUE(usb_dir_search_local_file(data.get()));
    const std::string log = err.finish();
    // Entries here are bare names; level and dir say where they belong, with one part in use,
    // /mnt. Drive 1 and the song drive 4 are left out.
    EXPECT_EQ(entries(USB_DIR_TYPE_DOC), (std::set<std::string>{"net2", "net3"}));
    EXPECT_EQ(data->total, 2);
    EXPECT_STREQ(data->list[0].path, "net2");  // in drive order
    EXPECT_EQ(data->level, 1);
    EXPECT_STREQ(data->dir[0], "/mnt");
    EXPECT_NE(log.find("search /mnt/net4 maybe is HDD"), std::string::npos);
}

TEST_F(UsbDir, SongDriveNeedsBothAListFileAndTheSongDirectory) {
    struct Case {
        const char* name;
        bool list, list8, song_dir;
        bool usb;
    } cases[] = {
        {"list without song", true, false, false, true},
        {"song without list", false, false, true, true},
        {"list and song", true, false, true, false},
        {"eight-digit list and song", false, true, true, false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(root.host("/mnt/net2"));
        dir("/mnt/net2");
        if (c.list) file("/mnt/net2/vod_tolm/song_vexo.txt");
        if (c.list8) file("/mnt/net2/vod_tolm/song_vexo_8.txt");
        if (c.song_dir) dir("/mnt/net2/song");
        // A count of two leaves drive 2 as the sole candidate. With the three of SetUp, /mnt/net3
        // would be listed too and the search would succeed in each case.
        drives(2);
        EXPECT_EQ(usb_dir_search_local_file(data.get()), c.usb) << c.name;
        EXPECT_EQ(usb_dir_is_song_drive(2), !c.usb) << c.name;
    }
}

TEST_F(UsbDir, FewerThanTwoDrivesListNothing) {
    drives(1);
    // An arbitrary level, to show that the refused call leaves it alone.
    data->level = 5;
    EXPECT_FALSE(usb_dir_search_local_file(data.get()));
    EXPECT_EQ(data->total, 0);
    EXPECT_EQ(data->level, 5);
    file("/mnt/net1/a.mp3");
    local("/mnt/net1", USB_DIR_MASK_AUDIO);
    EXPECT_EQ(data->total, 0);
}

// Case does not matter but the dot does, so the bare name mp3 finds nothing, and neither do the
// longer spellings jpeg and mpeg. A known suffix is still skipped when the mask lacks its kind, as
// song.mp3 is under video and pictures.
TEST_F(UsbDir, KindsBySuffix) {
    struct Case {
        const char* name;
        int mask;
        int kind;  // USB_DIR_TYPE_NULL: not listed
    } cases[] = {
        {"CLIP.M2TS", USB_DIR_MASK_VIDEO, USB_DIR_TYPE_VIDEO},
        {"a.ts", USB_DIR_MASK_VIDEO, USB_DIR_TYPE_VIDEO},
        {"b.F4V", USB_DIR_MASK_VIDEO, USB_DIR_TYPE_VIDEO},
        {"c.m4v", 7, USB_DIR_TYPE_VIDEO},
        {"photo.jpeg", USB_DIR_MASK_PIC, USB_DIR_TYPE_NULL},
        {"photo.png", USB_DIR_MASK_PIC, USB_DIR_TYPE_PIC},
        {"song.MP3", USB_DIR_MASK_AUDIO, USB_DIR_TYPE_AUDIO},
        {"song.mp3", USB_DIR_MASK_VIDEO | USB_DIR_MASK_PIC, USB_DIR_TYPE_NULL},
        {"mp3", 7, USB_DIR_TYPE_NULL},
        {"clip.mpeg", 7, USB_DIR_TYPE_NULL},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(root.host("/mnt/net2"));
        file(std::string("/mnt/net2/") + c.name);
        local("/mnt/net2", c.mask);
        if (c.kind == USB_DIR_TYPE_NULL) {
            EXPECT_EQ(data->total, 0) << c.name;
        } else {
            ASSERT_EQ(data->total, 1) << c.name;
            EXPECT_EQ(data->list[0].flag, c.kind) << c.name;
            EXPECT_STREQ(data->list[0].path, c.name);
        }
    }
}

// The directory music is listed under an audio mask because the mask filters files, not
// directories. The tree search drops it and keeps .hidden.mp3 out, yet finds .trash/gone.mp3, as
// there the file's own name is what counts.
TEST_F(UsbDir, HiddenNamesAreNotListedButTheTreeSearchEntersHiddenDirectories) {
    file("/mnt/net2/.hidden.mp3");
    file("/mnt/net2/.trash/gone.mp3");
    file("/mnt/net2/keep.mp3");
    dir("/mnt/net2/music");
    local("/mnt/net2", USB_DIR_MASK_AUDIO);
    EXPECT_EQ(entries(), (std::set<std::string>{"keep.mp3", "music"}));
    EXPECT_EQ(entries(USB_DIR_TYPE_DOC), (std::set<std::string>{"music"}));
    tree("/mnt/net2", USB_DIR_MASK_AUDIO);
    EXPECT_EQ(entries(), (std::set<std::string>{"keep.mp3", ".trash/gone.mp3"}));
}

TEST_F(UsbDir, WholeTreeListsPathsBelowTheDiskRootWithoutDirectories) {
    file("/mnt/net2/x/y/z.avi");
    file("/mnt/net2/x/readme.txt");
    tree("/mnt/net2", USB_DIR_MASK_VIDEO);
    EXPECT_EQ(entries(), (std::set<std::string>{"x/y/z.avi"}));
    EXPECT_EQ(data->list[0].flag, USB_DIR_TYPE_VIDEO);
    // Started below the root, the paths are still from the disk root.
    tree("/mnt/net2/x", USB_DIR_MASK_VIDEO);
    EXPECT_EQ(entries(), (std::set<std::string>{"x/y/z.avi"}));
}

TEST_F(UsbDir, TreeSearchFollowsNoLinksAndStopsAtItsDepth) {
    file("/mnt/net2/a/clip.avi");
    // A link back up would make the walk endless if it were followed.
    ASSERT_EQ(symlink("..", root.host("/mnt/net2/a/loop").c_str()), 0);
    std::string deep = "/mnt/net2/d";
    // One directory d and 40 below it put deep.avi 41 levels down, past the limit; the file three
    // levels down shows that the same branch is searched before that.
    for (int i = 0; i < 40; i++) deep += "/d";
    file(deep + "/deep.avi");
    file("/mnt/net2/d/d/d/shallow.avi");
    tree("/mnt/net2", USB_DIR_MASK_VIDEO);
    EXPECT_EQ(entries(), (std::set<std::string>{"a/clip.avi", "d/d/d/shallow.avi"}));
}

TEST_F(UsbDir, PathsThatDoNotFitAreLeftOutNotCut) {
    // Six names of 200 bytes: the file's path passes 1000 bytes.
    std::string path = "/mnt/net2";
    // Five names with their slashes take 5 * 201 bytes and the file name 24, so the path is 1029
    // bytes below the disk root. The first directory also holds ok.avi, at 207 bytes, which must
    // be found although the long path is left out.
    for (int i = 0; i < 5; i++) path += "/" + std::string(200, 'a' + i);
    file(path + "/" + std::string(20, 'z') + ".avi");
    file("/mnt/net2/" + std::string(200, 'a') + "/ok.avi");
    tree("/mnt/net2", USB_DIR_MASK_VIDEO);
    ASSERT_EQ(data->total, 1);
    EXPECT_EQ(std::string(data->list[0].path), std::string(200, 'a') + "/ok.avi");
}

TEST_F(UsbDir, ListingStopsAtExactlyAThousandEntries) {
    // Three times 400 is 1200 files, 200 more than the listing takes.
    for (int d = 0; d < 3; d++)
        for (int i = 0; i < 400; i++) file("/mnt/net2/d" + std::to_string(d) + "/f" + std::to_string(i) + ".mp3");
    tree("/mnt/net2", USB_DIR_MASK_AUDIO);
    EXPECT_EQ(data->total, 1000);
    EXPECT_EQ(data->list[999].flag, USB_DIR_TYPE_AUDIO);
    // Further searches add nothing to a full listing.
    usb_dir_search_file_type(data.get(), "/mnt/net2/d0", USB_DIR_MASK_AUDIO);
    EXPECT_EQ(data->total, 1000);
}

TEST_F(UsbDir, DiskPresence) {
    // A disk counts as present from level 2 on, where dir[1] names it, and its number must lie
    // above 1 and within the mount count. With two drives mounted net3 is absent even though its
    // directory exists. For net12 the whole number matters: by its last digit alone it would pass
    // as drive 2.
    struct Case {
        const char* name;
        int level;
        const char* disk;
        int mounted;
        bool song;
        bool present;
    } cases[] = {
        {"net3 with three drives", 2, "net3", 3, false, true},
        {"net3 with two drives", 2, "net3", 2, false, false},
        {"the disk list", 1, "net3", 3, false, false},
        {"a song drive", 3, "net3", 3, true, false},
        {"drive 1", 2, "net1", 3, false, false},
        {"drive 12", 2, "net12", 3, false, false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(root.host("/mnt/net3"));
        dir("/mnt/net3");
        if (c.song) song_drive(3);
        drives(c.mounted);
        data->level = c.level;
        snprintf(data->dir[0], sizeof data->dir[0], "/mnt");
        snprintf(data->dir[1], sizeof data->dir[1], "%s", c.disk);
        EXPECT_EQ(usb_dir_disk_exist(data.get()), c.present) << c.name;
    }
}

TEST_F(UsbDir, SettingsFileReadsFiveBytesAndDefaultsAreWrittenOnAShortOne) {
    const char* path = "/mnt/vod_tolm/vexo/tv/usbplay_setting.txt";
    USB_SETTING s{};
    EXPECT_FALSE(usb_dir_setting_get(&s));  // missing
    // Four bytes, one short of a full setting, are refused like a missing file. The length is
    // given because the text holds a zero byte, at which a plain literal would end.
    root.write(path, std::string("\x01\x01\x00\x02", 4));
    EXPECT_FALSE(usb_dir_setting_get(&s));
    EXPECT_TRUE(usb_dir_setting_get_default(&s));
    EXPECT_EQ(root.read(path), std::string("\x01\x00\x00\x00\x00", 5));
    s = USB_SETTING{0, 1, 1, 2, 1};
    EXPECT_TRUE(usb_dir_setting_set(&s));
    USB_SETTING back{};
    EXPECT_TRUE(usb_dir_setting_get(&back));
    // The raw bytes are compared with the order used in the file, so moving a field in USB_SETTING
    // would change what a stored file means.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&back), 5), std::string("\x00\x01\x01\x02\x01", 5));
    // A directory where the file belongs: nothing can be written.
    std::filesystem::remove(root.host(path));
    std::filesystem::create_directories(root.host(path));
    EXPECT_FALSE(usb_dir_setting_set(&s));
    EXPECT_FALSE(usb_dir_setting_get_default(&s));
}

TEST_F(UsbDir, PicturePathsFollowTheLanguage) {
    struct Case {
        char language;
        int mode;
        bool ok;
        const char* path;
    } cases[] = {
        {'1', TV_USB_FILE_MODE_HELP, true, "/mnt/vod_tolm/vexo/tv/cht/tv_ir_usbplay_help.pcx"},
        {'2', TV_USB_FILE_MODE_MAIN, true, "/mnt/vod_tolm/vexo/tv/eng/tv_ir_usbplay_306.pcx"},
        {'0', TV_USB_FILE_MODE_MAIN, true, "/mnt/vod_tolm/vexo/tv/chs/tv_ir_usbplay_306.pcx"},
        {'2', TV_USB_FILE_MODE_SETTING, true, "/mnt/vod_tolm/vexo/tv/usbplay_setting.txt"},
        {'1', 4, false, "unchanged"},
        {'1', TV_USB_FILE_MODE_NULL, false, "unchanged"},
    };
    for (const Case& c : cases) {
        g_SetupData.Language = c.language;
        // Set anew in each case, so a refused mode shows that it left the buffer untouched.
        char path[256] = "unchanged";
        EXPECT_EQ(usb_dir_get_file_path(c.mode, path, sizeof path), c.ok) << c.mode;
        EXPECT_STREQ(path, c.path);
    }
    g_SetupData.Language = '0';
}

TEST_F(UsbDir, ShortNamesKeepTheSuffix) {
    // A shortened name fills the size: for 10, four letters, the two-byte mark and .mp3 make 4 + 2
    // + 4, and without a suffix it is 8 + 2. A name of exactly 10 bytes is left alone. With size 4
    // the mark takes two bytes, leaving two for the start of .m2ts.
    struct Case {
        const char* name;
        int size;
        const char* shown;
    } cases[] = {
        {"abcdefghij.mp3", 10, "abcd ~.mp3"},
        {"abcdefghijklmnop", 10, "abcdefgh ~"},
        {"abcdefghij", 10, "abcdefghij"},
        {"abcdefghijk", 10, "abcdefgh ~"},
        {"abcdefghi.mp3", 12, "abcdef ~.mp3"},
        // A size too small for the suffix keeps within the size.
        {"abcdefghij.m2ts", 4, " ~.m"},
    };
    for (const Case& c : cases) {
        char out[64];
        std::string name = c.name;
        file_get_path_shot_name(out, name.data(), c.size);
        EXPECT_STREQ(out, c.shown) << c.name;
        EXPECT_LE((int)strlen(out), c.size);
    }
}

TEST_F(UsbDir, NamesOfNtfsDisksAreConvertedForDisplay) {
    char utf8[] = "\xE6\xAD\x8C.mp3";  // a CJK character in UTF-8
    char out[64];
    // With the flag off the name comes out byte for byte, although it is UTF-8. With it on, the
    // character's three bytes become two in GBK, and the conversion is initialised before that
    // call.
    usb_b_ntfs_disk = false;
    EXPECT_EQ(usb_get_play_path(utf8, out), 0);
    EXPECT_STREQ(out, utf8);
    usb_b_ntfs_disk = true;
    InitUCS2Conversion();
    usb_get_play_path(utf8, out);
    EXPECT_STREQ(out, "\xB8\xE8.mp3");
    usb_b_ntfs_disk = false;
}
}  // namespace
