// Start-up clearing of what a kill left of the settings files' replacements.
#include "core/safe_file.h"
#include "core/setup.h"

void settings_clear_stale_temps(void) {
    // Every settings file lives in the data directory; a file that is not written again this
    // run would otherwise keep its temporary for ever.
    safe_file_clear_stale("/mnt/vod_tolm");
}
