// The advertisement package at start-up: unpacking, the video names, refused packages, and the
// version record.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/archive_check.h"
#include "core/log/vexo_debug.h"
#include "platform/host/plat_cmdserver.h"
#include "vexo_vga/frame/touch_fixture.h"
#include "vexo_vga/setup/cloud_ad_package.h"

namespace {
// One member of a generated archive: type '0' file, '2' symbolic link, '5' directory, '3' device.
struct Member {
    std::string name;
    std::string data;
    char type = '0';
    // The target of a symbolic link; it stays empty for the other types.
    std::string link;
};

// Writes width - 1 octal digits with leading zeros and a closing NUL, as the ustar number fields
// want them: 0644 in a field of 8 becomes "0000644". A value with more digits than fit would be
// cut at its end.
void octal(char* field, size_t width, unsigned long value) { snprintf(field, width, "%0*lo", (int)width - 1, value); }

// A plain ustar archive: names are stored exactly as given (".." and "/" included).
std::string ustar(const std::vector<Member>& members) {
    std::string out;
    for (const Member& m : members) {
        char h[512] = {};
        // The header starts zeroed, so a shorter name is followed by NULs. A name of exactly 100
        // bytes fills the field without a terminator, which the format allows; a longer one is
        // cut.
        strncpy(h, m.name.c_str(), 100);
        octal(h + 100, 8, m.type == '5' ? 0755 : 0644);
        octal(h + 108, 8, 0);
        octal(h + 116, 8, 0);
        // Only a file has data blocks after its header. A size other than 0 on a link or a device
        // could make the reader skip over the next header.
        octal(h + 124, 12, m.type == '0' ? m.data.size() : 0);
        // A fixed time makes the same members give the same archive bytes on every run.
        octal(h + 136, 12, 1700000000);
        h[156] = m.type;
        strncpy(h + 157, m.link.c_str(), 100);
        // Six bytes take in the NUL after "ustar"; the version "00" that follows has none.
        memcpy(h + 257, "ustar", 6);
        memcpy(h + 263, "00", 2);
        // The checksum is taken with its own field counted as eight spaces, so this has to come
        // after every other field is filled in and before the sum.
        memset(h + 148, ' ', 8);
        unsigned sum = 0;
        // The bytes are added as unsigned: with a signed char, a name byte above 127 would lower
        // the sum.
        for (unsigned char c : h) sum += c;
        // Six digits and a NUL overwrite seven of the eight spaces, and the last space stays as
        // the end of the field.
        snprintf(h + 148, 8, "%06o", sum);
        out.append(h, 512);
        if (m.type == '0') {
            out += m.data;
            // Fills the data up to a whole block: 2 bytes get 510 zeros, while 512 bytes get none
            // because of the outer remainder.
            out.append((512 - m.data.size() % 512) % 512, '\0');
        }
    }
    // Two zero blocks mark the end of the archive.
    out.append(1024, '\0');
    return out;
}

// Both ends are included, so 0 to 2 gives three members. The pattern must take exactly one int.
// Each file holds its own name as data.
std::vector<Member> files(const char* pattern, int from, int to) {
    std::vector<Member> out;
    for (int i = from; i <= to; i++) {
        char name[64];
        snprintf(name, sizeof name, pattern, i);
        out.push_back({name, name, '0', ""});
    }
    return out;
}

// Keeps the order, first a and then b. The refused packages use this to put the bad member before
// or after a good one.
std::vector<Member> operator+(std::vector<Member> a, const std::vector<Member>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

constexpr const char* PACKAGE = "/mnt/vod_tolm/cloud_ad_krpo.tar.bz2";
constexpr const char* TIP = "/mnt/vod_tolm/vexo/img_new/update_tip.pcx";
constexpr uint32_t TIP_COLOUR = 0xFF20C040u;

// Gives each test a touch screen, a running command server, since archives are packed through
// exec_command, and a small tip picture in one flat colour. Teardown stops the server and clears
// the message id before the base goes.
class CloudAdPackage : public TouchScreen {
protected:
    void SetUp() override {
        TouchScreen::SetUp();
        ASSERT_EQ(plat_cmdserver_start(), 0);
        ASSERT_GE(init_command_msg(), 0);
        // The tip picture: a Rect and its pixels.
        const int32_t rect[4] = {640, 360, 8, 6};
        std::string tip((const char*)rect, sizeof rect);
        for (int i = 0; i < 8 * 6; i++) tip.append((const char*)&TIP_COLOUR, 4);
        root.write(TIP, tip);
    }
    void TearDown() override {
        plat_cmdserver_stop();
        command_msg_id = -1;
        TouchScreen::TearDown();
    }
    // The package as the cloud thread leaves it: a bzip2-compressed archive.
    void package(const std::vector<Member>& members) {
        root.write("/mnt/build/pkg.tar", ustar(members));
        // bzip2 puts pkg.tar.bz2 in the place of pkg.tar, and -f lets it overwrite one left by an
        // earlier call. The finished file is then moved, so the package appears under its own name
        // only when it is complete.
        ASSERT_EQ(exec_command("bzip2 -f /mnt/build/pkg.tar"), 0);
        ASSERT_EQ(exec_command("mv /mnt/build/pkg.tar.bz2 /mnt/vod_tolm/cloud_ad_krpo.tar.bz2"), 0);
    }
    bool ad(const std::string& name) const { return root.exists(std::string(CLOUD_AD_DIR) + "/" + name); }
};
}  // namespace

TEST_F(CloudAdPackage, UnpacksAndNamesTheVideos) {
    struct Case {
        const char* what;
        std::vector<Member> members;
        std::vector<const char*> present, absent;
    };
    // Naming counts up from 0 and stops at the first missing number: with 0, 1 and 3, video 3
    // keeps its bare name. It also stops after 200 videos, so number 199 gets ".avi" and number
    // 200 does not.
    const std::vector<Case> cases = {
        {"pictures 0-2, videos 0-4", files("adv_pic%d", 0, 2) + files("adv_video%d", 0, 4),
         {"adv_pic0", "adv_pic2", "adv_video0.avi", "adv_video4.avi"}, {"adv_video0", "adv_video4", "adv_video5.avi"}},
        {"a gap after video 1", files("adv_video%d", 0, 1) + files("./adv_video%d", 3, 3),
         {"adv_video0.avi", "adv_video1.avi", "adv_video3"}, {"adv_video3.avi"}},
        {"201 videos", files("adv_video%d", 0, 200), {"adv_video0.avi", "adv_video199.avi", "adv_video200"},
         {"adv_video200.avi", "adv_video199"}},
    };
    // The cases share one root with nothing cleared between them. The first leaves adv_video3.avi
    // behind, so its absence in the second also shows that the old directory was replaced.
    for (const Case& c : cases) {
        package(c.members);
        // 1 means a package was put in place. A missing or refused package gives 0, and a tip
        // picture that cannot be opened gives -1.
        EXPECT_EQ(unpack_cloud_ad(), 1) << c.what;
        for (const char* name : c.present) EXPECT_TRUE(ad(name)) << c.what << ": " << name;
        for (const char* name : c.absent) EXPECT_FALSE(ad(name)) << c.what << ": " << name;
        EXPECT_FALSE(root.exists(PACKAGE)) << c.what;
        EXPECT_FALSE(root.exists(CLOUD_AD_NEW_DIR)) << c.what;
    }
    // The tip's Rect starts at (640, 360) and is 8 by 6, so (643, 362) lies inside it. On the 720
    // by 480 TV surface the corner scales to 640 * 720 / 1280 = 360 and 360 * 480 / 720 = 240.
    EXPECT_EQ(word(g_surface_VGA, 643, 362), TIP_COLOUR);
    EXPECT_EQ(word(g_surface_TV, 360 + 1, 240 + 1), TIP_COLOUR);
}

TEST_F(CloudAdPackage, ANewPackageReplacesEveryOldPicture) {
    package(files("adv_pic%d", 0, 2));
    // Three pictures first and then only one: unpacking over the old directory would leave
    // pictures 1 and 2 behind.
    ASSERT_EQ(unpack_cloud_ad(), 1);
    package(files("adv_pic%d", 0, 0));
    ASSERT_EQ(unpack_cloud_ad(), 1);
    EXPECT_TRUE(ad("adv_pic0"));
    EXPECT_FALSE(ad("adv_pic1"));
    EXPECT_FALSE(ad("adv_pic2"));
}

TEST_F(CloudAdPackage, NoPackageLeavesEverythingAsItIs) {
    root.write(std::string(CLOUD_AD_DIR) + "/adv_pic0", "old");
    // A known black screen first, so the last check shows that without a package the tip picture
    // is not drawn.
    fill(g_surface_VGA, 0xFF000000u);
    EXPECT_EQ(unpack_cloud_ad(), 0);
    EXPECT_EQ(root.read(std::string(CLOUD_AD_DIR) + "/adv_pic0"), "old");
    EXPECT_EQ(word(g_surface_VGA, 643, 362), 0xFF000000u);
}

TEST_F(CloudAdPackage, AMissingTipPictureKeepsThePackageForTheNextStart) {
    package(files("adv_pic%d", 0, 0));
    std::remove(root.host(TIP).c_str());
    CaptureFd err(2);
    // The tip is needed before the package is touched: the call gives up with the package still in
    // its place and nothing unpacked.
    EXPECT_EQ(unpack_cloud_ad(), -1);
    EXPECT_NE(err.finish().find("Open /mnt/vod_tolm/vexo/img_new/update_tip.pcx error"), std::string::npos);
    EXPECT_TRUE(root.exists(PACKAGE));
    EXPECT_FALSE(ad("adv_pic0"));
}

// A package that would write outside its directory, or that tar cannot read, is removed and the
// advertisements shown so far stay.
TEST_F(CloudAdPackage, RefusedPackagesKeepTheOldAdvertisements) {
    struct Case {
        const char* what;
        std::vector<Member> members;
        std::string raw;  // bytes of the package instead of members
    };
    // The bad member stands after a good adv_pic0 in some rows and before it or alone in others,
    // so the whole list has to be judged before anything is put in place. The link a/../../x goes
    // down one level and up two, which ends outside.
    const std::vector<Case> cases = {
        {"a member ../x", files("adv_pic%d", 0, 0) + std::vector<Member>{{"../x", "x", '0', ""}}, ""},
        {"a member /etc/x", std::vector<Member>{{"/etc/x", "x", '0', ""}} + files("adv_pic%d", 0, 0), ""},
        {"a link to /etc", files("adv_pic%d", 0, 0) + std::vector<Member>{{"adv_pic1", "", '2', "/etc"}}, ""},
        {"a link to ../../x", std::vector<Member>{{"adv_pic1", "", '2', "a/../../x"}}, ""},
        {"a device", std::vector<Member>{{"adv_pic1", "", '3', ""}}, ""},
        {"a corrupt archive", {}, "BZh91AY&SY not really bzip2"},
    };
    for (const Case& c : cases) {
        root.write(std::string(CLOUD_AD_DIR) + "/adv_pic0", "old");
        // An empty raw means the package is built from the members; otherwise its bytes are
        // written as they stand.
        if (c.raw.empty()) package(c.members);
        else root.write(PACKAGE, c.raw);
        CaptureFd err(2);
        // A refused package gives the same 0 as no package at all; only the log line tells them
        // apart.
        EXPECT_EQ(unpack_cloud_ad(), 0) << c.what;
        EXPECT_NE(err.finish().find("refused; the old advertisements stay"), std::string::npos) << c.what;
        EXPECT_EQ(root.read(std::string(CLOUD_AD_DIR) + "/adv_pic0"), "old") << c.what;
        EXPECT_FALSE(ad("adv_pic1")) << c.what;
        // The place ../x reaches when it is unpacked in a directory directly under /mnt/vod_tolm.
        EXPECT_FALSE(root.exists("/mnt/vod_tolm/x")) << c.what;
        EXPECT_FALSE(root.exists(PACKAGE)) << c.what;
        EXPECT_FALSE(root.exists(CLOUD_AD_NEW_DIR)) << c.what;
    }
}

TEST(ArchiveListing, JudgesEachMemberLine) {
    struct Case {
        const char* line;
        bool safe;
    };
    // ".." counts only as a whole path component, so "a b..c" passes and "a/.." does not. A link
    // is judged by its target as well, after "->" or "link to". Devices and pipes are refused by
    // their type letter, and so is a line with no name in it. The newline at the end makes no
    // difference.
    const Case cases[] = {
        {"-rw-r--r-- root/root         2 2026-12-14 08:22 adv_pic0\n", true},
        {"-rw-r--r-- root/root         2 2026-12-14 08:22 ./adv_pic0", true},
        {"drwxr-xr-x root/root         0 2026-12-14 08:22 ./", true},
        {"-rw-r--r-- root/root         2 2026-12-14 08:22 a b..c", true},
        {"lrwxrwxrwx root/root         0 2026-12-14 08:22 ./l -> adv_pic0", true},
        {"hrw-r--r-- root/root         0 2026-12-14 08:22 ./f link to ./h", true},
        {"-rw-r--r-- root/root         2 2026-12-14 08:22 ../x", false},
        {"-rw-r--r-- root/root         2 2026-12-14 08:22 a/../../x", false},
        {"-rw-r--r-- root/root         2 2026-12-14 08:22 a/..", false},
        {"-rw-r--r-- root/root         2 2026-12-14 08:22 /etc/x", false},
        {"lrwxrwxrwx root/root         0 2026-12-14 08:22 ./l -> /etc", false},
        {"lrwxrwxrwx root/root         0 2026-12-14 08:22 ./l -> ../x", false},
        {"hrw-r--r-- root/root         0 2026-12-14 08:22 ./f link to /etc/passwd", false},
        {"crw-r--r-- root/root       1,3 2026-12-14 08:22 null", false},
        {"brw-r--r-- root/root       8,0 2026-12-14 08:22 sda", false},
        {"prw-r--r-- root/root         0 2026-12-14 08:22 fifo", false},
        {"-rw-r--r-- root/root         2 2026-12-14", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(archive_listing_line_safe(c.line), c.safe) << c.line;
}

TEST(CloudAdRecord, ReadsOnlyAWholeRecord) {
    TestRoot root;
    // Writing any file here creates the directory that the version record goes into.
    root.write("/mnt/vod_tolm/placeholder", "");
    const cloud_ad_ver_stru written{1, 7, 6, 7, 1700000000};
    ASSERT_EQ(write_cloud_ad_ver_file(&written), 0);
    cloud_ad_ver_stru read{};
    ASSERT_EQ(read_cloud_ad_ver_file(&read), 0);
    EXPECT_EQ(memcmp(&read, &written, sizeof read), 0);
    // The five fields take 20 bytes together, and a file of any other length here would mean the
    // record's layout had changed.
    EXPECT_EQ(root.read("/mnt/vod_tolm/cloud_ad_ver_krpo.txt").size(), 20u);

    root.write("/mnt/vod_tolm/cloud_ad_ver_krpo.txt", std::string(19, '\1'));
    // The nines show whether a failed read wrote anything: a record one byte short must give -1
    // and leave the caller's values alone.
    cloud_ad_ver_stru untouched{9, 9, 9, 9, 9};
    EXPECT_EQ(read_cloud_ad_ver_file(&untouched), -1);
    EXPECT_EQ(untouched.server_ver, 9u);
    std::remove(root.host("/mnt/vod_tolm/cloud_ad_ver_krpo.txt").c_str());
    EXPECT_EQ(read_cloud_ad_ver_file(&untouched), -1);
}
