// Edits of the play list from the queue page of the touch screen: moving an entry to another
// position and deleting one, and the refresh of the views that show the queue.
#include "core/log/vexo_debug.h"
#include "core/unbuilt.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/play_list.h"
#include "tv_ui/tv_menu.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"

namespace {
int ring_index(int position) { return (g_cur_point + position) % SONG_LIMIT; }

bool waiting(int position) { return position > 0 && position < OrderSongCount; }
}  // namespace

bool inquery_move_locked(int from, int to) {
    if (!waiting(from) || !waiting(to) || from == to) return false;
    const SONGDATA moving = g_Play_List[ring_index(from)];
    const int step = from < to ? 1 : -1;
    for (int p = from; p != to; p += step) g_Play_List[ring_index(p)] = g_Play_List[ring_index(p + step)];
    g_Play_List[ring_index(to)] = moving;
    return true;
}

bool inquery_delete_locked(int position) {
    if (!waiting(position)) return false;
    play_list_remove_locked(ring_index(position));
    return true;
}

void inquery_views_changed(void) {
    Vexo_VGA_Update_Inquery();
    VGA_3th_Reset_PlayList_BackupData();
    UpdateNextSongContent();
    if (TVMenu == 7) TVShow_InqueryList(0);
}

void Vexo_VGA_Proc_Inquery_Song(int index, int xmode) {
    if (xmode != 5 && xmode != 6) {
        UNBUILT();
        return;
    }
    const int from = (index >> 12) & 0xFFF, to = index & 0xFFF;
    bool changed;
    {
        PlayListLock lock(__LINE__);
        changed = xmode == 5 ? inquery_move_locked(from, to) : inquery_delete_locked(from);
    }
    if (!changed) {
        DPRINTF(2, "queue edit %d of %d refused", xmode, from);
        return;
    }
    inquery_views_changed();
}

// The Others pop-up over the queue page is not built yet; the flag is the whole refresh.
void Vexo_VGA_Update_Inquery(void) {
    if (VEXO_CUR_PROC == Vexo_VGA_Proc_Inquery || g_SetupData.VGA_BG == 2) g_needed_reshow_inquery = 1;
}
