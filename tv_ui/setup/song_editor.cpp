// The song information editor: page 51 takes the number of the song to edit, page 816 shows
// its record on three sub-pages and steps its choice fields with Left and Right. Main thread
// only.
#include "tv_ui/setup/song_editor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/catalogue/own_volume.h"
#include "core/setup.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/setup/page_keys.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/pinyin_lookup.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/setup/singer_name_input.h"
#include "tv_ui/setup/song_fields.h"
#include "tv_ui/setup/song_number.h"
#include "tv_ui/setup/song_volume.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

// Main thread only.
char Song_Info_SongNo[9];
// The buffers from here to Song_Info_SongMode hold display text that choice_value fills again from
// the record's codes whenever a row is drawn. Left and Right change the codes in g_Setup_SongData,
// not these texts.
char Song_Info_Country[16];
char Song_Info_Language[16];
char Song_Info_SongTone[16];
char Song_Info_SongCnt[16];
char Song_Info_Dance[16];
char Song_Info_SongMode[16];
char Song_Info_SongType[5];

namespace {
// The handlers compare against these codes alone, so any other key passed in counts as the
// opposite direction: up, left or previous page.
constexpr char KEY_NEXT = 20, KEY_DOWN = 29, KEY_RIGHT = 72;
constexpr int HELP_X0 = 80, HELP_Y0 = 315, HELP_X1 = 640, HELP_Y1 = 415;
constexpr int VALUE_RIGHT = 636;  // values never reach the panel's edge
constexpr int CANDIDATES_RIGHT = 480;

bool english(void) { return g_SetupData.Language == '2'; }
int page(void) { return sub_menu_nowpage; }
// Rows stand 40 apart, and sub-page 3 starts 20 lower: row 3 is at 185 on sub-pages 1 and 2 and at
// 205 on sub-page 3.
int row_y(int row) { return (page() == 3 ? 85 : 65) + 40 * row; }
int value_x(int row) {
    if (page() != 2) return 165;
    return row >= 4 && english() ? 330 : 230;
}
bool text_row(int row) { return page() != 3 && (row == 4 || row == 5); }
// Row 1 of sub-page 1 is the song number, which is shown but cannot be chosen.
int first_row(void) { return page() == 1 ? 2 : 1; }
int last_row(void) { return page() == 3 ? 3 : 5; }

// Drops a one-character prefix such as "3." from a menu text. A text whose second byte is not a
// dot stays whole, and the test for an empty text comes first so that nothing behind its NUL is
// read.
const char* without_number(const char* text) { return text[0] != '\0' && text[1] == '.' ? text + 2 : text; }

// A value text: the Chinese tables' text cut to chinese_bytes (a character never split), the
// English tables' whole.
void put(char* out, size_t size, const char* text, size_t chinese_bytes) {
    size_t n = strlen(text);
    if (!english() && n > chinese_bytes) {
        n = 0;
        while (n < chinese_bytes && text[n] != '\0') {
            // A byte from 0x80 up starts a two-byte character. With a limit of 4, one ASCII byte
            // and two such characters give n = 1, then 3; the next step would reach 5, so 3 bytes
            // are kept.
            const size_t step = (unsigned char)text[n] >= 0x80 ? 2 : 1;
            if (n + step > chinese_bytes) break;
            n += step;
        }
    }
    snprintf(out, size, "%.*s", (int)n, text);
}

// "No": the first two bytes of the not-found message.
const char* none_text(void) {
    // The buffer is static, so the returned pointer outlives the call; it is filled again on each
    // call.
    static char text[3];
    snprintf(text, sizeof text, "%.2s", No_SongFindMsg[0]);
    return text;
}

// Row of LangMenu for a language code. "E" shares row 6 with "7", which moves "9" to row 8 and "A"
// to row 9; "B" and any unknown code land on row 10.
int language_row(char code) {
    if (code >= '1' && code <= '8') return code - '1';
    if (code == 'E') return 6;
    if (code == '9') return 8;
    return code == 'A' ? 9 : 10;
}

// A type that is not in the table gives an empty text, never null, so callers can measure and draw
// the result directly.
const char* channel_text(char type) {
    for (const SONGTYPE_MESSAGE& m : TypeMessage)
        if (m.type == type) return m.message;
    return "";
}

// The result points at the live buffer, so typing through it edits the field itself. Each width is
// one less than its buffer's size, which leaves room for the NUL. The sub-page shown at the time
// of the call decides which buffer a row means.
SongTextRow text_row_of(int row) {
    if (!text_row(row)) return {nullptr, 0, 0, 0};
    const int y = row_y(row), x = value_x(row);
    if (page() == 1) return row == 4 ? SongTextRow{Song_Info_Singer, 10, x, y} : SongTextRow{Song_Info_SongName, 20, x, y};
    return row == 4 ? SongTextRow{Song_Info_SingerWord, 5, x, y} : SongTextRow{Song_Info_SongWord, 10, x, y};
}

// The value shown on a choice row (filling its display buffer).
const char* choice_value(int row) {
    SONGDATA& s = g_Setup_SongData;
    static char volume[8];
    // Sub-page and row are packed into one number: 23 is row 3 of sub-page 2. left_right uses the
    // same scheme, so a new or moved row has to change in both switches.
    switch (page() * 10 + row) {
        case 11: return Song_Info_SongNo;
        case 12: return channel_text(s.SongType);
        case 13:
            if (s.Country == 'A') snprintf(Song_Info_Country, sizeof Song_Info_Country, "%s", none_text());
            else put(Song_Info_Country, sizeof Song_Info_Country, without_number(SingerMenu[s.Country - '1']), 8);
            return Song_Info_Country;
        case 21:
            put(Song_Info_Language, sizeof Song_Info_Language, without_number(LangMenu[language_row(s.Language)]), 4);
            return Song_Info_Language;
        case 22: {
            const int m = s.SongTone == 'M' ? 3 : s.SongTone == 'F' ? 4 : 5;
            put(Song_Info_SongTone, sizeof Song_Info_SongTone, msg[m], 4);
            return Song_Info_SongTone;
        }
        case 23: {
            // Codes above "9" share the last entry, index 8. Codes below "1" would give a negative
            // index; prepare raises them to "1" before the sub-page is drawn.
            const int i = (unsigned char)s.SongCnt > '9' ? 8 : s.SongCnt - '1';
            put(Song_Info_SongCnt, sizeof Song_Info_SongCnt, without_number(ChineseMenu[i]), 6);
            return Song_Info_SongCnt;
        }
        case 31:
            if (s.Dance >= '1' && s.Dance <= '8') put(Song_Info_Dance, sizeof Song_Info_Dance, without_number(DanceMenu[s.Dance - '1']), 8);
            else snprintf(Song_Info_Dance, sizeof Song_Info_Dance, "%s", none_text());
            return Song_Info_Dance;
        case 32:
            if (s.SongMode >= '1' && s.SongMode <= '9')
                put(Song_Info_SongMode, sizeof Song_Info_SongMode, without_number(SongTypeMenu[s.SongMode - '1']), 8);
            else snprintf(Song_Info_SongMode, sizeof Song_Info_SongMode, "%s", none_text());
            return Song_Info_SongMode;
        case 33: snprintf(volume, sizeof volume, "%d", TVSetup_PrivateVolume); return volume;
    }
    return "";
}

// Song_AllInformation holds five labels per sub-page: row 3 of sub-page 2 is entry (2 - 1) * 5 + 3
// - 1 = 7. Row 3 of sub-page 3 would be entry 12, which is the first help line, so its label comes
// from the volume texts instead.
const char* label(int row) {
    if (page() == 3 && row == 3) {
        const char* text = SongVolumeControlItem[1];
        return strncmp(text, "*:", 2) == 0 ? text + 2 : text;
    }
    return Song_AllInformation[(page() - 1) * 5 + row - 1];
}

void draw_value(int row, bool chosen) {
    const int x = value_x(row), y = row_y(row);
    // The whole value area is cleared first, so nothing of a longer previous value or its yellow
    // box stays behind a shorter one.
    MTBox(x, y, VALUE_RIGHT, y + 36, SETUP_PANEL);
    const SongTextRow t = text_row_of(row);
    if (t.text != nullptr) {
        if (chosen) {
            // A text row's box spans the full entry width at 16 per byte, showing how much can be
            // typed; a choice row's box below follows its value instead.
            MTBox(x, y, x + 16 * t.width, y + 35, SETUP_YELLOW);
            if (TVSetup_NInputPoint <= t.width) MTCursor(x + 16 * TVSetup_NInputPoint, y, SETUP_RED, 0);
        }
        show_str32((uint16_t)x, (uint16_t)y, SETUP_BLUE, SETUP_WHITE, t.text);
        return;
    }
    const char* v = choice_value(row);
    // A 6-byte value gets a box 96 wide. An empty or one-byte value still gets 32, so the chosen
    // row remains visible, and a long one stops at VALUE_RIGHT.
    if (chosen) MTBox(x, y, std::min(x + 16 * std::max((int)strlen(v), 2), VALUE_RIGHT), y + 35, SETUP_YELLOW);
    show_str32((uint16_t)x, (uint16_t)y, SETUP_BLUE, SETUP_WHITE, v);
}

void help_lines(void) {
    MTBox(HELP_X0, HELP_Y0, HELP_X1, HELP_Y1, SETUP_PANEL);
    for (int i = 0; i < 2; i++) {
        const char* text = Song_AllInformation[12 + i];
        // A byte is 16 wide, so going back 8 per byte centres the line on x = 330: a 20-byte text
        // starts at 170.
        setup_text32(330 - 8 * (int)strlen(text), i == 0 ? 320 : 365, SETUP_WHITE, SETUP_BLACK, text);
    }
}

// The initials rows take lower-case letters only.
void initials_footer(void) {
    TVSeup_SpareInputChange_Flag = 2;
    help_lines();
    setup_text32(117, 320, SETUP_WHITE, SETUP_BLACK, INPUT[1]);
}

// Multi-tap state is shared by all the text rows, so it is cleared before the cursor is set;
// otherwise a letter pending in the row just left would carry on here. The cursor must be placed
// before the row is drawn.
void enter_text_row(int row) {
    const SongTextRow t = text_row_of(row);
    song_text_idle();
    TVSetup_NInputPoint = (uint16_t)song_text_end(t);
}

// The fields a sub-page shows, brought into their ranges first.
void prepare(int sub_page) {
    // The corrections below go into the record itself, not just into what is shown.
    SONGDATA& s = g_Setup_SongData;
    if (sub_page == 1) {
        int n = 0;
        while (n < 8 && s.SongNo[n] != ' ' && s.SongNo[n] != '\0') n++;
        memcpy(Song_Info_SongNo, s.SongNo, (size_t)n);
        Song_Info_SongNo[n] = '\0';
        if (!((s.Country >= '1' && s.Country <= '8') || s.Country == 'A')) s.Country = 'A';
    } else if (sub_page == 2) {
        if (!((s.Language >= '1' && s.Language <= '9') || s.Language == 'A' || s.Language == 'B' || s.Language == 'E'))
            s.Language = '1';
        if (s.SongCnt < '1') s.SongCnt = '1';
    } else {
        if (TVSetup_PrivateVolume == OWN_VOLUME_NONE) TVSetup_PrivateVolume = 100;
        // Rounded down to a multiple of 5, so 73 becomes 70 and the steps of 5 stay on round
        // values.
        TVSetup_PrivateVolume = (unsigned char)(TVSetup_PrivateVolume - TVSetup_PrivateVolume % 5);
    }
}

// Moves the choice within a sub-page. The old row is redrawn plain and the new one highlighted,
// after enter_text_row has placed the cursor that draw_value paints. The footer changes where the
// choice crosses between choice rows and text rows; going back up to row 3 also resets the input
// method to 0.
void choose_row(int row, bool down) {
    const int old = SetupIChoiceCount;
    if (text_row(old)) song_text_idle();
    SetupIChoiceCount = row;
    if (text_row(row)) enter_text_row(row);
    draw_value(old, false);
    draw_value(row, true);
    if (page() == 1) {
        if (down && row == 4) {
            MTBox(HELP_X0, HELP_Y0, HELP_X1, HELP_Y1, SETUP_PANEL);
            setup_input_method_caption();
        } else if (!down && row == 3) {
            TVSeup_SpareInputChange_Flag = 0;
            help_lines();
        }
    } else if (page() == 2) {
        if (down && (row == 4 || row == 5)) {
            initials_footer();
        } else if (!down && row == 3) {
            TVSeup_SpareInputChange_Flag = 0;
            help_lines();
        }
    }
}

// A pinyin entry in progress goes before the cursor leaves its row.
void cancel_pinyin(void) {
    if (Choice_Font == 1 || WInput[0] != '\0') tv_setup_pinyin_close(CANDIDATES_RIGHT);
}

void up_down(char key) {
    // Show_SongInfo_Menu clears this flag, so the editor's keys change nothing until a song has
    // been found.
    if (FindSong_Flag != 1) return;
    cancel_pinyin();
    const int row = SetupIChoiceCount;
    if (key == KEY_DOWN) {
        if (row < last_row()) {
            choose_row(row + 1, true);
        } else if (page() < 3) {
            // Any value but -1 makes Show_Extracted_SongInfo start at the sub-page's first
            // selectable row.
            SetupIChoiceCount = 1;
            Show_Extracted_SongInfo((unsigned char)(page() + 1));
            return;
        }
    } else if (row > first_row()) {
        choose_row(row - 1, false);
    } else if (page() > 1) {
        SetupIChoiceCount = -1;  // entered upwards: its last row
        Show_Extracted_SongInfo((unsigned char)(page() - 1));
        return;
    }
    // Reached even when the choice is already at the very first or last row, since cancel_pinyin
    // may have changed the picture.
    Shwo_TVContentOnHDSurface();
}

void left_right(char key) {
    if (FindSong_Flag != 1) return;
    // The pinyin candidates get the key first; a key they take must not also move the cursor or
    // step a field.
    if (tv_setup_pinyin_page_key(key, true)) {
        Shwo_TVContentOnHDSurface();
        return;
    }
    const int row = SetupIChoiceCount;
    // In a text row Right alone acts, through song_text_right; Left changes nothing.
    if (text_row(row)) {
        if (key == KEY_RIGHT) song_text_right();
        Shwo_TVContentOnHDSurface();
        return;
    }
    const bool right = key == KEY_RIGHT;
    SONGDATA& s = g_Setup_SongData;
    switch (page() * 10 + row) {
        case 12: s.SongType = song_field_step(SongField::Channel, s.SongType, right); break;
        case 13: s.Country = song_field_step(SongField::Area, s.Country, right); break;
        case 21: s.Language = song_field_step(SongField::Language, s.Language, right); break;
        case 22: s.SongTone = song_field_step(SongField::Tone, s.SongTone, right); break;
        case 23: s.SongCnt = song_field_step(SongField::WordCount, s.SongCnt, right); break;
        case 31: s.Dance = song_field_step(SongField::Dance, s.Dance, right); break;
        case 32: s.SongMode = song_field_step(SongField::Mode, s.SongMode, right); break;
        case 33: TVSetup_PrivateVolume = (unsigned char)song_volume_step(TVSetup_PrivateVolume, right); break;
        default: return;
    }
    draw_value(row, true);
    Shwo_TVContentOnHDSurface();
}

void enter(void) {
    // OK serves the pinyin entry alone: a text row of sub-page 1 with input method 0. Elsewhere on
    // the page it does nothing.
    if (FindSong_Flag != 1 || page() != 1 || !text_row(SetupIChoiceCount) || TVSeup_SpareInputChange_Flag != 0) return;
    if (tv_setup_pinyin_ok()) Shwo_TVContentOnHDSurface();
}

// 20 / 23: the candidates' pages while they are offered, else the next or previous sub-page.
bool page_key(char key) {
    if (Choice_Font == 1) {
        tv_setup_pinyin_page_key(key, true);
        Shwo_TVContentOnHDSurface();
        return true;
    }
    if (FindSong_Flag != 1) return true;
    cancel_pinyin();
    song_text_idle();
    const int p = page();
    // Must not be -1 here, or the new sub-page would open at its last row as if entered upwards.
    SetupIChoiceCount = 0;
    // Both directions wrap round: next takes 3 to 3 % 3 + 1 = 1, and previous takes 1 to (1 + 1) %
    // 3 + 1 = 3.
    Show_Extracted_SongInfo((unsigned char)(key == KEY_NEXT ? p % 3 + 1 : (p + 1) % 3 + 1));
    return true;
}

// Back closes an open pinyin entry only; else the frame leaves the editor for page 51.
bool back(void) {
    // Typed letters in WInput count as an open entry under input method 0 alone. False tells the
    // caller that Back was not used up here.
    if (Choice_Font != 1 && !(TVSeup_SpareInputChange_Flag == 0 && WInput[0] != '\0')) return false;
    tv_setup_pinyin_close(CANDIDATES_RIGHT);
    Modified_ContentFlag = 0;
    const SongTextRow t = song_editor_text_row();
    // The cursor was hidden when pinyin typing began, so the row is drawn again with it.
    if (t.text != nullptr) song_text_draw(t, true);
    Shwo_TVContentOnHDSurface();
    return true;
}
}  // namespace

