// The fuzz runs over the TV batch tools' list readers, and their seeds.
#include "tools/batch_tv_list_fuzz.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/catalogue/song_data.h"
#include "library/record/batch_song.h"
#include "library/record/batch_tv.h"
#include "platform/host/plat_fs.h"
#include "tools/fuzz_input.h"

namespace {
constexpr const char* kDir = "/mnt/net2/usb";

// Writes the input's list; its path, or "" when it could not be written.
std::string write_list(const uint8_t* data, size_t size, const char* five, const char* eight) {
    // The low bit of the first byte picks the name, so the caller must have turned away empty
    // input before this reads data[0].
    const std::string list = std::string(kDir) + "/" + ((data[0] & 1) ? eight : five);
    FILE* out = plat_fopen(list.c_str(), "wb");
    if (out == nullptr) return "";
    const bool written = fwrite(data + 1, 1, size - 1, out) == size - 1;
    // fclose stands first in the test so that the file is closed after a short write too. Its own
    // failure counts, since buffered bytes may be written as late as that.
    if (fclose(out) != 0 || !written) return "";
    return list;
}

// The stand-in catalogue: five numbers, sorted as the loaded table is.
const std::vector<SONGDATA>& catalogue() {
    static const std::vector<SONGDATA> songs = [] {
        std::vector<SONGDATA> out;
        for (const char* no : {"00000001", "00012345", "00099999", "12345678", "99999999"}) {
            SONGDATA s;
            memset(&s, ' ', sizeof s);
            memcpy(s.SongNo, no, 8);
            out.push_back(s);
        }
        return out;
    }();
    return songs;
}
}  // namespace

int batch_tv_list_fuzz_prepare() {
    // A folder left by an earlier run makes plat_mkdir fail, so plat_exists decides. The two
    // middle results go unread: without /mnt/net2 the last folder can't be made, and the final
    // test says so.
    if (plat_mkdir("/mnt", 0777) != 0 && !plat_exists("/mnt")) return -1;
    plat_mkdir("/mnt/net1", 0777);
    plat_mkdir("/mnt/net2", 0777);
    return plat_mkdir(kDir, 0777) == 0 || plat_exists(kDir) ? 0 : -1;
}

int batch_tv_add_fuzz_one(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string list = write_list(data, size, "add_song.txt", "add_song_8.txt");
    if (list.empty()) return 0;
    const int rec_size = batch_add_record_size(list.c_str());
    const bool five = rec_size == BATCH_ADD_RECORD_5;
    must(rec_size == ((data[0] & 1) ? BATCH_ADD_RECORD_8 : BATCH_ADD_RECORD_5), "record size of the list");
    // One byte past the records the reader may fill: it must stay as it was.
    std::vector<unsigned char> records((size_t)rec_size * BATCH_TV_MAX_RECORDS + 1, 0xA5);
    int count = -1;
    const int result = ReadADDSongTxt(list.c_str(), &count, records.data(), rec_size);
    must(records.back() == 0xA5, "records past the buffer");
    // The picking byte is not in the file, hence size - 1. With 173-byte records an input of 524
    // bytes is a 523-byte file: three whole records and a tail of 4 that must not be counted.
    const int whole = (int)((size - 1) / (size_t)rec_size);
    const int most = whole < BATCH_TV_MAX_RECORDS ? whole : BATCH_TV_MAX_RECORDS;
    must(result == 1 || result == 2, "result of a list that opens");
    // A list is read only when every whole record of the file ends in CR LF.
    bool form_ok = true;
    // This looks at every whole record, also those past BATCH_TV_MAX_RECORDS, so a bad line end
    // beyond the buffer must still refuse the list. A file shorter than one record leaves form_ok
    // true and has to give result 1 with count 0.
    for (int i = 0; i < whole && form_ok; i++) form_ok = batch_record_has_crlf(data + 1 + (size_t)i * rec_size, rec_size);
    must((result == 1) == form_ok, "a list of another form refused");
    if (result == 2) {
        must(count == 0, "nothing read of a list of another form");
        return 0;
    }
    must(count == most, "records read");
    must(count == 0 || memcmp(records.data(), data + 1, (size_t)count * rec_size) == 0, "records as listed");
    for (int i = 0; i < count; i++) {
        unsigned char* rec = records.data() + (size_t)i * rec_size;
        char no[9];
        const bool ok = batch_record_song_no(rec, five, no);
        must(strlen(no) == (ok ? 8u : 0u), "number length");
        if (!ok) continue;
        must(digits(no, 8), "number digits");
        // A five-digit number is compared from its fourth character: a record starting 12345 must
        // give 00012345.
        must(memcmp(no + (five ? 3 : 0), rec, five ? 5 : 8) == 0, "number from the record");
        // Filed: the line end over the record's last two bytes, its file under its number.
        rec[rec_size - 2] = '\r';
        rec[rec_size - 1] = '\n';
        must(batch_record_has_crlf(rec, rec_size), "filed record's line end");
        char dst[SONG_PATH_MAX];
        must(get_song_path_by_no(1, no, dst) == 0, "place of a number");
        must(strncmp(dst, "/mnt/net1/song/", 15) == 0 && strstr(dst, "..") == nullptr, "place in the store");
        if (!five) {
            SONGDATA narrow;
            song_txt_8_2_medium(&narrow, reinterpret_cast<const SONGDATA_8*>(rec));
            must(memcmp(narrow.SongNo, no, 8) == 0, "narrowed number");
        }
    }
    return count;
}

