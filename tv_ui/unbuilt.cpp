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
void Read_BoxT26KeyValue(void) { UNBUILT(); }
void UpdateNextSongContent(void) { UNBUILT(); }
void Stop_Marquee(void) { UNBUILT(); }
void Start_Marquee(void) { UNBUILT(); }

// TV song menus.
void Restart_Marquee(void) { UNBUILT(); }
