// The catalogue's one reader-writer lock. The song table (g_SongData, g_local_song_cnt,
// g_CloudCount), the singer table (g_SingerData, g_TotalSinger), the stroke rows and the cloud
// marks change on the main thread only, with this lock held exclusively for the change. Every
// other thread that reads them (next-song thread, tablet, relay, pad and cloud services, the
// pictures worker) holds it shared for one search or one copy, never across a wait. The main
// thread's own reads take no lock.
//
// Lock order: this lock, then g_inquery_mutex, then g_graphics2d_mutex; the deletion lock
// below comes after this lock, never before it.
#pragma once
#include <mutex>
#include <shared_mutex>

extern std::shared_mutex g_catalogue_lock;

// The main thread's edit of the tables. The thread knows it is inside one: a turn the main thread
// takes in a wait (core/boot/main_held.h) reads no table that is half changed.
class CatalogueEdit {
public:
    explicit CatalogueEdit(std::shared_mutex& lock);
    ~CatalogueEdit();
    CatalogueEdit(const CatalogueEdit&) = delete;
    CatalogueEdit& operator=(const CatalogueEdit&) = delete;

private:
    std::unique_lock<std::shared_mutex> lock_;
};
// Whether this thread is inside a CatalogueEdit.
bool catalogue_edit_held(void);
// Another thread's read: one search or copy.
using CatalogueRead = std::shared_lock<std::shared_mutex>;

// The song-list deletion lock: one edit of the drives' song lists, new-song lists, chart lists,
// deletion history and song media files at a time, whichever thread starts it (the setup menu,
// the batch tools, the cloud client, the touch skins' deletion workers). Taken after
// g_catalogue_lock when both are needed, never before it; nothing is drawn and no key awaited
// while it is held.
extern std::mutex g_deletion_lock;
using DeletionTurn = std::lock_guard<std::mutex>;
