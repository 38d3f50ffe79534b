// The board flash: the MAC address block at start-up and the image updates of the setup menu.
#include "core/boot/vexo_flash.h"

#include <cstdio>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "platform/host/plat_flash.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/tv_osd.h"

char BCM_Driver_VER[11];  // main thread only

namespace {
constexpr uint32_t kMacBlock = 0x80000, kLogoArea = 0x90000, kKernelArea = 0x190000;
constexpr uint32_t kFlashEnd = PLAT_FLASH_SIZE;
constexpr uint32_t kProgressColor = 0xFF0080C0;

void put_address(uint8_t* buf, uint32_t address) {
    for (int i = 0; i < 4; i++) buf[i] = (uint8_t)(address >> (8 * i));
}

int erase_at(int fd, uint32_t address, uint32_t length) {
    uint8_t req[8] = {0x0A, 0x05, 0x05, 0x0A};
    put_address(req + 4, address);
    return plat_flash_erase(fd, req, length);
}

int program_at(int fd, uint32_t address, const uint8_t data[256]) {
    uint8_t req[260];
    put_address(req, address);
    memcpy(req + 4, data, 256);
    return plat_flash_program(fd, req) == 256 ? 0 : -1;
}

// The device, or -1 after the message every caller prints.
int open_flash() {
    int fd = plat_flash_open("/dev/brcm0");
    if (fd < 0) printf("open fail\n");
    return fd;
}

void show_percent(int percent) {
    char text[8];
    snprintf(text, sizeof text, "%d%c", percent, '%');
    const int len = (int)strlen(text);
    MTBox(355 - 8 * len, 224, 440 - 8 * len, 269, kProgressColor);
    show_str32((uint16_t)(360 - 8 * len), 229, 0xFFFFFFFF, kProgressColor, text);
    DPRINTF(3, "flash progress %s", text);
}

struct Area {
    uint32_t start;
    long min_size;
};

void show_progress(int percent, void*) { show_percent(percent); }

// An image format that carries its length: the magic at offset 0, and where the length
// stands (its width and byte order) and what it leaves out (a header before the counted part).
struct SizedFormat {
    const char* magic;
    size_t magic_len;
    size_t size_at;
    size_t size_bytes;
    bool big_endian;
    long long header;
};
constexpr SizedFormat kSizedFormats[] = {
    {"-rom1fs-", 8, 8, 4, true, 0},              // romfs: the whole file system
    {"\x27\x05\x19\x56", 4, 12, 4, true, 64},  // U-Boot legacy image: the data after its header
    {"\x45\x3d\xcd\x28", 4, 4, 4, false, 0},   // cramfs: the whole file system
    {"hsqs", 4, 40, 8, false, 0},                // squashfs: the bytes used
};

int update_image(const char* file_name, const Area& area) {
    int fd = open_flash();
    if (fd < 0) return -1;
    FILE* image = file_name != nullptr ? plat_fopen(file_name, "rb") : nullptr;
    if (image == nullptr) {
        printf("open file:%s  fail\n", file_name != nullptr ? file_name : "");
        plat_flash_close(fd);
        return -1;
    }
    long size = fseek(image, 0, SEEK_END) == 0 ? ftell(image) : -1;
    rewind(image);
    // An image that does not fit would overwrite the next area: refuse it before any erase.
    if (size < area.min_size || size > (long)(flash_area_end(area.start) - area.start)) {
        printf("file size err\n");
        fclose(image);
        plat_flash_close(fd);
        return -1;
    }
    const long long declared = flash_image_declared_size(image);
    if (declared > size) {
        DPRINTF(2, "flash image %s cut short: %ld of %lld bytes, not written", file_name, size, declared);
        fclose(image);
        plat_flash_close(fd);
        return FLASH_IMAGE_CUT_SHORT;
    }
    const char* title = setup_umsg[23] != nullptr ? setup_umsg[23] : "";
    show_str32((uint16_t)(360 - 8 * (int)strlen(title)), 179, 0xFFFFFFFF, kProgressColor, title);
    int result = flash_write_blocks(fd, image, size, area.start, show_progress, nullptr, -1);
    fclose(image);
    plat_flash_close(fd);
    if (result == 0) show_percent(100);
    return result;
}
}  // namespace

long long flash_image_declared_size(FILE* image) {
    const long at = ftell(image);
    unsigned char head[48] = {};
    const size_t got = fseek(image, 0, SEEK_SET) == 0 ? fread(head, 1, sizeof head, image) : 0;
    if (at >= 0) fseek(image, at, SEEK_SET);
    for (const SizedFormat& f : kSizedFormats) {
        if (got < f.size_at + f.size_bytes || memcmp(head, f.magic, f.magic_len) != 0) continue;
        unsigned long long n = 0;
        for (size_t i = 0; i < f.size_bytes; i++) {
            const size_t byte = f.big_endian ? f.size_at + i : f.size_at + f.size_bytes - 1 - i;
            n = n << 8 | head[byte];
        }
        // A length past any flash area is a damaged header: still more than the file holds.
        return n > (1ull << 40) ? (1ll << 40) : (long long)n + f.header;
    }
    return -1;
}

