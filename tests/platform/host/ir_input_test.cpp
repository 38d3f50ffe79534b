// The infrared receiver stand-in: one receiver, injected codes queue (16 at most) and call back.
#include <gtest/gtest.h>

#include "platform/host/nexus_ir_input.h"

namespace {
int g_ready;
void on_ready(void*, int) { g_ready++; }

TEST(IrInput, InjectedCodesQueueAndCallBack) {
    EXPECT_FALSE(plat_ir_input_inject(1));  // nothing open
    NEXUS_IrInputSettings settings;
    NEXUS_IrInput_GetDefaultSettings(&settings);
    EXPECT_EQ(settings.mode, NEXUS_IrInputMode_eRemoteA);
    settings.dataReady.callback = on_ready;
    NEXUS_IrInputHandle ir = NEXUS_IrInput_Open(0, &settings);
    ASSERT_NE(ir, nullptr);
    EXPECT_EQ(NEXUS_IrInput_Open(0, &settings), nullptr);  // one receiver
    g_ready = 0;
    for (uint32_t c = 1; c <= 18; c++) plat_ir_input_inject(c);
    EXPECT_EQ(g_ready, 18);
    NEXUS_IrInputEvent events[32];
    size_t n = 0;
    bool overflow = false;
    ASSERT_EQ(NEXUS_IrInput_GetEvents(ir, events, 32, &n, &overflow), NEXUS_SUCCESS);
    ASSERT_EQ(n, 16u);
    EXPECT_TRUE(overflow);
    EXPECT_EQ(events[0].code, 3u);  // the oldest two were lost
    EXPECT_EQ(events[15].code, 18u);
    ASSERT_EQ(NEXUS_IrInput_GetEvents(ir, events, 32, &n, &overflow), NEXUS_SUCCESS);
    EXPECT_EQ(n, 0u);
    EXPECT_FALSE(overflow);
    NEXUS_IrInput_Close(ir);
}
}  // namespace
