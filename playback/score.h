// The singing score shown after a song that played to its end (player thread).
#pragma once

// The drawn score: percent 1 .. 95 - base, score = base + percent, within 0 .. 95. A base
// above 75 is taken as 75 (the settings never store more).
struct ScoreDraw {
    int percent, score;
};
ScoreDraw score_draw(int base_score);
// The number rolling frame 0..49 shows: any two digits, the last five frames score .. 99.
int score_frame_number(int frame, int score);
