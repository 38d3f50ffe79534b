// The operator updates the program from a USB stick on the running demo machine: the package made
// by tools/make-update-package lies on the stick, kvod-peer plugs it and plays the remote through
// setup, the basic settings' item 5, OK and Start. The program is replaced (still executable, the
// old one kept as ".ori"), a directory made, the kernel image written into the board flash, and
// the machine waits for its restart until the service manager ends it.
// And from the cloud: the cloud announces the next release, the machine fetches its package,
// applies it at the restart and runs the next release after the one that follows.
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/plat_clock.h"
#include "platform/host/plat_hold.h"
#include "platform/peers/peer_tablet.h"
#include "support/test_pictures.h"
#include "system/power_cut.h"
#include "system/readme_text.h"
#include "system/remote_press.h"
#include "system/tv_picture.h"

namespace fs = std::filesystem;
namespace {
bool is_panel(uint32_t p) {
    return tv_channel(p, 16) < 0x20 && std::abs(tv_channel(p, 8) - 0x80) < 0x20 && std::abs(tv_channel(p, 0) - 0xC0) < 0x20;
}
bool keys(TvDemo& m, const std::string& names) { return press_read(m.peer, m.kvod, names); }
bool keep(TvShots& tv, const std::string& name, bool (*seen)(const TvPicture&)) {
    const TvShots::Shown shown = tv.first(seen);
    if (!shown) return false;
    const TvPicture picture(shown.png);
    EXPECT_EQ(plat_png_write(test_picture_path(name).c_str(), picture.px.data(), picture.w, picture.h), 0);
    return true;
}
const std::string kProgram = "#!/bin/sh\necho new program\n";
std::string kernel_image() {
    std::string k(5000, '\0');
    for (size_t i = 0; i < k.size(); i++) k[i] = (char)(i * 7 + 3);
    return k;
}

// A package made by the tool from a source folder (the instruction file and the files; the
// program "vod_app" executable), written into the machine path out: a stick's root, or the
// cloud's archive when it ends in ".tar.bz2". long_size: a file grown to that size by a hole.
struct SourceFile {
    std::string name, bytes;
    uintmax_t long_size = 0;
};
void make_package(const TestRoot& root, const std::string& inst, const std::vector<SourceFile>& files,
                  const std::string& out) {
    const std::string src = root.host("/pkg-src");
    fs::create_directories(src);
    std::ofstream(src + "/sD83_inst.txt") << inst;
    for (const SourceFile& f : files) {
        std::ofstream(src + "/" + f.name, std::ios::binary) << f.bytes;
        if (f.long_size != 0) fs::resize_file(src + "/" + f.name, f.long_size);
    }
    fs::permissions(src + "/vod_app", fs::perms(0755));
    fs::create_directories(fs::path(root.host(out)).parent_path());
    const std::string cmd = std::string(KVOD_SOURCE_DIR) + "/tools/make-update-package '" + src + "' '" + root.host(out) + "'";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << cmd;
    fs::remove_all(src);
}

// The machine's program, the stick's package (made by the tool from a source folder) and the
// kernel the disk lists besides its own; the stick is plugged later.
void prepare(const TestRoot& root) {
    root.write("/mnt/prog_tolm/vod_app", "#!/bin/sh\necho old program\n");
    fs::permissions(root.host("/mnt/prog_tolm/vod_app"), fs::perms(0755));
    make_package(root,
                 "update file /mnt/prog_tolm/vod_app Program\r\n"
                 "create dir /mnt/prog_tolm/plugins/\r\n"
                 "update romfs vmlinuz Kernel\r\n",
                 {{"vod_app", kProgram}, {"vmlinuz", kernel_image()}}, "/mnt/net2");
    root.write("/proc/partitions", "major minor  #blocks  name\n\n   8        0  976762584 sda\n   8        1  976760832 sda1\n");
    const std::string mtab = "/dev/sda1 /mnt/net1 fuseblk rw,relatime 0 0\n";
    root.write("/etc/mtab", mtab);
    root.write("/proc/mounts", mtab);
    root.write("/tmp/mount_count", "1");
}

std::string flash_at(const TestRoot& root, uint32_t address, size_t n) {
    std::ifstream f(root.host("/var/flash/brcm0.img"), std::ios::binary);
    std::string bytes(n, '\0');
    f.seekg(address);
    f.read(bytes.data(), (std::streamsize)n);
    return f ? bytes : std::string();
}

// The stick plugged, then setup, item 4 (the basic settings), item 5 of its first page (update
// program), OK: page 74.
bool open_update_page(TvDemo& m) {
    m.peer.say("disk plug sdc1 vfat");
    if (!peer_wait_until([&] { return m.root.read("/tmp/mount_count") == "2"; }, 15000)) return false;
    if (!open_setup(m.peer, m.kvod)) return false;
    for (const char* key : {"down", "down", "down", "ok", "down", "down", "down", "down", "ok"})
        if (!press(m.peer, m.kvod, key, key[0] == 'o' ? 81 : 29)) return false;
    return true;
}

TEST(KvodProgramUpdate, AStickPackageReplacesTheProgramAndTheKernelFromTheTvSetup) {
    TvDemo m(false, "fnt32chs.txt fnt48chs.txt", prepare);
    ASSERT_TRUE(m.idle());
    // The keys the docs give.
    const std::string readme = readme_and_docs_text();
    for (const char* keys : {"`keys down down down ok` opens the basic", "`keys down down down down ok` their item 5",
                             "`keys ok` looks for", "`keys pause` runs it"})
        EXPECT_NE(readme.find(keys), std::string::npos) << keys;
    ASSERT_TRUE(open_update_page(m)) << m.kvod.err();
    // Page 74: the red warning lines on the panel.
    EXPECT_TRUE(keep(m.tv, "kvod_update_page.png", [](const TvPicture& p) {
        return is_panel(p.at(90, 140)) && p.has(100, 185, 620, 217, is_red) && p.has(100, 365, 620, 397, is_red);
    })) << m.kvod.err();

    // OK: the drives are checked and the stick's file is offered: "start" or "back" in red.
    ASSERT_TRUE(press(m.peer, m.kvod, "ok", 81));
    EXPECT_TRUE(keep(m.tv, "kvod_update_prompt.png", [](const TvPicture& p) {
        return p.has(216, 343, 246, 375, is_red) && p.has(248, 379, 400, 411, is_red);
    })) << m.kvod.err();
    EXPECT_FALSE(fs::exists(m.root.host("/mnt/prog_tolm/plugins")));

    // Start (the pause key): the lines run, then the restart message stays.
    ASSERT_TRUE(keys(m, "pause")) << m.kvod.err();
    ASSERT_TRUE(peer_wait_until([&] { return fs::is_directory(m.root.host("/mnt/prog_tolm/plugins")); }, 20000))
        << m.kvod.err();
    // The kernel image carries no length of its own and the build no update key: nothing could
    // check it, and the result says so in red under the count.
    EXPECT_TRUE(keep(m.tv, "kvod_update_restart.png", [](const TvPicture& p) {
        return p.has(192, 343, 528, 375, is_red) && p.has(296, 379, 424, 411, is_red) && !p.has(216, 143, 500, 175, is_red) &&
               p.has(240, 179, 480, 211, is_red);
    })) << m.kvod.err();
    EXPECT_NE(m.kvod.err().find("update line 3 (update romfs vmlinuz Kernel): done; /mnt/net2/vmlinuz written unchecked"),
              std::string::npos)
        << m.kvod.err();
    EXPECT_EQ(m.root.read("/mnt/prog_tolm/vod_app"), kProgram);
    EXPECT_EQ(m.root.read("/mnt/prog_tolm/vod_app.ori"), "#!/bin/sh\necho old program\n");
    EXPECT_EQ(fs::status(m.root.host("/mnt/prog_tolm/vod_app")).permissions() & fs::perms::all, fs::perms(0755));
    const std::string kernel = kernel_image();
    EXPECT_EQ(flash_at(m.root, 0x190000, kernel.size()), kernel);
    const std::string log = m.root.read("/var/log/brcm0.log");
    EXPECT_NE(log.find("erase 0x00190000"), std::string::npos) << log;

    // The machine waits for its restart: no key does anything, the service manager ends it.
    EXPECT_EQ(m.stop(), 0) << m.kvod.err();
}

// A stick whose lines go wrong: a source file that is not there, a target that climbs out with
// "..", and a target that is no absolute path (a bare name; target and description swapped),
// besides one good line. Its files lie on the stick as the tool would lay them out.
void prepare_faulty_stick(const TestRoot& root) {
    prepare(root);
    std::filesystem::remove_all(root.host("/mnt/net2"));
    root.write("/mnt/net2/sD83_inst.txt", "create file /mnt/prog_tolm/missing.txt\n"
                                          "create file ../evil.txt\n"
                                          "create file hello.txt /mnt/vod_tolm/hello.txt\n"
                                          "create file hello.txt\n"
                                          "create dir /mnt/prog_tolm/plugins/\n");
    root.write("/mnt/net2/evil.txt", "evil\n");
    root.write("/mnt/net2/hello.txt", "hello\n");
}

// The operator runs the faulty stick from the TV setup: the good line is carried out, none of
// the others writes anything, the log keeps each line's result with its reason, and before the
// restart message the TV says how many lines failed.
TEST(KvodProgramUpdate, AStickWhoseLinesFailSaysHowManyBeforeTheRestartAndLogsWhy) {
    TvDemo m(false, "fnt32chs.txt fnt48chs.txt", prepare_faulty_stick);
    ASSERT_TRUE(m.idle());
    ASSERT_TRUE(open_update_page(m)) << m.kvod.err();
    ASSERT_TRUE(press(m.peer, m.kvod, "ok", 81));
    ASSERT_TRUE(keys(m, "pause")) << m.kvod.err();
    ASSERT_TRUE(m.kvod.wait_for_log("update from the drive ended: 1 of 5 lines done, 4 failed", 20000)) << m.kvod.err();
    EXPECT_TRUE(fs::is_directory(m.root.host("/mnt/prog_tolm/plugins")));
    for (const char* written : {"/evil.txt", "/mnt/evil.txt", "/hello.txt", "/mnt/vod_tolm/hello.txt"})
        EXPECT_FALSE(m.root.exists(written)) << written;
    const std::string log = m.kvod.err();
    for (const char* line : {"update line 1 (create file /mnt/prog_tolm/missing.txt): failed: source file "
                             "/mnt/net2/missing.txt missing",
                             "update line 2 (create file ../evil.txt): failed: target \"../evil.txt\" refused",
                             "update line 3 (create file hello.txt /mnt/vod_tolm/hello.txt): failed: target "
                             "\"hello.txt\" refused",
                             "update line 4 (create file hello.txt): failed: target \"hello.txt\" refused",
                             "update line 5 (create dir /mnt/prog_tolm/plugins/): done"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    // The count in red above the restart message, which stands as on a clean run.
    EXPECT_TRUE(keep(m.tv, "kvod_update_failed_lines.png", [](const TvPicture& p) {
        return p.has(192, 343, 528, 375, is_red) && p.has(296, 379, 424, 411, is_red) && p.has(250, 143, 470, 175, is_red);
    })) << m.kvod.err();
    EXPECT_EQ(m.stop(), 0) << m.kvod.err();
}

// A damaged stick: a line whose source file is missing, a kernel image too short to be one, and a
// line after it. The run stops at the failed flash write and says so on a page that stays until
// the operator leaves it: the lines done and failed, and that the rest did not run.
void prepare_damaged_stick(const TestRoot& root) {
    prepare(root);
    std::filesystem::remove_all(root.host("/mnt/net2"));
    root.write("/mnt/net2/sD83_inst.txt", "create file /mnt/prog_tolm/missing.txt\n"
                                          "create dir /mnt/prog_tolm/before/\n"
                                          "update romfs tiny.img Kernel\n"
                                          "create dir /mnt/prog_tolm/after/\n");
    root.write("/mnt/net2/tiny.img", std::string(1000, 'k'));
}

TEST(KvodProgramUpdate, AFailedFlashWriteStopsTheRunOnAResultPageTheOperatorLeaves) {
    TvDemo m(false, "fnt32chs.txt fnt48chs.txt", prepare_damaged_stick);
    ASSERT_TRUE(m.idle());
    ASSERT_TRUE(open_update_page(m)) << m.kvod.err();
    ASSERT_TRUE(press(m.peer, m.kvod, "ok", 81));
    ASSERT_TRUE(keys(m, "pause")) << m.kvod.err();
    ASSERT_TRUE(m.kvod.wait_for_log("update from the drive stopped: 1 of 3 lines done, 2 failed", 20000)) << m.kvod.err();
    EXPECT_TRUE(fs::is_directory(m.root.host("/mnt/prog_tolm/before")));
    EXPECT_FALSE(fs::exists(m.root.host("/mnt/prog_tolm/after"))) << "nothing after the failed flash write runs";
    // The result in red (lines done and failed, the flash line) over the way out; no restart.
    const auto result = [](const TvPicture& p) {
        return p.has(250, 143, 470, 175, is_red) && p.has(200, 179, 520, 211, is_red) && p.has(248, 379, 400, 411, is_red) &&
               !p.has(192, 343, 528, 375, is_red);
    };
    EXPECT_TRUE(keep(m.tv, "kvod_update_flash_failed.png", result)) << m.kvod.err();
    // It stays until Back.
    EXPECT_TRUE(m.tv.shows(result)) << m.kvod.err();
    ASSERT_TRUE(keys(m, "back")) << m.kvod.err();
    EXPECT_TRUE(m.tv.shows([](const TvPicture& p) { return !p.has(200, 179, 520, 211, is_red); })) << m.kvod.err();
    EXPECT_EQ(m.stop(), 0) << m.kvod.err();
}

// A stick whose every line fails changed nothing on the machine: the result names the failed lines
// under the count, offers the way out instead of the restart, and OK leaves for the basic
// settings with the machine running on. Each failed line is one error line of the log.
void prepare_failing_stick(const TestRoot& root) {
    prepare(root);
    std::filesystem::remove_all(root.host("/mnt/net2"));
    root.write("/mnt/net2/sD83_inst.txt", "create file /mnt/prog_tolm/missing.txt\n"
                                          "create file ../evil.txt\n"
                                          "copy file /mnt/prog_tolm/no/dir/lib.so\n");
    root.write("/mnt/net2/evil.txt", "evil\n");
    root.write("/mnt/net2/lib.so", "library\n");
}

TEST(KvodProgramUpdate, AStickWhoseLinesAllFailNamesThemAndIsLeftWithoutARestart) {
    TvDemo m(false, "fnt32chs.txt fnt48chs.txt", prepare_failing_stick);
    ASSERT_TRUE(m.idle());
    ASSERT_TRUE(open_update_page(m)) << m.kvod.err();
    ASSERT_TRUE(press(m.peer, m.kvod, "ok", 81));
    ASSERT_TRUE(keys(m, "pause")) << m.kvod.err();
    ASSERT_TRUE(m.kvod.wait_for_log("update from the drive ended: 0 of 3 lines done, 3 failed", 20000)) << m.kvod.err();
    // The count, the row of names, the way out; no restart message.
    const auto result = [](const TvPicture& p) {
        return p.has(250, 143, 470, 175, is_red) && p.has(200, 179, 520, 211, is_red) && p.has(248, 379, 400, 411, is_red) &&
               !p.has(192, 343, 528, 375, is_red);
    };
    EXPECT_TRUE(keep(m.tv, "kvod_update_all_failed.png", result)) << m.kvod.err();
    // The error lines of standard error (the error level's colour): one for each failed line.
    const std::string log = m.kvod.err();
    for (const char* name : {"missing.txt", "evil.txt", "lib.so"}) {
        int errors = 0;
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);)
            errors += line.rfind("\33[0;31m", 0) == 0 && line.find(name) != std::string::npos;
        EXPECT_EQ(errors, 1) << name << "\n" << log;
    }
    // No restart follows, so a tablet's order on the result page is kept, and plays once the
    // setup is left.
    const size_t said = m.peer.log().size();
    m.peer.say("tablet order 10064");
    ASSERT_TRUE(peer_wait_until([&] { return m.peer.log().find("tablet reply: ", said) != std::string::npos; }, 10000));
    EXPECT_NE(m.peer.log().find("tablet reply: 05 00 8B F7 00 (order taken)", said), std::string::npos)
        << m.peer.log().substr(said);
    ASSERT_TRUE(keys(m, "ok")) << m.kvod.err();
    EXPECT_TRUE(m.tv.shows([](const TvPicture& p) { return !p.has(200, 179, 520, 211, is_red); })) << m.kvod.err();
    EXPECT_FALSE(m.root.exists("/mnt/prog_tolm/lib.so.ori"));
    ASSERT_TRUE(keys(m, "back") && keys(m, "back")) << m.kvod.err();
    EXPECT_TRUE(m.kvod.wait_for_log("g_play_path = /mnt/net1/song/1/00/10064.", 30000)) << m.kvod.err();
    EXPECT_EQ(m.stop(), 0) << m.kvod.err();
}

// A stick whose kernel image was cut short in copying: a romfs image whose header gives 65 536
// bytes, of which the file holds 40 000. Nothing of it reaches the flash, and the result page says
// that the image was cut short, not that a flash write failed.
void prepare_cut_image(const TestRoot& root) {
    prepare(root);
    std::filesystem::remove_all(root.host("/mnt/net2"));
    root.write("/mnt/net2/sD83_inst.txt", "update romfs romfs.img Kernel\n");
    std::string romfs = kernel_image();
    romfs.resize(40000, 'r');
    romfs.replace(0, 12, std::string("-rom1fs-\x00\x01\x00\x00", 12));
    root.write("/mnt/net2/romfs.img", romfs);
}

TEST(KvodProgramUpdate, AnImageCutShortIsRefusedBeforeTheFlashAndTheResultPageSaysSo) {
    TvDemo m(false, "fnt32chs.txt fnt48chs.txt", prepare_cut_image);
    ASSERT_TRUE(m.idle());
    ASSERT_TRUE(open_update_page(m)) << m.kvod.err();
    ASSERT_TRUE(press(m.peer, m.kvod, "ok", 81));
    ASSERT_TRUE(keys(m, "pause")) << m.kvod.err();
    ASSERT_TRUE(m.kvod.wait_for_log("update from the drive stopped: 0 of 1 lines done, 1 failed", 20000)) << m.kvod.err();
    EXPECT_NE(m.kvod.err().find("romfs.img cut short: 40000 of 65536 bytes, not written"), std::string::npos) << m.kvod.err();
    EXPECT_NE(flash_at(m.root, 0x190000, 8), "-rom1fs-") << "nothing of the image reaches the flash";
    const auto result = [](const TvPicture& p) {
        return p.has(250, 143, 470, 175, is_red) && p.has(120, 179, 600, 211, is_red) && p.has(248, 379, 400, 411, is_red);
    };
    EXPECT_TRUE(keep(m.tv, "kvod_update_image_cut.png", result)) << m.kvod.err();
    EXPECT_EQ(m.stop(), 0) << m.kvod.err();
}

// ---- A power cut during the stick's update.
// The stick's list replaces the program, copies a settings file and makes a folder. The power goes
// (kill -9) at a step of it; at the next start the machine has the old program or the new one under
// its name, the settings file old or new, and nothing the cut left behind.
const std::string kOldProgram = "#!/bin/sh\necho old program\n";
const std::string kOldSettings = "volume=7\n", kNewSettings = "volume=9\n";
// A program long enough that its copy runs over many of the machine's steps (mostly a hole in the
// file on the stick; its copy is whole bytes).
constexpr uintmax_t kLongProgram = 96u << 20;

struct CutPoint {
    const char* name;
    const char* held_at;     // the open the machine is held at when the power goes ("" none)
    const char* copied;      // or the file whose copy has begun and not ended when it goes
    bool program_new;        // the program after the next start
    const char* said;        // what that start says of the cut install
};

void prepare_cut_update(const TestRoot& root, const CutPoint& cut) {
    prepare(root);
    fs::remove_all(root.host("/mnt/net2"));
    root.write("/mnt/prog_tolm/vod_app", kOldProgram);
    fs::permissions(root.host("/mnt/prog_tolm/vod_app"), fs::perms(0755));
    root.write("/mnt/prog_tolm/vod.cfg", kOldSettings);
    const auto long_if = [&](const char* file) { return std::string(cut.copied) == file ? kLongProgram : 0; };
    make_package(root,
                 "update file /mnt/prog_tolm/vod_app Program\r\n"
                 "copy file /mnt/prog_tolm/vod.cfg Settings\r\n"
                 "create dir /mnt/prog_tolm/plugins/\r\n",
                 {{"vod_app", kProgram, long_if("/mnt/prog_tolm/vod_app")},
                  {"vod.cfg", kNewSettings, long_if("/mnt/prog_tolm/vod.cfg")}},
                 "/mnt/net2");
    if (cut.held_at[0] != '\0') root.write(PLAT_HOLD_AT_OPEN_FILE, cut.held_at);
}

// Files beside a machine file whose names begin with its name and ".tmp".
std::vector<std::string> temporaries_of(const TestRoot& root, const std::string& file) {
    std::vector<std::string> found;
    const fs::path host = root.host(file);
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(host.parent_path(), ec))
        if (e.path().filename().string().rfind(host.filename().string() + ".tmp", 0) == 0)
            found.push_back(e.path().filename().string());
    return found;
}

