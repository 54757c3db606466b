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
  virtual void cls() = 0;
  virtual void refresh() {}
  // Moves back over the character before the cursor and deletes it.
  virtual void backspace() = 0;
  virtual void show_curs(bool on) {}
  // Text colours as theme colour numbers.
  virtual void setColor(int fg, int bg) { fg_color = fg; bg_color = bg; }
  // Called by the event heartbeat at most every few milliseconds.
  virtual void poll() {}
  int fg_color = 1, bg_color = 0;
};

extern Console *con;

// Key codes waiting for the interpreter (Ctrl-C among them).  The console
// feeds them; ps2peek and ps2read take them in order.
void key_push(int c);
int ps2peek();
// Number of keys waiting; the run loop looks at it before each statement.
extern int key_count;
int ps2read();
// Checks a key for the hot keys: Ctrl-C raises Break and is taken from the
// queue.  Returns non-zero after Break.
int process_hotkeys(int c, bool dont_dequeue);
