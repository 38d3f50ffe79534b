// The board flash behind "/dev/brcm0". Its driver carries a small request protocol in reads
// and writes whose lengths are not the lengths of the buffers passed (a read's address lies in
// the buffer it fills, an erase passes the erase length for an 8-byte request), so the flash
// has its own request path here instead of the packet device layer. The flash is an image file
// under the machine root ("/var/flash/brcm0.img", 16 MiB of erased 0xFF bytes, made on first
// use); every request is written as one line to the operation log "/var/log/brcm0.log":
//   "read 0x00080000 24", "version", "erase 0x00080000 0x2000", "program 0x00080000",
// and "fail erase ..." / "fail program ..." for a request that failed.
// Any thread; requests on one descriptor are not meant to be interleaved.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint32_t PLAT_FLASH_SIZE = 16u << 20;
constexpr uint32_t PLAT_FLASH_SECTOR = 64u << 10;
constexpr uint32_t PLAT_FLASH_PAGE = 256;
// The driver's version text (10 bytes, no terminator).
constexpr char PLAT_FLASH_VERSION[11] = "BRCM-H1.00";

// Opens the flash device at machine_path ("/dev/brcm0"): a descriptor for the calls below,
// or -1 (errno ENXIO) when the board has no flash or the image cannot be made.
int plat_flash_open(const char* machine_path);
int plat_flash_close(int fd);

// Read request: buf[0..3] hold the flash address (little-endian); n bytes from there are
// returned into buf from its start. n == 10 on a buffer whose address bytes are zero is the
// version request. n or -1; nothing is read past the flash.
long plat_flash_read(int fd, uint8_t* buf, size_t n);
// Erase request: req = 0x0A 0x05 0x05 0x0A and the address; erases the whole 64 KiB sector
// holding the address. length is the erase length the caller passes (logged only). 0 or -1.
int plat_flash_erase(int fd, const uint8_t req[8], uint32_t length);
// Program request: req[0..3] the address, req[4..259] the data; writes one 256-byte page
// (programming only clears bits, as on the chip). 256 or -1.
long plat_flash_program(int fd, const uint8_t req[260]);

// For tests: the board has no flash (opens fail) while absent is true.
void plat_flash_set_absent(bool absent);
// For tests: the nth next request of a kind (1 = the next one) fails. kind "erase" or "program".
void plat_flash_fail_after(const char* kind, int nth);
