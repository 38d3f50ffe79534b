// The fuzz run over the pinyin dictionary's readers, and its seed.
#include "tools/dictionary_fuzz.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/setup.h"
#include "library/record/roman_dictionary.h"
#include "library/record/roman_table.h"
#include "library/record/roman_word.h"
#include "platform/host/plat_fs.h"
#include "vexo_vga/widgets/vexo_pinyin_input.h"
#include "tools/fuzz_input.h"

namespace {
constexpr const char* kDic = "/mnt/vod_tolm/font/dic.txt";
constexpr int kPage = 64;        // the keyboard's candidates asked at once
constexpr unsigned kGuard = 0xA5;  // fills the slots past those a reader may write

void put16(std::string& s, unsigned v) {
    s += (char)(v >> 8);
    s += (char)(v & 0xFF);
}
}  // namespace

int dictionary_fuzz_prepare() {
    for (const char* dir : {"/mnt", "/mnt/vod_tolm", "/mnt/vod_tolm/font"})
        if (plat_mkdir(dir, 0777) != 0 && !plat_exists(dir)) return -1;
    return 0;
}

int dictionary_fuzz_one(const uint8_t* data, size_t size) {
    FILE* out = plat_fopen(kDic, "wb");
    if (out == nullptr) return 0;
    const bool written = fwrite(data, 1, size, out) == size;
    if (fclose(out) != 0 || !written) return 0;
    g_ROMAN_FILE = plat_fopen(kDic, "rb");
    if (g_ROMAN_FILE == nullptr) return 0;
    const long table = size > (size_t)ROMAN_DIC_HEADER_BYTES ? (long)size - ROMAN_DIC_HEADER_BYTES : 0;
    int read = 0;
    static ROMAN_WORD words[ROMAN_WORD_MAX + 1];
    static char page[kPage + 1][2];
    for (int s = 0; s < ROMAN_TABLE_COUNT; s++) {
        memset(&words[ROMAN_WORD_MAX], kGuard, sizeof words[0]);
        const int n = roman_dictionary_read(g_ROMAN_FILE, s, words, ROMAN_WORD_MAX);
        must(n >= -1 && n <= ROMAN_WORD_MAX, "characters of a syllable");
        must(n <= table / 2, "characters past the file");
        must(words[ROMAN_WORD_MAX].wd[0] == kGuard && words[ROMAN_WORD_MAX].wd[1] == kGuard, "table overrun");
        if (n > 0) read += n;

        memset(page[kPage], kGuard, 2);
        const int k = get_text_of_pinyin(ROMAN_TABLE[s], page, kPage);
        must(k >= 0 && k <= kPage && k <= (n < 0 ? 0 : n), "page of a syllable");
        must((unsigned char)page[kPage][0] == kGuard && (unsigned char)page[kPage][1] == kGuard, "page overrun");
        // Two-byte characters only: a NUL or a single-byte code would cut or split the typed text.
        for (int i = 0; i < k; i++)
            must((unsigned char)page[i][0] >= 0x81 && (unsigned char)page[i][1] >= 0x40, "a two-byte character");
        read += k;
    }
    fclose(g_ROMAN_FILE);
    g_ROMAN_FILE = nullptr;
    return read;
}

std::string dictionary_fuzz_seed() {
    const int a = roman_syllable_index("a"), ge = roman_syllable_index("ge");
    std::string seed;
    for (int s = 0; s < ROMAN_TABLE_COUNT; s++) {
        const unsigned count = s == a ? 3 : s == ge ? 2 : s == ROMAN_TABLE_COUNT - 1 ? 9 : 0;
        const unsigned first = s == a ? 0 : s == ge ? 3 : s == ROMAN_TABLE_COUNT - 1 ? 4 : 0;
        put16(seed, count);
        put16(seed, first);
    }
    // 啊 阿 腌, 个 各; the last syllable's nine run past the end (one character left).
    seed += "\xB0\xA1\xB0\xA2\xEB\xE7\xB8\xF6\xB8\xF7";
    return seed;
}