// Page 51 takes digits (the number box), OK (a short number) and Back (to page 3).
const SetupPageKeys song_number_keys{nullptr, nullptr, song_info_number_enter, nullptr, nullptr};
const SetupPageKeys song_editor_keys{up_down, left_right, enter, page_key, back};

SongTextRow song_editor_text_row(void) { return text_row_of(SetupIChoiceCount); }

int song_text_end(const SongTextRow& row) {
    if (row.text == nullptr) return 0;
    int n = 0;
    while (n < row.width && row.text[n] != '\0') {
        // A single space inside the text is kept, while two in a row or one at the end count as
        // padding. "AB CD" followed by blanks passes the space at 2 and ends at 5.
        if (row.text[n] == ' ' && (n + 1 >= row.width || row.text[n + 1] == ' ' || row.text[n + 1] == '\0')) break;
        n += (unsigned char)row.text[n] >= 0x80 ? 2 : 1;
    }
    // A full row of width 5 gives 4, which keeps the cursor inside the box. The limit also catches
    // n running one past the width when a lead byte stands last.
    return std::min(n, row.width - 1);
}

void song_text_draw(const SongTextRow& row, bool cursor) {
    if (row.text == nullptr) return;
    MTBox(row.x, row.y, VALUE_RIGHT, row.y + 36, SETUP_PANEL);
    MTBox(row.x, row.y, row.x + 16 * row.width, row.y + 35, SETUP_YELLOW);
    if (cursor && TVSetup_NInputPoint <= row.width) MTCursor(row.x + 16 * TVSetup_NInputPoint, row.y, SETUP_RED, 0);
    show_str32((uint16_t)row.x, (uint16_t)row.y, SETUP_BLUE, SETUP_WHITE, row.text);
}

