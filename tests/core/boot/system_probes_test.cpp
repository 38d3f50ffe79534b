/*
 * Checks the probes that read the machine's state: the kernel's build date, a register and the
 * free heap. Each test first prepares or queries the source that the probe reads, then compares
 * the returned value and, where there is one, the text.
 */
#include <cstring>
#include <gtest/gtest.h>

#include "core/log/vexo_debug.h"
#include "platform/nexus_platform.h"
#include "support/test_root.h"

// The weekday after "SMP" is skipped. In the CST row the zone and the newline go too; the UTC row
// keeps both.
TEST(KernelVersion, TakesTheBuildDateAfterTheSmpMarker) {
    struct Case {
        const char* proc_version;  // nullptr: no file
        int result;
        const char* text;  // buffer afterwards ("keep" when untouched)
    } cases[] = {
        {"Linux version 2.6.37-2.8 (root@host) (gcc 4.5.3) #5 SMP Tue Mar 4 10:20:30 CST 2014\n", 1,
         "Mar 4 10:20:30 2014"},
        {"Linux version 3.3.8 #1 SMP Fri Jun 7 11:02:40 UTC 2013\n", 1, "Jun 7 11:02:40 UTC 2013\n"},
        {"Linux version 3.3.8 #1 PREEMPT Fri Jun 7 11:02:40 2013\n", 0, "keep"},
        {"", -2, "keep"},
        {nullptr, -1, "keep"},
    };
    for (const Case& c : cases) {
        TestRoot root;
        if (c.proc_version) root.write("/proc/version", c.proc_version);
        // The UTC text is 24 characters with its newline, so with the terminating null it just
        // fills these 25 bytes.
        char buf[25];
        strcpy(buf, "keep");
        EXPECT_EQ(GetKernelVersion(buf, sizeof buf), c.result) << c.proc_version;
        EXPECT_STREQ(buf, c.text);
    }
}

// Nine bytes hold eight characters and the null. A cut text still counts as found and returns 1.
TEST(KernelVersion, CutsTheTextToTheBuffer) {
    TestRoot root;
    root.write("/proc/version", "x #1 SMP Tue Mar 4 10:20:30 CST 2014\n");
    char buf[9];
    EXPECT_EQ(GetKernelVersion(buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "Mar 4 10");
}

// A failed read returns 0, so a caller cannot tell it from a register that holds 0.
TEST(Registers, ReadGivesZeroWhenTheReadFails) {
    plat_registers_reset();
    Write_REG(0x00406a00, 0x12345678);
    EXPECT_EQ(Read_REG(0x00406a00), 0x12345678u);
    EXPECT_EQ(Read_REG(0x00406a01), 0u);
}

TEST(MemoryStatus, ReportsAndReturnsTheFreeHeap) {
    NEXUS_PlatformConfiguration config;
    NEXUS_Platform_GetConfiguration(&config);
    NEXUS_MemoryStatus st;
    NEXUS_Heap_GetStatus(config.heap[0], &st);
    CaptureFd out(1);
    int free_bytes = Get_MemoryStatus();
    std::string text = out.finish();
    EXPECT_EQ(free_bytes, (int)st.free);
    char want[200];
    // The shifts round down: 1572864 bytes print as 1536 KB and 1 MB.
    snprintf(want, sizeof want, "memory: size = %d = %d KB = %d MB, free = %d = %d KB = %d MB\n",
             (int)st.size, (int)st.size >> 10, (int)st.size >> 20, (int)st.free, (int)st.free >> 10,
             (int)st.free >> 20);
    EXPECT_EQ(text, want);
}
