#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>

#include "platform/nexus_platform.h"
#include "platform/host/plat_thread.h"

TEST(PlatformMemory, AllocationsCountAgainstHeapZeroAndCanBeMadeToFail) {
    NEXUS_PlatformConfiguration config;
    NEXUS_Platform_GetConfiguration(&config);
    NEXUS_MemoryStatus before, during, after;
    ASSERT_EQ(NEXUS_Heap_GetStatus(config.heap[0], &before), NEXUS_SUCCESS);

    void* p = nullptr;
    ASSERT_EQ(NEXUS_Memory_Allocate(1 << 20, nullptr, &p), NEXUS_SUCCESS);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(p)[12345], 0);  // zero-filled
    NEXUS_Heap_GetStatus(config.heap[0], &during);
    EXPECT_EQ(before.free - during.free, 1u << 20);

    plat_memory_set_fail(true);
    void* q = reinterpret_cast<void*>(1);
    EXPECT_NE(NEXUS_Memory_Allocate(64, nullptr, &q), NEXUS_SUCCESS);
    EXPECT_EQ(q, nullptr);
    plat_memory_set_fail(false);

    EXPECT_NE(NEXUS_Memory_Allocate((size_t)before.size + 1, nullptr, &q), NEXUS_SUCCESS);

    NEXUS_Memory_Free(p);
    NEXUS_Heap_GetStatus(config.heap[0], &after);
    EXPECT_EQ(after.free, before.free);
}

// A kept block comes back zeroed for a request it fits, and is counted as the size asked for.
TEST(PlatformMemory, FreedLargeBlocksComeBackZeroed) {
    plat_memory_keep_freed(true);
    NEXUS_PlatformConfiguration config;
    NEXUS_Platform_GetConfiguration(&config);
    NEXUS_MemoryStatus before, during;
    NEXUS_Heap_GetStatus(config.heap[0], &before);
    void* p = nullptr;
    ASSERT_EQ(NEXUS_Memory_Allocate(1 << 20, nullptr, &p), NEXUS_SUCCESS);
    memset(p, 0xAB, 1 << 20);
    NEXUS_Memory_Free(p);
    void* q = nullptr;
    ASSERT_EQ(NEXUS_Memory_Allocate((1 << 20) - 100, nullptr, &q), NEXUS_SUCCESS);
    EXPECT_EQ(q, p);
    const unsigned char* bytes = static_cast<unsigned char*>(q);
    EXPECT_EQ(std::count(bytes, bytes + (1 << 20) - 100, 0), (1 << 20) - 100);
    NEXUS_Heap_GetStatus(config.heap[0], &during);
    EXPECT_EQ(before.free - during.free, (1u << 20) - 100);
    NEXUS_Memory_Free(q);
    void* s = nullptr;  // a kept block more than twice the size asked for is left alone
    ASSERT_EQ(NEXUS_Memory_Allocate(100 << 10, nullptr, &s), NEXUS_SUCCESS);
    EXPECT_NE(s, q);
    NEXUS_Memory_Free(s);
    plat_memory_keep_freed(false);
}

// Blocks of 2 MB and more are whole huge pages: aligned to 2 MB, zeroed, kept for reuse like the
// others, and given back to the system once more than the kept bytes are free.
TEST(PlatformMemory, HugeBlocksAreAlignedZeroedKeptAndGivenBack) {
    plat_memory_keep_freed(true);
    void* p = nullptr;
    ASSERT_EQ(NEXUS_Memory_Allocate((3 << 20) + 5, nullptr, &p), NEXUS_SUCCESS);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % (2u << 20), 0u);
    unsigned char* bytes = static_cast<unsigned char*>(p);
    EXPECT_EQ(std::count(bytes, bytes + (3 << 20) + 5, 0), (3 << 20) + 5);
    memset(p, 0xCD, (3 << 20) + 5);
    NEXUS_Memory_Free(p);
    void* q = nullptr;
    ASSERT_EQ(NEXUS_Memory_Allocate(3 << 20, nullptr, &q), NEXUS_SUCCESS);
    EXPECT_EQ(q, p);
    bytes = static_cast<unsigned char*>(q);
    EXPECT_EQ(std::count(bytes, bytes + (3 << 20), 0), 3 << 20);
    NEXUS_Memory_Free(q);
    // Three 100 MB blocks: the third freed is more than the kept bytes hold and is unmapped.
    void* big[3] = {};
    for (void*& b : big) ASSERT_EQ(NEXUS_Memory_Allocate(100u << 20, nullptr, &b), NEXUS_SUCCESS);
    for (void* b : big) NEXUS_Memory_Free(b);
    void* again[3] = {};
    for (void*& b : again) ASSERT_EQ(NEXUS_Memory_Allocate(100u << 20, nullptr, &b), NEXUS_SUCCESS);
    for (void* b : again) {
        EXPECT_EQ(static_cast<unsigned char*>(b)[(50u << 20)], 0);
        NEXUS_Memory_Free(b);
    }
    plat_memory_keep_freed(false);
}

TEST(PlatformRegisters, ReadBackWritesAndRefuseBadOffsets) {
    plat_registers_reset();
    uint32_t v = 99;
    ASSERT_EQ(NEXUS_Platform_ReadRegister(0x00404000, &v), NEXUS_SUCCESS);
    EXPECT_EQ(v, 0u);
    ASSERT_EQ(NEXUS_Platform_WriteRegister(0x00404000, 0xdeadbeef), NEXUS_SUCCESS);
    NEXUS_Platform_ReadRegister(0x00404000, &v);
    EXPECT_EQ(v, 0xdeadbeefu);
    EXPECT_NE(NEXUS_Platform_ReadRegister(0x00404002, &v), NEXUS_SUCCESS);
    EXPECT_NE(NEXUS_Platform_WriteRegister(PLAT_REGISTER_SPACE, 1), NEXUS_SUCCESS);
}

// A thread made by the platform carries the name it was given (what top -H, perf and gdb show),
// cut to the 15 bytes Linux keeps; a thread of std::thread names itself the same way.
TEST(PlatformThreads, EachThreadCarriesItsName) {
    auto own_name = [](void* out) -> void* {
        pthread_getname_np(pthread_self(), static_cast<char*>(out), 16);
        return nullptr;
    };
    const struct {
        const char* given;
        const char* kept;
    } cases[] = {{"marquee", "marquee"},
                 {"video decoder 0", "video decoder 0"},
                 {"a name longer than fifteen", "a name longer t"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        char seen[16] = "";
        pthread_t t;
        ASSERT_EQ(plat_thread_create(&t, nullptr, own_name, seen, c.given), 0);
        pthread_join(t, nullptr);
        EXPECT_STREQ(seen, c.kept);
    }
    char seen[16] = "";
    std::thread([&] {
        plat_thread_name("media callback");
        pthread_getname_np(pthread_self(), seen, sizeof seen);
    }).join();
    EXPECT_STREQ(seen, "media callback");
}

TEST(PlatformThreads, CreationCanBeMadeToFail) {
    pthread_t t;
    auto body = [](void*) -> void* { return nullptr; };
    plat_thread_set_fail(true);
    EXPECT_NE(plat_thread_create(&t, nullptr, body, nullptr, "made to fail"), 0);
    plat_thread_set_fail(false);
    ASSERT_EQ(plat_thread_create(&t, nullptr, body, nullptr, "made"), 0);
    pthread_join(t, nullptr);
}
