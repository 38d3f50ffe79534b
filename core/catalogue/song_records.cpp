// Song numbers, lookups, comparisons and the conversions between the song record forms.
#include <cstring>

#include "core/catalogue/own_volume.h"
#include "core/catalogue/song_data.h"

namespace {
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Bytes of a text field to keep in a field of at most max bytes: the walk stops at the
// stop character and before a double-byte character that would not fit whole.
int walk_field(const char* src, int src_len, int max, char stop) {
    int len = 0;
    while (len < max && len < src_len) {
        unsigned char c = (unsigned char)src[len];
        if (c & 0x80) {
            // A lead byte claims two bytes: with max 10 and len 9 the character would end at 11,
            // so the walk stops at 9.
            if (len > max - 2) break;
            // The two-byte step is checked against max only; it stays inside the source because
            // every caller passes a src_len of at least max.
            len += 2;
        } else {
            // Only single bytes reach this test, so a second byte equal to the stop character
            // cannot cut a name short.
            if (c == (unsigned char)stop) break;
            len++;
        }
    }
    return len;
}

// Copies len bytes of src into a field of width bytes, padding with spaces.
void put_padded(char* dst, int width, const char* src, int len) {
    memcpy(dst, src, (size_t)len);
    // len must not exceed width: a negative difference would turn into a huge size_t. walk_field
    // keeps to that by never returning more than max.
    memset(dst + len, ' ', (size_t)(width - len));
}

int cmp_bytes(const void* a, const void* b, size_t n) { return memcmp(a, b, n); }

// The fields both forms share, at the short form's widths (the long form pads them).
template <class To, class From>
void copy_shared_fields(To* to, const From* from) {
    memcpy(to->SongNo, from->SongNo, 8);
    to->SongType = from->SongType;
    to->Language = from->Language;
    to->Country = from->Country;
    memcpy(to->SingerWord, from->SingerWord, 5);
    to->SongCnt = from->SongCnt;
    to->SongTone = from->SongTone;
    to->Dance = from->Dance;
    to->SongMode = from->SongMode;
    memcpy(to->SongWord, from->SongWord, 10);
    // Reserved[1] is left to the callers, because the long form carries it in OrderCount[1].
    to->Reserved[0] = from->Reserved[0];
    to->VideoType = from->VideoType;
    memcpy(to->LF, from->LF, 2);
}

// Widening shared by the two 68 -> 173 conversions; cut applies the '/' and '&' walks.
void widen(SONGDATA_8* d8, const SONGDATA* d, bool cut) {
    memset(d8, ' ', sizeof *d8);
    copy_shared_fields(d8, d);
    int name = cut ? walk_field(d->SongName, 20, 20, '/') : 20;
    int singer = cut ? walk_field(d->Singer, 10, 10, '&') : 10;
    memcpy(d8->SongName, d->SongName, (size_t)name);
    memcpy(d8->Singer, d->Singer, (size_t)singer);
    // The flag byte lives in the second OrderCount byte, where the narrowing reads it back.
    d8->OrderCount[1] = d->Reserved[1];
}
}  // namespace

const char* const SongType[SONG_TYPE_COUNT] = {"wmv", "dat", "mpg", "vob", "avi",
                                               "mp3", "mp4", "mkv", "wav", "avc"};
const char* const song_file_types[SONG_FILE_TYPE_COUNT] = {"wmv", "dat", "mpg", "vob", "avi", "mp3", "mp4",
                                                          "mkv", "wav", "avc", "ts",  "m2ts", "tp", "wma"};

// Exactly length characters are tested, so a terminator inside that range makes the number
// illegal, while a length of 0 passes for a non-null pointer.
bool song_no_legal(const char* song_no, int length) {
    if (song_no == nullptr) return false;
    for (int i = 0; i < length; i++) {
        if (!is_digit(song_no[i])) return false;
    }
    return true;
}

int is_song_no_head_0(const char* song_no) {
    return song_no[0] == '0' && song_no[1] == '0' && song_no[2] == '0' ? 1 : 0;
}

int is_characters_ascii(const unsigned char* ptr, int char_count) {
    for (int i = 0; i < char_count; i++) {
        if (ptr[i] & 0x80) return 0;
    }
    return 1;
}

unsigned char song_own_volume(char byte) {
    const unsigned char b = (unsigned char)byte;
    // The marker is tested before the rest. 'e' comes back as 32, and other bytes as unsigned
    // values, so 0xC8 gives 200 and not -56.
    return byte == SONG_NO_OWN_VOLUME ? OWN_VOLUME_NONE : b == 'e' ? 32 : b;
}