int batch_tv_del_fuzz_one(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string list = write_list(data, size, "del_song.txt", "del_song_8.txt");
    if (list.empty()) return 0;
    const int len = (data[0] & 1) ? 8 : 5;
    FILE* f = plat_fopen(list.c_str(), "rb");
    if (f == nullptr) return 0;
    const std::vector<SONGDATA>& songs = catalogue();
    // handed keeps each number passed to found, pending those since the last group, deleted those
    // a group has brought. At the end handed and deleted must be equal.
    std::set<std::string> handed, deleted;
    std::vector<std::string> pending;
    bool short_group = false;
    BatchDeleteSteps steps;
    steps.listed = [&](const char* no) {
        must(strlen(no) == 8 && digits(no, 8), "number asked about");
        must(len == 8 || memcmp(no, "000", 3) == 0, "five-digit number widened");
        return search_song_by_no(songs.data(), (int)songs.size(), no) >= 0;
    };
    steps.found = [&](int slot, const char* no) {
        // Places count from 1 in each group. The number is not in pending yet, so the third one
        // found must come with slot 3 while pending holds two; group empties pending and the count
        // starts again.
        must(slot == (int)pending.size() + 1 && slot <= BATCH_TV_DELETE_GROUP, "place in the group");
        must(search_song_by_no(songs.data(), (int)songs.size(), no) >= 0, "number in the catalogue");
        must(handed.insert(no).second, "number handed out twice");
        pending.push_back(no);
    };
    steps.group = [&](std::vector<SONGDATA>& group) {
        must(!short_group, "a group after a short one");
        must(!group.empty() && group.size() == pending.size(), "group of the numbers found");
        // A group below full size has to be the last, so the flag makes any further call of group
        // abort.
        short_group = group.size() < (size_t)BATCH_TV_DELETE_GROUP;
        for (size_t i = 0; i < group.size(); i++) {
            must(memcmp(group[i].SongNo, pending[i].data(), 8) == 0, "group's numbers");
            must(deleted.insert(pending[i]).second, "number deleted twice");
        }
        pending.clear();
    };
    const int handed_out = batch_delete_groups(f, len, steps);
    fclose(f);
    // A last group that never filled must have been delivered too, or its numbers would still be
    // waiting here.
    must(pending.empty(), "numbers left out of every group");
    must(handed_out == (int)handed.size() && deleted == handed, "numbers deleted");
    must(handed_out <= (int)songs.size(), "more numbers than the catalogue holds");
    return handed_out;
}

std::string batch_tv_add_fuzz_seed() {
    std::string seed(1, '\1');  // "add_song_8.txt"
    // The second record's first eight bytes are 1/../../, the slash before its name included, so
    // its number is no run of digits and the run must go past it to the third.
    for (const char* no : {"00012345", "1/../..", "87654321"}) {
        std::string r = no;
        r += "/name/other&singer";
        r.resize(171, ' ');
        seed += r + "\r\n";
    }
    return seed + "1234";  // a short tail, no record
}

// The repeated 00012345 tries the rule that a number is handed out once, and 55555555 is missing
// from the catalogue, so found must never see it.
std::string batch_tv_del_fuzz_seed() {
    return std::string(1, '\1') + "00012345\r\n12345678\r\n00012345\r\n55555555\r\n99999999\n00000001\r\n";
}
