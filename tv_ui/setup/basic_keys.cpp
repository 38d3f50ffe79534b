// The keys of the basic-settings page (4) by its sub-page: the score page (14) and amplifier
// key learning (15) take the arrows and OK themselves and ignore the page keys.
#include "core/unbuilt.h"
#include "tv_ui/setup/basic_subpages.h"
#include "tv_ui/setup/page_keys.h"
#include "tv_ui/setup/setup_menu.h"

namespace {
constexpr int SCORE_PAGE = 14, LEARN_PAGE = 15;
constexpr char KEY_OK = 81;

void basic_arrow(char key) {
    if (sub_menu_nowpage == SCORE_PAGE) Proc_ScoreSetting(key);
    else if (sub_menu_nowpage == LEARN_PAGE) Proc_BoxT26Learn(key);
    else UNBUILT();
}
void basic_enter(void) {
    if (sub_menu_nowpage == LEARN_PAGE) Proc_BoxT26Learn(KEY_OK);
    else if (sub_menu_nowpage != SCORE_PAGE) UNBUILT();
}
bool basic_page_key(char) {
    if (sub_menu_nowpage == SCORE_PAGE || sub_menu_nowpage == LEARN_PAGE) return true;
    UNBUILT();
    return false;
}
}  // namespace

const SetupPageKeys basic_setting_keys{basic_arrow, basic_arrow, basic_enter, basic_page_key, nullptr};
