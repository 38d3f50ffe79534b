// The board flash: the MAC block of the serial number and the image updates, against the
// host's flash image and its operation log.
#include <cstring>
#include <functional>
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
// These tests drive the board flash functions against a host file that stands in for the chip, and
// judge them by three traces: the bytes left in the image, the requests in the operation log, and
// the captured text output. The fixture sets the serial number and brings the machine up before
// each test, and its teardown disarms the injected failures. A test empties the log just before
// the call it judges, so that exact counts and comparisons cover that call alone. The refusal
// cases matter most: the log must show that a rejected file was turned down before the old
// contents were erased.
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
    // Reads the image afresh on each call. A start beyond the file's end throws, and a range that
    // runs past the end comes back shorter, so a comparison with n expected bytes then fails.
    std::string flash(uint32_t at, size_t n) const { return root.read(kImage).substr(at, n); }
    std::string ops() const { return root.read(kOps); }
    void forget_ops() const { root.write(kOps, ""); }
    // The i / 256 term makes neighbouring 256-byte blocks differ: byte 0 is 0x00, byte 256 is 1792
    // + 1, which is 0x01 in a char. A block written twice or one place off therefore shows up in
    // the comparison. The pattern repeats after 65 536 bytes.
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
    // The nine digits are packed as decimal nibbles: the first, 1, is the low half of 0x31, and
    // the other eight fill the last four bytes in pairs, 23 45 67 89.
    EXPECT_EQ(std::string((char*)mac, 6), "\x4A\x31\x23\x45\x67\x89");
    uint8_t block[256];
    flash_mac_block(mac, block);
    EXPECT_EQ(block[7], 0x84);
    EXPECT_EQ(block[140], 0x1C);
    EXPECT_EQ(block[141], 0x1C);
    // The explicit length of 8 keeps the two zero bytes, at which a string built from the bare
    // literal would stop.
    EXPECT_EQ(std::string((char*)block + 68, 8), std::string("\x4A\x31\x23\x45\x67\x89\0\0", 8));

    // Takes the serial number that SetUp stored in SN, the same digits as above, so the block
    // computed by hand is the one expected in the flash.
    Flash_MAC_set();
    EXPECT_EQ(flash(0x80000, 256), std::string((char*)block, 256));
    EXPECT_EQ(ops(), "read 0x00080000 24\nerase 0x00080000 0x2000\nprogram 0x00080000\n");
    // The sector's rest is erased.
    EXPECT_EQ(flash(0x80100, 0xFF00), std::string(0xFF00, '\xFF'));

    // The same serial number again: the block is left alone.
    forget_ops();
    // The 24 bytes read back already match, so the log must end after the read, with no erase or
    // program.
    Flash_MAC_set();
    EXPECT_EQ(ops(), "read 0x00080000 24\n");
}

TEST_F(Flash, TheDriverVersionAndTheDiagnosticsReadThroughTheirOwnDescriptor) {
    CaptureFd out(1);
    Get_BCM_Driver_VER();
    Flash_test();
    // With the device absent the second version query prints its line with nothing after the colon
    // and leaves BCM_Driver_VER empty. It adds nothing to the log, which holds only the first
    // query and the diagnostic read.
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
        // Expected requests: one erase for each 64 KiB begun and one program for each 256 bytes
        // begun. 0x20000 bytes give 2 and 512; 300 bytes give 1 and 2. A failed request is not
        // counted.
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
        // An empty expected message is found in any text, so the successful cases check nothing
        // here.
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        const std::string log = ops();
        int erases = 0, programs = 0;
        // The leading newline keeps a line that only contains the word, such as a failed erase,
        // out of the count. A successful erase on the log's first line has no newline before it
        // and is added separately below.
        for (size_t at = 0; (at = log.find("\nerase ", at)) != std::string::npos; at++) erases++;
        erases += log.rfind("erase ", 0) == 0;
        for (size_t at = 0; (at = log.find("program ", at)) != std::string::npos; at++) programs++;
        // The search above also matches inside "fail program", so that one is taken off again. One
        // is enough because a case injects a single failure.
        programs -= (int)(log.find("fail program") != std::string::npos);
        EXPECT_EQ(erases, c.erases) << log;
        EXPECT_EQ(programs, c.programs) << log;
        if (c.result == 0) {
            EXPECT_EQ(flash(c.area, c.size), bytes);
            // What follows the image's end in its last block stays erased.
            const size_t tail = (256 - c.size % 256) % 256;
            // For 300 bytes the last block holds 44, so 212 bytes must still read 0xFF. A size
            // that is a multiple of 256 gives a tail of 0 and compares two empty strings.
            EXPECT_EQ(flash(c.area + (uint32_t)c.size, tail), std::string(tail, '\xFF'));
        }
    }
}

