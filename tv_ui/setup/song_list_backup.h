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

// Why a copy failed, in the order of the rows of list_copy_why_msg (the first failure's).
enum class ListCopyWhy {
    None,
    NoDrive,      // the data directory is not there (its disk is missing)
    NoList,       // a list to back up is missing
    NoBackup,     // a backup to restore is missing
    NoRoom,       // the disk had no room for the copy
    ReadFailed,   // the file to copy could not be read
    WriteFailed,  // the copy could not be written or put in place
};
// The words of a reason in the UI language (empty for None).
const char* list_copy_why_text(ListCopyWhy why);

// Each list to its backup ("song_vexo_backup.txt", "song_vexo_8_backup.txt"). A list that is
// missing or cannot be read makes no backup (an older one stays). why (when not null) gets the
// first failure's reason; each failure is logged with it.
ListCopy song_lists_backup(ListCopyWhy* why = nullptr);
// Each backup to its list. The list it replaces is kept as "song_vexo_org.txt" /
// "song_vexo_8_org.txt" once the restored copy is complete; a list without a backup stays.
// The catalogue is not reloaded here. why as for the backup.
ListCopy song_lists_restore(ListCopyWhy* why = nullptr);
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
