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

