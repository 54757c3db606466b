// BASIC event state: what ON PAD, ON SPRITE and ON PLAY armed.  The event
// handlers of the pad, sprite and sound devices read it and call the
// procedures on the main interpreter `bc`.
#pragma once
#include <cstdint>

extern int32_t event_sprite_proc_idx;     // NO_PROC when unarmed
extern uint8_t event_pad_enabled;
extern int32_t event_pad_proc_idx[3];     // per pad; NO_PROC = no handler
extern int32_t event_pad_last[3];         // pad masks last seen
extern uint8_t event_play_enabled;
extern int32_t event_play_proc_idx[3];    // per sound channel
