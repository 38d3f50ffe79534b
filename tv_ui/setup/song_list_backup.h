// The backup and the restore of the data directory's two song lists ("song_vexo.txt" and
// "song_vexo_8.txt"), shared by the TV setup's pages and the touch screen's setup tab. Every
// copy goes through a temporary file and a rename, so a failed copy leaves the file it was to
// replace as it was. Main thread only.
#pragma once
#include <string>
#include <unordered_set>

enum class ListCopy {
    Done,      // every list copied
    Failed,    // a copy failed (or a list to back up was missing): its old file stays
    NoBackup,  // the restore found no backup of the five-digit list: nothing changed
};

// Each list to its backup ("song_vexo_backup.txt", "song_vexo_8_backup.txt"). A list that is
// missing or cannot be read makes no backup (an older one stays).
ListCopy song_lists_backup(void);
// Each backup to its list. The list it replaces is kept as "song_vexo_org.txt" /
// "song_vexo_8_org.txt" once the restored copy is complete; a list without a backup stays.
// The catalogue is not reloaded here.
ListCopy song_lists_restore(void);
// The restored lists into the catalogue (its lock held for the change): songs, cloud songs,
// their new marks and the tablets' new-song file, and with singers the singer table too.
void song_lists_reload(bool singers = false);

// The catalogue's local song numbers, taken before a restore. After the reload, the songs the
// restore brought back (numbers the catalogue did not hold) that have no file on any drive: a
// record back without its song. Each is logged; the count is what the restore's message adds.
class RestoredSongs {
public:
    RestoredSongs();
    int without_file() const;

private:
    std::unordered_set<std::string> before_;
};
