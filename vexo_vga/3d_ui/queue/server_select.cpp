// Queueing a cloud-only song for download from any 3-D list, and the tile that flies to the
// common bar after a song was added to a list.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <vector>

#include "core/boot/platform_init.h"
#include "core/settings/settings_store.h"
#include "core/catalogue/song_data.h"
#include "core/setup.h"
#include "net/ftp_server.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/queue/server_song.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr int kQueueBar = 14;  // the common bar's download-queue button

// f_inquery_mutex is taken by polling, as every editor of the queue does.
struct QueueLock {
    QueueLock() {
        while (!f_inquery_mutex.try_lock()) plat_sleep_us(1);
    }
    ~QueueLock() { f_inquery_mutex.unlock(); }
};

bool queued(const char* number) {
    for (int i = 0; i < FtpDownSongCount && i < FTP_DOWN_LIST_MAX; i++) {
        if (memcmp(g_Down_List[i].SongNo, number, 8) == 0) return true;
    }
    return false;
}

// Stores rec in the queue (end or priority) with the queue file; the caller holds the lock. False,
// and the queue as it was, when the file could not take it.
bool store(const SONGDATA& rec, bool priority) {
    const int count = FtpDownSongCount;
    const std::vector<SONGDATA> before(g_Down_List, g_Down_List + count);
    // Right behind the song being downloaded, first of all when nothing is queued; or at the end.
    const int at = !priority ? count : count == 0 ? 0 : 1;
    if (at < count) memmove(&g_Down_List[at + 1], &g_Down_List[at], (size_t)(count - at) * sizeof(SONGDATA));
    g_Down_List[at] = rec;
    FtpDownSongCount = (uint16_t)(count + 1);
    if (download_queue_store()) return true;
    std::copy(before.begin(), before.end(), g_Down_List);
    memset(&g_Down_List[count], 0, sizeof(SONGDATA));
    FtpDownSongCount = (uint16_t)count;
    return false;
}
}  // namespace

int vga_3th_fly_tile(int index, int bar_item) {
    const Rect& tile = song.sl_c[index % 9];
    Rect r{tile.x - 10, tile.y - 5, tile.w + 20, tile.h + 10};
    const Rect& bar = comm.pos_s[bar_item];
    const Rect target{bar.x + bar.w / 2, bar.y + r.w / 10 + 10, r.w / 10, r.h / 10};
    const double dx = target.x - r.x, dy = target.y - r.y;
    int n = (int)(std::sqrt(dx * dx + dy * dy) / 40.0);
    if (n > 20) n = 20;
    if (n <= 0) return 0;
    NEXUS_SurfaceHandle* scratch = &song.sl_base[0].surface;
    if (g_Song_Page_Current != nullptr) {
        vga_copy(&g_Song_Page_Current->surface, tile.x - song.sl_c[0].x, tile.y - song.sl_c[0].y, scratch, 0, 0, tile.w,
                 tile.h);
    }
    for (int k = 0; k < n; k++) {
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, scratch, 0, 0, tile.w, tile.h, &g_surface_VGA, r.x, r.y, r.w, r.h,
                         &g_surface_VGA, r.x, r.y, r.w, r.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                         NEXUS_BlitAlphaOp_eCopyDest);
        plat_sleep_us(k == 0 ? 100000 : 5000);
        update_disp(r.x, r.y, r.w, r.h);
        if (k + 1 < n) move_to_target(&r, target, n - k);
    }
    return n;
}

void Vexo_VGA_Server_Select_Song_3th(int index, int xmode) {
    if (FtpDownSongCount >= FTP_DOWN_LIST_MAX) {
        vga_3th_tip_row(TIP_DOWNLOADS_FULL, 0);
        return;
    }
    if (g_SongBuffer == nullptr || index < 0 || index >= VGA_SongListCount) return;
    SONGDATA rec = g_SongBuffer[search_song_result[index]];
    if (!song_no_legal(rec.SongNo, 8)) {
        printf("Song No Error \n ");
        fflush(stdout);
        return;
    }
    if (g_basic_setting.CloudAddLocalFlag != 0) rec.MP3Background[2] = 0;
    if (queued(rec.SongNo)) {
        vga_3th_tip_row(TIP_ALREADY_QUEUED, 0);
        return;
    }
    rec.LF[0] = '\r';  // a cloud row may carry the server-new mark there
    bool stored;
    {
        QueueLock lock;
        stored = store(rec, xmode != 0);
        if (stored) Ftp_Palm_DownLoad_Flag = 1;
    }
    if (!stored) {
        vga_3th_tip_text(setting_unsaved_text(), 0xFFFFFFFF, 0);
        return;
    }
    VGA_3th_Update_Cloud_Downlist_Count(1);
    vga_3th_fly_tile(index, kQueueBar);
    vga_3th_tip_done(TIP_DOWNLOAD_QUEUED, 0);
}
