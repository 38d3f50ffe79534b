// Board flash "/dev/brcm0": the MAC address block, the board driver's version and the updates
// of the boot loader, logo and kernel images. Main thread only.
#pragma once
#include <cstdint>
#include <cstdio>

// The driver's version text (10 characters and a NUL; empty when the device did not open).
extern char BCM_Driver_VER[11];

// Brings the MAC address block up to date once SN is known (start-up).
void Flash_MAC_set(void);
// Reads the first six bytes of the MAC block area into buf (nothing calls it).
void Flash_MAC_get(unsigned char* buf);
// Reads the driver's version text into BCM_Driver_VER and prints it.
void Get_BCM_Driver_VER(void);
// Write an image file into its flash area with a percentage on the TV: 0 when written, -1 when
// the device or file cannot be opened, the file does not fit its area, or a flash step failed,
// FLASH_IMAGE_CUT_SHORT (nothing written) when the image's own header gives it more bytes than
// the file holds.
int Flash_kernel_update(char* file_name);
int Flash_Logo_update(char* file_name);
int Flash_CFE_update(char* file_name);
constexpr int FLASH_IMAGE_CUT_SHORT = -2;
// The length an image's own header gives it (romfs, U-Boot legacy, cramfs and squashfs images
// carry their size), or -1 when the image has no header of these. The file position is kept.
long long flash_image_declared_size(FILE* image);
// The block writer of every image update: from address on, an erase before every 64 KiB and
// 256-byte program blocks (the last one filled up with 0xFF) until size bytes of image are
// written. After each full block progress (may be null) gets the per cent done whenever it
// differs from the last one reported (last_percent at first). 0, or -1 when a flash step or a
// read of the image failed (nothing more is sent then).
int flash_write_blocks(int fd, FILE* image, long size, uint32_t address, void (*progress)(int, void*), void* para,
                       int last_percent);
// Where the image area that begins at start ends: the next area's start (the MAC address block
// ends the boot loader's), or the flash end.
uint32_t flash_area_end(uint32_t start);
// Diagnostics without a caller.
void Flash_test(void);
void Flash_CFI_Read(void);

// The MAC address derived from a nine-digit serial number, and the 256-byte block holding it.
void flash_mac_from_sn(const char* sn, uint8_t mac[6]);
void flash_mac_block(const uint8_t mac[6], uint8_t block[256]);
