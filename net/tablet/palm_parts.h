// Steps of the tablet service shared by its files. Main thread only.
#pragma once
#include <cstdint>

// Commands 106..115: one microphone effect up or down, shown at once and sent to the controller
// as soon as it is free (palm_effect_send_due).
void palm_effect_step(int cmd);
// Sends one due microphone effect when the controller is free; each pass of the service calls it.
void palm_effect_send_due(void);
// A fresh start of the pacing: no step due and the controller free.
void palm_effect_reset(void);
// Commands 128, 129, 134..136, 138, 139 through the control box (pitch by key without it).
void palm_box_command(int cmd);
// Commands 48..52: a scene sound; 53: leave the scene panel.
void palm_scene(int cmd);
void palm_scene_leave(void);

struct PalmOrderResult;
// count numbers of an order, from number on (8 characters each; "" for an order naming none), not
// taken for why: the result's status names the first refusal, the log has an error line naming
// them (with detail, when given, in place of the status's meaning), and the TV says it as the
// remote's number entry does when its songs' screen shows.
void palm_order_not_taken(PalmOrderResult& r, uint8_t why, const char* number, int count, const char* who,
                          const char* detail = nullptr);
