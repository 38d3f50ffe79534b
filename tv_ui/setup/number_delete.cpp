// Deleting one local song by its number: the number page (565) and its confirmation (560),
// whose OK takes the song out of the table, its list records and its media files off every
// drive. Main thread only.
#include <algorithm>
#include <cstring>
#include <string>
#include <mutex>
#include <unistd.h>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/catalogue_lock.h"
#include "core/catalogue/song_data.h"
#include "core/setup.h"
#include "library/delete/delete_files.h"
#include "library/delete_tool.h"
#include "platform/host/bkni.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/setup/page_keys.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_frame.h"
#include "tv_ui/setup/song_number.h"
#include "tv_ui/tv_osd.h"

namespace {
constexpr unsigned MESSAGE_MS = 1000;

// Row i leaves the table: the local rows behind it and the whole cloud part (which starts
// right after the local part) move up one, with their stroke keys.
void remove_local_row(int i) {
    const size_t rows = (size_t)g_local_song_cnt + g_CloudCount;
    const size_t behind = rows - (size_t)i - 1;
    {
        CatalogueEdit edit(g_catalogue_lock);
        memmove(&g_SongData[i], &g_SongData[i + 1], behind * sizeof(SONGDATA));
        g_local_song_cnt--;
    }
    std::lock_guard<std::mutex> lock(stroke_muex);
    if (g_StrokeSong != nullptr)
        memmove(g_StrokeSong + (size_t)i * STROKE_SONG_KEY, g_StrokeSong + (size_t)(i + 1) * STROKE_SONG_KEY,
                behind * STROKE_SONG_KEY);
}

// The red bar of the confirmation page with a white text.
void bar(int x, const char* text) {
    MTBox(80, 175, 640, 225, SETUP_RED);
    show_str48((uint16_t)x, 175, SETUP_WHITE, SETUP_BLACK, text);
    Shwo_TVContentOnHDSurface();
}

// The song goes whole or stays whole; the bar says which. Its row leaves the table only with it.
void confirm(void) {
    bar(222, setup_umsg[5]);
    const int result = songs_delete_whole({std::string(Enter_NO, 8)}, delete_song_history);
    sync();
    if (result == SONGS_DELETED) {
        const int i = search_song_by_no(g_SongData, (int)g_local_song_cnt, Enter_NO);
        if (i >= 0) remove_local_row(i);
        ReadSongTxtFlag = 1;
    }
    const char* said = result == SONGS_DELETED ? DelSongSureMsg[5] : songs_kept_text(result);
    bar(std::max(80, 80 + (500 - 24 * (int)strlen(said)) / 2), said);
    BKNI_Sleep(MESSAGE_MS);
    Show_NumDelSong();
}

void look_up(void) {
    // Only the local songs: a cloud song has nothing on the drives to delete.
    const int i = search_song_by_no(g_SongData, (int)g_local_song_cnt, Enter_NO);
    if (i >= 0)
        Show_SureDelSong(i);
    else
        number_box_not_found();
}

// OK takes a short number as the remote's order entry does.
void enter_number(void) {
    if (Enter_Count == 8 || !number_entry_fill_short()) return;
    number_box_draw();
    Shwo_TVContentOnHDSurface();
    look_up();
}
}  // namespace

// Page 565 takes digits and Delete (Proc_SongNOInput) and OK; Back is the frame's.
const SetupPageKeys number_delete_keys{nullptr, nullptr, enter_number, nullptr, nullptr};
// Page 560: OK deletes; Back (the frame's) returns to the number page; other keys do nothing.
const SetupPageKeys delete_confirm_keys{nullptr, nullptr, confirm, nullptr, nullptr};

void number_delete_key(char key) {
    if (number_box_key(key)) look_up();
}
