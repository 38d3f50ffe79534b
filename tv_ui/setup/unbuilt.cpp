// The setup pages of later work: each page family's keys, openers and text entries log once and
// do nothing.
#include <algorithm>
#include <cstring>

#include "core/setup.h"
#include "core/unbuilt.h"
#include "library/record/roman_word.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/menus/tv_lists.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/setup/entry_keys.h"
#include "tv_ui/setup/page_keys.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/setup/singer_editor.h"
#include "tv_ui/setup/singer_name_input.h"
#include "tv_ui/setup/song_number.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

// The link job ends at once; thread_flag stays as the watch left it.
void* Check_Link_Status(void*) {
    UNBUILT();
    return nullptr;
}

// Page families whose keys are not built: every key of theirs is dropped.
const SetupPageKeys singer_category_keys{};
const SetupPageKeys public_play_keys{};
const SetupPageKeys message_keys{};
const SetupPageKeys drive_update_keys{};
const SetupPageKeys singer_list_keys{};

bool setup_network_block(char) { return false; }
void setup_network_list_key(char) { UNBUILT(); }
void setup_network_apply_access_point(void) { UNBUILT(); }

// The network sub-page shows its Wi-Fi label only; the cursor stands on it.
void setup_network_draw(int) {
    UNBUILT();
    setup_item(1, 120, System_BasicSetingMenu[20], ItemLook::Chosen);
    SetupIChoiceCount = 1;
}
void setup_network_arrow(char) { UNBUILT(); }

// The pages opened from the basic settings' sub-page 1: their title only.
namespace {
void plain_page(int page, const char* title) {
    UNBUILT();
    SetupPageFlag = page;
    setup_panel();
    setup_title(title);
    Shwo_TVContentOnHDSurface();
}
}  // namespace
void Show_PublicSetting_Menu(void) { plain_page(67, System_BasicSetingMenu[2]); }
void Show_PersonalizedMsg_Menu(void) { plain_page(68, System_BasicSetingMenu[3]); }
void Show_SystemUpdatePage(void) { plain_page(74, System_BasicSetingMenu[4]); }

void Save_PersonalizedFile(void) { UNBUILT(); }

void Proc_PersonalizedMsgInput(char) { UNBUILT(); }
void Proc_PersonalizedMsgDel(void) { UNBUILT(); }

// ---- The singer maintenance pages, until they are built: a plain page ----
void Show_SingerInfo_Menu(void) {
    UNBUILT();
    SetupPageFlag = 50;
    SetupIChoiceCount = 1;
    Modified_SingerNameFlag = 0;
    ADD_SINGERFLAG = 0;
    setup_panel();
    setup_title(Main_Setup_Menu[2]);
    setup_list_draw(SetupList{SetupSingerMenuItem, 7, 140, 0}, 1);
    Shwo_TVContentOnHDSurface();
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
    TV_FillSurface(80, 75, 560, 240, SETUP_PANEL);
    if (a >= 1 && a <= 7) show_str32(103, 80, SETUP_RED, SETUP_WHITE, SingerMenu[a - 1] + 2);
    singer_page_draw_rows();
    if (ADD_SINGERFLAG == 0) singer_list_help();
    Shwo_TVContentOnHDSurface();
}
