// A walk through the TV setup's tools on the demo machine with kvod-peer playing the remote: the
// sticks and the song disk the tools need, keys each seen read before the next, the cursor moved
// to an item by what the page logs, and the stick in the port changed.
#pragma once
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_devices.h"
#include "support/test_media.h"
#include "system/remote_press.h"
#include "system/tv_picture.h"
#include "system/usb_disks.h"

constexpr const char* kStick = "sdc1";
// The drives' pace: a clip of the stick (766 KB) takes about two seconds, a DVD entry some.
inline const std::vector<std::string> kSlowDrives = {"--read-speed", "/mnt/net2:400", "--read-speed", "/mnt/cdrom:3000"};

// The stick's files for each tool, written under its mount point before it is plugged.
inline std::string add_record(const std::string& no) {
    std::string r = no + "11Batch song " + no.substr(5);
    r.resize(171, ' ');
    return r + "\r\n";
}
inline void batch_stick(const TestRoot& root) {
    const std::string listed = "000" + root.read("/mnt/vod_tolm/song_vexo.txt").substr(0, 5);  // in the library
    root.write("/mnt/net2/songs/add_song_8.txt", add_record(listed) + add_record("76543202"));
    put_media(root, "mpeg2_ps.mpg", "/mnt/net2/songs/76543202.mpg");
    root.write("/mnt/net2/songs/del_song_8.txt", "76543202\r\n");
}
inline void clips_stick(const TestRoot& root) {
    put_media(root, "mpeg2_ps.mpg", "/mnt/net2/clips/one.mpg");
    put_media(root, "mpeg2_ps.mpg", "/mnt/net2/clips/two.mpg");
}
inline void update_stick(const TestRoot& root) { root.write("/mnt/net2/sD83_inst.txt", "create dir /mnt/prog_tolm/plugins/\r\n"); }

inline void song_disk_and_drive(const TestRoot& root) {
    song_disk_mounted(root);
    plat_mknod("/dev/sr0", 'b', PLAT_CDROM_MAJOR, 0);
    batch_stick(root);
}
inline void song_disk_and_update(const TestRoot& root) {
    song_disk_mounted(root);
    update_stick(root);
}

// The TV demo machine (prepare lays out its root) with slow drives, walked by its keys.
struct TvSetupWalk {
    explicit TvSetupWalk(void (*prepare)(const TestRoot&)) : m(false, "fnt32chs.txt fnt48chs.txt", prepare, kSlowDrives) {}
    TvDemo m;
    bool keys(const std::string& names) { return press_read(m.peer, m.kvod, names); }
    bool logged(const std::string& text, size_t from = 0) const { return m.kvod.err().find(text, from) != std::string::npos; }
    bool wait_log(const std::string& text, size_t from = 0, int ms = 60000) {
        return peer_wait_until([&] { return logged(text, from); }, ms);
    }
    // Moves the cursor of a setup page (the menu 0, the add and delete songs 2, the basic
    // settings 4) to item n. The page logs where the cursor stood as each move comes: the first
    // move tells where it is (up for the first item, else down, so that it does not meet the
    // page's edge from where these walks come).
    bool to_item(int n, int page = 2) {
        char mark[64];
        snprintf(mark, sizeof mark, "SetupPageFlag = 0x%02x, SetupIChoiceCount = ", page);
        const auto move = [&](int down) {
            const size_t before = m.kvod.err().size();
            if (!keys(down > 0 ? "down" : "up") || !wait_log(mark, before, 10000)) return -1;
            const std::string err = m.kvod.err();
            return atoi(err.c_str() + err.find(mark, before) + strlen(mark)) + down;
        };
        int at = move(n == 1 ? -1 : 1);
        for (int moves = 0; at > 0 && at != n && moves < 8; moves++) at = move(at < n ? 1 : -1);
        return at == n;
    }
    // The key, then text logged after it.
    bool key_then(const std::string& key, const std::string& text, int ms = 30000) {
        const size_t before = m.kvod.err().size();
        return keys(key) && wait_log(text, before, ms);
    }
    // Another stick in the port: the one in it pulled (its files kept apart), files for the new one.
    bool swap_stick(void (*files)(const TestRoot&)) {
        m.peer.say(std::string("disk unplug ") + kStick);
        if (!peer_wait_until([&] { return m.root.read("/tmp/mount_count") == "1"; }, 15000)) return false;
        std::filesystem::remove_all(m.root.host(std::string("/var/usb/") + kStick));
        files(m.root);
        m.peer.say(std::string("disk plug ") + kStick + " vfat");
        return peer_wait_until([&] { return m.root.read("/tmp/mount_count") == "2"; }, 15000);
    }
};
