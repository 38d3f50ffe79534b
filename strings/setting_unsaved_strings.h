// The setup pages' word that a setting or password change did not reach its file: row 0 the data
// disk is full, row 1 another write failure; row 2 says that a setting changed in use keeps its
// new value only until the machine restarts; rows 3 and 4 say rows 0 and 1 with row 2 in one
// short line.
#pragma once
#include "strings/vexo_all_strings.h"

extern StringTable<5> setting_unsaved_msg;
extern StringSource<5> csetting_unsaved_msg, esetting_unsaved_msg;

// The deletion pages' word that songs were not deleted because a list or the deletion's journal
// could not be written (every list and file left as it was): row 0 the disk is full, row 1
// another write failure; rows 2 and 3 the same for a batch, with the number of songs kept; rows 4
// and 5 (one song, a batch) that a list could not be replaced once the songs' files were going:
// the next start finishes the deletion.
extern StringTable<6> delete_unsaved_msg;
extern StringSource<6> cdelete_unsaved_msg, edelete_unsaved_msg;

// The TV's word at start that a deletion a power cut stopped was finished (row 0, with row 1's
// count of its songs under it) or could not be (row 2, with why under it).
extern StringTable<3> delete_recovered_msg;
extern StringSource<3> cdelete_recovered_msg, edelete_recovered_msg;

// The TV's word at start that the cloud's program package was not applied whole: row 0 it is
// run again at the next start, row 1 it was given up after its last try; the failed lines' names
// go under it.
extern StringTable<2> cloud_update_msg;
extern StringSource<2> ccloud_update_msg, ecloud_update_msg;

// The setup password page's word that the reset code put the default password back.
extern StringTable<1> password_reset_msg;
extern StringSource<1> cpassword_reset_msg, epassword_reset_msg;
