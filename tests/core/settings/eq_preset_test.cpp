// The sound processor's preset as the front panel receives it.
#include "support/serial_links.h"
#include "platform/host/plat_clock.h"
#include "support/manual_clock.h"

TEST(EqPreset, ThreeParametricBandsThenFiveGraphicBandsPacedOverAboutASecond) {
    SerialLinks links(false);
    ManualClock manual;
    uint64_t t0 = plat_clock_ms();
    Set_YSS952_EQ();
    uint64_t paused = plat_clock_ms() - t0;
    ASSERT_TRUE(links.peer.wait_for_commands(8, 3000));
    std::vector<Bytes> cmds = links.peer.commands();
    ASSERT_EQ(cmds.size(), 8u);
    const Bytes heads[3] = {{0xB5, 0x01, 0x41, 0x04, 0x09}, {0xB5, 0x02, 0x41, 0x0E, 0x04}, {0xB5, 0x03, 0x41, 0x13, 0x04}};
    const size_t coefficient_bytes[3] = {20, 10, 10};
    for (int band = 0; band < 3; band++) {
        SCOPED_TRACE(band);
        EXPECT_EQ(Bytes(cmds[band].begin(), cmds[band].begin() + 5), heads[band]);
        EXPECT_EQ(cmds[band].size(), 5 + coefficient_bytes[band]);
    }
    const uint8_t graphic[5] = {0x81, 0x99, 0xB1, 0xCC, 0xE5};
    for (int band = 0; band < 5; band++) EXPECT_EQ(cmds[3 + band], (Bytes{0xB5, 0x06, 0x71, graphic[band]})) << band;
    // 0.54 s of the preset's own pauses, the bands' waits and 5 ms after each byte.
    EXPECT_GE(paused, 1000u);
    EXPECT_LE(paused, 1300u);
}