void PrintTo(const CutPoint& cut, std::ostream* os) { *os << cut.name; }

class PowerCutDuringTheUpdate : public ::testing::TestWithParam<CutPoint> {};

TEST_P(PowerCutDuringTheUpdate, LeavesTheOldProgramOrTheNewOneAndTheNextStartClearsWhatItLeft) {
    const CutPoint& cut = GetParam();
    static const CutPoint* current;
    current = &cut;
    TvDemo m(false, "fnt32chs.txt fnt48chs.txt", [](const TestRoot& root) { prepare_cut_update(root, *current); });
    ASSERT_TRUE(m.idle());
    ASSERT_TRUE(open_update_page(m)) << m.kvod.err();
    ASSERT_TRUE(press(m.peer, m.kvod, "ok", 81));
    ASSERT_TRUE(keys(m, "pause")) << m.kvod.err();
    if (cut.held_at[0] != '\0') {
        ASSERT_TRUE(m.kvod.wait_for_log(std::string("kvod: held at the open of ") + cut.held_at, 20000)) << m.kvod.err();
        m.kvod.signal(SIGKILL);
        m.kvod.wait();
        fs::remove(m.root.host(PLAT_HOLD_AT_OPEN_FILE));
    } else {
        const uintmax_t whole = kLongProgram;
        const std::string copied = cut.copied;
        ASSERT_TRUE(cut_when(m.kvod,
                             [&] {
                                 for (const std::string& t : temporaries_of(m.root, copied)) {
                                     std::error_code ec;
                                     const uintmax_t size = fs::file_size(m.root.host("/mnt/prog_tolm/" + t), ec);
                                     if (!ec && size > 0 && size < whole) return true;
                                 }
                                 return false;
                             },
                             30000))
            << "the copy of " << copied << " was never seen under way\n"
            << m.kvod.err();
    }
    EXPECT_FALSE(fs::is_directory(m.root.host("/mnt/prog_tolm/plugins"))) << "the cut came before the last line";

    // The next start.
    KvodProcess again({"--root", m.root.dir(), "--snapshot-dir", "snaps"});
    ASSERT_TRUE(again.wait_for_log(kTvIdle, 60000)) << again.err();
    EXPECT_EQ(m.root.read("/mnt/prog_tolm/vod_app"), cut.program_new ? kProgram : kOldProgram);
    EXPECT_EQ(fs::status(m.root.host("/mnt/prog_tolm/vod_app")).permissions() & fs::perms::all, fs::perms(0755));
    if (cut.program_new) {
        EXPECT_EQ(m.root.read("/mnt/prog_tolm/vod_app.ori"), kOldProgram);
    }
    EXPECT_EQ(m.root.read("/mnt/prog_tolm/vod.cfg"), kOldSettings);
    for (const char* file : {"/mnt/prog_tolm/vod_app", "/mnt/prog_tolm/vod.cfg"})
        EXPECT_EQ(temporaries_of(m.root, file), std::vector<std::string>{}) << file;
    const std::string log = again.err();
    EXPECT_NE(log.find(cut.said), std::string::npos) << log;
    // Said as what it is, not as a failure.
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("update cut short") != std::string::npos || line.find("removed stale /mnt/prog_tolm") != std::string::npos) {
            EXPECT_EQ(line.find("\33[0;31m"), std::string::npos) << line;
        }
    }
    again.signal(SIGTERM);
    EXPECT_EQ(again.wait(), 0) << again.err();
}