void Show_SongInfo_Menu(void) {
    SetupPageFlag = 51;
    SetupIChoiceCount = 1;
    setup_panel();
    setup_title(Main_Setup_Menu[2]);
    setup_text48(140, 175, SETUP_BLUE, SETUP_WHITE, SongVolumeControlItem[0]);
    number_entry_clear();
    number_box_draw();
    setup_text32(160, 325, SETUP_WHITE, SETUP_BLACK, Input_SongNOMsg[0]);
    // The text buffers emptied whole (an entry writes behind its text's end), the display
    // buffers by their first byte.
    for (const auto& [text, size] : {std::pair<char*, size_t>{Song_Info_Singer, sizeof Song_Info_Singer},
                                     {Song_Info_SongName, sizeof Song_Info_SongName},
                                     {Song_Info_SingerWord, sizeof Song_Info_SingerWord},
                                     {Song_Info_SongWord, sizeof Song_Info_SongWord}})
        memset(text, 0, size);
    for (char* text : {Song_Info_SongNo, Song_Info_Country, Song_Info_Language, Song_Info_SongTone, Song_Info_SongCnt,
                       Song_Info_Dance, Song_Info_SongMode, Song_Info_SongType})
        text[0] = '\0';
    // The record is zeroed with the texts, so nothing of the song edited before can show up under
    // the next number.
    memset(&g_Setup_SongData, 0, sizeof g_Setup_SongData);
    tv_setup_pinyin_reset();
    TVSeup_SpareInputChange_Flag = 0;
    TVSetup_NInputPoint = 0;
    Modified_ContentFlag = 0;
    FindSong_Flag = 0;
    sub_menu_nowpage = 1;
    Shwo_TVContentOnHDSurface();
}

