// Where Mesa keeps the shaders it has compiled: by default under the user's home, outside the
// machine root.
#pragma once

// Points Mesa's shader cache at "/var/cache" of the machine root, or turns the cache off when
// that folder cannot be had. Mesa reads the setting when a display is first
// initialised; call it once the root is set and before any other thread runs, as it changes the
// process's environment.
void plat_egl_keep_cache_in_root(void);
