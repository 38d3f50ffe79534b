// The cloud program package at start-up: when it is applied, and which packages are refused
// before anything of them is unpacked or run.
#include <cstdlib>
#include <fstream>
#include <functional>

#include "core/archive_check.h"
#include "core/boot/program_version.h"
#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "net/ftp_server.h"
#include "net/zav_thread_communication.h"
#include "platform/host/plat_cmdserver.h"
#include "setup_rig.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/setup/update_inst.h"
#include "tv_ui/setup/update_manifest.h"
#include "support/power_cuts.h"
#include "update_package.h"
#include "vexo_vga/vexo_vga.h"

namespace {
// The same number stands in PART's file name and is the first word in the file that counts the
// tries, so the three have to change together.
constexpr unsigned SUFFIX = 1700000000;
const std::string PART = "/mnt/cloud_update1_1700000000.tar.bz2";

// Sets up a start with a command server, two pictures in different flat colours and English
// notices. A test packs a script and its files with package(), describes them with record(), and
// then calls cloud_update_program() as the start does.
class CloudUpdate : public SetupRig {
protected:
    void SetUp() override {
        SetupRig::SetUp();
        // The notice tests compare English wording, which goes with this setting; TearDown puts
        // '0' back for other tests.
        g_SetupData.Language = '2';
        ASSERT_EQ(plat_cmdserver_start(), 0);
        ASSERT_GE(init_command_msg(), 0);
        // The two pictures cover the same area in different colours, so one pixel tells which of
        // them was drawn last.
        picture("update_tip.pcx", 0xFF2060A0u);
        picture("update_success.pcx", 0xFF20A060u);
    }
    void TearDown() override {
        plat_cmdserver_stop();
        command_msg_id = -1;
        g_SetupData.Language = '0';
        SetupRig::TearDown();
    }
    void picture(const std::string& name, uint32_t color) {
        std::string bytes;
        // Left edge, top edge, width and height, followed by the pixels. The picture covers x 320
        // to 959 and y 180 to 539, so the point (640, 400) that the tests read lies inside it.
        const int32_t rect[4] = {320, 180, 640, 360};
        bytes.append(reinterpret_cast<const char*>(rect), sizeof rect);
        for (int i = 0; i < 640 * 360; i++) bytes.append(reinterpret_cast<const char*>(&color), 4);
        root.write("/mnt/vod_tolm/vexo/img_new/" + name, bytes);
    }
    void record(const char* server, unsigned index, uint64_t size) {
        update_file_version_stru v{};
        snprintf(v.server_version, sizeof v.server_version, "%s", server);
        snprintf(v.down_version, sizeof v.down_version, "%s", server);
        v.file_count = 1;
        // This flag is the wish to apply the package. It goes to 0 once the package is applied,
        // refused or given up, and stays 1 while another start may try again.
        v.update_flag = 1;
        // With a file_count of 1, an index of 2 counts as fetched and an index of 1 as not yet
        // fetched.
        v.download_index = index;
        v.suffix_number = SUFFIX;
        // Must equal the size of the archive on disk, or the package is refused. That is why
        // package() returns the size.
        v.file_size = size;
        ASSERT_EQ(create_update_version_file(&v), 0);
    }
    // Packs the files (name, bytes; a bytes of "->T" makes a link to T) into part 1 and records it.
    uint64_t package(const std::vector<std::pair<std::string, std::string>>& files, const std::string& tar_extra = "") {
        const std::string dir = root.host("/pkg");
        // Cleared first, so files from an earlier package cannot get into this one.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::string names;
        for (const auto& [name, bytes] : files) {
            if (bytes.rfind("->", 0) == 0) std::filesystem::create_symlink(bytes.substr(2), dir + "/" + name);
            else {
                std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
            }
            // The names are quoted for the shell and kept in the order given. A name that itself
            // holds a single quote would break the command.
            names += " '" + name + "'";
        }
        // tar_extra goes in before the names, so options such as --transform can change how a
        // member is stored without changing the file on disk.
        const std::string cmd = "tar -cjf '" + root.host(PART) + "' -C '" + dir + "' " + tar_extra + names;
        // An EXPECT and not an ASSERT, because ASSERT can only be used in functions that return
        // nothing.
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        std::filesystem::remove_all(dir);
        return std::filesystem::file_size(root.host(PART));
    }
    update_file_version_stru read_record() {
        // Starts zeroed, so after a failed read the caller gets zeros along with the reported
        // failure.
        update_file_version_stru v{};
        EXPECT_EQ(read_update_version_file(&v), 0);
        return v;
    }
    // A staging directory that is missing and one that is empty both count as cleaned up.
    bool staging_empty() {
        const std::string d = root.host("/mnt/cloud_update");
        return !std::filesystem::exists(d) || std::filesystem::is_empty(d);
    }
};

TEST_F(CloudUpdate, NothingIsAppliedWithoutANewerFetchedPackage) {
    package({{"sD83_inst.txt", "create dir /mnt/prog_tolm/new\n"}});
    // -2 answers a record whose version is no reason to update, even with the package complete. -1
    // answers a newer version whose part is not fully fetched or is missing from the disk.
    const struct {
        const char* server;
        unsigned index;
        bool part;
        int result;
    } cases[] = {
        {"ZQ-F47.122", 2, true, -2},
        {"ZQ-F47.123", 1, true, -1},
        {"ZQ-F47.123", 2, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.server) + " index " + std::to_string(c.index));
        // The part is removed here and not made again, so a row without it has to stay after the
        // rows that need it.
        if (!c.part) std::filesystem::remove(root.host(PART));
        record(c.server, c.index, std::filesystem::exists(root.host(PART)) ? std::filesystem::file_size(root.host(PART)) : 0);
        EXPECT_EQ(cloud_update_program(), c.result);
        // The script's only line would create this directory, so its absence shows that the script
        // did not run.
        EXPECT_FALSE(std::filesystem::exists(root.host("/mnt/prog_tolm/new")));
    }
}

