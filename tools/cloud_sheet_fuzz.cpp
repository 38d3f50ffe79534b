// The fuzz run over the cloud sheet's split, and its seed.
#include "tools/cloud_sheet_fuzz.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/catalogue/song_data.h"
#include "net/zav_thread_communication.h"
#include "platform/host/plat_fs.h"

namespace {
constexpr unsigned kBase = 1000;
const char* const kLocal[] = {"10000000", "20000000", "30000000", "40000000"};

// Spaces fill the whole record first, so fields not set here read as blank rather than stray
// bytes. number needs at least eight characters: exactly eight are copied, with no terminator.
SONGDATA_8 sheet_record(const char* number) {
    SONGDATA_8 r;
    memset(&r, ' ', sizeof r);
    memcpy(r.SongNo, number, 8);
    memcpy(r.SongName, "NAME", 4);
    r.Language = '1';
    r.SongCnt = '4';
    memcpy(r.LF, "\r\n", 2);
    return r;
}

void check(bool ok) {
    if (!ok) abort();
}
}  // namespace

size_t cloud_sheet_fuzz_one(const uint8_t* data, size_t size) {
    if (plat_root() == nullptr || plat_root()[0] == '\0') {
        char dir[] = "/tmp/kvod-sheet-fuzz-XXXXXX";
        check(mkdtemp(dir) != nullptr);
        plat_set_root(dir);
        plat_prepare_root();
        plat_mkdir("/mnt/vod_tolm");
    }
    if (size == 0) return 0;
    static SONGDATA local[4];
    // kLocal is in ascending order, which the lookup by sorted number below depends on.
    for (size_t i = 0; i < 4; i++) {
        memset(&local[i], ' ', sizeof local[i]);
        memcpy(local[i].SongNo, kLocal[i], 8);
    }
    // The remainder keeps a chunk between 1 and 8 rows, so it can't be zero: a first byte of 2
    // gives 3 rows.
    const unsigned chunk_rows = 1 + data[0] % 8;
    FILE* sheet = fmemopen(const_cast<uint8_t*>(data + 1), size - 1, "rb");
    if (sheet == nullptr) return 0;
    unsigned chunks = 0;
    check(cloud_sheet_split(sheet, local, 4, kBase, chunk_rows, &chunks) == 0);
    fclose(sheet);
    size_t records = 0;
    for (unsigned k = 0; k < chunks; k++) {
        char path[64];
        snprintf(path, sizeof path, "/mnt/vod_tolm/file.%u", kBase + k);
        FILE* f = plat_fopen(path, "rb");
        check(f != nullptr);
        SONGDATA r;
        unsigned rows = 0;
        size_t got;
        while ((got = fread(&r, 1, sizeof r, f)) == sizeof r) {
            check(song_no_legal(r.SongNo, 8));
            check(search_song_by_sorted_no(local, 4, r.SongNo) < 0);
            rows++;
        }
        // A leftover got means a chunk ends inside a record; zero rows means an empty chunk was
        // written.
        check(got == 0 && rows >= 1 && rows <= chunk_rows);
        // Just the last chunk may be short, so rows have to fill each chunk before the next one
        // starts.
        check(k + 1 == chunks || rows == chunk_rows);
        fclose(f);
        plat_remove(path);
        records += rows;
    }
    return records;
}

std::string cloud_sheet_fuzz_seed() {
    // Byte 2 asks for chunks of three rows. Of the six numbers, 20000000 is local and two aren't
    // all digits, which leaves three to fill one chunk exactly.
    std::string seed(1, '\x02');
    for (const char* number : {"50000001", "20000000", "../12345", "50000002", "5000000X", "50000003"}) {
        const SONGDATA_8 r = sheet_record(number);
        seed.append((const char*)&r, sizeof r);
    }
    seed.append("partial record", 14);
    return seed;
}
