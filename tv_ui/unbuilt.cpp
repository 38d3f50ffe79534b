// TV services that are not built yet: each logs once and returns a neutral result.
#include "core/catalogue/catalogue.h"
#include "core/unbuilt.h"
#include "core/vexo_uart.h"
#include "playback/effects/sound_effects.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/vexo_proc_ir.h"

void Read_BoxT26KeyValue(void) { UNBUILT(); }
void TVShow_InqueryList(unsigned char) { UNBUILT(); }

// TV song menus.
void TVShow_LanguageMenu(void) { UNBUILT(); }
void TVShow_SongTypeMenu(void) { UNBUILT(); }
void TVShow_DanceMenu(void) { UNBUILT(); }
void Proc_TVLanguageMenuInput(unsigned char) { UNBUILT(); }
void Proc_TVSongTypeMenu(unsigned char) { UNBUILT(); }
void Proc_TVDanceMenu(unsigned char) { UNBUILT(); }
void Proc_TVInquery(unsigned char) { UNBUILT(); }
void Proc_TvMyLove(unsigned char) { UNBUILT(); }
void Proc_TVChineseMenu(unsigned char) { UNBUILT(); }
void Proc_TVEnglishMenu(unsigned char) { UNBUILT(); }
void Proc_TVKoreaMenu(unsigned char) { UNBUILT(); }
void Proc_TVOtherLanguage(unsigned char) { UNBUILT(); }
void Proc_TVMyLoveList(unsigned char) { UNBUILT(); }
void Proc_TVSongList(unsigned char) { UNBUILT(); }
void TVShow_SongList(int) { UNBUILT(); }
void TVShow_Mylove(void) { UNBUILT(); }
void TVShow_MyLoveList(int) { UNBUILT(); }
// Until the song-deletion tool is built, its keys go the setup menu's way.
bool proc_ir_delete_tool(unsigned char) {
    UNBUILT();
    return false;
}
