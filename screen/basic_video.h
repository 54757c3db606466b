// The console output road of the text screen (screen_putch is declared with
// the output devices).
#pragma once
#include <cstdint>

// In-band console codes: this plus a letter.
constexpr int SC_ESCAPE = 0x100000;

extern bool screen_putch_enable_ansi_mode;
extern bool screen_putch_enable_reverse;
// Lines since the last pager prompt; -1 while paging is off.
extern int32_t screen_putch_paging_counter;

// The road itself, on the text screen whatever console is current.
void video_putch(int c, bool lazy = false);
