// Device nodes of the machine root and the peers that stand behind them.
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/peers/peer_mouse.h"
#include "platform/peers/peer_panel.h"
#include "platform/host/plat_cmdserver.h"
#include "platform/host/plat_devices.h"
#include "platform/host/plat_fs.h"
#include "support/test_root.h"

// Checks device nodes from both ends: the test opens a node in a temporary machine root and uses
// the descriptor, while a peer records what arrives and sends bytes back. The peer is plugged or
// started before the open that should succeed. What it recorded is compared only after a bounded
// wait for the expected count.
TEST(DeviceNodes, MknodMakesANodeThatReachesThePluggedDeviceOnly) {
    TestRoot root;
    EXPECT_EQ(plat_shell_run("mknod /dev/mouse0 c 13 63;sync"), 0);
    EXPECT_NE(plat_shell_run("mknod /dev/mouse0 c 13 63"), 0);  // there already, as mknod says
    EXPECT_NE(plat_shell_run("mknod /dev/x c 13 x63"), 0);
    EXPECT_NE(plat_shell_run("mknod ../x c 1 2"), 0);
    EXPECT_FALSE(root.exists("/dev/x"));

    // The node exists by now, so the open must fail with ENXIO for the absent device; clearing
    // errno keeps an older value from passing.
    errno = 0;
    EXPECT_EQ(plat_open("/dev/mouse0", O_RDWR), -1);  // nothing plugged in
    EXPECT_EQ(errno, ENXIO);

    PeerMouse mouse(root.dir());
    ASSERT_EQ(mouse.plug(), 0);
    EXPECT_TRUE(root.exists("/sys/class/input/mouse0"));
    int fd = plat_open("/dev/mouse0", O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(mouse.wait_for_opens(1, 2000));
    ASSERT_EQ(write(fd, "\xF3\xC8", 2), 2);
    ASSERT_TRUE(mouse.wait_for_received(2, 2000));
    EXPECT_EQ(mouse.received(), (PeerMouse::Bytes{0xF3, 0xC8}));
    // Six bytes wait for the reader, four from move and two from send, so two reads of up to 4
    // return 4 and then 2.
    ASSERT_EQ(mouse.move(1, 2, 3, 0), 0);
    ASSERT_EQ(mouse.send({9, 9}), 0);
    uint8_t buf[8];
    EXPECT_EQ(read(fd, buf, 4), 4);  // one packet a read
    EXPECT_EQ(read(fd, buf, 4), 2);
    mouse.unplug();
    EXPECT_FALSE(root.exists("/sys/class/input/mouse0"));
    EXPECT_EQ(read(fd, buf, 4), 0);  // the device went away
    close(fd);

    // A node of another machine root is another device.
    TestRoot other;
    // The name is free again in the second root, but the mouse is plugged into the first, so the
    // open below finds no device.
    EXPECT_EQ(plat_shell_run("mknod /dev/mouse0 c 13 63"), 0);
    PeerMouse elsewhere(root.dir());
    ASSERT_EQ(elsewhere.plug(), 0);
    EXPECT_EQ(plat_open("/dev/mouse0", O_RDWR), -1);
}

TEST(PanelPeer, SplitsTheMachinesCommandsAndAnswersClockAndIdentity) {
    TestRoot root;
    PeerPanel peer(root.dir());
    const uint8_t clock[7] = {0x30, 0x15, 0x09, 0x21, 0x02, 0x03, 0x26};
    peer.set_clock(clock);
    ASSERT_EQ(peer.start(), 0);
    int fd = plat_open("/dev/ttyS2", O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    // One write carries seven commands with no separators. A0, A7 and C3 inside the nine-byte B5
    // command are its data, though each also starts a command elsewhere.
    const uint8_t out[] = {0x81, 0x30, 0xB5, 0x06, 0x71, 0x81, 0xC3, 0x08, 0x27, 0xA7, 0xB5, 0x02, 0x41,
                           0x0E, 0x01, 0xA0, 0xA7, 0xC3, 0x01, 0x22, 0xA0};
    ASSERT_EQ(write(fd, out, sizeof out), (ssize_t)sizeof out);
    ASSERT_TRUE(peer.wait_for_commands(7, 2000));
    using B = PeerPanel::Bytes;
    EXPECT_EQ(peer.commands(), (std::vector<B>{{0x81, 0x30},
                                               {0xB5, 0x06, 0x71, 0x81},
                                               {0xC3, 0x08, 0x27},
                                               {0xA7},
                                               {0xB5, 0x02, 0x41, 0x0E, 0x01, 0xA0, 0xA7, 0xC3, 0x01},
                                               {0x22},
                                               {0xA0}}));
    // The year register was written; the identity request got its answer.
    B answer(14);
    size_t got = 0;
    // A read may return part of the 14 bytes, so the pieces are gathered; end of file or an error
    // stops the test instead of looping forever.
    while (got < answer.size()) {
        ssize_t n = read(fd, answer.data() + got, answer.size() - got);
        ASSERT_GT(n, 0);
        got += (size_t)n;
    }
    EXPECT_EQ(answer[0], 0xA0);
    EXPECT_EQ(B(answer.begin() + 1, answer.begin() + 10), B({'1', '2', '3', '4', '5', '6', '7', '8', '9'}));
    uint8_t now[7];
    peer.clock(now);
    EXPECT_EQ(now[6], 0x27);
    close(fd);
    peer.stop();
    EXPECT_FALSE(root.exists("/dev/ttyS2"));
}
