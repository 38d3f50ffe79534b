// A machine root with the front panel and key box played on pseudo-terminals, and the
// machine's reader threads on the other side.
#pragma once
#include <cstring>
#include <gtest/gtest.h>

#include "core/serial/uart_link.h"
#include "core/vexo_main.h"
#include "core/serial/vexo_rtc.h"
#include "core/vexo_uart.h"
#include "platform/peers/peer_common.h"
#include "platform/peers/peer_panel.h"
#include "platform/host/plat_clock.h"
#include "support/test_root.h"
#include "tv_ui/vexo_proc_ir.h"

using Bytes = PeerPanel::Bytes;

// Clears the snapshot, the touch ring and the published input.
inline void reset_serial_input() {
    Kernel_To_User discard;
    Copy(&discard, 0);
    vexo_uart_drop_keys();
    g_current_save_index = g_current_read_index = 0;
    memset(DataFlag_Buf, 0, sizeof DataFlag_Buf);
    memset(DataFlag1_Buf, 0, sizeof DataFlag1_Buf);
    memset(DataFlag2_Buf, 0, sizeof DataFlag2_Buf);
    Box_IR = 0;
    memset(Box_Mouse, 0, sizeof Box_Mouse);
    memset(RTC_TIME, 0, sizeof RTC_TIME);
    ForService_Flag = 0;
    for (auto& b : Usb_Mouse) b = 0;
}

// Waits until every reader of an earlier test has seen its line hang up.
inline void wait_for_no_readers() {
    ASSERT_TRUE(peer_wait_until([] { return g_uart_readers == 0; }, 5000)) << "a reader did not end";
}

class SerialLinks {
public:
    // start_readers: run the machine's two reader threads on the peer's lines.
    explicit SerialLinks(bool start_readers = true) : peer(root.dir()) {
        wait_for_no_readers();
        EXPECT_EQ(peer.start(), 0);
        reset_serial_input();
        if (!start_readers) return;
        for (int link : {UART_KEY_BOX, UART_FRONT_PANEL}) g_uart_link_state[link] = UART_STARTING;
        EXPECT_EQ(vexo_start_thread(get_ttyS1, "key box reader", "reader", __FILE_NAME__, __LINE__), 0);
        EXPECT_EQ(vexo_start_thread(get_ttyS2, "panel reader", "reader", __FILE_NAME__, __LINE__), 0);
        EXPECT_TRUE(peer_wait_until(
            [] {
                return g_uart_link_state[UART_KEY_BOX] == UART_READING &&
                       g_uart_link_state[UART_FRONT_PANEL] == UART_READING;
            },
            5000));
    }
    ~SerialLinks() {
        peer.stop();
        wait_for_no_readers();
    }

    // Sends bytes on a link and waits until its reader has handed all of them to the decoder.
    void feed(PeerPanel::Link link, const Bytes& bytes) {
        if (bytes.empty()) return;
        int index = link == PeerPanel::FrontPanel ? UART_FRONT_PANEL : UART_KEY_BOX;
        uint32_t want = g_uart_bytes_taken[index] + (uint32_t)bytes.size();
        ASSERT_EQ(peer.send(link, bytes), 0);
        ASSERT_TRUE(peer_wait_until([&] { return g_uart_bytes_taken[index] >= want; }, 5000));
    }

    TestRoot root;
    PeerPanel peer;
};
