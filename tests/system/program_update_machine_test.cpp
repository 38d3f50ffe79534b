// The operator updates the program from a USB stick on the running demo machine: the package made
// by tools/make-update-package lies on the stick, kvod-peer plugs it and plays the remote through
// setup, the basic settings' item 5, OK and Start. The program is replaced (still executable, the
// old one kept as ".ori"), a directory made, the kernel image written into the board flash, and
// the machine waits for its restart until the service manager ends it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "support/test_pictures.h"
#include "system/remote_press.h"
#include "system/tv_picture.h"

namespace fs = std::filesystem;
namespace {
bool is_panel(uint32_t p) {
    return tv_channel(p, 16) < 0x20 && std::abs(tv_channel(p, 8) - 0x80) < 0x20 && std::abs(tv_channel(p, 0) - 0xC0) < 0x20;
}
bool keys(TvDemo& m, const std::string& names) { return press_read(m.peer, m.kvod, names); }
bool keep(TvShots& tv, const std::string& name, bool (*seen)(const TvPicture&)) {
    for (int tries = 0; tries < 20; tries++) {
        TvPicture picture(tv.take());
        if (!seen(picture)) continue;
        EXPECT_EQ(plat_png_write(test_picture_path(name).c_str(), picture.px.data(), picture.w, picture.h), 0);
        return true;
    }
    return false;
}
const std::string kProgram = "#!/bin/sh\necho new program\n";
std::string kernel_image() {
    std::string k(5000, '\0');
    for (size_t i = 0; i < k.size(); i++) k[i] = (char)(i * 7 + 3);
    return k;
}

// The machine's program, the stick's package (made by the tool from a source folder) and the
// kernel the disk lists besides its own; the stick is plugged later.
void prepare(const TestRoot& root) {
    root.write("/mnt/prog_tolm/vod_app", "#!/bin/sh\necho old program\n");
    fs::permissions(root.host("/mnt/prog_tolm/vod_app"), fs::perms(0755));
    const std::string src = root.host("/pkg-src");
    fs::create_directories(src);
    std::ofstream(src + "/sD83_inst.txt") << "update file /mnt/prog_tolm/vod_app Program\r\n"
                                             "create dir /mnt/prog_tolm/plugins/\r\n"
                                             "update romfs vmlinuz Kernel\r\n";
    std::ofstream(src + "/vod_app", std::ios::binary) << kProgram;
    fs::permissions(src + "/vod_app", fs::perms(0755));
    std::ofstream(src + "/vmlinuz", std::ios::binary) << kernel_image();
    const std::string cmd = std::string(KVOD_SOURCE_DIR) + "/tools/make-update-package '" + src + "' '" +
                            root.host("/mnt/net2") + "'";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << cmd;
    fs::remove_all(src);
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

TEST(KvodProgramUpdate, AStickPackageReplacesTheProgramAndTheKernelFromTheTvSetup) {
    TvDemo m(false, "fnt32chs.txt fnt48chs.txt", prepare);
    ASSERT_TRUE(m.idle());
    m.peer.say("disk plug sdc1 vfat");
    ASSERT_TRUE(peer_wait_until([&] { return m.root.read("/tmp/mount_count") == "2"; }, 15000)) << m.kvod.err();

    // Setup, item 4 (the basic settings), item 5 of its first page (update program), OK.
    ASSERT_TRUE(open_setup(m.peer, m.kvod)) << m.kvod.err();
    for (int i = 0; i < 3; i++) ASSERT_TRUE(press(m.peer, m.kvod, "down", 29));
    ASSERT_TRUE(press(m.peer, m.kvod, "ok", 81));
    for (int i = 0; i < 4; i++) ASSERT_TRUE(press(m.peer, m.kvod, "down", 29));
    ASSERT_TRUE(press(m.peer, m.kvod, "ok", 81));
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
    EXPECT_TRUE(keep(m.tv, "kvod_update_restart.png", [](const TvPicture& p) {
        return p.has(192, 343, 528, 375, is_red) && p.has(296, 379, 424, 411, is_red) && !p.has(216, 143, 500, 175, is_red);
    })) << m.kvod.err();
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
}  // namespace