TEST_F(CloudUpdate, AGoodPackageIsAppliedAndCleanedUp) {
    root.write("/mnt/prog_tolm/app.bin", "old");
    // The empty line between the two commands must be passed over without counting as a failure.
    const uint64_t size = package({{"sD83_inst.txt", "update file /mnt/prog_tolm/app.bin\n\ncreate dir /mnt/prog_tolm/d\n"},
                                   {"app.bin", "new program"}});
    record("ZQ-F47.123", 2, size);
    EXPECT_EQ(cloud_update_program(), 0);
    EXPECT_EQ(root.read("/mnt/prog_tolm/app.bin"), "new program");
    EXPECT_EQ(root.read("/mnt/prog_tolm/app.bin.ori"), "old");
    EXPECT_TRUE(std::filesystem::is_directory(root.host("/mnt/prog_tolm/d")));
    EXPECT_FALSE(std::filesystem::exists(root.host(PART)));
    EXPECT_TRUE(staging_empty());
    const auto v = read_record();
    EXPECT_EQ(v.update_flag, 0);
    // The index still says fetched. What keeps the next start from applying the package again is
    // the cleared flag and the removed part.
    EXPECT_EQ(v.download_index, 2u);
    // The success picture on the touch screen.
    EXPECT_EQ(screen()[400 * 1280 + 640], 0xFF20A060u);
}

