// The pad file service of a test root, started on the test's demand, with helpers for the
// tests of its folder and its slots: files of counted bytes and pads at the root's addresses.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/setup.h"
#include "net/pad/pad_service.h"
#include "net/tablet/palm.h"
#include "platform/peers/peer_pad.h"
#include "support/test_root.h"

extern bool g_palm_pairing;

class PadRig : public ::testing::Test {
protected:
    using Bytes = PeerPad::Bytes;
    static inline const std::string DIR = "/mnt/vod_tolm/";

    void SetUp() override {
        snprintf(SN, sizeof SN, "%s", "123456789");
        root.write(DIR + "pad_song_vexo.txt", counting(120000));
        palm_pairing_reset();
        g_palm_pairing = false;
    }
    void start() {
        in_single_inpad_service(PAD_SERVICE_PORT);
        ASSERT_GE(sockFd, 0);
    }
    void TearDown() override {
        EXPECT_TRUE(out_single_inpad_service(5000));
        palm_pairing_reset();
    }

    static std::string counting(size_t n) {
        std::string s(n, '\0');
        for (size_t i = 0; i < n; i++) s[i] = (char)(i * 7 + i / 251);
        return s;
    }
    static Bytes bytes_of(const std::string& s) { return Bytes(s.begin(), s.end()); }
    static std::string text_of(const Bytes& b) { return std::string(b.begin(), b.end()); }
    // A connection of host that sent an upload's header announcing data (and the data), its
    // sending side closed; -1 when it could not connect.
    int upload(int host, int32_t cmd, const std::string& name, const std::string& data) const {
        const int fd = PeerPad(root.dir(), host).connect_service(2000);
        if (fd < 0) return -1;
        Bytes all = PeerPad::store_header(cmd, name, 264 + (int32_t)data.size());
        all.insert(all.end(), data.begin(), data.end());
        PeerPad::send_all(fd, all);
        shutdown(fd, SHUT_WR);
        return fd;
    }

    TestRoot root;
    PeerPad tablet{root.dir(), PLAT_NET_TABLET_HOST};
};
