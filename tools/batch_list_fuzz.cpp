// The fuzz run over the batch lists' record reader, and its seed.
#include "tools/batch_list_fuzz.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/catalogue/song_data.h"
#include "library/record/batch_song.h"
#include "platform/host/plat_fs.h"
#include "tools/fuzz_input.h"

namespace {
// The order matters: the low two bits of the input's first byte pick the list, and an index below
// 2 means an add list.
const char* const kLists[] = {"add_song.txt", "add_song_8.txt", "del_song.txt", "del_song_8.txt"};
constexpr const char* kDir = "/mnt/net2/usb";

// What a screen does with one add record: its media file, its place in the store, its
// narrowed form.
void add_record(const char* list, const unsigned char* rec, int size, bool five, const char* no) {
    char src[256];
    // A negative result means no source was found and is acceptable. A found one must have a valid
    // type index and a path that stays in the list's directory.
    const int ext = batch_song_source(list, no, five, src);
    if (ext >= 0) {
        must(ext < SONG_TYPE_COUNT, "extension index");
        must(strncmp(src, kDir, strlen(kDir)) == 0 && src[strlen(kDir)] == '/', "source beside the list");
        must(strstr(src, "/..") == nullptr, "source climbs");
    }
    char media[SONG_PATH_MAX];
    must(get_song_path_by_no(1, no, media) == 0, "media path of a number");
    // 15 is the length of "/mnt/net1/song/".
    must(strncmp(media, "/mnt/net1/song/", 15) == 0 && strstr(media, "..") == nullptr, "media path in the store");
    if (size == BATCH_ADD_RECORD_8) {
        SONGDATA narrow;
        song_txt_8_2_medium(&narrow, reinterpret_cast<const SONGDATA_8*>(rec));
        must(memcmp(narrow.SongNo, no, 8) == 0, "narrowed number");
    }
}
}  // namespace

// Makes the directories and one media file that a source search can find. The later mkdir results
// are not checked, because the fopen fails if a directory is missing.
int batch_list_fuzz_prepare() {
    if (plat_mkdir("/mnt", 0777) != 0 && !plat_exists("/mnt")) return -1;
    plat_mkdir("/mnt/net1", 0777);
    plat_mkdir("/mnt/net2", 0777);
    plat_mkdir(kDir, 0777);
    FILE* f = plat_fopen("/mnt/net2/usb/12345.MPG", "wb");
    if (f == nullptr) return -1;
    fputs("m", f);
    return fclose(f) == 0 ? 0 : -1;
}

// The first byte selects the list, and the rest becomes that file's contents. The file is then
// read record by record as a screen would, with must checking each result. Returns the number of
// records read, or 0 when the file could not be prepared or an add list was refused.
int batch_list_fuzz_one(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    char list[64];
    snprintf(list, sizeof list, "%s/%s", kDir, kLists[data[0] & 3]);
    FILE* out = plat_fopen(list, "wb");
    if (out == nullptr) return 0;
    const bool written = fwrite(data + 1, 1, size - 1, out) == size - 1;
    if (fclose(out) != 0 || !written) return 0;

    const bool add = (data[0] & 3) < 2;
    const int size_of = add ? batch_add_record_size(list) : batch_del_record_size(list);
    const bool five = size_of == BATCH_ADD_RECORD_5 || size_of == BATCH_DEL_RECORD_5;
    // As the add screen reads: a five-digit record lands behind "000".
    unsigned char buf[3 + BATCH_ADD_RECORD_8];
    memcpy(buf, "000", 3);
    unsigned char* rec = size_of == BATCH_ADD_RECORD_5 ? buf + 3 : buf;
    FILE* in = plat_fopen(list, "rb");
    if (in == nullptr) return 0;
    // The add screen looks at the whole list first: a file of another form is not walked.
    if (add) {
        // Works out the expected answer from the bytes in memory. File offset 0 is data[1], so the
        // walk starts at 1; a tail shorter than a record is not looked at, and a file without one
        // whole record passes.
        bool form_ok = true;
        for (size_t at = 1; at + (size_t)size_of <= size && form_ok; at += (size_t)size_of)
            form_ok = batch_record_has_crlf(data + at, size_of);
        const bool taken = batch_list_form_ok(in, size_of);
        must(taken == form_ok, "an add list of another form refused");
        // The walk below uses the same handle, so a moved position would make it skip records.
        must(ftell(in) == 0, "the list read again from its start");
        if (!taken) {
            fclose(in);
            return 0;
        }
    }
    int records = 0;
    while (batch_list_next(in, rec, size_of) == 1) {
        records++;
        if (add && !batch_record_has_crlf(rec, size_of)) break;  // the walk ends there
        char no[9];
        const bool ok = batch_record_song_no(rec, five, no);
        // A refused number must leave an empty string, not a partial one.
        must(strlen(no) == (ok ? 8u : 0u), "number length");
        // A bad number skips only its own record; the walk goes on with the next.
        if (!ok) continue;
        must(digits(no, 8), "number digits");
        // A five-digit number is padded in front: record "12345" becomes "00012345", so the
        // comparison starts at index 3.
        must(memcmp(no + (five ? 3 : 0), rec, five ? 5 : 8) == 0, "number from the record");
        if (add) add_record(list, rec, size_of, five, no);
    }
    fclose(in);
    return records;
}

// Three records of 171 + 2 = 173 bytes and a 4-byte tail that is no whole record. The middle one
// has dots and slashes where the digits belong, so its number must be refused while those around
// it are still read.
std::string batch_list_fuzz_seed() {
    std::string seed(1, '\1');  // "add_song_8.txt"
    for (const char* no : {"00012345", "1/../..", "87654321"}) {
        std::string r = no;
        r += "/name/other&singer";
        r.resize(171, ' ');
        seed += r + "\r\n";
    }
    return seed + "1234";
}
