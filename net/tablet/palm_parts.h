// Steps of the tablet service shared by its files. Main thread only.
#pragma once

// Commands 106..115: one microphone effect up or down, sent to the controller and shown.
void palm_effect_step(int cmd);
// Commands 128, 129, 134..136, 138, 139 through the control box (pitch by key without it).
void palm_box_command(int cmd);
// Commands 48..52: a scene sound; 53: leave the scene panel.
void palm_scene(int cmd);
void palm_scene_leave(void);
