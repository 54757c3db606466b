// The collision test behind ON SPRITE, once per frame: the event handler
// starts its procedure with (a, b, result) when this finds a pair.
#pragma once

// Tests the enabled pairs a < b in order and stops at the first collision:
// its result (0x40 plus direction bits), or 0 with a and b untouched.
int sprite_event_collision(int *a, int *b);
