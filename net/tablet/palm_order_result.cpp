// What an order's numbers came to: the reply's status, the error line naming a number not taken,
// and the TV's notice, the one the remote's number entry shows for the same number.
#include <cstdio>
#include <cstring>

#include "core/boot/main_held.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "library/disc.h"
#include "net/tablet/palm.h"
#include "net/tablet/palm_parts.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/play_list.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/tv_menu.h"

namespace {
const char* reason(uint8_t why) {
    switch (why) {
    case PALM_ORDER_NO_SONG: return "no such song in the library";
    case PALM_ORDER_LIST_FULL: return "the list of ordered songs is full";
    case PALM_ORDER_NOT_KEPT: return "the machine restarts after its update and keeps no list";
    case PALM_ORDER_TOO_MANY: return "a request orders at most 11 songs";
    default: return "taken";
    }
}

// The TV shows the songs' screen, where the remote's number entry tells what became of a number:
// no setup, menu or mode over it, no number being typed, and no work holding the main loop.
bool songs_screen_shown() {
    return !vexo_main_held() && g_SetupFlag == 0 && MainMenu_Flag == 0 && g_USB_Mode == 0 && g_DVD_Mode == 0 &&
           Enter_Count == 0;
}
}  // namespace

void palm_order_not_taken(PalmOrderResult& r, uint8_t why, const char* number, int count, const char* who,
                          const char* detail) {
    const char* said = detail != nullptr ? detail : reason(why);
    if (count > 1)
        DPRINTF(2, "%s order of song %.8s and %d more not taken: %s", who, number, count - 1, said);
    else if (count == 1)
        DPRINTF(2, "%s order of song %.8s not taken: %s", who, number, said);
    else
        DPRINTF(2, "%s order names no song: nothing taken", who);
    if (r.status != PALM_ORDER_TAKEN) return;
    r.status = why;
    if (count == 0 || !songs_screen_shown()) return;
    if (why == PALM_ORDER_NO_SONG) MTShow_Enter(1);
    if (why == PALM_ORDER_LIST_FULL) number_entry_full_notice();
}

int palm_order_reply(const PalmOrderResult& r, unsigned char* out) {
    out[0] = r.status;
    if (r.status == PALM_ORDER_TAKEN) return 1;
    out[1] = (unsigned char)(r.taken > 255 ? 255 : r.taken);
    out[2] = (unsigned char)(r.asked > 255 ? 255 : r.asked);
    return 3;
}