INSTANTIATE_TEST_SUITE_P(
    KvodProgramUpdate, PowerCutDuringTheUpdate,
    ::testing::Values(
        CutPoint{"BeforeTheProgramsCopy", "/mnt/net2/vod_app", "", false,
                 "update cut short at the last run: /mnt/prog_tolm/vod_app kept as it is; 0 temporary"},
        CutPoint{"DuringTheProgramsCopy", "", "/mnt/prog_tolm/vod_app", false,
                 "update cut short at the last run: /mnt/prog_tolm/vod_app kept as it is; 1 temporary"},
        CutPoint{"AfterTheProgramsCopyBeforeTheNextLine", "/mnt/net2/vod.cfg", "", true,
                 "update cut short at the last run: /mnt/prog_tolm/vod.cfg kept as it is; 0 temporary"},
        CutPoint{"DuringTheNextLinesCopy", "", "/mnt/prog_tolm/vod.cfg", true,
                 "update cut short at the last run: /mnt/prog_tolm/vod.cfg kept as it is; 1 temporary"}),
    [](const ::testing::TestParamInfo<CutPoint>& info) { return std::string(info.param.name); });

// ---- The cloud's update.
// The program the service manager starts is the machine's own "/mnt/prog_tolm/vod_app". The
// build's programs are too big to pack, so each release's vod_app here is a launcher that names
// its build: this build, or the next release's (built-in version "ZQ-F47.123").
std::string launcher(const std::string& binary) { return "#!/bin/sh\nexec '" + binary + "' \"$@\"\n"; }
const std::string kVersionRecord = "/mnt/vod_tolm/update_file_version.txt";
const std::string kCloudPackage = "/srv/zq-f47.123.tar.bz2";  // the cloud's copy, outside the machine's folders

