// The keys of the basic-settings page (4) by its sub-page: 1-4 here, the network sub-page (5)
// through its own module; the score page (14) and amplifier key learning (15) take the arrows
// and OK themselves and ignore the page keys. Back is the frame's (leave_setup.cpp).
#include "tv_ui/setup/basic_page.h"
#include "tv_ui/setup/basic_subpages.h"
#include "tv_ui/setup/page_keys.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/tv_menu.h"

namespace {
constexpr int NETWORK_PAGE = 5, SCORE_PAGE = 14, LEARN_PAGE = 15;

bool listed(void) { return sub_menu_nowpage >= 1 && sub_menu_nowpage <= 4; }

void basic_up_down(char key) {
    if (sub_menu_nowpage == SCORE_PAGE) Proc_ScoreSetting(key);
    else if (sub_menu_nowpage == LEARN_PAGE) Proc_BoxT26Learn(key);
    else if (sub_menu_nowpage == NETWORK_PAGE) setup_network_arrow(key);
    else if (listed()) basic_page_move(key);
}
void basic_left_right(char key) {
    if (sub_menu_nowpage == SCORE_PAGE) Proc_ScoreSetting(key);
    else if (sub_menu_nowpage == LEARN_PAGE) Proc_BoxT26Learn(key);
    else if (sub_menu_nowpage == NETWORK_PAGE) setup_network_arrow(key);
    else if (listed()) basic_page_change(key);
}
void basic_enter(void) {
    const int item = SetupIChoiceCount;
    switch (sub_menu_nowpage) {
        case 1:
            if (item == 3) Show_PublicSetting_Menu();
            else if (item == 4) Show_PersonalizedMsg_Menu();
            else if (item == 5) Show_SystemUpdatePage();
            break;
        case 3:
            if (item == 4) {
                sub_menu_nowpage = LEARN_PAGE;
                SetupIChoiceCount = 0;
                Show_BoxT26LearnPage();
            }
            break;
        case 4:
            if (item == 2) Show_MachineInfo();
            else if (item == 4) Show_ScoreSetting_Menu();
            break;
        case LEARN_PAGE: Proc_BoxT26Learn(BASIC_KEY_OK); break;
        default: break;
    }
}
bool basic_page_key(char key) {
    if (sub_menu_nowpage == SCORE_PAGE || sub_menu_nowpage == LEARN_PAGE) return true;
    if (SetupIChoiceCountSub == 0 && sub_menu_nowpage >= 1 && sub_menu_nowpage <= NETWORK_PAGE) basic_page_turn(key);
    return false;
}
}  // namespace

const SetupPageKeys basic_setting_keys{basic_up_down, basic_left_right, basic_enter, basic_page_key, nullptr};
