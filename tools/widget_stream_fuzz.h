// One run of every widget reader of the setup screens over one resource stream, as a screen
// with one widget of each kind uses them: initialise in order until one fails, draw and feed a
// pointer down and up to those that were read, then free everything, the failed one included.
// The touch screen's surfaces must exist (Create_Surface). Shared by the fuzz target and the
// tests that replay its corpus.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Widgets whose records were read whole.
int widget_stream_fuzz_one(const uint8_t* data, size_t size);

// A small stream with one record of every kind the run reads, in its order: the seed.
std::string widget_stream_fuzz_seed();