// The power goes while the start applies the package, its old program kept as ".ori" and its new
// one not yet in place: the next start has the old program, puts nothing half made in place, and
// applies the package again, which it kept.
TEST_F(CloudUpdate, APowerCutWhileThePackageIsAppliedLeavesTheOldProgramAndTheNextStartAppliesItAgain) {
    root.write("/mnt/prog_tolm/app.bin", "old");
    const uint64_t size = package({{"sD83_inst.txt", "update file /mnt/prog_tolm/app.bin\ncreate dir /mnt/prog_tolm/d\n"},
                                   {"app.bin", "new program"}});
    record("ZQ-F47.123", 2, size);
    // The statement runs in a child process. Its _exit ends it at once, without destructors or
    // flushed streams, and only the files it wrote remain. The hook is set in the child alone, so
    // the later call in this process runs to its end.
    EXPECT_EXIT(
        {
            safe_file_set_after_keep_hook([] { _exit(0); });
            cloud_update_program();
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(root.read("/mnt/prog_tolm/app.bin"), "old");
    EXPECT_FALSE(std::filesystem::exists(root.host("/mnt/prog_tolm/d")));
    // Runs before the package is tried again, in the order a start uses, and must leave no ".tmp"
    // file in the program directory.
    update_inst_recover();
    for (const auto& e : std::filesystem::directory_iterator(root.host("/mnt/prog_tolm")))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    EXPECT_EQ(read_record().update_flag, 1);
    EXPECT_EQ(cloud_update_program(), 0);
    EXPECT_EQ(root.read("/mnt/prog_tolm/app.bin"), "new program");
    // Still the first program: app.bin had not been replaced when the cut came, so the second run
    // keeps the same old bytes.
    EXPECT_EQ(root.read("/mnt/prog_tolm/app.bin.ori"), "old");
    EXPECT_TRUE(std::filesystem::is_directory(root.host("/mnt/prog_tolm/d")));
    EXPECT_EQ(read_record().update_flag, 0);
}

// Each package carries a good script whose line would create /mnt/prog_tolm/ran. If that directory
// appears, the script was run before the package had been judged.
TEST_F(CloudUpdate, PackagesThatMayNotBeUnpackedAreRefusedBeforeAnythingRuns) {
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        std::string tar_extra;
        long size_delta;
    } cases[] = {
        {"size differs", {{"sD83_inst.txt", "create dir /mnt/prog_tolm/ran\n"}}, "", 1},
        {"member ../x", {{"sD83_inst.txt", "create dir /mnt/prog_tolm/ran\n"}, {"x", "escape"}}, "--transform=s,^x,../x,", 0},
        {"link to /etc", {{"sD83_inst.txt", "create dir /mnt/prog_tolm/ran\n"}, {"etc", "->/etc"}}, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t size = package(c.files, c.tar_extra);
        // A delta of 1 makes the record claim one byte more than the archive has; the other rows
        // give the true size and are refused for their members.
        record("ZQ-F47.123", 2, size + c.size_delta);
        EXPECT_EQ(cloud_update_program(), -1);
        EXPECT_FALSE(std::filesystem::exists(root.host("/mnt/prog_tolm/ran")));
        // The place ../x would reach from the staging directory /mnt/cloud_update.
        EXPECT_FALSE(std::filesystem::exists(root.host("/mnt/x")));
        EXPECT_FALSE(std::filesystem::exists(root.host(PART)));
        EXPECT_TRUE(staging_empty());
        // A refused package is removed and its wish cleared at once. That differs from a script
        // line that fails, after which the package is kept for another start.
        EXPECT_EQ(read_record().update_flag, 0);
    }
}

TEST_F(CloudUpdate, WithAnUpdateKeyOnlyASignedUnchangedPackageIsApplied) {
    // The pictures the skin generator draws.
    for (const char* name : {"update_tip.pcx", "update_success.pcx"})
        std::filesystem::copy_file(std::string(KVOD_TEST_SKIN) + "/img_new/" + name,
                                   root.host(std::string("/mnt/vod_tolm/vexo/img_new/") + name),
                                   std::filesystem::copy_options::overwrite_existing);
    UpdateKey key(root.dir());
    const std::vector<std::pair<std::string, std::string>> files = {
        {"sD83_inst.txt", "update file /mnt/prog_tolm/app.bin\n"},
        {"app.bin", "new program"},
    };
    const struct {
        const char* what;
        bool sign;
        bool change_member;  // a member changed after signing
        int result;
    } cases[] = {
        {"unsigned", false, false, -1},
        {"one member changed", true, true, -1},
        {"signed, unchanged", true, false, 0},
    };
    // The key holds for the whole process until the call with nullptr after the loop. While it is
    // set, a package without a valid signature is refused.
    update_manifest_use_key(key.hex.c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the old program with no kept copy, so the program read afterwards
        // shows what this case did.
        root.write("/mnt/prog_tolm/app.bin", "old");
        std::filesystem::remove(root.host("/mnt/prog_tolm/app.bin.ori"));
        if (!c.change_member) {
            // An empty key text builds the package without a signature.
            ASSERT_TRUE(make_update_package(files, root.host(PART), c.sign ? key.pem : ""));
        } else {
            const std::string dir = root.host("/signed");
            // Given a directory instead of an archive name, the helper leaves the signed files
            // unpacked, so one of them can be changed before packing.
            ASSERT_TRUE(make_update_package(files, dir, key.pem));
            // The manifest and its signature still describe the first bytes of app.bin, so the two
            // no longer agree with the file.
            root.write("/signed/app.bin", "evil program");
            const std::string cmd = "tar -cjf '" + root.host(PART) + "' -C '" + dir +
                                    "' sD83_inst.txt app.bin sD83_manifest.txt sD83_manifest.sig";
            ASSERT_EQ(std::system(cmd.c_str()), 0);
            std::filesystem::remove_all(dir);
        }
        // The size is read from the finished archive in every case, so the size check passes and
        // the signature alone decides.
        record("ZQ-F47.123", 2, std::filesystem::file_size(root.host(PART)));
        EXPECT_EQ(cloud_update_program(), c.result);
        EXPECT_EQ(root.read("/mnt/prog_tolm/app.bin"), c.result == 0 ? "new program" : "old");
        EXPECT_FALSE(std::filesystem::exists(root.host(PART)));
        EXPECT_TRUE(staging_empty());
        EXPECT_EQ(read_record().update_flag, 0);
    }
    update_manifest_use_key(nullptr);
    // The generated success picture on both screens.
    snapshot("cloud_update_success.png");
    NEXUS_SurfaceMemory m;
    NEXUS_Surface_GetMemory(g_surface_TV, &m);
    EXPECT_EQ(plat_png_write(test_picture_path("cloud_update_success_tv.png").c_str(), static_cast<uint32_t*>(m.buffer),
                             720, 480),
              0);
    // The pitch is in bytes, so a quarter of it is the row length in words. (360, 240) is the
    // centre of the 720 by 480 TV surface and matches (640, 360) on the touch screen, since 640 *
    // 720 / 1280 = 360 and 360 * 480 / 720 = 240.
    const uint32_t centre = static_cast<uint32_t*>(m.buffer)[(size_t)240 * (m.pitch / 4) + 360];
    EXPECT_EQ(screen()[360 * 1280 + 640], centre);  // the same picture, scaled
}

// A line that fails (its file missing from the package): the start says no success, names the
// line in the log, keeps the package and the wish, and the next start runs it again.
TEST_F(CloudUpdate, AFailedLineIsNamedAndThePackageStaysForTheNextStart) {
    root.write("/mnt/prog_tolm/app.bin", "old");
    // The first line can be carried out and the second cannot, as lib.so is not in the package.
    // The failure therefore comes after something has already changed.
    const uint64_t size = package({{"sD83_inst.txt", "update file /mnt/prog_tolm/app.bin\ncopy file /mnt/prog_tolm/lib.so\n"},
                                   {"app.bin", "new program"}});
    record("ZQ-F47.123", 2, size);
    // Two starts, because the third failure gives the package up and would leave a different
    // state.
    for (int start = 1; start <= 2; start++) {
        SCOPED_TRACE("start " + std::to_string(start));
        testing::internal::CaptureStderr();
        const int result = cloud_update_program();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, -1);
        EXPECT_NE(log.find("cloud update not applied whole, failed: lib.so;"), std::string::npos) << log;
        // The line that worked is not taken back when a later one fails; running it again at the
        // next start gives the same program.
        EXPECT_EQ(root.read("/mnt/prog_tolm/app.bin"), "new program");
        EXPECT_TRUE(std::filesystem::exists(root.host(PART)));
        EXPECT_TRUE(staging_empty());
        EXPECT_EQ(read_record().update_flag, 1);
        EXPECT_NE(screen()[400 * 1280 + 640], 0xFF20A060u) << "no success picture";
    }
}

// A package that fails at every start is run at three, then given up: removed with its count,
// the wish cleared, and said on the TV with the failed line. Another package counts its own tries.
TEST_F(CloudUpdate, APackageThatFailsAtEveryStartIsGivenUpAtTheThird) {
    Change_Message();
    const std::string tries = "/mnt/cloud_update_tries.txt";
    // The file holds a package's suffix number and its count of tries. The suffix here is not the
    // record's, so the 2 must not carry over; if it did, the first start below would already be
    // the last.
    root.write(tries, "1600000000 2\n");  // an older package's count
    const uint64_t size = package({{"sD83_inst.txt", "copy file /mnt/prog_tolm/lib.so\n"}});
    record("ZQ-F47.123", 2, size);
    for (int start = 1; start <= 3; start++) {
        SCOPED_TRACE("start " + std::to_string(start));
        // Starts 1 and 2 keep the part, the wish and the count. Start 3 fails in the same way but
        // clears all three, and the notice changes its wording.
        const bool last = start == 3;
        EXPECT_EQ(cloud_update_program(), -1);
        EXPECT_EQ(root.exists(PART), !last);
        EXPECT_EQ(read_record().update_flag, last ? 0 : 1);
        EXPECT_EQ(root.exists(tries), !last);
        EXPECT_TRUE(staging_empty());
        testing::internal::CaptureStderr();
        // The first call hands over the outcome of the last run and the second shows it, which
        // leaves a "TV notice:" line in the log. Both are needed for the check below.
        cloud_update_notice_post();
        playing_notice_check();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(std::string("TV notice: ") + (last ? "Update failed 3 times: given up" : "Update not done: tried again at start") +
                           " / Fail: lib.so"),
                  std::string::npos)
            << log;
    }
    // Said once.
    testing::internal::CaptureStderr();
    // No run has happened since the last notice, so posting again must show nothing.
    cloud_update_notice_post();
    playing_notice_check();
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("TV notice: "), std::string::npos);
}

