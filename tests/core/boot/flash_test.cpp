// The board flash: the MAC block of the serial number and the image updates, against the
// host's flash image and its operation log.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/boot/platform_init.h"
#include "core/boot/vexo_flash.h"
#include "core/setup.h"
#include "platform/host/plat_flash.h"
#include "support/bringup.h"
#include "support/test_root.h"

namespace {
const char kImage[] = "/var/flash/brcm0.img";
const char kOps[] = "/var/log/brcm0.log";

class Flash : public ::testing::Test {
protected:
    void SetUp() override {
        strcpy(SN, "123456789");
        Change_Message();
        Create_Surface();
    }
    void TearDown() override {
        plat_flash_fail_after("erase", 0);
        plat_flash_fail_after("program", 0);
        close_bringup();
    }
    std::string flash(uint32_t at, size_t n) const { return root.read(kImage).substr(at, n); }
    std::string ops() const { return root.read(kOps); }
    void forget_ops() const { root.write(kOps, ""); }
    std::string image(size_t size) const {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; i++) bytes[i] = (char)(i * 7 + i / 256);
        return bytes;
    }

    TestRoot root;
};
}  // namespace

TEST_F(Flash, TheSerialNumberGivesTheMacBlock) {
    uint8_t mac[6];
    flash_mac_from_sn("123456789", mac);
    EXPECT_EQ(std::string((char*)mac, 6), "\x4A\x31\x23\x45\x67\x89");
    uint8_t block[256];
    flash_mac_block(mac, block);
    EXPECT_EQ(block[7], 0x84);
    EXPECT_EQ(block[140], 0x1C);
    EXPECT_EQ(block[141], 0x1C);
    EXPECT_EQ(std::string((char*)block + 68, 8), std::string("\x4A\x31\x23\x45\x67\x89\0\0", 8));

    Flash_MAC_set();
    EXPECT_EQ(flash(0x80000, 256), std::string((char*)block, 256));
    EXPECT_EQ(ops(), "read 0x00080000 24\nerase 0x00080000 0x2000\nprogram 0x00080000\n");
    // The sector's rest is erased.
    EXPECT_EQ(flash(0x80100, 0xFF00), std::string(0xFF00, '\xFF'));

    // The same serial number again: the block is left alone.
    forget_ops();
    Flash_MAC_set();
    EXPECT_EQ(ops(), "read 0x00080000 24\n");
}

TEST_F(Flash, TheDriverVersionAndTheDiagnosticsReadThroughTheirOwnDescriptor) {
    CaptureFd out(1);
    Get_BCM_Driver_VER();
    Flash_test();
    plat_flash_set_absent(true);
    Get_BCM_Driver_VER();
    plat_flash_set_absent(false);
    const std::string text = out.finish();
    EXPECT_NE(text.find("BCM_Driver_VER is: BRCM-H1.00\n"), std::string::npos) << text;
    EXPECT_NE(text.find("00: ff \n"), std::string::npos);
    EXPECT_NE(text.find("open fail\nBCM_Driver_VER is: \n"), std::string::npos) << text;
    EXPECT_STREQ(BCM_Driver_VER, "");
    EXPECT_EQ(ops(), "version\nread 0x00000000 100\n");
}

TEST_F(Flash, ImagesAreWrittenWholeOrRefusedBeforeAnyErase) {
    using Update = int (*)(char*);
    struct Case {
        const char* what;
        Update update;
        size_t size;
        const char* fail_kind;  // an injected failure of the first request of this kind
        int result;
        const char* message;
        uint32_t area;
        int erases, programs;
    } cases[] = {
        {"a 255-byte logo", Flash_Logo_update, 255, nullptr, -1, "file size err", 0x90000, 0, 0},
        {"a 4 095-byte kernel", Flash_kernel_update, 4095, nullptr, -1, "file size err", 0x190000, 0, 0},
        {"a logo larger than its area", Flash_Logo_update, 0x100001, nullptr, -1, "file size err", 0x90000, 0, 0},
        {"two whole segments need no third erase", Flash_Logo_update, 0x20000, nullptr, 0, "", 0x90000, 2, 512},
        {"a boot loader ending inside a block", Flash_CFE_update, 300, nullptr, 0, "", 0x0, 1, 2},
        {"a boot loader filling its area up to the MAC block", Flash_CFE_update, 0x80000, nullptr, 0, "", 0x0, 8, 2048},
        {"a boot loader reaching into the MAC block", Flash_CFE_update, 0x80001, nullptr, -1, "file size err", 0x0, 0, 0},
        {"a kernel whose program step fails", Flash_kernel_update, 8192, "program", -1, "flash program fail at 0x190000",
         0x190000, 1, 0},
        {"a kernel whose erase fails", Flash_kernel_update, 8192, "erase", -1, "flash erase fail at 0x190000",
         0x190000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = image(c.size);
        root.write("/tmp/image.bin", bytes);
        forget_ops();
        if (c.fail_kind != nullptr) plat_flash_fail_after(c.fail_kind, 1);
        char name[] = "/tmp/image.bin";
        CaptureFd out(1);
        EXPECT_EQ(c.update(name), c.result);
        const std::string text = out.finish();
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        const std::string log = ops();
        int erases = 0, programs = 0;
        for (size_t at = 0; (at = log.find("\nerase ", at)) != std::string::npos; at++) erases++;
        erases += log.rfind("erase ", 0) == 0;
        for (size_t at = 0; (at = log.find("program ", at)) != std::string::npos; at++) programs++;
        programs -= (int)(log.find("fail program") != std::string::npos);
        EXPECT_EQ(erases, c.erases) << log;
        EXPECT_EQ(programs, c.programs) << log;
        if (c.result == 0) {
            EXPECT_EQ(flash(c.area, c.size), bytes);
            // What follows the image's end in its last block stays erased.
            const size_t tail = (256 - c.size % 256) % 256;
            EXPECT_EQ(flash(c.area + (uint32_t)c.size, tail), std::string(tail, '\xFF'));
        }
    }
}

TEST_F(Flash, ThePercentageIsDrawnWhenItChangesAndEndsAtAHundred) {
    root.write("/tmp/kernel.bin", image(300 * 256));
    char name[] = "/tmp/kernel.bin";
    CaptureFd err(2);
    ASSERT_EQ(Flash_kernel_update(name), 0);
    const std::string log = err.finish();
    std::vector<int> drawn;
    for (size_t at = 0; (at = log.find("flash progress ", at)) != std::string::npos; at++)
        drawn.push_back(atoi(log.c_str() + at + strlen("flash progress ")));
    std::vector<int> want;
    for (int p = 0; p <= 100; p++) want.push_back(p);
    want.push_back(100);
    EXPECT_EQ(drawn, want);
}
