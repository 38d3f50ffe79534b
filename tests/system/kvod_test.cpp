#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>
#include <filesystem>
#include <fstream>
#include <memory>
#include <gtest/gtest.h>

#include "platform/display/plat_png.h"
#include "system/kvod_process.h"

namespace fs = std::filesystem;

namespace {
std::vector<std::string> entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    return names;
}
}  // namespace

TEST(Kvod, HelpListsTheOptions) {
    KvodProcess kvod({"--help"});
    EXPECT_EQ(kvod.wait(), 0);
    for (const char* opt : {"--root", "--snapshot-dir", "--run-for", "--log", "--trace", "--help"})
        EXPECT_NE(kvod.out().find(opt), std::string::npos) << opt;
}

TEST(Kvod, RejectsAnUnknownOption) {
    KvodProcess kvod({"--frobnicate"});
    EXPECT_EQ(kvod.wait(), 2);
    EXPECT_NE(kvod.err().find("unknown option"), std::string::npos);
}

TEST(Kvod, AMissingRootIsSaidAndNoParentOfItIsMade) {
    KvodProcess deep({"--root", "no/such/root"});
    EXPECT_EQ(deep.wait(), 2);
    EXPECT_NE(deep.err().find("cannot use machine root: no/such/root"), std::string::npos) << deep.err();
    EXPECT_FALSE(std::filesystem::exists(deep.scratch() + "/no"));

    KvodProcess made({"--root", "new", "--run-for", "1"});
    EXPECT_EQ(made.wait(), 0);
    EXPECT_NE(made.err().find("kvod: machine root new did not exist; made it empty"), std::string::npos);
}

// With a log file the debug output and everything the process prints go there, plain, the
// error level's lines marked; the terminal keeps only the ready line, without colour codes.
TEST(Kvod, LogFileTakesTheDebugOutputAndTheTerminalKeepsTheReadyLine) {
    KvodProcess kvod({"--root", "m", "--log", "kvod.log"});
    ASSERT_TRUE(kvod.wait_for_log("ready: ", 30000)) << kvod.err();
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    const std::string log = read_host_file(kvod.scratch() + "/kvod.log"), err = kvod.err();
    EXPECT_TRUE(in_order(log, {"enter main loop", "catch signal signo = 15", "Cleanup", "EXIT"})) << log;
    // A failure (no front panel on this root) is marked; an asked-for shutdown's trace, though
    // of the same level, is no failure and is written plain.
    const auto line_start = [&](const char* text) {
        const size_t at = log.find(text);
        return at == std::string::npos ? std::string("(missing)") : log.substr(log.rfind('\n', at) + 1, 8);
    };
    EXPECT_EQ(line_start("cannot open /dev/ttyS2"), "error: [") << log;
    EXPECT_EQ(line_start("catch signal signo = 15"), "[shutdow") << log;
    EXPECT_EQ(log.find('\033'), std::string::npos);
    EXPECT_EQ(kvod.out(), "");
    // The host's word that it made the root, the ready line, and no debug line, not even an error.
    EXPECT_EQ(err.rfind("kvod: machine root m did not exist; made it empty\nready: machine root ", 0), 0u) << err;
    EXPECT_TRUE(in_order(err, {"ready: machine root ", "/m, pid ", ", log kvod.log\n"})) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_EQ(err.find('\033'), std::string::npos) << err;

    KvodProcess unwritable({"--root", "m", "--log", "no/such/dir/kvod.log"});
    EXPECT_EQ(unwritable.wait(), 2);
    EXPECT_NE(unwritable.err().find("cannot write the log file"), std::string::npos) << unwritable.err();
}

// A shutdown asked for at any moment of the start-up ends it cleanly and soon.
TEST(Kvod, RunForEndsTheMachineThroughTheSignalPathEvenDuringStartUp) {
    KvodProcess kvod({"--root", "m", "--run-for", "1"});
    EXPECT_EQ(kvod.wait(), 0);
    EXPECT_TRUE(in_order(kvod.err(), {"catch signal signo = 15", "Cleanup", "EXIT"}));
}

