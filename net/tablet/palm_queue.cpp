// The remote clients' edits of the cloud download queue: add (at the end or next after the song
// being downloaded), download next, delete. Each edit of the table is made under
// f_inquery_mutex, as the download thread and the queue pages make theirs; the file, the page
// and the badge follow once a pass of the tablet service (palm_queue_save), so that a burst of
// requests writes the disk once. A song the cloud does not offer is refused before anything is
// written.
#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/boot/main_held.h"
#include "core/catalogue/catalogue_lock.h"
#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "library/disc.h"
#include "net/ftp_server.h"
#include "net/tablet/palm.h"
#include "platform/host/plat_clock.h"
#include "vexo_vga/3d_ui/queue/cloud_queue.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/frame/vga_pointer.h"

namespace {
// f_inquery_mutex taken by polling, as every editor of the queue does.
struct QueueLock {
    QueueLock() {
        while (!f_inquery_mutex.try_lock()) {
            printf("__LINE__=%d\n", __LINE__);
            plat_sleep_us(1);
        }
    }
    ~QueueLock() { f_inquery_mutex.unlock(); }
    QueueLock(const QueueLock&) = delete;
    QueueLock& operator=(const QueueLock&) = delete;
};

// Entry holding the number, or the count when none does. The caller holds the lock.
int queue_find(const unsigned char* no) {
    const int count = FtpDownSongCount;
    for (int i = 0; i < count && i < FTP_DOWN_LIST_MAX; i++)
        if (memcmp(g_Down_List[i].SongNo, no, 8) == 0) return i;
    return count;
}

// What the edits left for palm_queue_save: the file to rewrite, the page and badge to redraw.
// Main thread only.
bool g_queue_unsaved;
bool g_queue_redraw;

// The table changed: the tablet learns it from its status at once; the file follows, and the
// page and its badge when redraw is asked.
void queue_edited(bool redraw) {
    Ftp_Palm_DownLoad_Flag = 1;
    g_queue_unsaved = true;
    if (redraw) g_queue_redraw = true;
}

bool find_cloud(const unsigned char* no, SONGDATA* out) {
    char key[9];
    memcpy(key, no, 8);
    key[8] = '\0';
    CatalogueRead read(g_catalogue_lock);
    if (g_SongData == nullptr) return false;
    const int at = search_song_by_no(g_SongData + g_local_song_cnt, (int)g_CloudCount, key);
    if (at < 0) return false;
    *out = g_SongData[g_local_song_cnt + at];
    return true;
}
}  // namespace

void palm_cloud_down_order(unsigned char* buffer, char mode) {
    {
        QueueLock lock;
        const int count = FtpDownSongCount;
        if (count >= FTP_DOWN_LIST_MAX || queue_find(buffer) < count) return;
        SONGDATA rec;
        if (!find_cloud(buffer, &rec)) return;
        if (mode == 0 || count == 0) {
            g_Down_List[count] = rec;
        } else {
            memmove(&g_Down_List[2], &g_Down_List[1], sizeof(SONGDATA) * (size_t)(count - 1));
            g_Down_List[1] = rec;
        }
        FtpDownSongCount = (uint16_t)(count + 1);
    }
    queue_edited(true);
    DPRINTF(1, "Cloud Order Song Success");
}

void palm_cloud_down_priority(unsigned char* buffer) {
    {
        QueueLock lock;
        const int i = queue_find(buffer);
        if (i > 1 && i < FtpDownSongCount) {
            const SONGDATA kept = g_Down_List[i];
            memmove(&g_Down_List[2], &g_Down_List[1], sizeof(SONGDATA) * (size_t)(i - 1));
            g_Down_List[1] = kept;
        }
    }
    queue_edited(true);
    DPRINTF(1, "Cloud precedence");
}

void palm_cloud_down_del(unsigned char* buffer) {
    {
        QueueLock lock;
        const int count = FtpDownSongCount;
        const int i = queue_find(buffer);
        if (i >= count) return;
        DPRINTF(1, "PAD Delete SongNo");
        if (i == 0) {
            Ftp_Del_First_Song = 1;  // the download thread abandons the transfer
            if (Ftp_Pause_Start_Flag != 0) Ftp_Pause_Start_Flag = 0;
        }
        memmove(&g_Down_List[i], &g_Down_List[i + 1], sizeof(SONGDATA) * (size_t)(count - 1 - i));
        memset(&g_Down_List[count - 1], 0, sizeof(SONGDATA));
        FtpDownSongCount = (uint16_t)(count - 1);
    }
    // The tablet is told, and the page redrawn, only when the page is the one on show.
    if (VEXO_CUR_INIT_PROC == VGA_3th_Cloud_Iint_order)
        queue_edited(true);
    else
        g_queue_unsaved = true;
}

void palm_queue_save(void) {
    if (g_queue_unsaved) {
        g_queue_unsaved = false;
        // A failed write (logged) leaves the table as it is; the next edit's save stores it.
        QueueLock lock;
        if (!download_queue_store()) DPRINTF(1, "the download queue is stored again at its next change");
    }
    // A TV USB media mode or other work holds the main loop and the screens: the page and the
    // badge follow once it has ended.
    if (g_queue_redraw && g_USB_Mode == 0 && !vexo_main_held()) {
        g_queue_redraw = false;
        VGA_Make_CloudList_3th();
        Show_CloudOrder_list_3th(0);
        VGA_3th_Update_Cloud_Downlist_Count(0);
    }
}
