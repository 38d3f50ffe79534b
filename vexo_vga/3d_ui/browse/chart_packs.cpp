// Packs of the chart pages: singer and disk pictures, the page arrows, the chart cards with their
// embedded PCX pictures and song names, and the base of one chart's song list.
#include <cstring>
#include <sys/stat.h>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "platform/nexus_platform.h"
#include "vexo_vga/3d_ui/shell/icon_pack.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/vexo_vga.h"

// Loads the picture packs of the chart pages into shared globals and frees them again. In each
// function that takes a flag, 1 releases and any other value loads. Loading the chart cards also
// runs one song search per chart to collect the names, so the shared search globals end up holding
// the last chart's search. The song list base picks its picture by g_VGA_Current_Top, which must
// therefore be set before that load.
const char top_3th_index[8] = {'1', '2', '3', '8', '4', '5', '6', '7'};

namespace {
// Counts from the current read position. Any failure gives 0, which makes read_card_blocks reject
// every positive size.
long long bytes_left(FILE* f) {
    struct stat st {};
    if (f == nullptr || fstat(fileno(f), &st) != 0) return 0;
    long long here = ftello(f);
    return here < 0 || here > st.st_size ? 0 : st.st_size - here;
}

// The eight card pictures stay compressed until the page draws them. A length the file cannot
// hold ends the blocks: nothing after it can be placed.
void read_card_blocks(FILE* f) {
    for (int i = 0; i < 8; i++) {
        int size = top_song.file_size[i];
        if (size < 0 || size > bytes_left(f)) {
            for (int k = i; k < 8; k++) {
                top_song.file_size[k] = 0;
                top_song.pcx_data[k] = nullptr;
            }
            return;
        }
        void* block = nullptr;
        if (size == 0 || NEXUS_Memory_Allocate((size_t)size, nullptr, &block) != NEXUS_SUCCESS || block == nullptr) {
            top_song.file_size[i] = 0;
            top_song.pcx_data[i] = nullptr;
            // Step over the unread block so the next one starts at its own offset: if a 500-byte
            // block gets no memory, reading resumes 500 bytes on.
            fseeko(f, size, SEEK_CUR);
            continue;
        }
        top_song.pcx_data[i] = static_cast<unsigned char*>(block);
        size_t got = fread(block, 1, (size_t)size, f);
        // After a short read file_size keeps the full length, so the tail is zeroed and the
        // decoder never meets uninitialised bytes.
        if (got < (size_t)size) memset(static_cast<unsigned char*>(block) + got, 0, (size_t)size - got);
    }
}

}  // namespace

void vga_3th_top_song_names(int chart) {
    // Lowers the shared count itself, so later readers also see at most 8.
    if (VGA_SongListCount > 8) VGA_SongListCount = 8;
    for (int j = 0; j < VGA_SongListCount; j++) {
        const SONGDATA& s = g_SongBuffer[search_song_result[j]];
        char* name = top_song.songname[chart][j];
        // The limit is in bytes and the terminator comes on top: a 25-byte name keeps its first 20
        // and fills 21.
        size_t n = strnlen(s.SongName, 20);
        memcpy(name, s.SongName, n);
        name[n] = '\0';
        top_song.songlanguage[chart][j] = s.Language;
    }
}

void vga_3th_read_top_singer(int flag) {
    if (flag == 1) {
        for (Surface& s : top_singer) pack_free(&s);
        for (Surface& s : g_TopPicture_Surface) pack_free(&s);
        return;
    }
    {
        IconPack p("/mnt/vod_tolm/vexo/img_new/newtop_disk/top_singer.pcx");
        if (p.ok())
            for (Surface& s : top_singer) p.picture(&s, 130, 131);
    }
    char path[256];
    pack_path(path, sizeof path, "newtop_disk/top_disk.pcx", false);
    IconPack p(path);
    if (p.ok())
        for (Surface& s : g_TopPicture_Surface) p.picture(&s, 357, 232);
    else
        pack_log_missing(path, false);
    DPRINTF(4, "============================================");
}

void vga_3th_read_top_up_down(int flag) {
    if (flag == 1) {
        pack_free(&up_down.bufs[0]);
        pack_free(&up_down.bufs[1]);
        return;
    }
    IconPack p("/mnt/vod_tolm/vexo/img_new/newtop_disk/up_down.pcx");
    if (!p.ok()) {
        pack_log_missing(nullptr, false);
        return;
    }
    // Rectangles first: they give the sizes of the two pictures read next.
    p.rects(&up_down.icon_l, &up_down.icon_r);
    p.picture(&up_down.bufs[0], up_down.icon_l);
    p.picture(&up_down.bufs[1], up_down.icon_r);
}

void vga_3gh_read_top_icon(int flag) {
    if (flag == 1) {
        pack_free(&top_song.buf[0]);
        for (int i = 8; i < 12; i++) pack_free(&top_song.buf[i]);
        for (auto*& block : top_song.pcx_data) {
            if (block != nullptr) NEXUS_Memory_Free(block);
            // Null tells compose_card that there is nothing to decode, and makes a repeated
            // release skip the block.
            block = nullptr;
        }
        return;
    }
    top_song.total = 8;
    top_song.cur_top_index = 0;
    char path[256];
    pack_path_skin(path, sizeof path, "top_icon.pcx", "_english/", "_german/");
    {
        IconPack p(path);
        if (p.ok()) {
            // Entries 0 to 7 place the cards, 11 the disc, and 12 to 19 give the tops of the eight
            // song rows.
            for (int i = 0; i < 20; i++) p.rects(&top_song.icon_d[i], &top_song.icon_c[i]);
            for (int& size : top_song.file_size) p.line("%d", &size);
            // Picture 0 is the one surface all eight cards share; compose_card decodes each card's
            // block into it in turn.
            for (int i : {0, 8, 9, 10, 11}) p.picture(&top_song.buf[i], top_song.icon_d[i]);
            read_card_blocks(p.file());
        } else {
            pack_log_missing(path, true);
        }
    }
    for (int i = 0; i < top_song.total && i < 8; i++) {
        // compose_card stops at the first empty name, so a chart whose search finds nothing shows
        // no rows.
        top_song.songname[i][0][0] = '\0';
        g_current_search_type = 10;
        // Slot order is not chart order: slot 3 searches chart '8' and slot 4 chart '4'.
        g_VGA_Current_Top = top_3th_index[i];
        memset(g_VGA_Spare_Input, 0, 11);
        VGA_Make_SongList(10, 0);
        // Copy the names now, because the next search reuses the same result list.
        vga_3th_top_song_names(i);
    }
    pack_log_end();
}

void vga_3th_read_top_song_base(int flag) {
    if (flag == 1) {
        pack_free(&top_base.buf);
        return;
    }
    char name[64], path[256];
    // The chart character goes straight into the file name: '3' reads top_disk_sl_3.pcx.
    snprintf(name, sizeof name, "newtop_disk/top_disk_sl_%c.pcx", g_VGA_Current_Top);
    pack_path(path, sizeof path, name, false);
    DPRINTF(1, "Reading Picture:%s \n", path);
    IconPack p(path);
    if (!p.ok()) {
        pack_log_missing(nullptr, false);
        return;
    }
    // Placement is fixed here, not read from the pack; its width and height must match the picture
    // size below.
    top_base.icon_s = Rect{356, 56, 567, 566};
    p.picture(&top_base.buf, 567, 566);
}
