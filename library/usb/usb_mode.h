// The TV USB media mode's waits (Proc_USBMode and SearchAvailableFile are in library/disc.h).
#pragma once

// How long the mode waits for the player to run a file it handed over, or the next song when it
// leaves; a start that runs out counts as a file that cannot be played.
constexpr unsigned USB_MODE_PLAYER_WAIT_MS = 10000;
