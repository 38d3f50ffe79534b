// Playback services that are not built yet: each logs once and returns a neutral result.
#include "core/unbuilt.h"
#include "playback/vexo_player_tv.h"

void* vexo_player_tv(void*) { UNBUILT(); return nullptr; }
void Read_BBESetting(void) { UNBUILT(); }
void Read_AudioEffect_Setting(void) { UNBUILT(); }
void Set_HDMI_Hotplug(void) { UNBUILT(); }
