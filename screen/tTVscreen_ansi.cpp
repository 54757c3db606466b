// The ANSI terminal: the escape-sequence machine that native programs'
// output passes through in ANSI mode, and the byte-wise terminal input and
// output of tscreenBase.  Unknown sequences are reported on standard output
// and their last character is shown.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "screen/basic_video.h"
#include "screen/screen_console.h"
#include "screen/tTVscreen.h"
#include "screen/tvutil.h"

vt_state vt;

namespace {

// Parameters beyond this are clamped, so that a long run of digits cannot
// overflow the number being read.
constexpr int32_t VT_NUM_MAX = 99999999;

void vt_reset() { vt = vt_state(); }

void end_param() {
  if (vt.count < 4) vt.p[vt.count] = vt.num;
  if (vt.count < 4) vt.count++;
  vt.num = 0;
}

// p0, or 1 when it is 0 or missing.
int32_t p0_or_1() { return vt.p[0] ? vt.p[0] : 1; }

void set_theme(int fg, int bg) { sc0.setColor(theme_color(fg), theme_color(bg)); }

void reverse(bool on) {
  if (screen_putch_enable_reverse == on) return;
  tv_flipcolors();
  screen_putch_enable_reverse = on;
}

// SGR colour numbers 0 to 7 as theme colours.
const int sgr_theme[8] = {0, 9, 10, 1, 8, 7, 4, 1};

}  // namespace

bool tTVscreen::ansi_unknown(uint32_t c) {
  end_param();
  printf("ANSI: unknown %d %c (p0 %d p1 %d)\n", vt.state, (int)c, vt.p[0], vt.p[1]);
  vt_reset();
  return false;
}

// Moves the cursor by a count of cells; a move past the top or the left
// edge leaves the cursor where it is, one past the other edges stops there.
void tTVscreen::ansi_move(int dx, int dy, int32_t n) {
  long x = (long)pos_x + (long)dx * n, y = (long)pos_y + (long)dy * n;
  if (x < 0 || y < 0) return;
  locate((int16_t)(x > width ? width : x), (int16_t)(y > height ? height : y));
}

void tTVscreen::ansi_final(uint32_t c) {
  int x = pos_x, y = pos_y;
  int32_t n = p0_or_1();
  // Repetitions beyond a screenful change nothing more.
  int32_t cells = (int32_t)width * height;
  switch (c) {
    case 'A': ansi_move(0, -1, n); break;
    case 'B': ansi_move(0, 1, n); break;
    case 'C': ansi_move(1, 0, n); break;
    case 'D': ansi_move(-1, 0, n); break;
    case 'G':
    case '`': locate((int16_t)(std::min(n, (int32_t)width) - 1), (int16_t)y); break;
    case 'd': locate((int16_t)x, (int16_t)(std::min(n, (int32_t)height) - 1)); break;
    case 'H':
    case 'f': {
      int32_t row = std::min(p0_or_1(), (int32_t)height);
      int32_t col = std::min(vt.p[1] ? vt.p[1] : 1, (int32_t)width);
      locate((int16_t)(col - 1), (int16_t)(row - 1));
      break;
    }
    case 'I': putch(9, false); break;
    case 'J': ed(); break;
    case 'K': el(); break;
    case 'L':
    case 'M':
      for (int32_t i = 0; i < std::min(n, (int32_t)height); i++)
        cscroll(0, y, width, height - y, c == 'L' ? 1 : 0);
      break;
    case 'P':
      for (int32_t i = 0; i < std::min(n, cells); i++) delete_char();
      break;
    case 'S':
      for (int32_t i = 0; i < std::min(n, (int32_t)height); i++) scroll_up();
      break;
    case 'T':
      for (int32_t i = 0; i < std::min(n, (int32_t)height); i++) scroll_down();
      break;
    case 'b':
      if (x > 0) {
        uint32_t prev = vpeek(x - 1, y);
        for (int32_t i = 0; i < std::min(n, cells); i++) putch(prev, false);
      }
      break;
    case 'm': sgr(); break;
    case '@': cscroll(x, y, width - x, 1, 2); break;
    case 'X':
      for (int32_t i = 0; i < std::min(vt.p[0], cells); i++) putch(' ', false);
      locate((int16_t)x, (int16_t)y);
      break;
    case 'x': set_theme(1, 0); break;
  }
}

bool tTVscreen::ansi_machine(uint32_t c) {
  if (c > 255) return false;
  switch (vt.state) {
    case 0:
      if (c == 0 || c == 7) return true;
      if (c == 8) {
        locate((int16_t)(pos_x - 1), (int16_t)pos_y);
        return true;
      }
      if (c == 27) {
        vt.state = 1;
        return true;
      }
      vt_reset();
      return false;
    case 1:
      if (c == 0 || c == 27) return true;
      if (c == 'H') {
        locate(0, 0);
        vt_reset();
        return true;
      }
      if (c == '[') {
        vt.state = 2;
        return true;
      }
      return ansi_unknown(c);
    default:
      break;
  }
  // Inside a control sequence (states 2 to 4).
  if (c == 0 || c == 27) {
    // A new escape abandons the sequence, parameters included.
    vt_reset();
    vt.state = 1;
    return true;
  }
  if (c == ';') {
    end_param();
    return true;
  }
  if (c >= '0' && c <= '9') {
    vt.num = std::min(vt.num * 10 + (int32_t)(c - '0'), VT_NUM_MAX);
    return true;
  }
  if (vt.state == 2) {
    if (c == '?' || c == '=') {
      vt.state = c == '?' ? 3 : 4;
      return true;
    }
    if (!strchr("ABCDG`dHfIJKLMPSTbm@Xx", (int)c)) return ansi_unknown(c);
    end_param();
    ansi_final(c);
    vt_reset();
    return true;
  }
  // Private modes (ESC [ ? ... h or l) and ESC [ = ... C: accepted, no effect.
  if ((vt.state == 3 && (c == 'h' || c == 'l')) || (vt.state == 4 && c == 'C')) {
    vt_reset();
    return true;
  }
  return ansi_unknown(c);
}

