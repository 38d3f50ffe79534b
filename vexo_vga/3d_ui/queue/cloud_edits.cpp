// The guest's edits of the download queue from the panel's rows: delete a song (the first one
// also stops its download) and download a song next. Main thread; the queue, its count and its
// file change only under f_inquery_mutex, which the download thread takes for its own edits.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unistd.h>
#include <vector>

#include "core/log/vexo_debug.h"
#include "core/settings/settings_store.h"
#include "net/ftp_server.h"
#include "platform/host/plat_fs.h"
#include "vexo_vga/3d_ui/queue/cloud_queue.h"
#include "vexo_vga/3d_ui/queue/server_song.h"
#include "vexo_vga/3d_ui/vga_3th.h"

namespace {
// The queue as it stood before an edit, put back when the queue file could not take the edit:
// the queue and its file stay alike. The caller holds f_inquery_mutex.
struct QueueBefore {
    std::vector<SONGDATA> rows{g_Down_List, g_Down_List + FtpDownSongCount};
    // True when the edited queue is stored; else the queue is as it was.
    bool store_or_undo() const {
        if (download_queue_store()) return true;
        memset(g_Down_List, 0, sizeof g_Down_List);
        std::copy(rows.begin(), rows.end(), g_Down_List);
        FtpDownSongCount = (uint16_t)rows.size();
        return false;
    }
};

int queue_position(int index) { return index + order_cloud.current_page * 6; }

// The queue position of the song row index showed (f_inquery_mutex held): where it stands now,
// -1 when it has left the queue; without the view on screen or a drawing, the row's place.
int row_now_locked(int index) {
    bool shown = false;
    const PlayListMark m = cloud_row_mark(index, &shown);
    if (!shown || m.position < 0) return queue_position(index);
    const int count = FtpDownSongCount < FTP_DOWN_LIST_MAX ? (int)FtpDownSongCount : FTP_DOWN_LIST_MAX;
    return song_list_find(g_Down_List, count, m);
}

void redraw() {
    VGA_Make_CloudList_3th();
    Show_CloudOrder_list_3th(0);
}
}  // namespace

void VGA_3th_Cloud_Downdel_fun1(int index) {
    int c = -1;
    bool gone = false, stored = true;
    {
        std::lock_guard<std::mutex> lock(f_inquery_mutex);
        const int count = FtpDownSongCount;
        c = row_now_locked(index);
        if (index < 0 || c < 0 || c >= count || c >= FTP_DOWN_LIST_MAX) {
            gone = true;  // the song left meanwhile (the download thread finished it)
        } else {
            const QueueBefore before;
            if (c < count - 1) {
                DPRINTF(1, "current_index = %d, index = %d, FtpDownSongCnt = %d", c, index, count);
                memmove(&g_Down_List[c], &g_Down_List[c + 1], sizeof(SONGDATA) * (count - 1 - c));
            }
            memset(&g_Down_List[count - 1], 0, sizeof(SONGDATA));
            FtpDownSongCount = (uint16_t)(count - 1);
            stored = before.store_or_undo();
        }
    }
    if (gone || !stored) {
        redraw();
        if (!stored) vga_3th_tip_text(setting_unsaved_text(), 0xFFFFFFFF, 0);
        return;
    }
    Ftp_Palm_DownLoad_Flag = 1;
    if (c == 0) {
        Ftp_Del_First_Song = 1;
        Ftp_Pause_Start_Flag = 0;
        ftp_downloading_mesg_clear();
    }
    redraw();
    VGA_3th_Update_Cloud_Downlist_Count(0);
    DPRINTF(1, "Cloud Delete");
}

void VGA_3th_Cloud_Downpre_fun1(int index) {
    bool stored = true;
    {
        std::lock_guard<std::mutex> lock(f_inquery_mutex);
        const QueueBefore before;
        const int c = row_now_locked(index);
        if (index >= 0 && c >= 2 && c < FtpDownSongCount && c < FTP_DOWN_LIST_MAX) {
            const SONGDATA moved = g_Down_List[c];
            memmove(&g_Down_List[2], &g_Down_List[1], sizeof(SONGDATA) * (c - 1));
            g_Down_List[1] = moved;
        }
        stored = before.store_or_undo();
    }
    if (stored) Ftp_Palm_DownLoad_Flag = 1;
    redraw();
    if (!stored) vga_3th_tip_text(setting_unsaved_text(), 0xFFFFFFFF, 0);
}