uint32_t record_word(const std::string& record, size_t at) {
    uint32_t v = 0;
    if (record.size() == 56) memcpy(&v, record.data() + at, 4);
    return v;
}
uint32_t update_flag_of(const std::string& record) { return record_word(record, 20); }
uint32_t download_index_of(const std::string& record) { return record_word(record, 40); }

// The operator's wish, as the update confirmation leaves it on a machine without a record:
// {own version, 1 part, wanted, own version, part 1 next, suffix 0, size not reported}.
std::string wanted_update_record() {
    std::string r(56, '\0');
    const uint32_t words[][2] = {{16, 1}, {20, 1}, {40, 1}, {44, 0}};
    memcpy(r.data(), "ZQ-F47.122", 10);
    memcpy(r.data() + 24, "ZQ-F47.122", 10);
    for (const auto& w : words) memcpy(r.data() + w[0], &w[1], 4);
    const uint64_t unknown = ~0ull;
    memcpy(r.data() + 48, &unknown, 8);
    return r;
}

// The machine runs this build through its vod_app and wants the update; the cloud's package
// (made by the tool) replaces vod_app with the next release's and makes a folder.
void prepare_cloud_update(const TestRoot& root) {
    root.write("/mnt/prog_tolm/vod_app", launcher(kvod_binary()));
    fs::permissions(root.host("/mnt/prog_tolm/vod_app"), fs::perms(0755));
    root.write(kVersionRecord, wanted_update_record());
    for (const char* picture : {"update_tip.pcx", "update_success.pcx"})
        root.write(std::string("/mnt/vod_tolm/vexo/img_new/") + picture,
                   read_host_file(demo_root() + "/mnt/vod_tolm/vexo/img_new/" + picture));
    // The demo's start-up picture, whose large title is wider than the update's message box.
    root.write("/mnt/vod_tolm/vexo/data/logo_karpo.raw", read_host_file(demo_root() + "/mnt/vod_tolm/cloud_ad_krpo/adv_pic0"));
    make_package(root,
                 "update file /mnt/prog_tolm/vod_app Program\r\n"
                 "create dir /mnt/prog_tolm/plugins/\r\n",
                 {{"vod_app", launcher(KVOD_NEXT_BINARY)}}, kCloudPackage);
}

