// GBK/BIG5 index tables and the GBK/UTF-8 string conversions.
#include "tv_ui/text_convert.h"

#include <cstring>
#include <mutex>

#include "core/log/vexo_debug.h"
#include "platform/nexus_platform.h"
#include "platform/host/plat_fs.h"

uint8_t* g_GBKToBIG5Index;
uint8_t* g_BIG5ToGBKIndex;
// The value (iconv_t)-1 is what iconv_open returns on failure; here it also means not opened yet,
// so convert and InitUCS2Conversion need one test for both.
iconv_t g_gbk2utf8 = (iconv_t)-1;
iconv_t g_utf82gbk = (iconv_t)-1;

// The old table is freed before the file is opened, so a failed reload leaves null and lookups
// give 0. Lookups take no lock: none may run during a reload.
void code_index_load(uint8_t*& table, const char* path, const char* name) {
    if (table) {
        NEXUS_Memory_Free(table);
        table = nullptr;
    }
    FILE* fp = plat_fopen(path, "r");
    if (!fp) {
        DPRINTF(2, "Open %s fail", path);
        return;
    }
    NEXUS_MemoryAllocationSettings settings;
    NEXUS_Memory_GetDefaultAllocationSettings(&settings);
    void* memory = nullptr;
    if (NEXUS_Memory_Allocate(CODE_INDEX_BYTES, &settings, &memory) == NEXUS_SUCCESS) {
        table = static_cast<uint8_t*>(memory);
        DPRINTF(1, "%s = %p", name, (void*)table);
        // Platform memory comes zeroed: a short file leaves the rest of the codes unmapped.
        size_t got = fread(table, 1, CODE_INDEX_BYTES, fp);
        if (got != CODE_INDEX_BYTES) DPRINTF(2, "%s: short index file, %zu of %zu bytes", path, got, CODE_INDEX_BYTES);
    }
    fclose(fp);
}

unsigned code_index_lookup(const uint8_t* table, uint8_t cd1, uint8_t cd2) {
    if (!table || cd1 < 0x80) return 0;
    // Two bytes an entry, counted from code 0x8000: 0xB0 0xA1 gives 0x30A1 * 2 = 0x6142. The
    // highest code, 0xFFFF, gives 0xFFFE, so its second byte is the table's last.
    size_t at = ((cd1 * 256u + cd2) - 0x8000u) * 2;
    return table[at] * 256u + table[at + 1];
}

namespace {
// Serialises the two descriptors: they keep shift state between calls.
std::mutex g_convert_mutex;

// Works on local copies and writes out_path last, so path and out_path may be the same buffer.
// With an unopened descriptor the result is an empty string, still with 0.
int convert(iconv_t cd, const char* path, char* out_path) {
    char in[ZAV_CONVERT_BUFFER];
    char out[ZAV_CONVERT_BUFFER] = {};
    size_t in_left = strnlen(path, sizeof in - 1);
    memcpy(in, path, in_left);
    in[in_left] = '\0';
    if (cd != (iconv_t)-1) {
        std::lock_guard<std::mutex> lock(g_convert_mutex);
        char* src = in;
        char* dst = out;
        size_t out_left = sizeof out - 1;  // room for the terminating NUL
        // Drops any state left by a previous text that ended in an error.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // The result is not needed: on a bad sequence, a character split by the input cut, or full
        // output, iconv stops and the zeroed buffer ends what was converted.
        iconv(cd, &src, &in_left, &dst, &out_left);
    }
    strcpy(out_path, out);
    return 0;
}
}  // namespace

void OpenGBKToBIG5Index(void) { code_index_load(g_GBKToBIG5Index, "/mnt/vod_tolm/font/gbkbig5.ind", "g_GBKToBIG5Index"); }
void OpenBIG5ToGBKIndex(void) { code_index_load(g_BIG5ToGBKIndex, "/mnt/vod_tolm/font/big5gbk.ind", "g_BIG5ToGBKIndex"); }

unsigned GBKToBIG5(uint8_t cd1, uint8_t cd2) { return code_index_lookup(g_GBKToBIG5Index, cd1, cd2); }
unsigned BIG5ToGBK(uint8_t cd1, uint8_t cd2) { return code_index_lookup(g_BIG5ToGBKIndex, cd1, cd2); }

void InitUCS2Conversion(void) {
    // iconv_open takes the target encoding first. A repeated call keeps open descriptors and
    // retries failed ones.
    if (g_utf82gbk == (iconv_t)-1) g_utf82gbk = iconv_open("GBK", "UTF-8");
    if (g_gbk2utf8 == (iconv_t)-1) g_gbk2utf8 = iconv_open("UTF-8", "GBK");
}

int zav_gbk_to_utf8(const char* path, char* out_path) { return convert(g_gbk2utf8, path, out_path); }
int zav_utf8_to_gbk(const char* path, char* out_path) { return convert(g_utf82gbk, path, out_path); }