// Each start counts its run before the first line: a package whose every start was cut short
// (its script restarts the machine, say) is given up at the start after the third, unrun.
TEST_F(CloudUpdate, APackageCutShortAtEveryStartIsGivenUpAfterTheThird) {
    const uint64_t size = package({{"sD83_inst.txt", "create dir /mnt/prog_tolm/ran\n"}});
    record("ZQ-F47.123", 2, size);
    // Stands for three earlier starts that were counted but never reached their end. The suffix
    // matches the record, so the count applies to this package and the next start gives it up.
    root.write("/mnt/cloud_update_tries.txt", std::to_string(SUFFIX) + " 3\n");
    EXPECT_EQ(cloud_update_program(), -1);
    // The script was not run a fourth time: the count is judged before its first line.
    EXPECT_FALSE(std::filesystem::exists(root.host("/mnt/prog_tolm/ran")));
    EXPECT_FALSE(root.exists(PART));
    EXPECT_FALSE(root.exists("/mnt/cloud_update_tries.txt"));
    EXPECT_EQ(read_record().update_flag, 0);
    // Said on the TV as a package given up.
    Change_Message();
    testing::internal::CaptureStderr();
    cloud_update_notice_post();
    playing_notice_check();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("TV notice: Update failed 3 times: given up"), std::string::npos) << log;
}

