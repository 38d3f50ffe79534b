// Disc and USB media services that are not built yet: each logs once and returns a neutral result.
#include "core/unbuilt.h"
#include "library/disc.h"

void Check_DVDROM(void) { UNBUILT(); }
void CDROM_Stop(void) { UNBUILT(); }
