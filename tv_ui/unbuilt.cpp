// TV services that are not built yet: each logs once and returns a neutral result.
#include "core/catalogue.h"
#include "core/unbuilt.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/vexo_proc_ir.h"

void Open_FNT(void) { UNBUILT(); }
void Close_FNT(void) { UNBUILT(); }
void OpenGBKToBIG5Index(void) { UNBUILT(); }
void OpenBIG5ToGBKIndex(void) { UNBUILT(); }
void InitUCS2Conversion(void) { UNBUILT(); }
// Until the marquee thread exists, its first task, loading the singers, runs here before
// start-up goes on.
int Marquee_thread_create(void) {
    UNBUILT();
    Open_Singer();
    return 0;
}
void UpdateMessageContent(void) { UNBUILT(); }
void TV_DrawLogoAnimation(void) { UNBUILT(); }
void MTCheck_Job(void) { UNBUILT(); }
void MTCheck_Timer(void) { UNBUILT(); }
void vexo_proc_ir(void) { UNBUILT(); }
void MTBox(int16_t, int16_t, int16_t, int16_t, uint32_t) { UNBUILT(); }
void Read_BoxT26KeyValue(void) { UNBUILT(); }
