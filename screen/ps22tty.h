// Console keys: key event words to console key codes, graphic characters on
// the Alt keys, romaji to kana input, and the ring of codes read ahead.
#pragma once
#include <cstdint>
#include "sdl/TKeyboard.h"

// Console key codes beyond the characters.
enum : uint16_t {
  CK_CTRL_C = 3,
  CK_DOWN = 384, CK_UP, CK_LEFT, CK_RIGHT,
  CK_HOME, CK_DELETE, CK_INSERT,
  CK_PAGE_DOWN, CK_PAGE_UP, CK_END,
  CK_F1 = 395, CK_F12 = 406,
  CK_PRINT_SCREEN = 416,
  CK_SHIFT_DOWN = 448, CK_SHIFT_UP = 449,
};

// Kana modes.
enum { KANA_OFF = 0, KANA_KATAKANA = 1, KANA_HIRAGANA = 2 };

extern uint32_t ps22tty_last_key;  // key event word of the last code ps2read returned
extern int flgKana;
extern int romaji_sts;  // 0: no romaji pending
extern bool flgTsu;     // a doubled consonant asks for a small tsu

// Console key code of a key event word; 0 for none.
uint16_t cnv2tty(uint32_t key_event);

// Feeds one console key code to the romaji converter and writes the codes it
// gives to out (at most KANA_OUT_MAX): kana, or what passes through unchanged.
// Returns their number; 0 while a romaji sequence is still open.
constexpr int KANA_OUT_MAX = 8;
int pRomaji2Kana(int c, uint16_t out[KANA_OUT_MAX]);

// Ends an open romaji sequence, writing what it stands for to out; returns
// the number of codes.
int romaji_flush(uint16_t out[KANA_OUT_MAX]);

uint16_t ps2read();
uint16_t ps2peek();
// Codes waiting in the key ring.
extern int kbuf_len;
// True when a key press or a code read ahead is waiting; the run loop asks
// when it starts and whenever a host poll or key_push leaves a key.
inline bool ps2available() { return keys_waiting > 0; }
// Appends a console key code that comes from elsewhere than the keyboard
// (the host terminal's Ctrl-C, tests); false when the ring is full.
bool ps2_inject(uint16_t code);
void setupPS2(int layout);
void endPS2();

// The key ring: codes read ahead, first in first out. Up to KBUF_FILL codes
// are read ahead by ps2peek; the rest of the room is for hot keys and for
// the several codes one kana key can give.
constexpr int KBUF_SIZE = 32;
constexpr int KBUF_FILL = 16;
int kbuf_count();