TEST(Kvod, StartsInOrderRunsTheLoopAndShutsDownOnSigterm) {
    // Start-up alone takes a few seconds (more under the sanitizers on a loaded machine): the
    // pauses between the bytes of the clock and EQ commands and the video outputs' settling.
    KvodProcess kvod({"--root", "m"});
    ASSERT_TRUE(kvod.wait_for_log("wechat client started", 60000)) << kvod.err();
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    std::string err = kvod.err();
    EXPECT_TRUE(in_order(err, {
        "no serial number from the front panel, using 000000000", "basicsetting000000000.dat file, create default",
        "(Platform_Initial): =================", "video_out_format = ", "g_surface_TV = 720 x 480",
        "logo_karpo.raw fail!!!", "RTC-> 20",
        "GEQ4 0.0 dB => 0xE5", "Open /mnt/vod_tolm/font/fnt32chs.txt fail",
        "font_fp32 == NULL, font_fp48 == NULL", "Open /mnt/vod_tolm/font/fnt24cht.txt fail",
        "Open /mnt/vod_tolm/font/gbkbig5.ind fail", "Open /mnt/vod_tolm/font/big5gbk.ind fail",
        "(Update_SongFile)", "g_local_song_cnt=0",
        "[coordinate_file.cpp,",
        "Can't find HDD VERSION",
        "open /mnt/vod_tolm/font/dic.txt failed", "SongSN[/mnt/vod_tolm/song000000000_8.txt.fold] not found", "match=0",
        "[Vexo_Create_Mouse_Surface]", "Open [/mnt/vod_tolm/vexo/img_new/preview_icon.pcx] ERROR",
        "enter main loop", "pad file service on port 7779",
        "DVD-ROM NG, DEVICE_CDROM_PATH = /dev/sr0", "wechat client started", "catch signal signo = 15",
        "(Quit_3D_API)", "Cleanup", "***********", "open /dev/sr0 fail !!", "EXIT"}));
    // The marquee thread loads the singers beside the start-up, which waits for the load before
    // the main loop; the shutdown ends the thread before the tables go.
    EXPECT_TRUE(in_order(err, {"g_local_song_cnt=0", "Can't open /mnt/vod_tolm/singer_vexo.txt", "enter main loop",
                               "catch signal signo = 15", "MarqueeThread exit = 1", "Cleanup", "EXIT"}));
    // The front-panel eject button reads as released on every idle pass.
    EXPECT_EQ(err.find("Press DVD-ROM eject key"), std::string::npos);
    EXPECT_TRUE(in_order(kvod.out(), {"MAC from Flash: ff:ff:ff:ff:ff:ff", "Now set the MAC ",
                                      "BCM_Driver_VER is: BRCM-H1.00", "SN:", "No /mnt/vod_tolm/message.txt found",
                                      "Can't read /mnt/vod_tolm/vexo directory information",
                                      "Read the Coordinate.txt failue"}));
    // The machine lives under its root: nothing else appears in the working directory, its
    // home or its temporary directory.
    EXPECT_EQ(entries(kvod.scratch()), std::vector<std::string>{"m"});
    EXPECT_EQ(kvod.written_outside(), std::vector<std::string>{});
    // The cdrom unmount reached the command server and was only recorded.
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(
                              *std::make_unique<std::ifstream>(kvod.scratch() + "/m/var/log/command_server.log")),
                          {})
                  .find("recorded: umount -l /mnt/cdrom"),
              std::string::npos);
}

TEST(Kvod, SigtermShutsDownCleanlyFromTheMainLoop) {
    KvodProcess kvod({"--root", "m"});
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 20000));
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    EXPECT_TRUE(in_order(kvod.err(), {"catch signal signo = 15", "Cleanup", "EXIT"}));
}