// An image whose own header gives it more bytes than the file holds was cut short (a copy that
// broke off): it is refused before any erase. A whole one, or one without a known header, is written.
TEST_F(Flash, AnImageCutShortOfItsOwnHeaderIsRefusedBeforeAnyErase) {
    // Overwrites four bytes in place, highest first, so 65536 becomes 00 01 00 00. The string must
    // already reach at + 4.
    const auto be32 = [](std::string& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; i++) b[at + i] = (char)(v >> (24 - 8 * i));
    };
    // Writes the n lowest bytes of v, lowest first: 16384 in four bytes becomes 00 40 00 00. The
    // 64-bit value allows n up to 8, which the squashfs size field needs.
    const auto le = [](std::string& b, size_t at, uint64_t v, int n) {
        for (int i = 0; i < n; i++) b[at + i] = (char)(v >> (8 * i));
    };
    struct Case {
        const char* what;
        size_t file_size;
        // A std::function because most of these lambdas capture be32 and le, which a plain
        // function pointer cannot hold. The captures are references, so both helpers must outlive
        // the table.
        std::function<void(std::string&)> header;
        int result;
    };
    const std::vector<Case> cases = {
        {"romfs of 65 536 bytes cut to 40 000", 40000, [&](std::string& b) { b.replace(0, 8, "-rom1fs-"); be32(b, 8, 65536); },
         FLASH_IMAGE_CUT_SHORT},
        {"romfs whole", 65536, [&](std::string& b) { b.replace(0, 8, "-rom1fs-"); be32(b, 8, 65536); }, 0},
        {"U-Boot image one byte short", 64 + 9000 - 1,
         [&](std::string& b) { be32(b, 0, 0x27051956); be32(b, 12, 9000); }, FLASH_IMAGE_CUT_SHORT},
        {"U-Boot image whole", 64 + 9000, [&](std::string& b) { be32(b, 0, 0x27051956); be32(b, 12, 9000); }, 0},
        {"cramfs cut", 8192, [&](std::string& b) { le(b, 0, 0x28cd3d45, 4); le(b, 4, 16384, 4); }, FLASH_IMAGE_CUT_SHORT},
        {"squashfs cut", 8192, [&](std::string& b) { b.replace(0, 4, "hsqs"); le(b, 40, 12000, 8); }, FLASH_IMAGE_CUT_SHORT},
        {"no header known", 8192, [](std::string&) {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = image(c.file_size);
        // The header goes over the pattern, not before it, so the file keeps its size. Left alone,
        // the pattern starts 00 07 0E 15, which matches none of the known headers.
        c.header(bytes);
        root.write("/tmp/image.bin", bytes);
        forget_ops();
        char name[] = "/tmp/image.bin";
        CaptureFd err(2);
        EXPECT_EQ(Flash_kernel_update(name), c.result);
        const std::string said = err.finish();
        if (c.result == 0) {
            EXPECT_EQ(flash(0x190000, bytes.size()), bytes);
        } else {
            // A bare search, without the line anchoring of the test above, so even an attempt
            // logged as failed would count against the refusal.
            EXPECT_EQ(ops().find("erase"), std::string::npos) << "nothing erased";
            EXPECT_EQ(ops().find("program"), std::string::npos) << "nothing written";
            EXPECT_NE(said.find("cut short"), std::string::npos) << said;
        }
    }
}

TEST_F(Flash, ThePercentageIsDrawnWhenItChangesAndEndsAtAHundred) {
    // 300 blocks of 256 bytes make three blocks to a percent. No percentage is skipped, and a
    // redraw for every block would show as repeats.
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
    // The closing 100 is drawn once more after the one reached by counting, so the list has 102
    // entries.
    want.push_back(100);
    EXPECT_EQ(drawn, want);
}
