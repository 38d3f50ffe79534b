// Whether the touch screen's part of the main loop's pass has timed work left.
#pragma once

// Main thread, after a pass: the touch screen's pass left nothing that needs the next pass at a
// frame's pace (the main loop may then wait for input or a step's due time).
bool vga_pass_at_rest(void);
