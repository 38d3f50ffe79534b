// Removing many songs from a list file in one pass: the numbers come sorted, and the list is
// replaced whole by a copy without their records (list_delete_numbers), so a failure or a kill
// leaves the list as it was or as it should be, never half of it.
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "core/catalogue/catalogue_lock.h"
#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "library/delete/delete_files.h"
#include "library/delete_tool.h"

int delete_sorted_from_list(const char* path, const SONGDATA* song_data, int song_count, int size, FILE* dropped) {
    std::vector<std::string> numbers;
    for (int i = 0; i < song_count; i++) numbers.emplace_back(song_data[i].SongNo, 8);
    const auto keep_dropped = [dropped](const char* rec, size_t n) {
        char entry[sizeof(SONGDATA_8)];
        memcpy(entry, rec, n);
        entry[n - 2] = '\r';
        entry[n - 1] = '\n';
        fwrite(entry, 1, n, dropped);
    };
    return list_delete_numbers(path, (size_t)size, numbers, dropped != nullptr ? SongRecordDropped(keep_dropped) : nullptr);
}

namespace {
// These return nothing: a list left as it was is said here (the failed write itself is the
// writer's error line).
void sorted_or_said(const char* path, int result) {
    if (result != 0) DPRINTF(1, "%s left as it was: its songs not removed", path);
}
}  // namespace

void delete_txt_5_song_in_sorted_data(char* path, SONGDATA* song_data, int song_count) {
    DeletionTurn turn(g_deletion_lock);
    sorted_or_said(path, delete_sorted_from_list(path, song_data, song_count, (int)sizeof(SONGDATA_5), nullptr));
}

void delete_txt_mediam_song_in_sorted_data(char* path, SONGDATA* song_data, int song_count) {
    DeletionTurn turn(g_deletion_lock);
    sorted_or_said(path, delete_sorted_from_list(path, song_data, song_count, (int)sizeof(SONGDATA), nullptr));
}

void delete_txt_8_song_in_sorted_data(char* path, SONGDATA* song_data, int song_count) {
    DeletionTurn turn(g_deletion_lock);
    sorted_or_said(path, delete_sorted_from_list(path, song_data, song_count, (int)sizeof(SONGDATA_8), nullptr));
}
