// The USB mouse thread against a mouse plugged into the machine's device layer.
#include "support/serial_links.h"
#include "core/log/vexo_debug.h"
#include "platform/peers/peer_mouse.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_cmdserver.h"
#include "platform/host/plat_devices.h"
#include "platform/host/plat_thread.h"
#include "platform/host/plat_wake.h"
#include "support/manual_clock.h"

namespace {
struct CommandServer {
    CommandServer() {
        EXPECT_EQ(plat_cmdserver_start(), 0);
        init_command_msg();
    }
    ~CommandServer() {
        plat_cmdserver_stop();
        command_msg_id = -1;
    }
};

bool packet_waits(int timeout_ms) {
    return peer_wait_until([] { return Usb_Mouse[4] == 1; }, timeout_ms);
}

const Bytes kWheelMode = {0xF3, 0xC8, 0xF3, 0x64, 0xF3, 0x50};
}  // namespace

TEST(UsbMouse, WheelModeThenPacketsUntilUnpluggedAndAgainAfterReplugging) {
    ManualClock manual;  // the thread's first 5 s and its pauses cost nothing
    TestRoot root;
    CommandServer server;
    PeerMouse mouse(root.dir());
    reset_serial_input();
    ASSERT_EQ(mouse.plug(), 0);
    ASSERT_EQ(vexo_create_thread_read_usbmouse(), 0);
    // Its pauses move the manual clock: a reader left running would move the next test's.
    struct Stop {
        ~Stop() { EXPECT_TRUE(vexo_stop_thread_read_usbmouse(5000)) << "the mouse reader did not stop"; }
    } stop;

    ASSERT_TRUE(mouse.wait_for_received(6, 10000));
    EXPECT_EQ(mouse.received(), kWheelMode);
    char type = 0;
    unsigned major = 0, minor = 0;
    EXPECT_TRUE(plat_device_node(root.host("/dev/mouse0").c_str(), &type, &major, &minor));
    EXPECT_EQ(type, 'c');
    EXPECT_EQ(major, 13u);
    EXPECT_EQ(minor, 63u);

    struct Case {
        Bytes packet, published;
    } cases[] = {
        {{0x09, 0x05, 0xFD, 0x00}, {0x09, 0x05, 0xFD}},
        {{0x08, 0x00, 0x00, 0xFF}, {0x5C, 0x00, 0xFF}},  // wheel up or down: 0x5C, 0, wheel
        {{0x08, 0x00, 0x00, 0x01}, {0x5C, 0x00, 0x01}},
        {{0x0A, 0x03, 0x04, 0x02}, {0x0A, 0x03, 0x04}},  // any other wheel byte counts as none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packet[3]);
        Box_Mouse[0] = 0;
        plat_main_wait(0);
        ASSERT_EQ(mouse.send(c.packet), 0);
        ASSERT_TRUE(packet_waits(5000));
        EXPECT_TRUE(peer_wait_until([] { return plat_main_wait(0); }, 5000)) << "the main loop was not woken";
        Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 0);
        EXPECT_EQ(Bytes(Box_Mouse, Box_Mouse + 3), c.published);
        EXPECT_EQ(Usb_Mouse[4], 0);
    }

    // A packet waits while the last report is not consumed.
    ASSERT_EQ(mouse.move(0x09, 1, 1, 0), 0);
    ASSERT_TRUE(packet_waits(5000));
    Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 0);
    EXPECT_EQ(Usb_Mouse[4], 1);
    Box_Mouse[0] = 0;
    Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 0);
    EXPECT_EQ(Bytes(Box_Mouse, Box_Mouse + 3), (Bytes{0x09, 0x01, 0x01}));

    // A short read posts nothing.
    ASSERT_EQ(mouse.send({0x09, 0x02, 0x02}), 0);
    EXPECT_FALSE(packet_waits(200));

    mouse.unplug();
    ASSERT_EQ(mouse.plug(), 0);
    ASSERT_TRUE(mouse.wait_for_opens(2, 10000));
    ASSERT_TRUE(mouse.wait_for_received(6, 5000));
    EXPECT_EQ(mouse.received(), kWheelMode);
    EXPECT_NE(root.read(PLAT_COMMAND_LOG).find("run: mknod /dev/mouse0 c 13 63;sync"), std::string::npos);
}