void Show_Extracted_SongInfo(unsigned char sub_page) {
    // Read before SetupIChoiceCount is overwritten below, as -1 is the only sign that up_down came
    // from the following sub-page.
    const bool upward = SetupIChoiceCount == -1;
    const int p = std::clamp((int)sub_page, 1, 3);
    MTBox(80, 75, 640, 415, SETUP_PANEL);
    SetupPageFlag = 816;
    // Set before anything else is worked out, because row positions, labels, text rows and the
    // last row all depend on the current sub-page.
    sub_menu_nowpage = p;
    prepare(p);
    // Going up from sub-page 2 lands on row 5 of sub-page 1; going down from sub-page 1 lands on
    // row 1 of sub-page 2. Sub-page 1 opens on row 2 because its number row cannot be chosen.
    const int chosen = upward && p != 3 ? 5 : p == 1 ? 2 : 1;
    SetupIChoiceCount = chosen;
    if (text_row(chosen)) enter_text_row(chosen);
    for (int row = 1; row <= last_row(); row++) {
        setup_text32(85, row_y(row), SETUP_WHITE, SETUP_BLACK, label(row));
        draw_value(row, row == chosen);
    }
    char counter[8];
    snprintf(counter, sizeof counter, "%d/3", p);
    setup_text32(480, 85, SETUP_WHITE, SETUP_BLACK, counter);
    // The footer has to match the chosen row. Opening on a choice row shows the help and resets
    // the input method; opening upwards on row 5 shows the input method on sub-page 1 or the
    // initials footer on sub-page 2.
    if (!upward || p == 3) {
        TVSeup_SpareInputChange_Flag = 0;
        help_lines();
    } else if (p == 1) {
        setup_input_method_caption();
    } else {
        initials_footer();
    }
    Shwo_TVContentOnHDSurface();
}
