// The basic-settings page (page 4): five sub-pages of at most five items, the values they
// edit and the settings file they reread. The network sub-page (5) draws through its own
// module; the keys are in basic_keys.cpp. Main thread only.
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "core/log/vexo_debug.h"
#include "core/settings/setting_replace.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "net/ftp_server.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_fs.h"
#include "playback/effects/sound_effects.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/setup/basic_page.h"
#include "tv_ui/setup/page_keys.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_frame.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/vexo_vga.h"

// Main thread only.
int Need_ReadBasicSettingFlag;

namespace {
constexpr int BASIC_PAGE = 4, LABEL_X = 120;
constexpr size_t SETTINGS_SIZE = sizeof(SYSTME_BASICSETTING);

// Languages from '3' up are the Latin ones: there the "->" marks follow the label's width, and
// change_language leaves the value alone.
bool latin(void) { return g_SetupData.Language >= '3'; }
// Items 1 to 5 stand at 140, 195, 250, 305 and 360. The value functions below use the same rows as
// plain numbers, so both must be moved together.
int item_y(int item) { return 140 + 55 * (item - 1); }

// Row of a table, or "" for a value no row names (a damaged file can hold any byte).
template <size_t N>
const char* row(const char* const (&table)[N], int index) {
    // Callers pass a stored character minus '0', so a byte below '0' arrives as a negative index;
    // both bounds are checked before the table is read.
    return index >= 0 && index < (int)N && table[index] != nullptr ? table[index] : "";
}

// A value of the fixed columns: its area filled with the panel first, then the text.
void value48(int x, int y, int x_end, int y_end, const char* text) {
    // Without the fill, a shorter value would leave the tail of a longer one on the screen.
    TV_FillSurface(x, y, x_end - x, y_end - y, SETUP_PANEL);
    show_str48((uint16_t)x, (uint16_t)y, SETUP_WHITE, SETUP_BLACK, text);
}

// Item n of the shown sub-page: its label, highlighted or plain.
const char* label(int sub_page, int item) {
    // The table holds five labels per sub-page in one run: sub-page 3, item 4 gives 5 * 2 + 3 =
    // 13.
    const int n = 5 * (sub_page - 1) + item - 1;
    // The item is checked by itself, because item 0 or 6 would otherwise pick a label of the
    // neighbouring sub-page.
    return item >= 1 && item <= 5 ? row(System_BasicSetingMenu, n) : "";
}
void draw_label(int sub_page, int item, bool chosen) {
    setup_item(item, LABEL_X, label(sub_page, item), chosen ? ItemLook::Chosen : ItemLook::Normal);
}

// "->" behind an item: at its fixed column, or right behind the label in the Latin UI.
void draw_arrow(int sub_page, int item, int x) {
    if (latin()) x = LABEL_X + Get_String_Length(1, label(sub_page, item));
    show_str48((uint16_t)x, (uint16_t)item_y(item), SETUP_WHITE, SETUP_BLACK, "->");
}

// The guide-vocal level as this page takes it: a byte outside '0'-'3' counts as '0'.
char man_voice(void) {
    const char v = g_basic_setting.ManVoice;
    return v >= '0' && v <= '3' ? v : '0';
}

// ---- values ----
void show_language(void) {
    const char* name = row(SetupValue2, g_SetupData.Language - '0');
    if (latin()) {
        const int w = Get_String_Length(1, label(1, 1));
        // The 48 pixels after the label are the room of the "->" that draw_arrow puts there; the
        // value begins behind them and its area is cleared up to 640.
        TV_FillSurface(LABEL_X + w + 48, item_y(1), 640 - (LABEL_X + w + 48), 48, SETUP_PANEL);
        setup_text48(LABEL_X + w + 48, item_y(1), SETUP_WHITE, SETUP_BLACK, name);
    } else {
        value48(380, item_y(1), 640, item_y(1) + 48, name);
    }
}
void show_cloud(void) { value48(536, 195, 616, 250, ON_OFF_MSG[g_basic_setting.CloudAddLocalFlag != 0 ? 0 : 1]); }
// Only '0' selects row 1 here, while the two flags below need exactly '1' for row 0, so an
// unexpected byte shows differently.
void show_singer_pictures(void) { value48(440, 140, 570, 190, ON_OFF_MSG[g_basic_setting.SingerPixFlag == '0' ? 1 : 0]); }
void show_amp_volume(void) { value48(440, 195, 570, 245, ON_OFF_MSG[g_basic_setting.Internal_Vol == '1' ? 0 : 1]); }
void show_effect_memory(void) { value48(440, 250, 570, 300, ON_OFF_MSG[g_basic_setting.Audio_EffectFlag == '1' ? 0 : 1]); }
void show_bbe_restore(void) { value48(410, 305, 580, 360, row(Audio_Effect, g_basic_setting.Audio_EffectRecordFlag - '0')); }
// Shows the copy in g_SetupData, not nextsonghint itself; basic_page_change has to update both
// before calling this.
void show_next_hint(void) { value48(440, 360, 540, 410, row(SetupValue3, g_SetupData.VGA_ShowMsg - '0')); }
void show_man_voice(void) { value48(440, 140, 540, 190, row(set_manvoice, man_voice() - '0')); }
void show_search(void) {
    // Language '2' has its "->" at 430 instead of 360 (see draw_arrows), so the value moves right
    // to 478, just behind the 48 pixel wide mark.
    const int x = g_SetupData.Language == '2' ? 478 : 430;
    value48(x, 195, x + 150, 245, row(PS2_INPUT_Txt, g_basic_setting.SearchSong));
}
void show_peripheral(void) {
    TV_FillSurface(410, 250, 230, 50, SETUP_PANEL);
    const char* name = row(SysPeripheral_Device, g_basic_setting.peripheral_device - '0');
    // The name is centred on 525, the middle of the cleared 410 to 640, by its bytes: 24 pixels
    // each in the large font, 16 in the small one. Four bytes in the large font start at 525 - 48
    // = 477.
    const int len = (int)strlen(name);
    if (g_basic_setting.peripheral_device == '0')
        show_str48((uint16_t)(525 - 12 * len), 250, SETUP_WHITE, SETUP_BLACK, name);
    else
        show_str32((uint16_t)(525 - 8 * len), 258, SETUP_WHITE, SETUP_BLACK, name);
}
void show_volume(void) {
    char n[8];
    snprintf(n, sizeof n, "%d", g_SystemVolume);
    value48(440, 140, 515, 190, n);
}
void show_wechat(void) { value48(420, 250, 564, 300, VGA_DemandMode[g_basic_setting.wechat == 2 ? 1 : 0]); }
void show_tv_format(void) { value48(380, 360, 640, 415, row(TV_video_format, g_basic_setting.TV_format)); }

// ---- the settings file, reread on the first drawing after the main menu ----
// false when it can be opened neither as it is nor after writing the defaults.
bool reread_settings(void) {
    char path[96];
    snprintf(path, sizeof path, "%s/basicsetting%s.dat", "/mnt/vod_tolm", SN);
    const char effect = g_basic_setting.Audio_EffectFlag;  // a run-time switch, never the file's
    FILE* f = plat_fopen(path, "rb");
    if (f == nullptr) {
        DPRINTF(1, "can't find %s file,create default \n", path);
        Create_DefaultBasicSetting();
        // Put back after the defaults, so the run-time value holds whatever the defaults contain.
        g_basic_setting.Audio_EffectFlag = effect;
        f = plat_fopen(path, "rb");
        if (f == nullptr) {
            DPRINTF(1, "read %s fail !!!\n", path);
            return false;
        }
    }
    SYSTME_BASICSETTING rec;
    const size_t got = fread(&rec, 1, sizeof rec, f);
    // The read must give the full record and then the end of the file; a longer file is refused as
    // well as a short one, since its bytes may not match this layout.
    const bool whole = got == SETTINGS_SIZE && fgetc(f) == EOF;
    fclose(f);
    sync();
    // The defaults stand in for a damaged file. Need_ReadBasicSettingFlag stays 0 on this path, so
    // the next full drawing reads the file again.
    if (!whole) {
        Create_DefaultBasicSetting();
        g_basic_setting.Audio_EffectFlag = effect;
        return true;
    }
    // Corrected in the local record before it replaces the live settings, so the rest of the
    // program does not meet the bad value from here.
    if (rec.peripheral_device < '0' || rec.peripheral_device > '3') {
        DPRINTF(1, "error peripheral_device value 0x%x\n", (unsigned)(unsigned char)rec.peripheral_device);
        rec.peripheral_device = '1';
    }
    rec.Audio_EffectFlag = effect;
    setting_replace(g_basic_setting, rec);
    // Stops further rereads. Changes are made in g_basic_setting, and turning a sub-page draws
    // with reread on, so without this the file's older values would come back over them.
    Need_ReadBasicSettingFlag = 1;
    return true;
}

// The hint bar of item 5 on sub-pages 3 and 4 at x (centred when x < 0); on sub-page 3 it arms
// the touch calibration.
void item5_hint(int sub_page, int x) {
    const char* text = sub_page == 3 ? TouchScreen_Adjust[0] : OutputModeMsg[0];
    // Centred on a 720 pixel wide screen: a text 240 wide starts at 240.
    if (x < 0) x = (720 - Get_String_Length(1, text)) / 2;
    if (sub_page == 3) g_WaitForTouchScreenData = 1;
    MTBox(80, 415, 640, 463, SETUP_BLUE);
    setup_text48(x, 415, SETUP_YELLOW, SETUP_BLACK, text);
}

// The highlighted item of sub-page 1, by the page the drawing came from.
int first_subpage_item(int previous) {
    int item;
    // A return from a page numbered 65 or more puts the cursor back by that number: 67 gives item
    // 3, 68 item 4, and 74 is mapped to 5. A result outside 1 to 5, such as 76 - 64 = 12, ends as
    // item 1 below.
    if (previous >= 65) item = previous == 74 ? 5 : previous - 64;
    else if (previous == 0 || SetupIChoiceCount > 0) item = 1;
    else if (SetupIChoiceCount < 0) item = 5;
    else item = previous;
    return item >= 1 && item <= 5 ? item : 1;
}

void draw_subpage_1(int previous) {
    const int chosen = first_subpage_item(previous);
    for (int item = 1; item <= 5; item++) draw_label(1, item, item == chosen);
    draw_arrow(1, 1, 312);
    show_language();
    show_str48(456, 195, SETUP_WHITE, SETUP_BLACK, "->");
    show_cloud();
    // Until here the count was a request (negative for the last item) that first_subpage_item
    // read; from now on it is the real cursor position.
    SetupIChoiceCount = chosen;
}

// Sub-pages 2-4: the values, then the labels with their "->" marks.
void draw_values(int sub_page) {
    if (sub_page == 2) {
        show_singer_pictures();
        show_amp_volume();
        show_effect_memory();
        show_bbe_restore();
        show_next_hint();
    } else if (sub_page == 3) {
        show_man_voice();
        show_search();
        show_peripheral();
    } else {
        show_volume();
        show_wechat();
        show_tv_format();
    }
}
// Drawn after the values, because each value clears its area first: behind a Latin label 300 wide
// the mark starts at 420, inside the area show_bbe_restore fills.
void draw_arrows(int sub_page) {
    if (sub_page == 2) {
        for (int item = 1; item <= 5; item++) draw_arrow(2, item, 360);
    } else if (sub_page == 3) {
        draw_arrow(3, 1, 360);
        draw_arrow(3, 2, g_SetupData.Language == '2' ? 430 : 360);
        draw_arrow(3, 3, 360);
    } else {
        // Items 2 and 4 have no mark: they hold no value and open their own pages with OK.
        draw_arrow(4, 1, 360);
        draw_arrow(4, 3, 360);
        draw_arrow(4, 5, 330);
    }
}

void draw(int sub_page, bool reread) {
    // Taken before the flag is overwritten; sub-page 1 and the network sub-page choose their
    // cursor by the page left behind.
    const int previous = SetupPageFlag;
    SetupPageFlag = BASIC_PAGE;
    setup_panel();
    setup_title(Main_Setup_Menu[3]);
    char counter[8];
    snprintf(counter, sizeof counter, "%d/5", sub_page);
    show_str32(580, 95, SETUP_BLUE, SETUP_WHITE, counter);
    // If the reread fails, only the panel, title and counter are shown, and sub_menu_nowpage and
    // the cursor keep their former values.
    if (reread && Need_ReadBasicSettingFlag == 0 && !reread_settings()) {
        Shwo_TVContentOnHDSurface();
        return;
    }
    sub_menu_nowpage = sub_page;
    if (sub_page == 1) {
        draw_subpage_1(previous);
    } else if (sub_page == 5) {
        setup_network_draw(previous);
    } else {
        // A negative count is the callers' request to open on the last item, as when moving up
        // from the next sub-page; otherwise the cursor starts on item 1.
        const bool last = SetupIChoiceCount < 0;
        if (last && (sub_page == 3 || sub_page == 4)) item5_hint(sub_page, sub_page == 3 ? 176 : -1);
        draw_values(sub_page);
        for (int item = 1; item <= 5; item++) draw_label(sub_page, item, item == (last ? 5 : 1));
        draw_arrows(sub_page);
        SetupIChoiceCount = last ? 5 : 1;
    }
    Shwo_TVContentOnHDSurface();
}

// ---- the item changes ----
void change_language(void) {
    // Both keys step the same way, '0' to '2' to '1' and back to '0'.
    const char old = g_SetupData.Language;
    char next;
    switch (old) {
        case '0': next = '2'; break;
        case '2': next = '1'; break;
        case '1': next = '0'; break;
        default: return;
    }
    // Keeps the language from before the first change, -1 meaning none kept yet: going '0', '2',
    // '1' leaves '0' here.
    if (g_SetupData_Language_bak == -1) g_SetupData_Language_bak = old;
    g_SetupData.Language = next;
    g_basic_setting.system_language = next;
    g_Language_Index = next == '2' ? 2 : next == '1' ? 1 : 0;
    Change_Message();
    // Everything is redrawn since all texts change, but without a reread. The cursor count is 1
    // here, so the cursor stays on the language item.
    draw(1, false);
}

void change_cloud(void) {
    const bool three_d = g_SetupData.VGA_BG == 2;
    // The flag can be switched on only while VGA_BG is 2; with another background the key can only
    // clear it.
    g_basic_setting.CloudAddLocalFlag = g_basic_setting.CloudAddLocalFlag == 0 && three_d ? 1 : 0;
    if (three_d) Cloud_Go_To_Home_Flag = 1;
    show_cloud();
}

// The sound processor follows the restore choice at once.
void change_bbe_restore(void) {
    // The choice runs '0', '1', '2' and round again for either key. The globals are set before
    // Read_BBESetting is called, and a value outside the three is left as it is.
    switch (g_basic_setting.Audio_EffectRecordFlag) {
        case '0':
            g_basic_setting.Audio_EffectRecordFlag = '1';
            BBE_Default_Value = '1';
            BBE_Switch_Flag = 1;
            Read_BBESetting();
            break;
        case '1':
            g_basic_setting.Audio_EffectRecordFlag = '2';
            BBE_Switch_Flag = 0;
            Send_BBE_Setup(0, 0, 0, 0, 0);
            break;
        case '2':
            g_basic_setting.Audio_EffectRecordFlag = '0';
            BBE_Default_Value = '0';
            Surround_Sound = 0;
            Bass_Value = -3;
            Treble_Value = -5;
            BBE_Switch_Flag = 1;
            Read_BBESetting();
            break;
        default: return;
    }
    show_bbe_restore();
}

void change_man_voice(char key) {
    const char v = man_voice();
    // Wraps at both ends: right from '3' gives '0', left from '0' gives '3'. man_voice has already
    // turned a damaged byte into '0'.
    const char next = key == BASIC_KEY_RIGHT ? (v < '3' ? v + 1 : '0') : (v < '1' ? '3' : v - 1);
    g_basic_setting.ManVoice = next;
    show_man_voice();
    // The four levels go out as 0x96 to 0x99; level '2' sends 0x98.
    Write_COM2((unsigned)(0x96 + (next - '0')));
    BKNI_Sleep(2);
}

void change_peripheral(void) {
    const char v = g_basic_setting.peripheral_device;
    g_basic_setting.peripheral_device = v >= '0' && v < '3' ? v + 1 : '0';
    show_peripheral();
    Vexo_SetBoud(1);
}

// A value equal to from changes to the other digit and anything else becomes from, so a damaged
// byte is back at '0' or '1' after one key press.
char toggled(char v, char from) { return v == from ? (from == '0' ? '1' : '0') : from; }
}  // namespace

