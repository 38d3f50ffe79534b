// The TV setup menu is not built yet: only the clock page's keys are routed, as the whole
// dispatcher will route them, and the pages that the setup password opens are drawn with their
// titles and items but take no keys of their own; everything else logs once and does nothing.
#include <algorithm>
#include <cstring>

#include "core/serial/vexo_rtc.h"
#include "core/setup.h"
#include "core/unbuilt.h"
#include "strings/vexo_all_strings.h"
#include "library/record/roman_word.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/menus/tv_lists.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/setup/setup_password.h"
#include "tv_ui/setup/singer_editor.h"
#include "tv_ui/setup/singer_name_input.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

// Main thread only.
int sub_menu_nowpage;
int SetupIChoiceCount;
int SetupIChoiceCountSub;

namespace {
constexpr uint32_t BLACK = 0xFF000000, WHITE = 0xFFFFFFFF, RED = 0xFFFF0000, BLUE = 0xFF0000FF;
constexpr uint32_t PANEL = 0xFF0080C0;

void text48(int x, int y, uint32_t word, uint32_t edge, const char* text) {
    if (g_SetupData.Language >= '3')
        Show_System_Message((uint16_t)x, (uint16_t)y, word, edge, text, 1, __FILE_NAME__, __LINE__, __func__);
    else
        show_str48((uint16_t)x, (uint16_t)y, word, edge, text);
}

// A setup page: the panel, its title (without an item's "*:") centred at y 85 and its items
// at x, the chosen one blue.
void draw_page(const char* title, const char* const* items, int count, int x, int chosen) {
    if (strncmp(title, "*:", 2) == 0) title += 2;
    TV_FillSurface(80, 75, 560, 340, PANEL);
    const int title_x = g_SetupData.Language >= '3' ? (720 - Get_String_Length(1, title)) / 2
                                                    : 330 - 12 * (int)strlen(title);
    text48(title_x, 85, RED, WHITE, title);
    for (int n = 1; n <= count; n++) {
        const bool on = n == chosen;
        text48(x, 140 + 55 * (n - 1), on ? BLUE : WHITE, on ? WHITE : BLACK, items[n - 1]);
    }
    Shwo_TVContentOnHDSurface();
}
}  // namespace

void Show_TVSetupMainMenu(void) {
    UNBUILT();
    const int chosen = SetupPageFlag >= 1 && SetupPageFlag <= 4 ? SetupPageFlag : 1;
    SetupPageFlag = 0;
    SetupIChoiceCount = chosen;
    IPass_Count = 0;
    New_PassWordLength1 = New_PassWordLength2 = 0;
    TV_FillSurface(0, 0, 720, 480, BLACK);
    draw_page(call_msg[0], Main_Setup_Menu, 4, 140, chosen);
}

void Show_PasswordSetting_Menu(void) {
    UNBUILT();
    SetupPageFlag = 1;
    SetupIChoiceCount = 1;
    memset(IPass_NO, 0, 6);
    memset(New_PassWord1, 0, 6);
    memset(New_PassWord2, 0, 6);
    IPass_Count = New_PassWordLength1 = New_PassWordLength2 = 0;
    draw_page(Main_Setup_Menu[0], nullptr, 0, 0, 0);
}

void Show_SongVolumeAdj_Menu(void) {
    UNBUILT();
    SetupPageFlag = 49;
    SetupIChoiceCount = 1;
    draw_page(SongInformationMenu[0], nullptr, 0, 0, 0);
}

// The link job ends at once; thread_flag stays as the watch left it.
void* Check_Link_Status(void*) {
    UNBUILT();
    return nullptr;
}

void Proc_SetupMenu(char key) {
    if (key == 0) return;
    if (SetupPageFlag == 84) {
        switch (key) {
            case 28: case 72: case 29: case 68: case 81: case 85:
                RTC_Modify_Time(key);
                return;
            case 64:
                Proc_TVSetup_Return();
                return;
            default:
                return;
        }
    }
    UNBUILT();
}

// Of the back key only the clock page's part: in the clock-setting mode the page stays with
// its restart notice; an edit ends without writing and the page is drawn again.
void Proc_TVSetup_Return(void) {
    if (SetupPageFlag == 84 && Boot_RTC_Set == 1) {
        rtc_show_restart_notice();
        rtc_show_setting_hint();
        return;
    }
    if (SetupPageFlag == 84 && RTCModify == 1) {
        RTCModify = 0;
        TVSetup_ShowRTCTime();
        return;
    }
    UNBUILT();
}
void Show_AddDelSong_Menu(void) { UNBUILT(); }

// ---- The singer maintenance pages, until they are built: the list state and a plain page ----
// Main thread only.
unsigned int ReadSongTxtFlag;
char Song_Info_Singer[11];
char Song_Info_SongName[21];
unsigned char Modified_ContentFlag;

void Show_SingerInfo_Menu(void) {
    UNBUILT();
    SetupPageFlag = 50;
    SetupIChoiceCount = 1;
    Modified_SingerNameFlag = 0;
    ADD_SINGERFLAG = 0;
    draw_page(Main_Setup_Menu[2], SetupSingerMenuItem, 7, 140, 1);
}

void TVSetupMake_SingerList(int type) {
    SingerListCount = 0;
    for (int i = 0; i < TVSetup_SingerCount; i++) {
        if (singer_category(TVSetup_SingerArray[i].sno[0]) != type) continue;
        const int w = SingerListCount++ - TV_LIST_WINDOW * SingerAPage;
        if (w < 0 || w >= TV_LIST_WINDOW) continue;
        memcpy(SingerList[w], TVSetup_SingerArray[i].sname, 10);
        SingerList[w][10] = '\0';
    }
    if (SetupPageFlag == 50) {
        SingerTPage = (SingerListCount + TVSETUP_SINGER_ROWS - 1) / TVSETUP_SINGER_ROWS;
        SingerNPage = 0;
    }
}

void TVSetupMenuShow_SingerList(int a, int type) {
    SingerTPage = (SingerListCount + TVSETUP_SINGER_ROWS - 1) / TVSETUP_SINGER_ROWS;
    const int pages = std::max(SingerTPage, 1);
    if (type == 1) SingerNPage = (SingerNPage + 1) % pages;
    if (type == 2) SingerNPage = SingerNPage <= 0 ? pages - 1 : SingerNPage - 1;
    const int window = SingerNPage / TVSETUP_SINGER_WINDOW_PAGES;
    if (window != SingerAPage) {
        SingerAPage = window;
        TVSetupMake_SingerList(a);
    }
    SingerCLimit = SingerListCount == 0 ? 0 : singer_page_rows(SingerListCount, SingerNPage, SingerTPage);
    SetupIChoiceCount = type == 2 ? SingerCLimit : 1;
    TV_FillSurface(80, 75, 560, 240, PANEL);
    if (a >= 1 && a <= 7) show_str32(103, 80, RED, WHITE, SingerMenu[a - 1] + 2);
    singer_page_draw_rows();
    if (ADD_SINGERFLAG == 0) singer_list_help();
    Shwo_TVContentOnHDSurface();
}

// No pinyin dictionary is read yet: nothing is found.
void TVSetupRoman_find_word(void) {
    UNBUILT();
    roman_word_total = 0;
}
