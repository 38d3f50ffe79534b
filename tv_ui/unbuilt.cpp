// TV services that are not built yet: each logs once and returns a neutral result.
#include "core/catalogue/catalogue.h"
#include "core/unbuilt.h"
#include "core/vexo_uart.h"
#include "playback/effects/sound_effects.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/vexo_proc_ir.h"

// Until the marquee thread exists, its first task, loading the singers, runs here before
// start-up goes on.
int Marquee_thread_create(void) {
    UNBUILT();
    // Loading the singer table is the marquee thread's first job; without the thread, start-up
    // loads it here so that the table is there.
    Open_Singer();
    return 0;
}
void UpdateMessageContent(void) { UNBUILT(); }
void MTCheck_Job(void) { UNBUILT(); }
void MTCheck_Timer(void) { UNBUILT(); }
// A key is taken without effect, so that the next one can be published.
void vexo_proc_ir(void) {
    UNBUILT();
    Box_IR = 0;
}
void Read_BoxT26KeyValue(void) { UNBUILT(); }
void UpdateNextSongContent(void) { UNBUILT(); }
void TVShow_InqueryList(unsigned char) { UNBUILT(); }
void MTProc_SongStart(void) { UNBUILT(); }
void MTShow_Info(void) { UNBUILT(); }
void MTShow_Public(void) { UNBUILT(); }
void MTShow_Wechat(void) { UNBUILT(); }
void MTShow_Pause(void) { UNBUILT(); }
void MTShow_Mute(void) { UNBUILT(); }
void MTClean_tv_screen_job_ec(int) { UNBUILT(); }
void Start_Marquee(void) { UNBUILT(); }
// Until the dispatcher opens it, the banner is drawn as it stands.
void Show_MIC_SetupMenu(void) {
    UNBUILT();
    Show_AudioEffect_SetupMenu();
}