void Show_SystemBasicSetting_Menu(int sub_page) { draw(sub_page, true); }

void setup_basic_item5_hint(void) {
    item5_hint(sub_menu_nowpage, -1);
    Shwo_TVContentOnHDSurface();
}

void basic_page_change(char key) {
    const int sub = sub_menu_nowpage, item = SetupIChoiceCount;
    SYSTME_BASICSETTING& b = g_basic_setting;
    if (sub == 1 && item == 1) {
        // Returns without the common screen update at the end, as draw already does its own.
        change_language();
        return;
    }
    if (sub == 1 && item == 2) change_cloud();
    else if (sub == 2 && item == 1) { b.SingerPixFlag = toggled(b.SingerPixFlag, '0'); show_singer_pictures(); }
    else if (sub == 2 && item == 2) { b.Internal_Vol = toggled(b.Internal_Vol, '1'); show_amp_volume(); }
    else if (sub == 2 && item == 3) { b.Audio_EffectFlag = toggled(b.Audio_EffectFlag, '0'); show_effect_memory(); }
    else if (sub == 2 && item == 4) change_bbe_restore();
    else if (sub == 2 && item == 5) {
        b.nextsonghint = toggled(b.nextsonghint, '0');
        setting_store(g_SetupData.VGA_ShowMsg, b.nextsonghint);
        show_next_hint();
    }
    else if (sub == 3 && item == 1) change_man_voice(key);
    else if (sub == 3 && item == 2) { b.SearchSong = b.SearchSong == 0 ? 1 : 0; show_search(); }
    else if (sub == 3 && item == 3) change_peripheral();
    else if (sub == 4 && item == 1) {
        const int v = g_SystemVolume + (key == BASIC_KEY_RIGHT ? 5 : -5);
        // Wraps rather than stops at the ends: 100 + 5 becomes 0, 0 - 5 becomes 100, and 98 + 5
        // also goes to 0.
        g_SystemVolume = v > 100 ? 0 : v < 0 ? 100 : v;
        show_volume();
    }
    else if (sub == 4 && item == 3) { setting_store(b.wechat, (unsigned char)(b.wechat == 2 ? 0 : 2)); show_wechat(); }
    else if (sub == 4 && item == 5) {
        // Worked out as int so that 0 - 1 is seen as -1 and wraps to 4 before the value is
        // narrowed to a byte.
        const int v = b.TV_format + (key == BASIC_KEY_RIGHT ? 1 : -1);
        b.TV_format = (unsigned char)(v > 4 ? 0 : v < 0 ? 4 : v);
        show_tv_format();
    }
    else return;
    Shwo_TVContentOnHDSurface();
}