TEST_F(CloudUpdate, MissingPicturesKeepOrReportThePackage) {
    const uint64_t size = package({{"sD83_inst.txt", "create dir /mnt/prog_tolm/ran\n"}});
    record("ZQ-F47.123", 2, size);
    std::filesystem::remove(root.host("/mnt/vod_tolm/vexo/img_new/update_tip.pcx"));
    // Without the tip picture the start stops before it touches the package, so the same package
    // can be used for the second half of the test.
    EXPECT_EQ(cloud_update_program(), -1);  // nothing applied, the package stays
    EXPECT_TRUE(std::filesystem::exists(root.host(PART)));
    EXPECT_FALSE(std::filesystem::exists(root.host("/mnt/prog_tolm/ran")));
    picture("update_tip.pcx", 0xFF2060A0u);
    std::filesystem::remove(root.host("/mnt/vod_tolm/vexo/img_new/update_success.pcx"));
    // The result is -1 although the script ran and the package was cleaned up. This value alone
    // therefore does not tell a caller that nothing was applied.
    EXPECT_EQ(cloud_update_program(), -1);  // applied all the same
    EXPECT_TRUE(std::filesystem::exists(root.host("/mnt/prog_tolm/ran")));
    EXPECT_FALSE(std::filesystem::exists(root.host(PART)));
}

