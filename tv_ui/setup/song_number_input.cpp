// The digit and Delete keys of the setup pages: song numbers typed on pages 49, 51, 67 and 565,
// the commands of the smart-delete menu (35) and of the singer lists (800-809), and the text
// rows of the song editor (816). Main thread only.
#include <cstring>

#include "core/settings/side_settings.h"
#include "core/setup.h"
#include "library/delete_tool.h"
#include "platform/host/bkni.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/menus/menu_screen.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/setup/entry_keys.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/setup/singer_editor.h"
#include "tv_ui/setup/singer_name_input.h"
#include "tv_ui/setup/song_number.h"
#include "tv_ui/setup/song_volume.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

namespace {
constexpr unsigned MESSAGE_MS = 1000;
// Also the length Enter_NO may reach, with its NUL at index 8, and the count compared and copied
// into an entry's number.
constexpr int NUMBER_DIGITS = 8;

bool digit(char key) { return key >= '0' && key <= '9'; }

void box_text(void) {
    char slots[9];
    number_entry_slots(slots);
    setup_text48(315, 175, SETUP_BLUE, SETUP_WHITE, slots);
}

// ---- Page 35: the smart-delete menu's methods ----
void smart_delete_key(char key) {
    // A method already chosen holds the menu: further digits do nothing while the flag is set.
    if (new_delete_flag != 0) return;
    // Leaves before the flag is set, so opening this page does not count as a chosen method.
    if (key == '5') {
        Show_NumDelSong();
        return;
    }
    if (key < '1' || key > '4') return;
    // The method is kept as a number, so '3' is stored as 3. Keys 1 and 2 share one call below and
    // differ only in this value.
    new_delete_flag = 1;
    new_delete_method = (uint8_t)(key - '0');
    MTBox(80, 75, 640, 415, SETUP_PANEL);
    setup_title(Add_Del_SongMenu[2]);
    setup_text48(290, 83, SETUP_RED, SETUP_WHITE, "--");
    MTBox(140, 119, 580, 122, SETUP_BLACK);
    if (key == '3')
        MTShow_DeleteHistory_List();
    else if (key == '4')
        MTClean_DeleteHistory_List();
    else
        delete_tool_marking();
    Shwo_TVContentOnHDSurface();
}

// ---- Page 51: the number of the song to edit ----
void song_info_look_up(void) {
    // A hit also copies the record into g_Setup_SongData and its volume into
    // TVSetup_PrivateVolume. Copy_SongInfo fills the text buffers from that record, so the search
    // has to come first.
    FindSong_Flag = (unsigned char)Find_SongExist(Enter_NO);
    if (FindSong_Flag == 0) {
        number_box_not_found();
        return;
    }
    Copy_SongInfo();
    // Save_SongInfo acts only on this page with FindSong_Flag at 1, and from here on digits go to
    // the editor's text rows.
    SetupPageFlag = 816;
    sub_menu_nowpage = 1;
    SetupIChoiceCount = 2;
    Show_Extracted_SongInfo(1);
}

void song_info_number_key(char key) {
    if (SetupIChoiceCount != 1) return;
    // Tested before number_box_key raises the count: afterwards the eighth digit would find 8 held
    // and not be marked as input.
    if (digit(key) && Enter_Count < NUMBER_DIGITS) SongNOInputted = 1;
    if (number_box_key(key)) song_info_look_up();
}

// ---- Page 67: the song numbers of the public-play entries ----
constexpr int PUBLIC_NUMBER_X = 240, PUBLIC_CHANNEL_X = 400, PUBLIC_MESSAGE_Y = 380;

// Rows count from 0 and stand 35 pixels apart: row 0 is at 205, row 4 at 345, just above the
// message line at 380.
int public_row_y(void) { return 205 + 35 * SetupIChoiceCount; }
// Five entries to a sub-page, pages from 1 and rows from 0: page 2, row 3 gives entry 8.
int public_entry(void) { return (sub_menu_nowpage - 1) * 5 + SetupIChoiceCount; }

// Centres the text on x 330, taking each byte as 16 pixels wide: 10 bytes start at 250. It blocks
// for the second, then clears the strip without showing that; the caller's next surface update
// does.
void public_message(const char* text) {
    setup_text32(330 - 8 * (int)strlen(text), PUBLIC_MESSAGE_Y, SETUP_RED, SETUP_WHITE, text);
    Shwo_TVContentOnHDSurface();
    BKNI_Sleep(MESSAGE_MS);
    TV_FillSurface(80, PUBLIC_MESSAGE_Y, 560, 32, SETUP_PANEL);
}

// Clears all eight digit places first, so a number shortened by Delete leaves no old digit behind.
// The caller shows the surface.
void public_number_draw(void) {
    TV_FillSurface(PUBLIC_NUMBER_X, public_row_y(), 128, 32, SETUP_PANEL);
    setup_text32(PUBLIC_NUMBER_X, public_row_y(), SETUP_WHITE, SETUP_BLACK, Enter_NO);
}

// Only entries whose flag is 1 count, since Delete clears the flag but leaves the old number in
// Multi_SongNo. The entry being typed is skipped.
bool public_duplicate(int entry) {
    for (int i = 0; i < PUBLIC_PLAY_ENTRIES; i++)
        if (i != entry && Multi_PublicPlay_FindSong_Flag[i] == 1 &&
            memcmp(MultiPlayList[i].Multi_SongNo, Enter_NO, NUMBER_DIGITS) == 0)
            return true;
    return false;
}

// Settles a full number in one of three ways: unknown, already held by another entry, or taken.
// The first two empty the typed number so the row can be typed again; only the third sets the
// entry's flag.
void public_lookup(int entry) {
    MULTI_PUBLICPLAY& e = MultiPlayList[entry];
    const int y = public_row_y();
    if (Find_SongExist(Enter_NO) == 0) {
        memset(e.Multi_SongNo, 0, sizeof e.Multi_SongNo);
        Multi_PublicPlay_FindSong_Flag[entry] = 0;
        public_message(No_SongFindMsg[0]);
        number_entry_clear();
        // 400 wide, so the channel column at x 400 is cleared along with the number; a duplicate
        // clears the number alone.
        TV_FillSurface(PUBLIC_NUMBER_X, y, 400, 32, SETUP_PANEL);
    } else if (public_duplicate(entry)) {
        public_message(setup_umsg[8]);
        number_entry_clear();
        TV_FillSurface(PUBLIC_NUMBER_X, y, 128, 32, SETUP_PANEL);
    } else {
        FindSong_Flag = 1;
        memcpy(e.Multi_SongNo, Enter_NO, NUMBER_DIGITS);
        e.Multi_SongNo[NUMBER_DIGITS] = '\0';
        e.Song_Chanel = 0;
        Multi_PublicPlay_FindSong_Flag[entry] = 1;
        setup_text32(250, 165, SETUP_WHITE, SETUP_BLACK, TVSetup_PublicPlayMenu[3]);
        setup_text32(400, 165, SETUP_BLUE, SETUP_WHITE, TVSetup_PublicPlayMenu[4]);
        setup_text32(PUBLIC_CHANNEL_X, y, SETUP_WHITE, SETUP_BLACK, msg[28]);
        // The digits stay held: Delete right after reopens the entry.
    }
    Shwo_TVContentOnHDSurface();
}

void public_play_key(char key) {
    if (SetupIChoiceCount < 0 || SetupIChoiceCount > 4 || Multi_PublicPlayFlag == 0) return;
    const int entry = public_entry();
    if (entry < 0 || entry >= PUBLIC_PLAY_ENTRIES) return;
    if (key == SETUP_KEY_DELETE) {
        // A settled entry's number goes back into the typing buffer before its last digit is
        // dropped: 12345678 becomes 1234567 with a count of 7, and the next digit triggers a new
        // lookup.
        if (Multi_PublicPlay_FindSong_Flag[entry] == 1) {
            memcpy(Enter_NO, MultiPlayList[entry].Multi_SongNo, NUMBER_DIGITS);
            Enter_NO[NUMBER_DIGITS] = '\0';
            Enter_Count = NUMBER_DIGITS;
        }
        TV_FillSurface(PUBLIC_CHANNEL_X, public_row_y(), 240, 32, SETUP_PANEL);
        MultiPlayList[entry].Song_Chanel = 0;
        if (Enter_Count > 0) Enter_NO[--Enter_Count] = '\0';
        Multi_PublicPlay_FindSong_Flag[entry] = 0;
        public_number_draw();
        Shwo_TVContentOnHDSurface();
        return;
    }
    // A settled entry takes no digits until Delete reopens it.
    if (Multi_PublicPlay_FindSong_Flag[entry] == 1 || Enter_Count >= NUMBER_DIGITS) return;
    Enter_NO[Enter_Count++] = key;
    Enter_NO[Enter_Count] = '\0';
    SongNOInputted = 1;
    public_number_draw();
    Shwo_TVContentOnHDSurface();
    // The lookup runs after the eighth digit is on screen, because its messages hold the thread
    // for a second.
    if (Enter_Count == NUMBER_DIGITS) public_lookup(entry);
}

// ---- Pages 800-809: the singer list's commands, or the open name entry ----
void singer_list_key(char key) {
    // While a singer's name is being changed or added, digits belong to the name, not to the
    // commands below.
    if (Modified_SingerNameFlag != 0 || ADD_SINGERFLAG != 0) {
        Proc_SingerNameInput(key);
        return;
    }
    switch (key) {
        case '1': Proc_ModifiedSingerName(); break;
        case '2': Proc_DeleSinger(); break;
        case '3': Proc_AddSinger(); break;
        case '4': case '7': Exchange_SingerPosition(key); break;
        default: break;
    }
}
}  // namespace

