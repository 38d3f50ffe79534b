// The setup menu's one key entry: the network block of the basic settings first, the add-song
// preview of page 2, then every key by its code to the current page's handler (page map in
// setup_page_keys).
#include <cstdint>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/serial/vexo_rtc.h"
#include "core/setup.h"
#include "library/add_song.h"
#include "playback/next_song.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/setup/entry_keys.h"
#include "tv_ui/setup/page_keys.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_frame.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/setup/singer_pages.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/vexo_vga.h"

// Main thread only.
int sub_menu_nowpage = 1;
int SetupIChoiceCount;
// Gates the cursor and page keys: 0 lets them reach the open page, 1 sends them to
// setup_network_list_key, 2 drops them.
int SetupIChoiceCountSub;
unsigned char Input_PassWordFlag;
unsigned int ReadSongTxtFlag;

namespace {
constexpr char KEY_NEXT_PAGE = 20, KEY_PREV_PAGE = 23, KEY_SYMBOL = 24, KEY_SAVE = 25, KEY_LEFT = 28,
               KEY_DOWN = 29, KEY_BACK = 64, KEY_UP = 68, KEY_RIGHT = 72, KEY_OK = 81, KEY_DELETE = 85,
               KEY_METHOD = 92;
constexpr int CLOCK_PAGE = 84;

bool singer_list(int page) { return page >= 800 && page <= 809; }
bool number_entry_page(int page) { return page == 565 || page == 49 || page == 51 || page == 67; }
// Item 6 of page 68 takes no text: typed keys, Delete and the input-method key are ignored while
// it is chosen.
bool message_item6(void) { return SetupPageFlag == 68 && SetupIChoiceCount == 6; }

void log_page(void) {
    DPRINTF(1, " SetupPageFlag = 0x%02x, SetupIChoiceCount = %d, sub_menu_nowpage = %d *******************",
            SetupPageFlag, SetupIChoiceCount, sub_menu_nowpage);
}

// Back while the add-song video plays on page 2: full-size windows again, the player held
// after the video, and the page's own hint.
void stop_preview(void) {
    // Either window may be missing, so each is tested on its own; the settings are read first so
    // that fields not set here keep their values.
    if (g_window_TV != nullptr) {
        NEXUS_VideoWindowSettings tv;
        NEXUS_VideoWindow_GetSettings(g_window_TV, &tv);
        tv.zorder = 0;
        // With TV_format_bak at 3 or less only the z-order changes; the window keeps its position,
        // visibility and alpha.
        if (g_basic_setting.TV_format_bak > 3) {
            // Width 0: the whole display in its current format.
            tv.position = {0, 0, 0, 0};
            tv.visible = true;
            tv.alpha = 255;
        }
        NEXUS_VideoWindow_SetSettings(g_window_TV, &tv);
    }
    if (g_window_VGA != nullptr) {
        NEXUS_VideoWindowSettings touch;
        NEXUS_VideoWindow_GetSettings(g_window_VGA, &touch);
        touch.position = {0, 0, 1280, 720};
        touch.visible = true;
        touch.zorder = 1;
        touch.alpha = 255;
        NEXUS_VideoWindow_SetSettings(g_window_VGA, &touch);
    }
    // Ends the state in which Proc_SetupMenu drops keys on page 2; the next key is dispatched
    // normally.
    g_Preview_Flag = 0;
    g_song_play_status = 4;
    SendIR(25);
    setup_hint(Add_Song_Viedo_Message[0]);
    Shwo_TVContentOnHDSurface();
}

// The first matching branch takes Delete, and pages matching none ignore it. Singer lists and page
// 816 have their own erasers here although entry_key sends their typing to Proc_SongNOInput, so a
// new text page needs a branch in both functions.
void delete_key(char key) {
    const int page = SetupPageFlag;
    if (Input_PassWordFlag != 0 && page == 1) Proc_SystemPassword_Setting(key);
    else if (Enter_Count != 0 && number_entry_page(page)) Proc_SongNOInput(key);
    else if (singer_list(page)) Proc_SingerNameDel();
    else if (page == 816) Proc_SongInfo_BackSpace();
    else if (page == 68) { if (!message_item6()) Proc_PersonalizedMsgDel(); }
    else if (page == CLOCK_PAGE) RTC_Modify_Time(key);
}

// Receives each code the switch in Proc_SetupMenu doesn't name, including key 0 on the clock page.
// Page 35 has a branch here but none in delete_key.
void entry_key(char key) {
    const int page = SetupPageFlag;
    if (Input_PassWordFlag != 0 && page == 1) Proc_SystemPassword_Setting(key);
    else if (page == 35 || number_entry_page(page) || singer_list(page) || page == 816) Proc_SongNOInput(key);
    else if (page == CLOCK_PAGE) RTC_Modify_Time(key);
    else if (page == 68) { if (!message_item6()) Proc_PersonalizedMsgInput(key); }
}
}  // namespace

