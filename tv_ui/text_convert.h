// Text code conversion: GBK and BIG5 one double-byte code at a time through the two index
// tables, and whole strings between GBK and UTF-8 at the network boundary.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iconv.h>

// Index tables of "/mnt/vod_tolm/font": 32768 big-endian 16-bit entries for the source codes
// 0x8000..0xFFFF, in 65536 bytes of platform memory; null until loaded. Written at start-up
// on the main thread, read by every thread afterwards.
constexpr size_t CODE_INDEX_BYTES = 65536;
extern uint8_t* g_GBKToBIG5Index;
extern uint8_t* g_BIG5ToGBKIndex;

// iconv descriptors, open for the life of the process; each conversion holds a lock.
extern iconv_t g_gbk2utf8;
extern iconv_t g_utf82gbk;

void OpenGBKToBIG5Index(void);
void OpenBIG5ToGBKIndex(void);
// The converted code (lead byte * 256 + trail byte), or 0 when the table is not loaded, cd1
// is below 0x80 or the code has no equivalent.
unsigned GBKToBIG5(uint8_t cd1, uint8_t cd2);
unsigned BIG5ToGBK(uint8_t cd1, uint8_t cd2);

// Loads an index file into table (freeing an earlier copy), logging "<name> = %p"; a missing
// file leaves it null, a short one leaves the rest of the codes unmapped.
void code_index_load(uint8_t*& table, const char* path, const char* name);
// The entry of cd1 cd2 in a loaded table; 0 for a null table or cd1 below 0x80.
unsigned code_index_lookup(const uint8_t* table, uint8_t cd1, uint8_t cd2);

void InitUCS2Conversion(void);
// Size of the work buffers of the string conversions.
constexpr size_t ZAV_CONVERT_BUFFER = 4096;
// Convert a NUL-terminated string into out_path (which must hold ZAV_CONVERT_BUFFER bytes).
// Input past ZAV_CONVERT_BUFFER - 1 bytes is cut; the output is cut where it would not fit,
// and is always NUL-terminated. An invalid sequence ends the text where it starts. Result 0.
int zav_gbk_to_utf8(const char* path, char* out_path);
int zav_utf8_to_gbk(const char* path, char* out_path);
