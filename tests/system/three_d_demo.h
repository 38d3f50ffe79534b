// The demo's songs on the generated 3-D skin, the machine run on them with its touch screen and
// front panel played by the peer (ThreeDDemo), and the places on it the 3-D pages' tests use.
#pragma once
#include <csignal>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/host/plat_clock.h"
#include "platform/peers/peer_common.h"
#include "platform/peers/peer_panel.h"
#include "support/test_root.h"
#include "system/kvod_process.h"
#include "system/touch_peer.h"

// The carousel's new-song icon at rest; the fifth tile of the new-song page (its body, and a
// spot of its base that no text or button covers).
constexpr int kNewSongIconX = 1215, kNewSongIconY = 340;
constexpr int kTileX = 640, kTileY = 330;
constexpr int kTileBaseX = 600, kTileBaseY = 415;
constexpr size_t kRecord = 68;  // a record of the new-song list
// The delete marks of the new-song page's first two tiles (touched near their top left corner).
constexpr int kTile0MarkX = 378, kTile0MarkY = 171, kTile1MarkX = 768, kTile1MarkY = 171;

// The song tiles drawn in their places: the first and the fifth tile's bases each one flat colour
// over a 21 x 7 box, and the gaps to the fifth's left, right and above black but for the pointer
// (where the last touch left it). A video's frame (the boot video over the page), a test card's
// flat bars, a tile half drawn or the first row still sliding in fail one of those.
inline bool tile_shown(const std::string& png) {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    if (plat_png_read(png.c_str(), &w, &h, &px) != 0 || w != 1280 || h != 720) return false;
    const auto at = [&](int x, int y) { return px[(size_t)y * 1280 + x] & 0xFFFFFFu; };
    const auto share = [&](int l, int t, int r, int b, uint32_t colour) {
        int in = 0;
        for (int y = t; y < b; y++)
            for (int x = l; x < r; x++) in += at(x, y) == colour ? 1 : 0;
        return (double)in / ((r - l) * (b - t));
    };
    const auto base_at = [&](int x, int y) {
        const uint32_t base = at(x, y);
        return base != 0 && share(x - 10, y - 3, x + 11, y + 4, base) == 1.0;
    };
    return base_at(kTileBaseX, kTileBaseY) && base_at(kTileBaseX - 390, kTileBaseY - 145) &&
           share(402, 310, 488, 410, 0) > 0.8 && share(792, 310, 880, 410, 0) > 0.8 && share(500, 281, 780, 294, 0) > 0.8;
}

// The ten-key dialog of the generated skin (the member login, the operator password): whether
// it shows (a key face where no caption reaches), digits typed on it, its OK key (touched 8
// left and 12 up of its picture).
namespace ten_keys {
constexpr uint32_t kKeyFace = 0xFF2F6FB0;
inline bool shown(const std::string& png) { return shown_at(png, 470 + 20, 290 + 8) == kKeyFace; }
inline int digit_x(int d) { return 470 + 115 * (d == 0 ? 1 : (d - 1) % 3) + 50; }
inline int digit_y(int d) { return 290 + 62 * (d == 0 ? 3 : (d - 1) / 3) + 26; }
inline void type(PeerPanel& panel, const std::string& digits) {
    for (char c : digits) tap(panel, digit_x(c - '0'), digit_y(c - '0'));
}
constexpr int kOkX = 700 - 8 + 50, kOkY = 476 - 12 + 26;
}  // namespace ten_keys
