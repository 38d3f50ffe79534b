// The demo's songs on the generated 3-D skin, the machine run on them with its touch screen and
// front panel played by the peer (ThreeDDemo), and the places on it the 3-D pages' tests use.
#pragma once
#include <csignal>
#include <cstdint>
#include <functional>
#include <string>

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

inline bool tile_shown(const std::string& png) { return (shown_at(png, kTileBaseX, kTileBaseY) & 0xFFFFFF) != 0; }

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
