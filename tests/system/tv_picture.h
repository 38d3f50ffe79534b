// What the TV menu tests share: a demo machine root with the TV's 32-pixel font, and a TV
// picture read with OSD coordinates (720x480 scaled onto the picture).
#pragma once
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/display/plat_png.h"
#include "system/kvod_process.h"
#include "system/peer_tool.h"

struct TvPicture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    explicit TvPicture(const std::string& png) {
        // The file may still be being written when it appears.
        peer_wait_until([&] { return plat_png_read(png.c_str(), &w, &h, &px) == 0 && !px.empty(); }, 10000);
    }
    uint32_t at(int x, int y) const {
        return px.empty() ? 0 : px[(size_t)(y * h / 480) * (size_t)w + (size_t)(x * w / 720)];
    }
    // Any pixel of a colour in the rectangle.
    bool has(int x0, int y0, int x1, int y1, bool (*ink)(uint32_t)) const {
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                if (ink(at(x, y))) return true;
        return false;
    }
};

inline int tv_channel(uint32_t argb, int shift) { return (int)((argb >> shift) & 0xFF); }

// The demo's songs and pictures and the 32-pixel font under a machine root.
inline bool make_tv_menu_root(const std::string& root) {
    const std::string dir = "'" + root + "'";
    for (const std::string& command :
         {std::string(KVOD_SOURCE_DIR) + "/tools/make-demo-songs " + dir + " >/dev/null",
          std::string(KVOD_SOURCE_DIR) + "/tools/make-demo-pictures " + dir + "/mnt/vod_tolm/vexo",
          "mkdir -p " + dir + "/mnt/vod_tolm/font && " + KVOD_MAKE_FONTS + " " + dir +
              "/mnt/vod_tolm/font fnt32chs.txt >/dev/null"})
        if (system(command.c_str()) != 0) {
            ADD_FAILURE() << command;
            return false;
        }
    return true;
}

// kvod on such a root with kvod-peer beside it, and numbered TV pictures on request.
struct TvMenuMachine {
    TestRoot root;
    bool made = make_tv_menu_root(root.dir());
    PeerTool peer{root.dir()};
    bool peer_ready = peer.ready();
    KvodProcess kvod{{"--root", root.dir(), "--snapshot-dir", "snaps"}};
    int shots = 0;

    bool logged(const std::string& text) const { return kvod.err().find(text) != std::string::npos; }
    // A new TV picture; its path.
    std::string snapshot() {
        kvod.signal(SIGUSR1);
        char name[32];
        snprintf(name, sizeof name, "tv-%04d.png", ++shots);
        const std::string path = kvod.scratch() + "/snaps/" + name;
        EXPECT_TRUE(wait_for_file(path, 10000));
        return path;
    }
};
