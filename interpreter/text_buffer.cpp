/*
 * Keeps console output as rows of code points and reads input from a stream. putch filters escapes
 * and control codes and hands the rest to store, which writes at the cursor and grows the rows on
 * demand. Cursor moves change only cx and cy, so a row comes into being when something is stored
 * on or below it. editLine echoes its input through putch, so text returns typed lines along with
 * the output.
 */
#include "text_buffer.h"
#include <cstdlib>
#include <cstring>
#include "utf8.h"

static bool is_hex(int c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Cells skipped by cursor moves are filled with blanks. With 256 columns, a store at cx 255 wraps
// to column 0 of the next row.
void TextBufferConsole::store(int c) {
  if ((int)rows.size() <= cy) rows.resize(cy + 1);
  std::vector<int> &r = rows[cy];
  if ((int)r.size() <= cx) r.resize(cx + 1, ' ');
  r[cx] = c;
  if (++cx >= cols) { cx = 0; cy++; }
}

// The console output road without colours: escapes are consumed, cursor
// moves are applied, and control codes act as on the screen.
void TextBufferConsole::putch(int c) {
  if (pending_theme) { pending_theme = 0; return; }
  // A colour takes at most eight hex digits; a ninth digit or another character ends it and is
  // handled normally, so 12G drops 1 and 2 and stores G.
  if (hex_digits >= 0) {
    if (is_hex(c) && hex_digits > 0) { hex_digits--; return; }
    hex_digits = -1;
  }
  if (c >= 0x100000 && c <= 0x100100) {
    switch (c & 0xFF) {
    case 'F': case 'B': pending_theme = c & 0xFF; break;
    case 'f': case 'b': hex_digits = 8; break;
    case 'c': cls(); break;
    case 'h': cx = cy = 0; break;
    case 'd': cy++; break;
    case 'u': if (cy > 0) cy--; break;
    case 'l': if (cx > 0) cx--; else if (cy > 0) { cy--; cx = cols - 1; } break;
    case 'r': if (cx < cols - 1) cx++; else { cx = 0; cy++; } break;
    default: break;
    }
    return;
  }
  switch (c) {
  case 27:
    return;
  case 8:
    // store advances the cursor, hence the second step back.
    if (cx > 0) { cx--; store(' '); cx--; }
    return;
  case 9: {
    int n = 8 - cx % 8;
    while (n--) store(' ');
    return;
  }
  case 13:
    cx = 0;
    return;
  case 10:
    newLine();
    return;
  default:
    store(c);
  }
}

void TextBufferConsole::newLine() {
  cx = 0;
  cy++;
}

int TextBufferConsole::get_ch() {
  if (!in) return -1;
  int c = getc(in);
  while (c == '\r') c = getc(in);
  if (c == EOF) return -1;
  if (c == '\n') return 13;
  if (c < 0x80) return c;
  // Gather the rest of a UTF-8 sequence into one code point.
  char buf[5] = {(char)c, 0, 0, 0, 0};
  int need = (c & 0xF0) == 0xF0 ? 3 : (c & 0xE0) == 0xE0 ? 2 : (c & 0xC0) == 0xC0 ? 1 : 0;
  for (int i = 1; i <= need; i++) {
    int d = getc(in);
    // The zeros left in buf make a truncated sequence decode to U+FFFD.
    if (d == EOF) break;
    buf[i] = (char)d;
  }
  int32_t cp;
  utf8codepoint(buf, &cp);
  return cp;
}

char *TextBufferConsole::editLine(int &rows_taken) {
  rows_taken = 1;
  if (!in) return nullptr;
  std::string line;
  int c;
  while ((c = getc(in)) != EOF && c != '\n')
    if (c != '\r') line += (char)c;
  // A last line without a newline still counts.
  if (c == EOF && line.empty()) return nullptr;
  // The typed line shows on the screen as the editor would leave it.
  const char *s = line.c_str();
  while (*s) { int32_t cp; s = utf8codepoint(s, &cp); putch(cp); }
  newLine();
  // The caller owns this malloc'd copy.
  return strdup(line.c_str());
}

void TextBufferConsole::locate(int nx, int ny) {
  cx = nx < 0 ? 0 : nx >= cols ? cols - 1 : nx;
  cy = ny < 0 ? 0 : ny;
}

void TextBufferConsole::cls() {
  rows.clear();
  cx = cy = 0;
}

void TextBufferConsole::backspace() {
  if (cx > 0) cx--;
  else if (cy > 0) { cy--; cx = cols - 1; }
  // Unlike code 8, this closes the gap, shifting the rest of the row left.
  if (cy < (int)rows.size() && cx < (int)rows[cy].size()) {
    std::vector<int> &r = rows[cy];
    r.erase(r.begin() + cx);
  }
}

std::string TextBufferConsole::text() const {
  std::string out;
  int last = (int)rows.size();
  // A cursor at column 0 adds no line for its own row.
  int cursor_rows = cx > 0 ? cy + 1 : cy;
  if (cursor_rows > last) last = cursor_rows;
  for (int y = 0; y < last; y++) {
    if (y < (int)rows.size()) {
      const std::vector<int> &r = rows[y];
      size_t n = r.size();
      while (n > 0 && r[n - 1] == ' ') n--;
      for (size_t i = 0; i < n; i++) {
        char enc[4];
        char *e = utf8catcodepoint(enc, r[i], 4);
        if (e) out.append(enc, e - enc);
      }
    }
    out += '\n';
  }
  return out;
}
