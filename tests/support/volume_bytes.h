// The front-panel bytes of the player's volume fades, as the peer receives them.
#pragma once
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "playback/vexo_player_tv.h"

using PanelBytes = std::vector<uint8_t>;

// A fade from one level to another in steps of 5 (0x81 and the volume byte of each step),
// without the pair that closes it.
inline PanelBytes fade_bytes(int from, int to) {
    PanelBytes out;
    int level = from;
    do {
        level += to > level ? std::min(5, to - level) : -std::min(5, level - to);
        out.push_back(0x81);
        out.push_back((uint8_t)BBEVolumeTable[level / 5]);
    } while (level != to);
    return out;
}
// The pair that sets one level (and closes a fade).
inline PanelBytes volume_pair(int level) { return {0x81, (uint8_t)BBEVolumeTable[level / 5]}; }
inline PanelBytes cat(std::initializer_list<PanelBytes> parts) {
    PanelBytes out;
    for (const PanelBytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