TEST(Kvod, IdleMainLoopUsesLittleProcessorTime) {
    KvodProcess kvod({"--root", "m"});
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 20000));
    double before = kvod.cpu_seconds();
    std::this_thread::sleep_for(std::chrono::seconds(4));
    double used = kvod.cpu_seconds() - before;
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    // The main loop waits up to 20 ms while idle and the other threads wait on their wake
    // events: this sanitizer build used 2.3-2.8 % of a core over these 4 s on a host with a load
    // average near 40 (the release build about 1.5 %, against 8-10 % when the loop slept 1 ms a
    // pass). The limit leaves twice that for a two-core runner; on this host a loop that went back
    // to waking every millisecond goes past it, and one that stopped pausing anywhere.
    EXPECT_LT(used / 4.0, 0.06) << "cpu seconds " << used;
}

TEST(Kvod, OpensTheFontsAndCodeTablesOfItsRoot) {
    char tmpl[] = "/tmp/kvod-fonts-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path font_dir = fs::path(tmpl) / "mnt/vod_tolm/font";
    fs::create_directories(font_dir);
    // Sparse stand-ins of the right sizes: start-up only opens the fonts and reads the tables.
    const std::pair<const char*, uintmax_t> files[] = {
        {"fnt48chs.txt", 0}, {"fnt32chs.txt", 0}, {"fnt64cht.txt", 0}, {"fnt48cht.txt", 0},
        {"fnt32cht.txt", 0}, {"fnt24cht.txt", 0}, {"fnt32kor.txt", 0}, {"fnt32latin.txt", 256 * 512},
        {"fnt48latin.txt", 256 * 1152}, {"gbkbig5.ind", 65536}, {"big5gbk.ind", 65536}};
    for (const auto& [name, size] : files) {
        std::ofstream(font_dir / name).close();
        fs::resize_file(font_dir / name, size);
    }
    KvodProcess kvod({"--root", tmpl});
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 30000)) << kvod.err();
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    std::string err = kvod.err();
    EXPECT_EQ(err.find("Open /mnt/vod_tolm/font/"), std::string::npos) << err;
    EXPECT_EQ(err.find("font_fp32 == NULL"), std::string::npos);
    EXPECT_TRUE(in_order(err, {"g_GBKToBIG5Index = ", "g_BIG5ToGBKIndex = ", "enter main loop", "***********"}));
    fs::remove_all(tmpl);
}

namespace {
// A machine root whose boot picture is red on the left half and blue on the right.
std::string root_with_boot_picture() {
    char tmpl[] = "/tmp/kvod-demo-XXXXXX";
    std::string root = mkdtemp(tmpl);
    fs::create_directories(root + "/mnt/vod_tolm/vexo/data");
    std::vector<uint32_t> px(1280 * 720);
    for (size_t i = 0; i < px.size(); i++) px[i] = (i % 1280) < 640 ? 0xFFFF0000u : 0xFF0000FFu;
    std::ofstream(root + "/mnt/vod_tolm/vexo/data/logo_karpo.raw", std::ios::binary)
        .write(reinterpret_cast<const char*>(px.data()), (std::streamsize)(px.size() * 4));
    return root;
}

::testing::AssertionResult shows_boot_picture(const std::string& png, int width, int height) {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    if (plat_png_read(png.c_str(), &w, &h, &px) != 0) return ::testing::AssertionFailure() << "cannot read " << png;
    if (w != width || h != height) return ::testing::AssertionFailure() << png << " is " << w << "x" << h;
    uint32_t left = px[(size_t)(h / 2) * w + w / 10], right = px[(size_t)(h / 2) * w + w - w / 10];
    if (left != 0xFFFF0000u || right != 0xFF0000FFu)
        return ::testing::AssertionFailure() << std::hex << png << ": left " << left << ", right " << right;
    return ::testing::AssertionSuccess();
}
// After start-up the touch screen shows the classic main page over the boot picture: without
// skin pictures its background is opaque white.
::testing::AssertionResult shows_main_page_without_skin(const std::string& png) {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    if (plat_png_read(png.c_str(), &w, &h, &px) != 0) return ::testing::AssertionFailure() << "cannot read " << png;
    uint32_t left = px[(size_t)(h / 2) * w + w / 10], right = px[(size_t)(h / 2) * w + w - w / 10];
    if (w != 1280 || h != 720 || left != 0xFFFFFFFFu || right != 0xFFFFFFFFu)
        return ::testing::AssertionFailure() << std::hex << png << ": left " << left << ", right " << right;
    return ::testing::AssertionSuccess();
}
}  // namespace

