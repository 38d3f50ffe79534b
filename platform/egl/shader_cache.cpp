#include "platform/egl/shader_cache.h"

#include <climits>
#include <cstdlib>

#include "platform/host/plat_fs.h"

void plat_egl_keep_cache_in_root(void) {
    // Mesa makes the folder itself; a link on the way that leads out of the root turns it off.
    char dir[PATH_MAX];
    if (plat_map_path("/var/cache", dir, sizeof dir) == 0 && plat_host_path_confined(dir))
        setenv("MESA_SHADER_CACHE_DIR", dir, 1);
    else
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
}
