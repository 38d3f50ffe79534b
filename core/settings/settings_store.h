// Settings files written with their result, for the setup pages that say when a change could not
// be kept. Main thread only.
#pragma once

// Save_BasicSetting with its result: 0, or -1 when the file could not be replaced (the old file
// then stays whole).
[[nodiscard]] int basic_setting_store(void);
// What a setup page says when a settings or password file could not be written: the data disk
// full, or another write failure (a row of setting_unsaved_msg in the active language).
const char* setting_unsaved_text(void);
// The same for settings already in use, in one short line: why, and that the changes last until
// the machine restarts (the settings file keeps the old values, which a restart brings back).
const char* setting_unsaved_in_use_text(void);
