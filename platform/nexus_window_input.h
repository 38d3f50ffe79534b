// Which decoder feeds which video window. The decoders hand each picture to the windows
// connected to them (plat_window_show_frame); a window has at most one input.
#pragma once
#include "platform/nexus_display.h"
#include "platform/nexus_media_types.h"

// Fails for a null window or input, a window that already has an input, or the same pair.
NEXUS_Error NEXUS_VideoWindow_AddInput(NEXUS_VideoWindowHandle window, NEXUS_VideoInput input);
NEXUS_Error NEXUS_VideoWindow_RemoveInput(NEXUS_VideoWindowHandle window, NEXUS_VideoInput input);

// --- inside the stand-in ---
// Forgets every input of the window. The display calls it when a window's inputs are removed
// and before a window is closed, without holding its own lock (a decoder may be handing the
// window a picture at that moment and is waited for).
void plat_window_detach_inputs(NEXUS_VideoWindowHandle window);
// The window the input feeds at position i of its connections, null past the last.
NEXUS_VideoWindowHandle plat_video_input_window(NEXUS_VideoInput input, int i);
