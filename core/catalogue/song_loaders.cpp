// Loaders of the song list files (65-, 173- and 68-byte records) into 68-byte records. The
// 65- and 68-byte records are read straight into the caller's table, which may be the
// 200 000-row catalogue in platform memory.
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "core/shell_quote.h"
#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "platform/host/plat_fs.h"

namespace {
enum class Form { five, eight, plain };

constexpr size_t form_size(Form f) {
    return f == Form::five ? sizeof(SONGDATA_5) : f == Form::eight ? sizeof(SONGDATA_8) : sizeof(SONGDATA);
}

// Where the raw bytes of one file record go: a 65-byte record sits at offset 3 of its slot so
// that the "000" can be put in front of it.
char* raw_place(Form f, SONGDATA* slot, SONGDATA_8* wide) {
    if (f == Form::five) return (char*)slot + 3;
    if (f == Form::eight) return (char*)wide;
    return (char*)slot;
}

// Turns the raw record into the slot's 68-byte record; false when its number is bad. A long
// record is read from wide; the others are already in the slot.
bool finish_record(Form f, SONGDATA* slot, const SONGDATA_8* wide) {
    switch (f) {
    case Form::five:
        if (!song_no_legal((const char*)slot + 3, 5)) return false;
        memcpy(slot->SongNo, "000", 3);
        break;
    case Form::eight:
        if (!song_no_legal(wide->SongNo, 8)) return false;
        song_txt_8_2_medium(slot, wide);
        slot->MP3Background[2] = ' ';
        break;
    case Form::plain:
        if (!song_no_legal(slot->SongNo, 8)) return false;
        slot->MP3Background[2] = ' ';
        break;
    }
    song_singer_to_upper(slot->Singer, sizeof slot->Singer);
    return true;
}

// A missing list is created empty, through the command runner as the lists on drives are; only
// in a folder that is there: a drive without one (a USB disk without song lists) holds no lists.
bool touch_if_missing(const char* path) {
    if (plat_exists(path)) return false;
    const char* slash = strrchr(path, '/');
    if (slash == nullptr || !plat_exists(std::string(path, (size_t)(slash - path)).c_str())) return true;
    char quoted[600], command[640];
    if (shell_quote(path, quoted, sizeof quoted) >= 0) {
        snprintf(command, sizeof command, "touch %s", quoted);
        exec_command(command);
    }
    return true;
}

int load_forward(const char* path, SONGDATA* out, int max_count, Form f, bool create_missing) {
    if (create_missing && touch_if_missing(path)) return -1;
    FILE* fp = plat_fopen(path, "rb");
    if (fp == nullptr) return -1;
    // Whole blocks of records at a time: a catalogue list holds up to 200 000 of them.
    constexpr size_t BLOCK = 128;
    static thread_local char block[BLOCK * sizeof(SONGDATA_8)];
    const size_t size = form_size(f);
    // Bounded by what is read, not by what is valid: a list of nothing but bad records ends too.
    struct stat st;
    size_t left = fstat(fileno(fp), &st) == 0 ? (size_t)st.st_size / size : 0;
    int n = 0;
    size_t got = BLOCK;
    while (n < max_count && got == BLOCK && left > 0) {
        got = fread(block, size, left < BLOCK ? left : BLOCK, fp);
        left -= got;
        for (size_t r = 0; r < got && n < max_count; r++) {
            const char* record = block + r * size;
            if (f != Form::eight) memcpy(raw_place(f, &out[n], nullptr), record, size);
            if (finish_record(f, &out[n], (const SONGDATA_8*)record)) n++;
        }
    }
    fclose(fp);
    return n;
}

int load_backward(const char* path, SONGDATA* out, int max_count, Form f) {
    FILE* fp = plat_fopen(path, "rb");
    if (fp == nullptr) return -1;
    struct stat st;
    long records = fstat(fileno(fp), &st) == 0 ? (long)(st.st_size / (off_t)form_size(f)) : 0;
    SONGDATA_8 wide;
    int n = 0;
    for (long i = records - 1; i >= 0 && n < max_count; i--) {
        if (fseek(fp, i * (long)form_size(f), SEEK_SET) != 0) break;
        if (fread(raw_place(f, &out[n], &wide), 1, form_size(f), fp) != form_size(f)) break;
        if (finish_record(f, &out[n], &wide)) n++;
    }
    fclose(fp);
    return n;
}
}  // namespace

int read_song_txt_5(const char* path, SONGDATA* song_addr, int max_count) {
    return load_forward(path, song_addr, max_count, Form::five, true);
}

int read_song_txt_8(const char* path, SONGDATA* song_addr, int max_count) {
    return load_forward(path, song_addr, max_count, Form::eight, true);
}

int read_song_txt(const char* path, SONGDATA* song_addr, int max_count) {
    return load_forward(path, song_addr, max_count, Form::plain, false);
}

int read_song_txt_reverse(const char* path, SONGDATA* song_addr, int max_count) {
    return load_backward(path, song_addr, max_count, Form::plain);
}

int read_song_txt_5_reverse(const char* path, SONGDATA* song_addr, int max_count) {
    return load_backward(path, song_addr, max_count, Form::five);
}
