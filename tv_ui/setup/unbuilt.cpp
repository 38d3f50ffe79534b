// The setup pages of later work: each page family's keys, openers and text entries log once and
// do nothing.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/setup.h"
#include "core/log/vexo_debug.h"
#include "core/unbuilt.h"
#include "library/record/roman_word.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/menus/tv_lists.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/setup/entry_keys.h"
#include "tv_ui/setup/net_address.h"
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
const SetupPageKeys drive_update_keys{};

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

// The program update page opened from the basic settings' sub-page 1: its title only.
namespace {
void plain_page(int page, const char* title) {
    UNBUILT();
    SetupPageFlag = page;
    setup_panel();
    setup_title(title);
    Shwo_TVContentOnHDSurface();
}
}  // namespace
void Show_SystemUpdatePage(void) { plain_page(74, System_BasicSetingMenu[4]); }

// Asks DHCP for the interface's address; the stored static address is not applied yet.
void Get_Set_Ip(const char* device) {
    UNBUILT();
    char command[64];
    snprintf(command, sizeof command, "udhcpc -n -i %s", device);
    exec_command(command);
}
