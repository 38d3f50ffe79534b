// 3-D effects that are not built yet: each logs once and returns a neutral result.
#include "core/unbuilt.h"
