// Predictive key masks: after a list rebuild, which next key of the current input method still
// leads to a song of the list.
#include <cstring>

#include "core/log/vexo_debug.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/3d_ui/search/song_masks.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/vexo_vga.h"

// Works out which keys of the current input method can still lead to a listed song.
// Proc_Song_mask_bit takes the length of the typed text as the position of the next character and
// picks one mask builder by g_vga_navigation_flag. The builder walks the first VGA_SongListCount
// rows and sets a bit for the key it finds there. A Korean list with nothing typed takes a branch
// of its own. The list and g_SongBuffer must be rebuilt before the call, since the builders read
// the songs through them.
int g_spare_mask_bit;
int g_words_mask_bit;
int g_number_mask_bit;
int g_bihua_mask_bit;
int g_korea_mask_bit;
int g_tmp_mask_bit;

namespace {
constexpr int KOREA_KEYS = 14;

const SONGDATA& listed(int k) { return g_SongBuffer[search_song_result[k]]; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

void korea_mask() {
    g_korea_mask_bit = 0;
    for (int k = 0; k < VGA_SongListCount; k++) {
        for (int n = 0; n < KOREA_KEYS; n++) {
            // The first matching entry ends the scan, so a title adds at most one bit; a title
            // that matches no entry adds none.
            if (memcmp(listed(k).SongName, korea_word[n], 2) == 0) {
                g_korea_mask_bit |= 1 << n;
                break;
            }
        }
    }
    DPRINTF(3, "*****g_korea_mask_bit = %d*****", g_korea_mask_bit);
}

void set_letter(int& mask, char c) {
    c = lower(c);
    if (c >= 'a' && c <= 'z') mask |= 1 << (c - 'a');
}

// The initials field and the rest of its record behind it: a letter after a short field is
// read from the record, never from the next one.
void initials_of(const SONGDATA& r, const char** field, int* size, int* room) {
    const bool singer_initials = Ftp_Search_Type == 1;
    *field = singer_initials ? r.SingerWord : r.SongWord;
    *size = singer_initials ? (int)sizeof r.SingerWord : (int)sizeof r.SongWord;
    *room = (int)((const char*)(&r + 1) - *field);
}

void letter_mask(int len) {
    if (len >= 11) return;
    g_spare_mask_bit = 0;
    for (int k = 0; k < VGA_SongListCount; k++) {
        const char* field;
        int size, room;
        initials_of(listed(k), &field, &size, &room);
        if (g_basic_setting.SearchSong == 0) {
            // The typed letters are not compared again in this mode: the list is taken to hold
            // songs whose initials begin with them, so the letter at index len is the next key.
            set_letter(g_spare_mask_bit, field[len]);
            continue;
        }
        // The first occurrence of the typed letters within the initials.
        for (int start = 0; start + len <= size; start++) {
            int i = 0;
            while (i < len && lower(field[start + i]) == g_VGA_Spare_Input[i]) i++;
            if (i < len) continue;
            // With "ab" typed, the initials "abcab" match at start 0 and give 'c', bit 2; the
            // later occurrence is not looked at. A match that ends with the field reads the byte
            // behind it, and room keeps that read inside the record.
            if (start + len < room) set_letter(g_spare_mask_bit, field[start + len]);
            break;
        }
    }
    if (len == 0 && g_basic_setting.SearchSong == 0) g_tmp_mask_bit = g_spare_mask_bit;
}

void words_mask() {
    g_words_mask_bit = 0;
    for (int k = 0; k < VGA_SongListCount; k++) {
        // SongCnt is a character: '3' gives n = 2 and so bit 2, '0' gives -1 and is skipped, and
        // anything from ':' up ends in bit 9.
        int n = (unsigned char)listed(k).SongCnt - '1';
        if (n < 0) continue;
        if (n > 9) n = 9;
        g_words_mask_bit |= 1 << n;
    }
}

void number_mask(int len) {
    g_number_mask_bit = 0;
    if (len < 8) {
        for (int k = 0; k < VGA_SongListCount; k++) {
            const char c = listed(k).SongNo[len];
            if (c >= '0' && c <= '9') g_number_mask_bit |= 1 << (c - '0');
        }
    }
    if (len == 0) g_tmp_mask_bit = g_number_mask_bit;
}

void stroke_mask(int len) {
    g_bihua_mask_bit = 0;
    if (len < 20) {
        const bool singer_name = Ftp_Search_Type == 1;
        const int size = singer_name ? (int)sizeof(SONGDATA::Singer) : (int)sizeof(SONGDATA::SongName);
        for (int k = 0; len + 1 < size && k < VGA_SongListCount; k++) {
            const char* name = singer_name ? listed(k).Singer : listed(k).SongName;
            const unsigned char lead = (unsigned char)name[len];
            if (lead < 0x80) continue;
            // The two bytes of a character form the table index with the first one low: 0xB0 0xA1
            // reads g_stroke[0xA1B0].
            const unsigned char cls = g_stroke[lead | (unsigned char)name[len + 1] << 8];
            if (cls >= '1' && cls <= '5') g_bihua_mask_bit |= 1 << (cls - '1');
        }
    }
    if (len == 0) g_tmp_mask_bit = g_bihua_mask_bit;
}
}  // namespace

void Proc_Song_mask_bit(void) {
    VGA_Current_Page = 0;
    VGA_SongTPage = (VGA_SongListCount + SONG_PAGE_ROWS - 1) / SONG_PAGE_ROWS;
    DPRINTF(3, "****VGA_SongListCount = %d*********", VGA_SongListCount);
    if (VGA_SongListCount < 0) return;
    const int len = (int)strnlen(g_VGA_Spare_Input, sizeof g_VGA_Spare_Input);
    DPRINTF(3, "******g_current_search_type = %d***g_VGA_Current_Language = %d*  length = %d***",
            g_current_search_type, g_VGA_Current_Language, len);
    if ((g_current_search_type == 3 || g_current_search_type == 19) && g_VGA_Current_Language == '6' && len == 0) {
        korea_mask();
        g_spare_mask_bit = 0;  // a Korean list offers no letters
        return;
    }
    switch (g_vga_navigation_flag) {
    case 2: letter_mask(len); break;
    case 3: words_mask(); break;
    case 4: number_mask(len); break;
    case 1: stroke_mask(len); break;
    default: break;
    }
    // Letters are withdrawn here too, as the early return above covers only search types 3 and 19
    // with nothing typed.
    if (g_VGA_Current_Language == '6') g_spare_mask_bit = 0;
    DPRINTF(1, "****VGA_SongListCount = %d*********", VGA_SongListCount);
}