void tTVscreen::ed() {
  switch (vt.p[0]) {
    case 0:
      clerLine(pos_y, pos_x);
      for (int i = pos_y + 1; i < height; i++) clerLine((uint16_t)i, 0);
      break;
    case 2: cls(); break;
    case 1: printf("ANSI: unimplemented ed %d\n", vt.p[0]); break;
    default: printf("ANSI: unknown ed %d\n", vt.p[0]); break;
  }
}

void tTVscreen::el() {
  int x = pos_x, y = pos_y;
  switch (vt.p[0]) {
    case 0: clerLine((uint16_t)y, x); break;
    case 2: clerLine((uint16_t)y, 0); break;
    case 1:
      locate(0, (int16_t)y);
      for (int i = 0; i < x; i++)
        if (filter_output(' ')) tscreenBase::putch(' ', false);
      locate((int16_t)x, (int16_t)y);
      break;
    default: break;
  }
}

void tTVscreen::sgr() {
  int count = vt.count ? std::min(vt.count, 4) : 1;
  for (int i = 0; i < count; i++) {
    int32_t v = vt.count ? vt.p[i] : 0;
    if (v >= 30 && v <= 37) {
      sc0.setColor(theme_color(sgr_theme[v - 30]), bg_color);
    } else if (v >= 40 && v <= 47) {
      sc0.setColor(fg_color, theme_color(sgr_theme[v - 40]));
    } else {
      switch (v) {
        case 0: reverse(false); set_theme(1, 0); break;
        case 1: case 2: case 4: case 5: case 10: case 22: case 23: case 24: case 25: break;
        case 7: reverse(true); break;
        case 27: reverse(false); break;
        case 8: case 11: case 28: printf("ANSI: unimplemented sgr %d\n", v); break;
        case 39: sc0.setColor(theme_color(1), bg_color); break;
        case 49: sc0.setColor(fg_color, theme_color(0)); break;
        default: printf("ANSI: unknown sgr %d\n", v); break;
      }
    }
  }
}

// Terminal bytes

namespace {

// Length of the UTF-8 sequence that the buffer starts with when it holds a
// whole valid one, else 0.
int utf8_complete(const uint8_t *b, int len, uint32_t &cp) {
  uint8_t c = b[0];
  int n;
  if (c < 0x80) { cp = c; return 1; }
  if (c >= 0xC2 && c <= 0xDF) { n = 2; cp = c & 0x1F; }
  else if (c >= 0xE0 && c <= 0xEF) { n = 3; cp = c & 0x0F; }
  else if (c >= 0xF0 && c <= 0xF4) { n = 4; cp = c & 0x07; }
  else return 0;
  if (len < n) return 0;
  for (int i = 1; i < n; i++) {
    if ((b[i] & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (b[i] & 0x3F);
  }
  // Overlong forms, surrogates and code points past U+10FFFF are not valid.
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return n;
}

// Bytes of the special keys for the terminal type cons25, from Down (384)
// to End (393), and F1 to F10 (395 to 404).
const char *const cursor_key_bytes[] = {
  "\033[B", "\033[A", "\033[D", "\033[C", "\033[H", "\033[3~", "\033[L", "\033[G", "\033[I",
  "\033[F",
};
const char function_key_finals[] = "MNOPQRSTUV";

}  // namespace

void tscreenBase::term_putch(uint8_t byte) {
  term_utf8[term_utf8_len++] = byte;
  uint32_t cp;
  if (utf8_complete(term_utf8, term_utf8_len, cp)) {
    video_putch((int)cp, false);
    term_utf8_len = 0;
  } else if (byte & 0x80) {
    if (term_utf8_len < TERM_UTF8_MAX) return;
    video_putch('?', false);
    term_utf8_len = 0;
  } else {
    video_putch('?', false);
    video_putch(byte, false);
    term_utf8_len = 0;
  }
}

void tscreenBase::term_queue_input(const char *text) {
  for (; *text; text++) term_input.push_back((uint8_t)*text);
}

int tscreenBase::term_getch() {
  if (term_input.empty()) {
    uint16_t k = get_ch(true);
    if (!k) return -1;
    if (k == 8) {
      term_input.push_back(127);
    } else if (k >= 384 && k <= 393) {
      term_queue_input(cursor_key_bytes[k - 384]);
    } else if (k >= 395 && k <= 404) {
      const char seq[] = {'\033', '[', function_key_finals[k - 395], 0};
      term_queue_input(seq);
    } else {
      uint8_t enc[4];
      int n = 0;
      if (k < 0x80) enc[n++] = (uint8_t)k;
      else if (k < 0x800) { enc[n++] = (uint8_t)(0xC0 | k >> 6); enc[n++] = (uint8_t)(0x80 | (k & 0x3F)); }
      else {
        enc[n++] = (uint8_t)(0xE0 | k >> 12);
        enc[n++] = (uint8_t)(0x80 | ((k >> 6) & 0x3F));
        enc[n++] = (uint8_t)(0x80 | (k & 0x3F));
      }
      for (int i = 0; i < n; i++) term_input.push_back(enc[i]);
    }
  }
  int b = term_input.front();
  term_input.pop_front();
  return b;
}