// The base URL of the peer's first cloud host, from its start line ("cloud at URL;").
std::string cloud_url(const std::string& peer_log) {
    const size_t at = peer_log.find("cloud at ");
    if (at == std::string::npos) return "";
    return peer_log.substr(at + 9, peer_log.find(';', at) - at - 9);
}

// One start of the machine: the program vod_app names, run by the service manager.
struct MachineStart {
    KvodProcess kvod;
    TvShots tv;
    explicit MachineStart(const TestRoot& root)
        : kvod(root.host("/mnt/prog_tolm/vod_app"), {"--root", root.dir(), "--snapshot-dir", "snaps"}), tv(kvod) {}
    bool logged(const std::string& text) const { return kvod.err().find(text) != std::string::npos; }
    bool idle() { return peer_wait_until([&] { return logged(kTvIdle); }, 60000); }
    int stop() {
        kvod.signal(SIGTERM);
        return kvod.wait();
    }
};

bool is_black(uint32_t p) { return tv_channel(p, 16) < 0x10 && tv_channel(p, 8) < 0x10 && tv_channel(p, 0) < 0x10; }
bool is_white(uint32_t p) { return tv_channel(p, 16) > 0xE0 && tv_channel(p, 8) > 0xE0 && tv_channel(p, 0) > 0xE0; }
// The success picture's tint (its rectangle 290, 220, 700 x 280 scaled onto the TV).
bool is_success(uint32_t p) {
    return std::abs(tv_channel(p, 16) - 0x2E) < 0x18 && std::abs(tv_channel(p, 8) - 0x7D) < 0x18 &&
           std::abs(tv_channel(p, 0) - 0x32) < 0x18;
}

