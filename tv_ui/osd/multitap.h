// Committing a multi-tap letter after its pause, where the letter is typed: the recording
// tools' text entry and the text pages of the TV setup (main thread).
#pragma once

// The recording tools' field moves on by one character (or the pinyin entry by one letter).
void multitap_commit_recording(void);
// A text page of the TV setup is open in letter mode.
bool multitap_setup_page(void);
// The setup page's cursor moves on by one character.
void multitap_commit_setup(void);
