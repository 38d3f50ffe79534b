// TV services that are not built yet: each logs once and returns a neutral result.
#include "core/unbuilt.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/vexo_proc_ir.h"

void Open_FNT(void) { UNBUILT(); }
void Close_FNT(void) { UNBUILT(); }
void OpenGBKToBIG5Index(void) { UNBUILT(); }
void OpenBIG5ToGBKIndex(void) { UNBUILT(); }
void InitUCS2Conversion(void) { UNBUILT(); }
int Marquee_thread_create(void) { UNBUILT(); return 0; }
void MTCheck_Job(void) { UNBUILT(); }
void MTCheck_Timer(void) { UNBUILT(); }
void vexo_proc_ir(void) { UNBUILT(); }
void Read_BoxT26KeyValue(void) { UNBUILT(); }
void show_str32(uint16_t, uint16_t, uint32_t, uint32_t, const char*) { UNBUILT(); }
void show_str48(uint16_t, uint16_t, uint32_t, uint32_t, const char*) { UNBUILT(); }
void Show_System_Message(int, int, uint32_t, uint32_t, const char*, char, const char*, int, const char*) {
    UNBUILT();
}
void MTShow_Public(void) { UNBUILT(); }
void MTShow_Wechat(void) { UNBUILT(); }
void MTShow_Pause(void) { UNBUILT(); }
void MTShow_Mute(void) { UNBUILT(); }
