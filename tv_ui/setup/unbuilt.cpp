// The setup pages of later work: the per-song volume page is drawn with its title only, and
// each page family's keys, openers and text entries log once and do nothing.
#include "core/setup.h"
#include "core/unbuilt.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/setup/entry_keys.h"
#include "tv_ui/setup/page_keys.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

// Main thread only.
int Need_ReadBasicSettingFlag;
int Save_File;

void Show_SongVolumeAdj_Menu(void) {
    UNBUILT();
    SetupPageFlag = 49;
    SetupIChoiceCount = 1;
    setup_panel();
    setup_title(SongInformationMenu[0]);
    Shwo_TVContentOnHDSurface();
}

// The link job ends at once; thread_flag stays as the watch left it.
void* Check_Link_Status(void*) {
    UNBUILT();
    return nullptr;
}

// Page families whose keys are not built: every key of theirs is dropped.
const SetupPageKeys basic_setting_keys{};
const SetupPageKeys song_volume_keys{};
const SetupPageKeys singer_category_keys{};
const SetupPageKeys song_number_keys{};
const SetupPageKeys public_play_keys{};
const SetupPageKeys message_keys{};
const SetupPageKeys drive_update_keys{};
const SetupPageKeys machine_info_keys{};
const SetupPageKeys number_delete_keys{};
const SetupPageKeys delete_confirm_keys{};
const SetupPageKeys singer_list_keys{};
const SetupPageKeys song_editor_keys{};

bool setup_network_block(char) { return false; }
void setup_network_list_key(char) { UNBUILT(); }
void setup_basic_item5_hint(void) { UNBUILT(); }
void setup_network_apply_access_point(void) { UNBUILT(); }

void Show_SystemBasicSetting_Menu(int) { UNBUILT(); }
void Show_SingerInfo_Menu(void) { UNBUILT(); }
void Show_SongInfo_Menu(void) { UNBUILT(); }
void TVSetupReadSingerTxt(void) { UNBUILT(); }
void Backup_SongTxt(void) { UNBUILT(); }
void Resume_SongTxt(void) { UNBUILT(); }
void Save_PersonalizedFile(void) { UNBUILT(); }

void Proc_SongNOInput(char) { UNBUILT(); }
void Proc_ChangeInputMethod(void) { UNBUILT(); }
void Proc_SymbolInput(void) { UNBUILT(); }
void Proc_SingerNameDel(void) { UNBUILT(); }
void Proc_PersonalizedMsgInput(char) { UNBUILT(); }
void Proc_PersonalizedMsgDel(void) { UNBUILT(); }
void Proc_SongInfo_BackSpace(void) { UNBUILT(); }
void Save_SongInfo(void) { UNBUILT(); }
