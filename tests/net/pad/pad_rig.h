// The pad file service of a test root, started on the test's demand, with helpers for the
// tests of its folder and its slots: files of counted bytes and pads at the root's addresses.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>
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
    // sending side closed; -1 when it could not connect, RESET_WHILE_SENDING when the machine
    // reset it before all went out.
    static constexpr int RESET_WHILE_SENDING = -2;
    int upload(int host, int32_t cmd, const std::string& name, const std::string& data) const {
        const int fd = PeerPad(root.dir(), host).connect_service(2000);
        if (fd < 0) return -1;
        Bytes all = PeerPad::store_header(cmd, name, 264 + (int32_t)data.size());
        all.insert(all.end(), data.begin(), data.end());
        if (!PeerPad::send_all(fd, all)) {
            close(fd);
            return RESET_WHILE_SENDING;
        }
        shutdown(fd, SHUT_WR);
        return fd;
    }
    // How the machine ended the upload of upload(): the connection closed.
    static PeerPad::StoreResult told(int fd, int timeout_ms) {
        if (fd == RESET_WHILE_SENDING) return PeerPad::Refused;
        if (fd < 0) return PeerPad::NoAnswer;
        const PeerPad::StoreResult result = PeerPad::told(fd, timeout_ms);
        close(fd);
        return result;
    }

    TestRoot root;
    PeerPad tablet{root.dir(), PLAT_NET_TABLET_HOST};
};
