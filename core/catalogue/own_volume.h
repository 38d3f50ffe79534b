// A song's own volume ceiling as its records keep it. Every record form holds it in the first
// of its reserved bytes (byte 63 of the catalogue record, 60 of the five-digit list record, 165
// of the long list record): the volume itself, 0..100, or a space when the song has none.
#pragma once

constexpr char SONG_NO_OWN_VOLUME = ' ';
constexpr unsigned char OWN_VOLUME_NONE = 255;

// The byte as the volume editors take it: OWN_VOLUME_NONE for a space, 32 for the old mark
// "e", any other byte unchanged.
unsigned char song_own_volume(char byte);
