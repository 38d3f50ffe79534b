// The handwritten-character recogniser: started on the dictionary image, one character
// recognised, stopped. Codes are GBK characters as 16-bit values whose low byte is the lead
// byte. Not re-entrant: main thread only.
#pragma once
#include <cstdint>

// 1 when started; 0 when type is not 1.
int HSStartCharRecogEngine(const void* dictionary, int type);
// Points as (x, y) pairs, (-1, 0) ending a stroke and (-1, -1) the character; writes up to 10
// codes and scores, best first, and returns their number.
int HSCharRecognize(int16_t* points, uint16_t* codes, int32_t* scores, int flags);
int HSEndCharRecogEngine(void);