// Besides the verdict, the call can hand back the member's name: a leading "./" is dropped, blanks
// inside are kept, a directory gives an empty name, and a link gives its own name without the
// target.
TEST(CloudUpdateMembers, OnlyPlainRelativeMembersMayBeUnpacked) {
    const struct {
        const char* line;
        bool ok;
        const char* name;
    } cases[] = {
        {"-rw-r--r-- u/g        12 2026-12-14 08:00 sD83_inst.txt", true, "sD83_inst.txt"},
        {"-rw-r--r-- u/g        12 2026-12-14 08:00 ./bin/my app", true, "bin/my app"},
        {"drwxr-xr-x u/g         0 2026-12-14 08:00 bin/", true, ""},
        {"-rw-r--r-- u/g        12 2026-12-14 08:00 ../x", false, ""},
        {"-rw-r--r-- u/g        12 2026-12-14 08:00 a/../../x", false, ""},
        {"-rw-r--r-- u/g        12 2026-12-14 08:00 /etc/passwd", false, ""},
        {"lrwxrwxrwx u/g         0 2026-12-14 08:00 etc -> /etc", false, ""},
        {"lrwxrwxrwx u/g         0 2026-12-14 08:00 up -> ../..", false, ""},
        {"lrwxrwxrwx u/g         0 2026-12-14 08:00 lib -> bin/lib.so", true, "lib"},
        {"hrw-r--r-- u/g         0 2026-12-14 08:00 b link to ../a", false, ""},
        {"crw-r--r-- u/g      1,3 2026-12-14 08:00 null", false, ""},
        {"brw-r--r-- u/g      8,0 2026-12-14 08:00 sda", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string name;
        EXPECT_EQ(archive_listing_line_safe(c.line, &name), c.ok);
        // The name is compared only for accepted lines.
        if (c.ok) {
            EXPECT_EQ(name, c.name);
        }
    }
}

// The start applies a package under a power cut that loses what was not flushed, at every change
// it makes: each file it touches is the old one or the new one, whole; the start after the cut
// finishes what was cut short and cleans up; and a package said applied before the cut stays
// applied, with nothing of it left to run again.
TEST_F(CloudUpdate, APowerCutThatLosesWhatWasNotFlushedLeavesEveryFileOldOrNew) {
    // One file for each command that changes or removes one: app.bin is updated, lib.so copied and
    // old.cfg deleted. The old and new bytes differ in length, so a half-written mixture of the
    // two matches neither.
    const std::string app = "/mnt/prog_tolm/app.bin", lib = "/mnt/prog_tolm/lib.so", gone = "/mnt/prog_tolm/old.cfg";
    const std::string tries = "/mnt/cloud_update_tries.txt";
    // Shared by the callbacks below: the work sets both values and the check reads them. 1 is a
    // starting value that none of the expected results uses.
    int result = 1;
    bool said_applied = false;
    // The watched disk holds only what the start reads: the skins' pictures would be copied at
    // every flush of everything.
    std::filesystem::remove_all(root.host("/mnt/vod_tolm/vexo"));
    picture("update_tip.pcx", 0xFF2060A0u);
    picture("update_success.pcx", 0xFF20A060u);
    const bool ran = each_power_cut(
        "/mnt",
        [&] {
            // Every round starts from the same disk, so the installed files, the staging
            // directory, the journal and the count of tries from the round before have to go
            // first.
            for (const char* path : {"/mnt/prog_tolm", "/mnt/cloud_update", "/mnt/vod_tolm/update_journal.txt", tries.c_str()})
                std::filesystem::remove_all(root.host(path));
            root.write(app, "old program");
            root.write(lib, "old library");
            root.write(gone, "old settings");
            const uint64_t size = package({{"sD83_inst.txt", "update file " + app + "\ncopy file " + lib +
                                                                 "\ncreate dir /mnt/prog_tolm/d\ndelete file " + gone + "\n"},
                                           {"app.bin", "new program"},
                                           {"lib.so", "new library, longer"}});
            record("ZQ-F47.123", 2, size);
        },
        [&] {
            result = cloud_update_program();
            // Success counts as said only if the call returned 0 while the power was still on. A 0
            // returned after the cut proves nothing about what reached the disk.
            said_applied = result == 0 && !plat_powercut_fell();
        },
        [&](const PowerCut& cut) {
            SCOPED_TRACE(testing::Message() << names_said(cut.names) << ", cut before change " << cut.before_change);
            // A file that is gone reads as "missing", which matches neither the old nor the new
            // bytes, so its loss fails the comparison.
            auto held = [&](const std::string& path) { return root.exists(path) ? root.read(path) : "missing"; };
            CaptureFd err(2);
            // Recovery comes first, as at a real start. The old-or-new rule is checked on what it
            // leaves, before the package is tried again.
            update_inst_recover();
            const std::string program = held(app), library = held(lib);
            EXPECT_TRUE(program == "old program" || program == "new program") << program;
            EXPECT_TRUE(library == "old library" || library == "new library, longer") << library;
            if (said_applied || cut.after_the_work) {
                // Once success was said, or the cut came after all the work, the new state has to
                // be complete on disk already, without help from a second run.
                EXPECT_EQ(result, 0);
                EXPECT_EQ(program, "new program") << "said applied, then lost";
                EXPECT_EQ(library, "new library, longer") << "said applied, then lost";
                EXPECT_FALSE(root.exists(gone));
                EXPECT_EQ(read_record().update_flag, 0) << "applied, yet wished again";
            }
            // The next start runs the program the cut left: the package's own, of the record's
            // version, once it is in place. What is left of the package is applied whole there too.
            if (program == "new program") {
                update_file_version_stru v = read_record();
                // The test program cannot change its own version, so the record is given the
                // running one instead. For the next call this looks like a start of the new
                // program: the package is no newer than what runs, yet what is left of it must
                // still be finished.
                snprintf(v.server_version, sizeof v.server_version, "%s", kvod_program_version);
                ASSERT_EQ(create_update_version_file(&v), 0);
            }
            const int again = cloud_update_program();
            err.finish();
            if (said_applied) {
                // A negative result means there was nothing left to apply; 0 would mean that the
                // finished package had been run again.
                EXPECT_LT(again, 0) << "applied twice";
            }
            EXPECT_EQ(held(app), "new program");
            EXPECT_EQ(held(lib), "new library, longer");
            const std::string ori = held(app + ".ori");
            // If the cut came after app.bin was replaced, running the update line again may keep
            // the new program as the copy, so both contents are allowed here.
            EXPECT_TRUE(ori == "old program" || ori == "new program") << ori;
            EXPECT_TRUE(std::filesystem::is_directory(root.host("/mnt/prog_tolm/d")));
            EXPECT_FALSE(root.exists(gone));
            EXPECT_FALSE(root.exists(PART));
            EXPECT_FALSE(root.exists(tries));
            EXPECT_TRUE(staging_empty());
            EXPECT_EQ(read_record().update_flag, 0);
            EXPECT_FALSE(root.exists("/mnt/vod_tolm/update_journal.txt"));
            for (const auto& e : std::filesystem::directory_iterator(root.host("/mnt/prog_tolm")))
                EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
        });
    // The checks sit inside callbacks, so without this line a run that carried out none of them
    // would pass.
    EXPECT_TRUE(ran);
}
}  // namespace
