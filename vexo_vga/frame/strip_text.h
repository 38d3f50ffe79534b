// The strip's line, built on the strip thread.
#pragma once

// Renders the line for the current and next song strings (or the handwritten message, or the
// public-play notice) into strip surface 1, trimming the names in place under the strings'
// lock; a handwritten message sets *repeats to its show count - 1. The line's width in
// pixels: 16 a byte, cut to the 1500 pixels of the surface.
int strip_build_text(int* repeats);
