// What the whole-machine tests of USB disks share: the song disk known to the kernel and
// mounted (drive 1), a stick plugged by kvod-peer, and a picture file to put on a disk.
#pragma once
#include <cstdint>
#include <string>

#include "support/test_root.h"
#include "system/tv_picture.h"

// The song disk in the machine's partition and mount tables; a stick's files go under the mount
// point it will get ("/mnt/net2").
inline void song_disk_mounted(const TestRoot& root) {
    root.write("/proc/partitions", "major minor  #blocks  name\n\n   8        0  976762584 sda\n   8        1  976760832 sda1\n");
    const std::string mtab = "/dev/sda1 /mnt/net1 fuseblk rw,relatime 0 0\n";
    root.write("/etc/mtab", mtab);
    root.write("/proc/mounts", mtab);
    root.write("/tmp/mount_count", "1");
}

// kvod-peer plugs a stick; true once the machine counts two drives.
inline bool plug_stick(TvDemo& m) {
    m.peer.say("disk plug sdc1 vfat");
    return peer_wait_until([&] { return m.root.read("/tmp/mount_count") == "2"; }, 15000);
}

// A 640 x 480 BMP, red on the left half and blue on the right, 24 bits, rows bottom-up.
inline std::string two_colour_bmp() {
    const int w = 640, h = 480, row = w * 3;
    std::string b(54 + (size_t)row * h, '\0');
    auto put = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; i++) b[at + i] = (char)(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, (uint32_t)b.size());
    put(10, 54);
    put(14, 40);
    put(18, w);
    put(22, h);
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) b[54 + (size_t)y * row + x * 3 + (x < w / 2 ? 2 : 0)] = (char)0xFF;
    return b;
}
