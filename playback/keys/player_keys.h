// Keys the player thread carries out on the running item, and the small player controls the
// disc mode and the scene pages call. All run on the player thread.
#pragma once

// Digital outputs muted by the mute key (player thread writes; the TV marks read).
extern bool g_muted_flag;

// Disc mode's audio key: next audio track, or the analog channel of a one-track disc.
void DVDSwitch_Audio(void);
// Pause and resume a playpump-fed item or a PCM item.
void Player_Pause(void);
void Player_Start(void);
// Holds both decoders of the running item (trick rate 0, stopped by force) or releases them to
// normal decoding. The video decoder outlives the item, so an item's tear-down releases it:
// a hold left behind would freeze the TV picture on that item's last frame for every later one.
void player_hold_decoders(bool held);
// Closes the atmosphere-effect channel and the second playback chain (scene pages, before
// they post key 1).
void Stop_Second_AudioDecoder(void);
// Nothing starts the second chain from outside the player; kept empty.
void Start_Second_AudioDecoder(void);

