// The texts of the TV's strips, composed apart from their drawing.
#pragma once
#include <cstddef>

#include "core/setup.h"

// Ring index of a slot a banner shows, kept inside the ring's storage.
int banner_ring_index(int index);
// The information strip: "<title>:<tone, 4 bytes>" 18 spaces "<vocal>".
void banner_info_text(char* out, size_t size);
// The entry the number-entry strip names for xmode 0 (appended) and 2 (inserted).
const SONGDATA& banner_enter_entry(char xmode);
// The number-entry strip (at most 63 bytes): xmode 0 "<Add.>:<number> <name>", 2 the same with
// the insert title, 1 "<Add.>:<no such song>".
void banner_enter_text(char xmode, const SONGDATA& entry, char* out, size_t size);
