// The seam between the interpreter and the device that shows output device 0
// and supplies typed lines and keys.  The text screen implements it in the
// program; a plain text buffer implements it headless.
#pragma once
#include <cstdint>

class Console {
public:
  virtual ~Console() {}
  // One code point through the console output road (escapes, control codes).
  virtual void putch(int c) = 0;
  virtual void newLine() = 0;
  // Blocking read of one key code; -1 when the input has ended for good.
  virtual int get_ch() = 0;
  // One logical line typed at the prompt, or null when input has ended.
  // rows receives the screen rows that the line took up below the cursor.
  virtual char *editLine(int &rows) = 0;
  virtual int x() = 0;
  virtual int y() = 0;
  virtual void locate(int x, int y) = 0;
  virtual int width() = 0;
  // Rows of the text window, the page length of TYPE.
  virtual int height() { return 25; }
  virtual void cls() = 0;
  virtual void refresh() {}
  // Moves back over the character before the cursor and deletes it.
  virtual void backspace() = 0;
  virtual void show_curs(bool on) {}
  // Text colours as theme colour numbers.
  virtual void setColor(int fg, int bg) { fg_color = fg; bg_color = bg; }
  // Called by the event heartbeat at most every few milliseconds.
  virtual void poll() {}
  // The print-screen hot key; a console without a picture has nothing to save.
  virtual void saveScreenshot() {}
  int fg_color = 1, bg_color = 0;
};

extern Console *con;

// Keys waiting for the interpreter (Ctrl-C among them) come from the
// keyboard's key ring: ps2peek and ps2read take them in order, and
// ps2available tells the run loop whether any wait.  A console without a
// keyboard (the host terminal) hands its keys to the ring with key_push.
#include "screen/ps22tty.h"
void key_push(int c);
// Checks a key for the hot keys: Ctrl-C raises Break, print screen saves a
// screenshot; both are taken from the queue.  Returns non-zero after Break.
int process_hotkeys(int c, bool dont_dequeue);
// Set with the Break that Ctrl-C raised, so that the run loop can tell it
// from STOP; the run loop clears it.
extern bool break_from_key;
