// Song library tools, as the core uses them.
#pragma once

// Saved picture of the recording page (592 200 bytes of platform memory), made at start-up.
extern void* Preview_original_OSD;
constexpr unsigned PREVIEW_ORIGINAL_OSD_BYTES = 592200;