void basic_page_move(char key) {
    const int sub = sub_menu_nowpage, item = SetupIChoiceCount;
    // Any move disarms the touch calibration; item5_hint arms it again if the cursor lands on item
    // 5 of sub-page 3.
    g_WaitForTouchScreenData = 0;
    if ((sub == 3 || sub == 4) && item == 5) setup_hint(nullptr);
    if (key == BASIC_KEY_UP && item <= 1) {
        SetupIChoiceCount = -1;
        Show_SystemBasicSetting_Menu(sub == 1 ? 5 : sub - 1);
        return;
    }
    if (key == BASIC_KEY_DOWN && item >= 5) {
        SetupIChoiceCount = 1;
        // draw hands this flag to setup_network_draw as the previous page, so the network sub-page
        // sees 8 when entered by the down key and 4 when entered by the page key.
        if (sub == 4) SetupPageFlag = 8;
        Show_SystemBasicSetting_Menu(sub + 1);
        return;
    }
    draw_label(sub, item, false);
    SetupIChoiceCount = key == BASIC_KEY_UP ? item - 1 : item + 1;
    draw_label(sub, SetupIChoiceCount, true);
    if ((sub == 3 || sub == 4) && SetupIChoiceCount == 5) item5_hint(sub, -1);
    Shwo_TVContentOnHDSurface();
}

void basic_page_turn(char key) {
    const int sub = sub_menu_nowpage;
    int next;
    if (key == BASIC_KEY_NEXT_PAGE) {
        // The network sub-page is entered with -1 here; sub-pages 2 to 4 are reached forward with
        // the old positive count and open on item 1.
        if (sub == 4) SetupIChoiceCount = -1;
        next = sub >= 5 ? 1 : sub + 1;
    } else {
        SetupIChoiceCount = -1;
        next = sub <= 1 ? 5 : sub - 1;
    }
    Show_SystemBasicSetting_Menu(next);
}