// The setup key's password page, which shows the program's version at (438, 130).
bool password_page(const TvPicture& p) { return is_panel(p.at(100, 100)) && is_black(p.at(40, 40)); }
std::vector<uint32_t> version_line(const TvPicture& p) {
    std::vector<uint32_t> line;
    for (int y = 130; y < 162; y++)
        for (int x = 438; x < 640; x++) line.push_back(p.at(x, y));
    return line;
}
// The password page of a start, kept as name; its version line.
std::vector<uint32_t> shown_version(PeerTool& peer, MachineStart& m, const std::string& name) {
    // Seen taken: a key that comes before the main loop takes keys is dropped.
    if (!press(peer, m.kvod, "setup", 71)) return {};
    const TvShots::Shown shown =
        m.tv.first([](const TvPicture& page) { return password_page(page) && page.has(438, 130, 640, 162, is_white); });
    if (!shown) return {};
    std::error_code ec;
    fs::copy_file(shown.png, test_picture_path(name), fs::copy_options::overwrite_existing, ec);
    return version_line(TvPicture(shown.png));
}

// A tablet's order once the machine's restart is certain: refused (status 3, none of its one
// number taken) within a second; what the tablet asks of the list is answered too.
void tablet_order_refused(const TestRoot& root, const std::string& log) {
    PeerTablet tablet(root.dir(), 3);
    ASSERT_TRUE(tablet.ok());
    const std::string no = "00010047";
    PeerTablet::Bytes order{1};
    order.insert(order.end(), no.begin(), no.end());
    for (int k = 0; k < 2; k++) {
        tablet.drain();
        const uint64_t start = plat_real_ms();
        EXPECT_EQ(tablet.request(242, order), (PeerTablet::Bytes{0x07, 0x00, 0x8B, 0xF7, 3, 0, 1})) << log;
        EXPECT_LE(plat_real_ms() - start, 1000u);
    }
    const PeerTablet::Bytes list = tablet.request(243, {}, 1000);
    ASSERT_GE(list.size(), 4u) << "the inquiry is not answered\n" << log;
    EXPECT_EQ(list[3], 242);
}

