// A guest's tap on the touch screen through the key-box peer, and the bytes a peer received.
#pragma once
#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/peers/peer_panel.h"

// A press the machine sees on its own pass, then the release.
inline void tap(PeerPanel& panel, int x, int y) {
    ASSERT_EQ(panel.send_screen_touch(x, y, 0x81), 0);
    usleep(300000);
    ASSERT_EQ(panel.send_screen_touch(x, y, 0x84), 0);
}

inline bool holds(const PeerPanel::Bytes& all, const PeerPanel::Bytes& part) {
    return std::search(all.begin(), all.end(), part.begin(), part.end()) != all.end();
}