void song_info_number_enter(void) {
    // The order matters: the short number is filled out only on row 1 and only when incomplete.
    // Eight digits were already looked up as the last one was typed.
    if (SetupIChoiceCount != 1 || Enter_Count == 8 || !number_entry_fill_short()) return;
    SongNOInputted = 1;
    number_box_draw();
    Shwo_TVContentOnHDSurface();
    song_info_look_up();
}

// Draws without showing the surface, so callers follow it with Shwo_TVContentOnHDSurface.
void number_box_draw(void) {
    MTBox(315, 170, 515, 225, SETUP_YELLOW);
    box_text();
}

// Any key but Delete is appended as it is, so the caller must pass digits only; Proc_SongNOInput
// filters them. A ninth digit returns false and so does not repeat the lookup.
bool number_box_key(char key) {
    if (key == SETUP_KEY_DELETE) {
        if (Enter_Count == 0) return false;
        Enter_NO[--Enter_Count] = '\0';
    } else {
        if (Enter_Count >= NUMBER_DIGITS) return false;
        Enter_NO[Enter_Count++] = key;
        Enter_NO[Enter_Count] = '\0';
    }
    number_box_draw();
    Shwo_TVContentOnHDSurface();
    return key != SETUP_KEY_DELETE && Enter_Count == NUMBER_DIGITS;
}