TEST(Kvod, ShutdownSnapshotShowsBothScreens) {
    std::string root = root_with_boot_picture();
    KvodProcess kvod({"--root", root, "--snapshot-dir", "snaps"});
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 20000));
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    const std::string snaps = kvod.scratch() + "/snaps/";
    EXPECT_TRUE(shows_boot_picture(snaps + "tv-0001.png", 1920, 1080));
    EXPECT_TRUE(shows_main_page_without_skin(snaps + "touch-0001.png"));
    EXPECT_EQ(entries(kvod.scratch() + "/snaps").size(), 2u);
    // A second run into the same directory keeps the first pictures.
    KvodProcess again({"--root", root, "--snapshot-dir", kvod.scratch() + "/snaps"});
    ASSERT_TRUE(again.wait_for_log("enter main loop", 20000));
    again.signal(SIGTERM);
    EXPECT_EQ(again.wait(), 0);
    EXPECT_TRUE(shows_boot_picture(snaps + "tv-0002.png", 1920, 1080));
    EXPECT_TRUE(fs::exists(snaps + "tv-0001.png"));
    // The settings files of a new machine were made whole (serial number 000000000 without a
    // front panel), the older shared setup file too.
    EXPECT_EQ(fs::file_size(root + "/mnt/vod_tolm/basicsetting000000000.dat"), 26u);
    EXPECT_EQ(fs::file_size(root + "/mnt/vod_tolm/setup000000000.dat"), 20u);
    EXPECT_EQ(fs::file_size(root + "/mnt/vod_tolm/setup.dat"), 20u);
    EXPECT_EQ(fs::file_size(root + "/mnt/vod_tolm/volume000000000.txt"), 3u);
    fs::remove_all(root);
}

// Without --snapshot-dir a SIGUSR1 (an operator's habit) ends nothing: kvod says so and runs on.
TEST(Kvod, SigusrOneWithoutASnapshotDirectoryIsToldAndTheMachineRunsOn) {
    std::string root = root_with_boot_picture();
    KvodProcess kvod({"--root", root});
    // The boot is not what is tried here: a loaded machine may take long over it.
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 60000));
    kvod.signal(SIGUSR1);
    EXPECT_TRUE(kvod.wait_for_log("kvod: SIGUSR1 taken: no pictures are written without --snapshot-dir", 10000));
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    EXPECT_TRUE(in_order(kvod.err(), {"SIGUSR1 taken", "catch signal signo = 15", "EXIT"}));
    for (const auto& e : fs::recursive_directory_iterator(kvod.scratch()))
        EXPECT_NE(e.path().extension(), ".png") << e.path();
    fs::remove_all(root);
}

TEST(Kvod, SigusrOneWritesTheNextPairOfSnapshots) {
    std::string root = root_with_boot_picture();
    KvodProcess kvod({"--root", root, "--snapshot-dir", "snaps"});
    ASSERT_TRUE(kvod.wait_for_log("enter main loop", 20000));
    kvod.signal(SIGUSR1);
    const std::string snaps = kvod.scratch() + "/snaps/";
    wait_for_file(snaps + "touch-0001.png", 10000);
    kvod.signal(SIGTERM);
    EXPECT_EQ(kvod.wait(), 0);
    for (const char* name : {"tv-0001.png", "tv-0002.png"}) EXPECT_TRUE(shows_boot_picture(snaps + name, 1920, 1080));
    for (const char* name : {"touch-0001.png", "touch-0002.png"}) EXPECT_TRUE(shows_main_page_without_skin(snaps + name));
    fs::remove_all(root);
}