// The first start writes the update version record with the version the cloud announces
// ("ZQ-F47.122", ten characters of its sixteen): the bytes behind each text are zero, so two
// clean starts write the same file.
TEST(KvodProgramUpdate, TwoCleanStartsWriteTheSameVersionRecord) {
    std::string records[2];
    for (std::string& record : records) {
        TestRoot root;
        PeerTool peer(root.dir());
        ASSERT_TRUE(peer.ready());
        KvodProcess kvod({"--root", root.dir()});
        ASSERT_TRUE(peer_wait_until([&] { return root.read(kVersionRecord).size() == 56; }, 60000))
            << peer.log() << kvod.err();
        kvod.signal(SIGTERM);
        EXPECT_EQ(kvod.wait(), 0);
        record = root.read(kVersionRecord);
    }
    EXPECT_EQ(records[0], records[1]);
    const std::string version = std::string("ZQ-F47.122") + std::string(6, '\0');
    EXPECT_EQ(records[0].substr(0, 16), version);   // server_version
    EXPECT_EQ(records[0].substr(24, 16), version);  // down_version
}

// A cloud package whose line fails (its file finds no room on the full data disk): each start
// posts the TV notice that the update was not applied whole and names the line, the package stays for
// the next start, and the third start gives it up, says so and removes it.
TEST(KvodProgramUpdate, ACloudPackageWhoseLineFailsIsSaidAtEachStartAndGivenUpAtTheThird) {
    const uint32_t suffix = 1700000000;
    const std::string part = "/mnt/cloud_update1_" + std::to_string(suffix) + ".tar.bz2";
    for (const char language : {'0', '2'}) {
        SCOPED_TRACE(std::string("language ") + language);
        TestRoot root;
        ASSERT_TRUE(make_tv_demo_root(root, false));
        choose_classic_skin(root.dir(), 0, language);
        for (const char* picture : {"update_tip.pcx", "update_success.pcx"})
            root.write(std::string("/mnt/vod_tolm/vexo/img_new/") + picture,
                       read_host_file(demo_root() + "/mnt/vod_tolm/vexo/img_new/" + picture));
        make_package(root, "copy file /mnt/vod_tolm/vexo/cloud_extra.pcx Extra\r\n",
                     {{"vod_app", launcher(kvod_binary())}, {"cloud_extra.pcx", std::string(64 * 1024, 'x')}}, part);
        std::string record = wanted_update_record();
        memcpy(record.data(), "ZQ-F47.123", 10);
        const uint32_t index = 2;
        const uint64_t size = fs::file_size(root.host(part));
        memcpy(record.data() + 40, &index, 4);
        memcpy(record.data() + 44, &suffix, 4);
        memcpy(record.data() + 48, &size, 8);
        root.write(kVersionRecord, record);
        PeerTool peer(root.dir());
        ASSERT_TRUE(peer.ready());
        for (int start = 1; start <= 3; start++) {
            SCOPED_TRACE("start " + std::to_string(start));
            KvodProcess kvod({"--root", root.dir(), "--snapshot-dir", "snaps", "--disk-space", "/mnt/net1:0:120"});
            ASSERT_TRUE(kvod.wait_for_log("TV notice: ", 90000)) << kvod.err();
            const bool last = start == 3;
            EXPECT_NE(kvod.err().find(last ? "cloud update given up after try 3 of 3, failed: cloud_extra.pcx;"
                                           : "cloud update not applied whole, failed: cloud_extra.pcx;"),
                      std::string::npos)
                << kvod.err();
            EXPECT_EQ(root.exists(part), !last);
            EXPECT_FALSE(root.exists("/mnt/vod_tolm/vexo/cloud_extra.pcx"));
            kvod.signal(SIGTERM);
            EXPECT_EQ(kvod.wait(), 0) << kvod.err();
        }
        EXPECT_TRUE(fs::is_empty(root.host("/mnt/cloud_update")));
        EXPECT_FALSE(root.exists("/mnt/cloud_update_tries.txt"));
    }
}