int search_song_by_no(const SONGDATA* song_data, int song_count, const char* song_no) {
    if (song_data == nullptr) return -1;
    for (int i = 0; i < song_count; i++) {
        if (memcmp(song_data[i].SongNo, song_no, 8) == 0) return i;
    }
    return -1;
}

// Binary search, valid only while the rows ascend by SongNo as cmp_song_no orders them. Among
// repeated numbers it may return any of the matching rows, not necessarily the first.
int search_song_by_sorted_no(const SONGDATA* song_data, int song_count, const char* song_no) {
    if (song_data == nullptr) return -1;
    int lo = 0, hi = song_count - 1;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        int c = memcmp(song_data[mid].SongNo, song_no, 8);
        if (c == 0) return mid;
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return -1;
}

void song_singer_to_upper(char* singer, int length) {
    for (int i = 0; i < length; i++) {
        unsigned char c = (unsigned char)singer[i];
        if (c & 0x80) {
            i++;  // the second byte of a GBK character is never a letter to change
        } else if (c >= 'a' && c <= 'z') {
            singer[i] = (char)(c - 'a' + 'A');
        }
    }
}

// Takes the source first, unlike the next conversion. Without the cut all 20 name bytes and 10
// singer bytes are kept, including '/' and '&' and what follows them.
void song_txt_to_8(const SONGDATA* data5, SONGDATA_8* data8) { widen(data8, data5, false); }

void song_txt_r_to_8_medium(SONGDATA_8* data8, const SONGDATA* dataR) { widen(data8, dataR, true); }

void song_txt_8_2_medium(SONGDATA* data, const SONGDATA_8* data8) {
    copy_shared_fields(data, data8);
    // A name of 19 single bytes followed by a double-byte character keeps 19 bytes and gets one
    // space.
    put_padded(data->SongName, 20, data8->SongName, walk_field(data8->SongName, 60, 20, '/'));
    put_padded(data->Singer, 10, data8->Singer, walk_field(data8->Singer, 40, 10, '&'));
    memset(data->MP3Background, ' ', sizeof data->MP3Background);
    data->Reserved[1] = data8->OrderCount[1];
}

void song_txt_R_5_medium(SONGDATA_5* data5, const SONGDATA* dataR) {
    // A raw copy from byte 3 on, with no field converted: it holds only while SONGDATA_5 matches
    // the layout of SONGDATA from that offset.
    memcpy(data5, (const char*)dataR + 3, sizeof *data5);
}

int cmp_song_no(const void* a, const void* b) {
    return cmp_bytes(((const SONGDATA*)a)->SongNo, ((const SONGDATA*)b)->SongNo, 8);
}

int cmp_singer_song(const void* a, const void* b) {
    return cmp_bytes(((const SONGDATA*)a)->Singer, ((const SONGDATA*)b)->Singer, 10);
}

int cmp_singer(const void* a, const void* b) {
    return memcmp(((const SINGERDATA*)a)->sname, ((const SINGERDATA*)b)->sname, sizeof(SINGERDATA::sname));
}

int cmp_singer_invert(const void* a, const void* b) { return cmp_singer(b, a); }

int cmp_singer_no(const void* a, const void* b) {
    return memcmp(((const SINGERDATA*)a)->sno, ((const SINGERDATA*)b)->sno, sizeof(SINGERDATA::sno));
}

int cmp_song(const void* a, const void* b) {
    const SONGDATA* x = (const SONGDATA*)a;
    const SONGDATA* y = (const SONGDATA*)b;
    // SongCnt decides before the name and is compared unsigned, so 0x80 sorts after 0x7F.
    // sort_song_by_new builds its keys in the same order.
    if (x->SongCnt != y->SongCnt) return (unsigned char)x->SongCnt - (unsigned char)y->SongCnt;
    return cmp_bytes(x->SongName, y->SongName, sizeof x->SongName);
}

int cmp_cloud_song(const void* a, const void* b) {
    unsigned char la = (unsigned char)((const SONGDATA*)a)->Language;
    unsigned char lb = (unsigned char)((const SONGDATA*)b)->Language;
    if (la != lb) {
        // A space sorts behind every other language. Two spaces never get here, since equal codes
        // go on to cmp_song.
        if (la == ' ') return 1;
        if (lb == ' ') return -1;
        return la - lb;
    }
    return cmp_song(a, b);
}

bool be_song_no_sequential_5(const SONGDATA* song, int count) {
    for (int i = 1; i < count; i++) {
        // The >= also rejects equal neighbours, so true means strictly ascending numbers without
        // repeats; zero or one row passes.
        if (memcmp(song[i - 1].SongNo, song[i].SongNo, 8) >= 0) return false;
    }
    return true;
}
