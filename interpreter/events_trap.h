// BASIC event state: ON PAD, ON SPRITE and ON PLAY, and the sources that
// the pad, sprite and sound subsystems connect to them.  The calls always
// go to the main interpreter `bc`.
#pragma once
#include <cstdint>

extern int32_t event_sprite_proc_idx;     // NO_PROC when unarmed
extern uint8_t event_pad_enabled;
extern int32_t event_pad_proc_idx[3];     // per pad; NO_PROC = no handler
extern int32_t event_pad_last[3];         // pad masks last seen
extern uint8_t event_play_enabled;
extern int32_t event_play_proc_idx[3];    // per sound channel

// Event sources; null while their device is absent.
// The current mask of pad 0 to 2.
extern int32_t (*event_pad_source)(int pad);
// The first colliding pair of enabled sprites (a < b) and the collision
// flags; false when none collide.
extern bool (*event_sprite_source)(int &a, int &b, int &flags);
// Whether sound channel 0 to 2 has finished since the last look.
extern bool (*event_play_source)(int channel);

// Set by the heartbeat once per displayed frame; the run loop then looks at
// the event sources at the next statement boundary of a running program.
extern uint8_t event_frame_due;
inline void event_new_frame() { event_frame_due = 1; }