TEST(KvodProgramUpdate, TheCloudsNextReleaseIsFetchedAppliedAtTheRestartAndRunsAfterIt) {
    TestRoot root;
    ASSERT_TRUE(make_tv_demo_root(root, false, "fnt32chs.txt fnt48chs.txt"));
    prepare_cloud_update(root);
    const auto package_size = fs::file_size(root.host(kCloudPackage));
    PeerTool peer(root.dir());
    ASSERT_TRUE(peer.ready());
    std::string url;
    ASSERT_TRUE(peer_wait_until([&] { return !(url = cloud_url(peer.log())).empty(); }, 10000)) << peer.log();
    peer.say("cloud file /upgrade/zq-f47.123.tar.bz2 " + root.host(kCloudPackage));
    peer.say("cloud answer /AddSongVersion.svc/AddSongNewVersion 2 SFName=kvod MaxVersion=ZQ-F47.123 "
             "SFVersionNuber=ZQ-F47.123 SFFNo:=1");
    peer.say("cloud answer /Upgradefile.svc/GetUpgradefile 2 SFFURLName=" + url + "/upgrade/zq-f47.123.tar.bz2 SFFileSize=" +
             std::to_string(package_size));
    ASSERT_TRUE(peer_wait_until([&] { return peer.log().find("done: cloud answer /Upgradefile") != std::string::npos; }, 10000))
        << peer.log();

    // This release runs and fetches the package in the background.
    std::vector<uint32_t> old_version;
    {
        MachineStart m(root);
        ASSERT_TRUE(m.idle()) << m.kvod.err();
        old_version = shown_version(peer, m, "kvod_cloud_update_old_version.png");
        EXPECT_FALSE(old_version.empty()) << m.kvod.err();
        ASSERT_TRUE(peer_wait_until([&] { return download_index_of(root.read(kVersionRecord)) == 2; }, 30000))
            << peer.log() << m.kvod.err();
        // The package is whole, fetched in the background: no page asks for the restart, and the
        // machine goes on taking orders.
        EXPECT_EQ(m.kvod.err().find("orders are refused"), std::string::npos);
        EXPECT_NE(peer.log().find("AddSongNewVersion?SFVersion=ZQ-F47.122&"), std::string::npos) << peer.log();
        EXPECT_EQ(m.stop(), 0) << m.kvod.err();
    }
    const std::string record = root.read(kVersionRecord);
    std::string part = "/mnt/cloud_update1_" + std::to_string(record_word(record, 44)) + ".tar.bz2";
    ASSERT_TRUE(root.exists(part)) << part;
    EXPECT_EQ(root.read(part), root.read(kCloudPackage));
    EXPECT_EQ(record.substr(0, 10), "ZQ-F47.123");
    EXPECT_EQ(launcher(kvod_binary()), root.read("/mnt/prog_tolm/vod_app"));

    // The restart applies it: the success picture stays on both screens until the power goes.
    {
        MachineStart m(root);
        // Pictures are asked for once the program runs (the launcher's shell would die of the signal).
        ASSERT_TRUE(m.kvod.wait_for_log("(Create_Surface)", 30000)) << m.kvod.err();
        EXPECT_TRUE(m.tv.shows([](const TvPicture& p) { return is_success(p.at(163 + 30, 146 + 30)); })) << m.kvod.err();
        tablet_order_refused(root, m.kvod.err());
        std::error_code ec;
        const std::string tv = m.tv.take();
        const std::string touch = tv.substr(0, tv.rfind('/')) + "/touch" + tv.substr(tv.rfind("/tv") + 3);
        EXPECT_TRUE(wait_for_file(touch, 10000)) << touch;
        fs::copy_file(tv, test_picture_path("kvod_cloud_update_applied.png"), fs::copy_options::overwrite_existing, ec);
        fs::copy_file(touch, test_picture_path("kvod_cloud_update_applied_touch.png"), fs::copy_options::overwrite_existing, ec);
        // The message box alone on both screens: nothing of the start-up picture around it.
        for (const std::string& png : {tv, touch}) {
            const TvPicture p(png);
            ASSERT_FALSE(p.px.empty()) << png;
            const auto lit = [](uint32_t px) { return !is_black(px); };
            EXPECT_FALSE(p.has(0, 0, 720, 140, lit) || p.has(0, 140, 160, 340, lit) || p.has(560, 140, 720, 340, lit) ||
                         p.has(0, 340, 720, 480, lit))
                << png;
        }
        EXPECT_EQ(root.read("/mnt/prog_tolm/vod_app"), launcher(KVOD_NEXT_BINARY));
        EXPECT_EQ(fs::status(root.host("/mnt/prog_tolm/vod_app")).permissions() & fs::perms::all, fs::perms(0755));
        EXPECT_EQ(root.read("/mnt/prog_tolm/vod_app.ori"), launcher(kvod_binary()));
        EXPECT_TRUE(fs::is_directory(root.host("/mnt/prog_tolm/plugins")));
        EXPECT_FALSE(root.exists(part));
        EXPECT_TRUE(fs::is_empty(root.host("/mnt/cloud_update")));
        EXPECT_EQ(update_flag_of(root.read(kVersionRecord)), 0u);
        EXPECT_EQ(download_index_of(root.read(kVersionRecord)), 2u);
        EXPECT_FALSE(m.logged(kTvIdle));
        EXPECT_EQ(m.stop(), 0) << m.kvod.err();
    }

    // The start after that runs the next release: it tells the cloud and shows its own version.
    MachineStart m(root);
    ASSERT_TRUE(m.idle()) << m.kvod.err();
    const std::vector<uint32_t> new_version = shown_version(peer, m, "kvod_cloud_update_new_version.png");
    EXPECT_FALSE(new_version.empty()) << m.kvod.err();
    EXPECT_NE(new_version, old_version);
    EXPECT_TRUE(peer_wait_until([&] { return peer.log().find("AddSongNewVersion?SFVersion=ZQ-F47.123&") != std::string::npos; },
                                30000))
        << peer.log();
    EXPECT_EQ(update_flag_of(root.read(kVersionRecord)), 0u);
    EXPECT_EQ(m.stop(), 0) << m.kvod.err();
}
}  // namespace
