// A record of the life-cycle calls made on the media objects (open, start, stop, close,
// inputs added and removed), so that tests can check the order in which a player builds and
// tears down its chain. Off unless a test switches it on.
#pragma once
#include <string>
#include <vector>

// Clears the record and starts (true) or stops (false) recording.
void plat_media_trace_record(bool on);
// The calls recorded, in order: "<call> <object>", e.g. "VideoDecoder_Stop video0",
// "AudioOutput_RemoveAllInputs spdif", "AudioInput_Shutdown mixer".
std::vector<std::string> plat_media_trace();

// --- inside the stand-in ---
void media_trace(const char* call, const std::string& object);