// The early returns run before the switch and keep a key from the general handlers, so their order
// decides who owns it: key 0, then the network block, then a running preview.
void Proc_SetupMenu(char IR_KEY) {
    if (IR_KEY == 0 && SetupPageFlag != CLOCK_PAGE) return;
    // A false return means the block left the key alone, and it goes on through the normal
    // dispatch.
    if (SetupPageFlag == 4 && sub_menu_nowpage == 5 && setup_network_block(IR_KEY)) return;
    // While the preview runs and neither copy flag is set, Back stops it and other keys are
    // dropped.
    if (SetupPageFlag == 2 && usb_copy_flag == 0 && copy_disc_flag == 0 && g_Preview_Flag == 1) {
        log_page();
        if (IR_KEY == KEY_BACK) stop_preview();
        return;
    }
    // On the clock page the arrows and OK go straight to RTC_Modify_Time, past the Proc_TVSetup
    // handlers and their SetupIChoiceCountSub gate; Back and the page keys still take the common
    // path.
    const bool clock = SetupPageFlag == CLOCK_PAGE;
    switch (IR_KEY) {
        case KEY_NEXT_PAGE: case KEY_PREV_PAGE: Proc_TVSetup_PageUp_PageDn(IR_KEY); break;
        case KEY_SYMBOL: Proc_SymbolInput(); break;
        case KEY_SAVE: Save_SongInfo(); break;
        case KEY_LEFT: case KEY_RIGHT: clock ? RTC_Modify_Time(IR_KEY) : Proc_TVSetup_Left_Right(IR_KEY); break;
        case KEY_DOWN: case KEY_UP: clock ? RTC_Modify_Time(IR_KEY) : Proc_TVSetup_Up_Down(IR_KEY); break;
        case KEY_BACK: Proc_TVSetup_Return(); break;
        case KEY_OK: clock ? RTC_Modify_Time(IR_KEY) : Proc_TVSetup_Enter(); break;
        case KEY_DELETE: delete_key(IR_KEY); break;
        case KEY_METHOD:
            if (g_SetupFlag != 0 && !message_item6()) Proc_ChangeInputMethod();
            break;
        default: entry_key(IR_KEY); break;
    }
}

// Finds a page's key table by inclusive range: 805 falls within 800 to 809 and yields
// singer_list_keys. The ranges don't overlap, so the order of the rows doesn't matter. The result
// is null for pages handled elsewhere, such as 1 and 84, and a table may itself hold null
// handlers, so callers test both.
const SetupPageKeys* setup_page_keys(int page) {
    static const struct {
        int first, last;
        const SetupPageKeys* keys;
    } map[] = {
        {4, 4, &basic_setting_keys},     {49, 49, &song_volume_keys},     {50, 50, &singer_category_keys},
        {51, 51, &song_number_keys},     {67, 67, &public_play_keys},     {68, 68, &message_keys},
        {74, 74, &drive_update_keys},    {76, 76, &machine_info_keys},    {560, 560, &delete_confirm_keys},
        {565, 565, &number_delete_keys}, {800, 809, &singer_list_keys},   {816, 816, &song_editor_keys},
        {241, 241, &singer_save_keys},
    };
    for (const auto& m : map)
        if (page >= m.first && page <= m.last) return m.keys;
    return nullptr;
}

void Proc_TVSetup_Up_Down(char IR_KEY) {
    if (SetupIChoiceCountSub == 2) return;
    if (SetupIChoiceCountSub == 1) {
        setup_network_list_key(IR_KEY);
        return;
    }
    log_page();
    // A true return ends the key here; page 1 and the key table are tried only after it.
    if (setup_menu_page_up_down(IR_KEY)) return;
    if (SetupPageFlag == 1) {
        password_page_up_down(IR_KEY);
        return;
    }
    const SetupPageKeys* keys = setup_page_keys(SetupPageFlag);
    if (keys != nullptr && keys->up_down != nullptr) keys->up_down(IR_KEY);
}

void Proc_TVSetup_PageUp_PageDn(char IR_KEY) {
    if (SetupIChoiceCountSub == 2) return;
    if (SetupIChoiceCountSub == 1) {
        setup_network_list_key(IR_KEY);
        return;
    }
    const SetupPageKeys* keys = setup_page_keys(SetupPageFlag);
    // True means the page has finished with the key; a missing handler or false falls through to
    // the hint handling below.
    if (keys != nullptr && keys->page_key != nullptr && keys->page_key(IR_KEY)) return;
    if (SetupPageFlag == 4 && (sub_menu_nowpage == 3 || sub_menu_nowpage == 4) && SetupIChoiceCount == 5) {
        setup_basic_item5_hint();
        return;
    }
    g_WaitForTouchScreenData = 0;
    setup_hint(nullptr);
    Shwo_TVContentOnHDSurface();
}

// Unlike the up/down and page keys, left and right aren't held back by SetupIChoiceCountSub;
// neither is OK.
void Proc_TVSetup_Left_Right(char IR_KEY) {
    if (SetupPageFlag == 1) {
        password_page_left_right(IR_KEY);
        return;
    }
    const SetupPageKeys* keys = setup_page_keys(SetupPageFlag);
    if (keys != nullptr && keys->left_right != nullptr) keys->left_right(IR_KEY);
}

void Proc_TVSetup_Enter(void) {
    if (setup_menu_page_enter()) return;
    if (SetupPageFlag == 1) {
        password_page_enter();
        return;
    }
    const SetupPageKeys* keys = setup_page_keys(SetupPageFlag);
    if (keys != nullptr && keys->enter != nullptr) keys->enter();
}
