// Tracing and profiling state, process-wide: TRON and PROFILE stay in force
// across RUN, NEW and errors.
#pragma once
#include <cstdint>

extern uint8_t trace_enabled;
extern uint8_t profile_enabled;
// Wall-clock stamps in microseconds (modulo 2^32) that the heartbeat takes
// once per displayed frame: before its per-frame work and after each of its
// six phases (cursor, background update, sound, ON PLAY, ON SPRITE, ON PAD).
extern uint32_t event_profile[7];

// The cycle clock of procedure timing: microseconds times 160, wrapping.
uint32_t profile_cycles();

// The display's border operation (luminance, colour, start, width in
// pixels) and width, which receive the heartbeat bar; null until a display
// device provides them.
extern void (*profile_border)(int luminance, int colour, int start, int width);
extern int (*profile_display_width)();
