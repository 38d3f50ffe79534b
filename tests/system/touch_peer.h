// What the whole-machine tests of the touch screen share: a pixel of a touch-screen snapshot,
// a tap on the serial touch panel that the machine sees as a press on its own pass, then the
// release, and a look for bytes a peer received.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/display/plat_png.h"
#include "platform/peers/peer_panel.h"
#include "support/test_root.h"

// A new root whose "vexo" holds every generated skin: with a third skin directory a new machine
// chooses the 3-D skin.
inline std::string root_with_3d_skin() {
    char tmpl[] = "/tmp/kvod-3d-XXXXXX";
    std::string root = mkdtemp(tmpl);
    place_build_tree(KVOD_TEST_SKIN, root + "/mnt/vod_tolm/vexo");
    return root;
}

// A new root whose "vexo" holds the two generated classic skins and their cursors: a new machine
// starts the first classic skin.
inline std::string root_with_classic_skins() {
    char tmpl[] = "/tmp/kvod-classic-XXXXXX";
    const std::string root = mkdtemp(tmpl);
    for (const char* part : {"img1", "img2", "data/mouse", "data/mouse1"})
        place_build_tree(std::string(KVOD_TEST_SKIN) + "/" + part, root + "/mnt/vod_tolm/vexo/" + part);
    return root;
}

// The pixel at (x, y) of a 1280 x 720 snapshot; 0 when the file is not one.
inline uint32_t shown_at(const std::string& png, int x, int y) {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    if (plat_png_read(png.c_str(), &w, &h, &px) != 0 || w != 1280 || h != 720) return 0;
    return px[(size_t)y * 1280 + x];
}

inline void tap(PeerPanel& panel, int x, int y) {
    ASSERT_EQ(panel.send_screen_touch(x, y, 0x81), 0);
    usleep(300000);
    ASSERT_EQ(panel.send_screen_touch(x, y, 0x84), 0);
}

inline bool holds(const PeerPanel::Bytes& all, const PeerPanel::Bytes& part) {
    return std::search(all.begin(), all.end(), part.begin(), part.end()) != all.end();
}