int flash_write_blocks(int fd, FILE* image, long size, uint32_t address, void (*progress)(int, void*), void* para,
                       int last_percent) {
    uint8_t block[256];
    long done = 0;
    while (done < size) {
        if (erase_at(fd, address, 0xD800) != 0) {
            printf("flash erase fail at 0x%x\n", address);
            return -1;
        }
        for (int i = 0; i < 256 && done < size; i++, address += 256) {
            memset(block, 0xFF, sizeof block);  // what follows the image's end stays erased
            const size_t got = fread(block, 1, sizeof block, image);
            if (got == 0) {
                printf("read image fail\n");
                return -1;
            }
            if (program_at(fd, address, block) != 0) {
                printf("flash program fail at 0x%x\n", address);
                return -1;
            }
            done += (long)got;
            if (got < sizeof block || progress == nullptr) continue;
            const int percent = (int)(done * 100 / size);
            if (percent != last_percent) progress(percent, para);
            last_percent = percent;
        }
    }
    return 0;
}

uint32_t flash_area_end(uint32_t start) {
    // The boot loader's area ends where the MAC address block begins: a longer loader image
    // would erase the block, and the block written back at the next start would cut the loader.
    for (uint32_t next : {kMacBlock, kLogoArea, kKernelArea})
        if (start < next) return next;
    return kFlashEnd;
}

void flash_mac_from_sn(const char* sn, uint8_t mac[6]) {
    mac[0] = 0x4A;
    mac[1] = (uint8_t)sn[0];
    for (int i = 0; i < 4; i++) mac[2 + i] = (uint8_t)((sn[1 + 2 * i] & 0x0F) << 4 | (sn[2 + 2 * i] & 0x0F));
}

void flash_mac_block(const uint8_t mac[6], uint8_t block[256]) {
    memset(block, 0, 256);
    block[7] = 0x84;
    for (int entry = 0; entry < 8; entry++) memcpy(block + 12 + 8 * entry, mac, 6);
    unsigned sum = 0;
    for (int i = 0; i < 140; i++) sum += block[i];
    block[140] = block[141] = (uint8_t)sum;
}

void Flash_MAC_set(void) {
    int fd = open_flash();
    if (fd < 0) return;
    uint8_t buf[24] = {};
    put_address(buf, kMacBlock);
    if (plat_flash_read(fd, buf, sizeof buf) != (long)sizeof buf) memset(buf, 0, sizeof buf);
    printf("MAC from Flash: %02x:%02x:%02x:%02x:%02x:%02x \n", buf[12], buf[13], buf[14], buf[15], buf[16],
           buf[17]);
    uint8_t mac[6];
    flash_mac_from_sn(SN, mac);
    if (memcmp(buf + 12, mac, 6) != 0) {
        printf("Now set the MAC ");
        uint8_t block[256];
        flash_mac_block(mac, block);
        if (erase_at(fd, kMacBlock, 0x2000) != 0 || program_at(fd, kMacBlock, block) != 0)
            DPRINTF(2, "MAC block not written");
    }
    plat_flash_close(fd);
}

void Flash_MAC_get(unsigned char* buf) {
    int fd = open_flash();
    if (fd < 0) return;
    uint8_t data[24] = {};
    put_address(data, kMacBlock);
    if (plat_flash_read(fd, data, sizeof data) == (long)sizeof data) memcpy(buf, data, 6);
    plat_flash_close(fd);
}

void Get_BCM_Driver_VER(void) {
    memset(BCM_Driver_VER, 0, sizeof BCM_Driver_VER);
    int fd = open_flash();
    if (fd >= 0) {
        uint8_t buf[10] = {};
        if (plat_flash_read(fd, buf, sizeof buf) == (long)sizeof buf) memcpy(BCM_Driver_VER, buf, sizeof buf);
        plat_flash_close(fd);
    }
    printf("BCM_Driver_VER is: %s\n", BCM_Driver_VER);
}

int Flash_kernel_update(char* file_name) { return update_image(file_name, {kKernelArea, 4096}); }
int Flash_Logo_update(char* file_name) { return update_image(file_name, {kLogoArea, 256}); }
int Flash_CFE_update(char* file_name) { return update_image(file_name, {0x0, 256}); }

// Reads through a descriptor of its own: the board's first 100 bytes.
void Flash_test(void) {
    int fd = open_flash();
    if (fd < 0) return;
    uint8_t buf[100] = {};
    if (plat_flash_read(fd, buf, sizeof buf) == (long)sizeof buf)
        for (int i = 0; i < 100; i++) printf("%02x: %02x \n", i, buf[i]);
    plat_flash_close(fd);
}

void Flash_CFI_Read(void) {}
