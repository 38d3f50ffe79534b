// Stroke keys of the song and singer names, from the stroke dictionary (one byte per GBK
// code from 0x8140 on, the number of strokes of that character).
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/catalogue/catalogue.h"
#include "core/platform_buffer.h"
#include "core/log/vexo_debug.h"
#include "platform/nexus_platform.h"
#include "platform/host/plat_fs.h"

std::mutex stroke_muex;
// Song rows g_StrokeSong has room for; under stroke_muex.
static size_t stroke_song_rows;

namespace {
constexpr unsigned FIRST_CODE = 0x8140;
constexpr size_t DICTIONARY_MAX = 0x10000 - FIRST_CODE;  // every code the dictionary can hold

void* allocate_zeroed(size_t bytes) {
    NEXUS_MemoryAllocationSettings settings;
    NEXUS_Memory_GetDefaultAllocationSettings(&settings);
    void* p = nullptr;
    if (bytes == 0 || NEXUS_Memory_Allocate(bytes, &settings, &p) != NEXUS_SUCCESS) return nullptr;
    return p;  // platform memory comes zeroed
}

// The dictionary held in memory for the rebuild: the same answers as Get_GBKStroke, without
// a seek and a read per character. Codes outside it go to the file, which says why.
struct Dictionary {
    FILE* fp;
    const unsigned char* bytes;
    size_t size;
    char stroke(unsigned code) const {
        if (code >= FIRST_CODE && code - FIRST_CODE < size) return (char)(bytes[code - FIRST_CODE] + 48);
        return Get_GBKStroke((unsigned short)code, fp);
    }
};

// Key of a name: one byte per leading double-byte character, at most limit characters.
void make_key(const Dictionary& dic, const char* name, int name_bytes, char* key) {
    int k = 0;
    for (int p = 0; p < name_bytes - 1; p += 2) {
        unsigned char lead = (unsigned char)name[p];
        if (lead < 0x80) break;
        key[k++] = dic.stroke((unsigned)lead << 8 | (unsigned char)name[p + 1]);
    }
}
// Korean names have no strokes: their keys stay empty.
void song_key(const Dictionary& dic, const SONGDATA& song, char* key) {
    if (song.Language != '6') make_key(dic, song.SongName, 20, key);
}
}  // namespace

char Get_GBKStroke(unsigned short gbk_code, FILE* fp) {
    if (fseek(fp, (long)gbk_code - (long)FIRST_CODE, SEEK_SET) != 0) {
        perror("Get_GBKStroke --- fseek");
        return 0;
    }
    unsigned char strokes;
    if (fread(&strokes, 1, 1, fp) != 1) {
        if (!ferror(fp)) errno = 0;
        perror("Get_GBKStroke --- fread");
        return 0;
    }
    return (char)(strokes + 48);
}

int Get_SongStrokeData(void) {
    std::lock_guard<std::mutex> lock(stroke_muex);
    NEXUS_Memory_Free(g_StrokeSong);
    NEXUS_Memory_Free(g_StrokeSinger);
    const size_t songs = g_SongData ? (size_t)g_local_song_cnt + g_CloudCount : 0;
    const size_t singers = g_SingerData ? g_TotalSinger : 0;
    g_StrokeSong = (char*)allocate_zeroed(songs * STROKE_SONG_KEY);
    stroke_song_rows = g_StrokeSong ? songs : 0;
    g_StrokeSinger = (char*)allocate_zeroed(singers * STROKE_SINGER_KEY);

    const char* path = "/mnt/vod_tolm/font/sdic.dat";
    FILE* fp = plat_fopen(path, "rb");
    if (fp == nullptr) {
        DPRINTF(2, "open %s fail", path);
        return -1;
    }
    PlatformBuffer bytes(DICTIONARY_MAX);
    Dictionary dic{fp, bytes.as<unsigned char>(), 0};
    if (dic.bytes) dic.size = fread(bytes.as<unsigned char>(), 1, DICTIONARY_MAX, fp);

    for (size_t i = 0; g_StrokeSong && i < songs; i++) song_key(dic, g_SongData[i], g_StrokeSong + i * STROKE_SONG_KEY);
    for (size_t i = 0; g_StrokeSinger && i < singers; i++)
        make_key(dic, g_SingerData[i].sname, 10, g_StrokeSinger + i * STROKE_SINGER_KEY);
    fclose(fp);
    return 0;
}

void stroke_song_insert(uint32_t row, uint32_t moved, uint32_t rows, const SONGDATA* song) {
    std::lock_guard<std::mutex> lock(stroke_muex);
    if (rows > stroke_song_rows) {
        char* grown = (char*)allocate_zeroed((size_t)rows * STROKE_SONG_KEY);
        if (grown == nullptr) return;
        if (g_StrokeSong) memcpy(grown, g_StrokeSong, stroke_song_rows * STROKE_SONG_KEY);
        NEXUS_Memory_Free(g_StrokeSong);
        g_StrokeSong = grown;
        stroke_song_rows = rows;
    }
    if (g_StrokeSong == nullptr || row >= stroke_song_rows) return;
    if (moved > stroke_song_rows - row - 1) moved = (uint32_t)(stroke_song_rows - row - 1);
    char* key = g_StrokeSong + (size_t)row * STROKE_SONG_KEY;
    memmove(key + STROKE_SONG_KEY, key, (size_t)moved * STROKE_SONG_KEY);
    memset(key, 0, STROKE_SONG_KEY);
    FILE* fp = plat_fopen("/mnt/vod_tolm/font/sdic.dat", "rb");
    if (fp == nullptr) return;
    song_key(Dictionary{fp, nullptr, 0}, *song, key);
    fclose(fp);
}

void stroke_song_remove(uint32_t row, uint32_t rows) {
    std::lock_guard<std::mutex> lock(stroke_muex);
    if (rows > stroke_song_rows) rows = (uint32_t)stroke_song_rows;
    if (g_StrokeSong == nullptr || row >= rows) return;
    char* key = g_StrokeSong + (size_t)row * STROKE_SONG_KEY;
    memmove(key, key + STROKE_SONG_KEY, (size_t)(rows - row - 1) * STROKE_SONG_KEY);
    memset(g_StrokeSong + (size_t)(rows - 1) * STROKE_SONG_KEY, 0, STROKE_SONG_KEY);
}
