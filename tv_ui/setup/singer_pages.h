// The singer maintenance pages: the category choice (50), the list pages (801-807) and the
// save-or-discard prompt (241). Main thread only.
#pragma once
#include "tv_ui/setup/page_keys.h"

// OK on page 241: the table is written to the singer file.
extern const SetupPageKeys singer_save_keys;

// Writes the table to the singer file: true when it holds it. Otherwise the TV says that it was
// not saved and the save prompt (241) comes back with the edits, for OK again or Back.
[[nodiscard]] bool singer_table_saved(void);

// OK on an open entry: the new singer goes into the table, or the row's singer is renamed.
void singer_confirm_add(void);
void singer_confirm_rename(void);