void number_box_not_found(void) {
    setup_text48(160, 255, SETUP_RED, SETUP_WHITE, No_SongFindMsg[0]);
    Shwo_TVContentOnHDSurface();
    BKNI_Sleep(MESSAGE_MS);
    MTBox(160, 250, 640, 305, SETUP_PANEL);
    number_entry_clear();
    number_box_draw();
    Shwo_TVContentOnHDSurface();
}

void Proc_SongNOInput(char IR_KEY) {
    if (!digit(IR_KEY) && IR_KEY != SETUP_KEY_DELETE) return;
    const int page = SetupPageFlag;
    // Delete reaches only the four pages that take a song number; on other pages it ends here.
    if (IR_KEY == SETUP_KEY_DELETE) {
        if (page == 49) song_volume_number_key(IR_KEY);
        else if (page == 51) song_info_number_key(IR_KEY);
        else if (page == 67) public_play_key(IR_KEY);
        else if (page == 565) number_delete_key(IR_KEY);
        return;
    }
    if (page == 35) smart_delete_key(IR_KEY);
    else if (page == 49) song_volume_number_key(IR_KEY);
    else if (page == 51) song_info_number_key(IR_KEY);
    else if (page == 67) public_play_key(IR_KEY);
    else if (page == 565) number_delete_key(IR_KEY);
    else if (page >= 800 && page <= 809) singer_list_key(IR_KEY);
    else if (page == 816 && (SetupIChoiceCount == 4 || SetupIChoiceCount == 5)) Proc_SongInfo_InputMethod(IR_KEY);
}
