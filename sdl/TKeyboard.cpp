// Raw key queue, key translation, keyboard hot keys and layout files.
#include "sdl/TKeyboard.h"

#include <dirent.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

TKeyboard kb;

const uint16_t ps2_to_sdl[KEYCODE_COUNT] = {
      0, 226, 225, 224, 229, 230, 228, 227, 231,  83,  71,  57,  // 0..11
     70,  53,  73,  74,  72,   0,   0,   0,   0,  75,  78,  77,  // 12..23
     80,  82,  79,  81,   0,   0,  41,  43,  40,  42,  76,  44,  // 24..35
     52,  51,  54,  45,  55,  56,  47,  48,  49,   0,  46,   0,  // 36..47
     39,  30,  31,  32,  33,  34,  35,  36,  37,  38,   0,   0,  // 48..59
      0,   0,   0,   0,   0,   4,   5,   6,   7,   8,   9,  10,  // 60..71
     11,  12,  13,  14,  15,  16,  17,  18,  19,  20,  21,  22,  // 72..83
     23,  24,  25,  26,  27,  28,  29,   0,   0,   0, 103,  88,  // 84..95
     98,  89,  90,  91,  92,  93,  94,  95,  96,  97,  85,  87,  // 96..107
      0,  86,  99,  84,  58,  59,  60,  61,  62,  63,  64,  65,  // 108..119
     66,  67,  68,  69, 104, 105, 106,   0,   0,   0,   0,   0,  // 120..131
      0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,  // 132..143
      0, 102,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,  // 144..155
};

int TKeyboard::m_dead_key = -1;
std::atomic<bool> TKeyboard::m_layout_visible{false};
legend_painter_t TKeyboard::legend_painter = nullptr;
void (*TKeyboard::toggle_fullscreen)() = nullptr;

std::mutex kb_layout_mutex;

namespace {

constexpr int SC_PRINTSCREEN = 70, SC_PAUSE = 72, SC_RETURN = 40, SC_SYSRQ = 154;
constexpr int SC_1 = 30, SC_0 = 39;

// Two keys of Japanese keyboards have scancodes above the 128 that a layout
// table holds; they are read as two keys that keyboard does not have.
int alias_scancode(int sc) {
  switch (sc) {
    case SDL_SCANCODE_INTERNATIONAL3: return SDL_SCANCODE_NONUSHASH;       // yen
    case SDL_SCANCODE_INTERNATIONAL1: return SDL_SCANCODE_NONUSBACKSLASH;  // ro
    default: return sc;
  }
}

// Lowest keyboard key code of each SDL scancode (0 = none).
struct reverse_table {
  uint8_t code[SDL_NUM_SCANCODES] = {};
  reverse_table() {
    for (int k = KEYCODE_COUNT - 1; k > 0; k--)
      if (ps2_to_sdl[k]) code[ps2_to_sdl[k]] = (uint8_t)k;
  }
};
const reverse_table sdl_to_ps2;

struct raw_key {
  SDL_KeyboardEvent ev;
  uint32_t hot;  // key event word when the press is Ctrl-C or print screen
};
std::deque<raw_key> kbd_events;
size_t queued_hot = 0;

uint32_t event_flags(const SDL_KeyboardEvent &ev) {
  uint32_t f = 0;
  uint16_t mod = ev.keysym.mod;
  if (ev.type == SDL_KEYUP) f |= KEY_RELEASED;
  if (mod & KMOD_CTRL) f |= KEY_CTRL;
  if (mod & KMOD_SHIFT) f |= KEY_SHIFT;
  if (mod & KMOD_LALT) f |= KEY_LALT;
  // X11 reports AltGr of most national layouts as the mode switch.
  if (mod & (KMOD_RALT | KMOD_MODE)) f |= KEY_RALT;
  return f;
}

int effective_scancode(const SDL_KeyboardEvent &ev) {
  int sc = ev.keysym.scancode;
  return sc == SC_SYSRQ ? SC_PRINTSCREEN : sc;
}

// The layout's entry for a key, before dead keys; 0 for keys that give no
// character, among them the modifiers and every key beyond the tables.
int32_t layout_char(int sc, uint32_t flags, bool caps) {
  sc = alias_scancode(sc);
  if (sc < 0 || sc >= 128) return 0;
  int index = ((flags & KEY_SHIFT) ? 128 : 0) + sc;
  if (index >= BUILTIN_LAYOUT_SIZE) return 0;
  int layout = keyboard_layout;
  if (layout < 0 || layout >= (int)usb2ascii.size()) return 0;
  if (flags & KEY_RALT) return usb2ascii_altgr[layout][index];
  int32_t h = usb2ascii[layout][index];
  if (caps && h >= 'a' && h <= 'z') h -= 32;
  return h;
}

int32_t compose(int accent, int32_t base) {
  for (const dead_key_list &list : dead_keys) {
    if ((int)list.accent != accent) continue;
    for (const auto &p : list.pairs)
      if ((int32_t)p.first == base) return (int32_t)p.second;
    break;
  }
  return base;
}

uint32_t special_word(int sc, uint32_t flags) {
  uint32_t k = (sc >= 0 && sc < SDL_NUM_SCANCODES) ? sdl_to_ps2.code[sc] : 0;
  return k | (flags | KEY_SPECIAL) << KEY_FLAGS_SHIFT;
}

// Key event word of a press that the console reads as Ctrl-C or print screen,
// else 0. Free of side effects: dead keys and hot keys are left alone.
uint32_t hot_key_word(const SDL_KeyboardEvent &ev) {
  if (ev.type != SDL_KEYDOWN) return 0;
  uint32_t flags = event_flags(ev);
  int sc = effective_scancode(ev);
  int32_t h = layout_char(sc, flags, ev.keysym.mod & KMOD_CAPS);
  if (h == 0 && sc == SC_PRINTSCREEN) return special_word(sc, flags);
  if ((flags & KEY_CTRL) && (h == 'c' || h == 'C'))
    return (uint32_t)h | flags << KEY_FLAGS_SHIFT;
  return 0;
}

void forget(const raw_key &k) {
  if (k.ev.type == SDL_KEYDOWN) {
    queued_presses--;
    keys_waiting--;
  }
  if (k.hot) queued_hot--;
}

}  // namespace

size_t queued_presses = 0;
int keys_waiting = 0;

bool TKeyboard::push(const SDL_KeyboardEvent &ev) {
  // A full queue refuses the newest event; the waiting ones keep their order.
  if (kbd_events.size() >= QUEUE_LIMIT) return false;
  raw_key k{ev, hot_key_word(ev)};
  kbd_events.push_back(k);
  if (ev.type == SDL_KEYDOWN) {
    queued_presses++;
    keys_waiting++;
  }
  if (k.hot) queued_hot++;
  return true;
}

uint32_t TKeyboard::read() {
  if (kbd_events.empty()) return 0;
  raw_key k = kbd_events.front();
  kbd_events.pop_front();
  forget(k);
  return translate(k.ev);
}

bool TKeyboard::hotKeyQueued() { return queued_hot > 0; }

uint32_t TKeyboard::takeHotKey() {
  if (!queued_hot) return 0;
  for (auto it = kbd_events.begin(); it != kbd_events.end(); ++it) {
    if (!it->hot) continue;
    uint32_t word = it->hot;
    forget(*it);
    kbd_events.erase(it);
    return word;
  }
  return 0;
}

void TKeyboard::clearQueue() {
  kbd_events.clear();
  keys_waiting -= (int)queued_presses;
  queued_presses = queued_hot = 0;
  m_dead_key = -1;
}

size_t TKeyboard::queued() { return kbd_events.size(); }

uint32_t TKeyboard::translate(const SDL_KeyboardEvent &ev) {
  uint32_t flags = event_flags(ev);
  bool press = ev.type == SDL_KEYDOWN;
  uint16_t mod = ev.keysym.mod;
  int sc = effective_scancode(ev);
  int32_t h = layout_char(sc, flags, mod & KMOD_CAPS);

  if (press && h) {
    if (m_dead_key != -1) {
      h = compose(m_dead_key, h);
      m_dead_key = -1;
    } else if (h & DEAD_KEY) {
      m_dead_key = h & ~DEAD_KEY;
      h = 0;
    }
  }

  if ((flags & KEY_CTRL) && sc == SC_PAUSE) exit(0);
  if (press && (mod & KMOD_LALT) && sc == SC_RETURN && toggle_fullscreen) toggle_fullscreen();
  if (press && (mod & KMOD_RCTRL) && (mod & (KMOD_RALT | KMOD_MODE)) && sc >= SC_1 && sc <= SC_0) {
    setLayout(sc == SC_0 ? 9 : sc - SC_1);
    return special_word(sc, flags);
  }

  h &= ~DEAD_KEY;
  // Characters beyond 16 bits cannot travel in a key event word.
  if (h != 0 && h != 127 && h <= 0xFFFF) return (uint32_t)h | flags << KEY_FLAGS_SHIFT;
  return special_word(sc, flags);
}

bool TKeyboard::state(int key_code) {
  if (key_code < 0 || key_code >= KEYCODE_COUNT || !ps2_to_sdl[key_code]) return false;
  int n = 0;
  const Uint8 *keys = SDL_GetKeyboardState(&n);
  int sc = ps2_to_sdl[key_code];
  return keys && sc < n && keys[sc];
}

void TKeyboard::setLayout(int n) {
  keyboard_layout = (n >= 0 && n < (int)usb2ascii.size()) ? n : 0;
  kb_overlay_invalidate();
}

void TKeyboard::showLayout(bool visible) { m_layout_visible = visible; }
void TKeyboard::toggleLayout() { m_layout_visible = !m_layout_visible; }
bool TKeyboard::layoutVisible() { return m_layout_visible; }

// Layout files

int kb_utf8_decode(const unsigned char *s, int32_t *cp) {
  unsigned c = s[0];
  int n;
  int32_t v;
  if (c < 0x80) { *cp = (int32_t)c; return 1; }
  if (c >= 0xC2 && c <= 0xDF) { n = 1; v = c & 0x1F; }
  else if (c >= 0xE0 && c <= 0xEF) { n = 2; v = c & 0x0F; }
  else if (c >= 0xF0 && c <= 0xF4) { n = 3; v = c & 0x07; }
  else return 0;
  for (int i = 1; i <= n; i++) {
    if ((s[i] & 0xC0) != 0x80) return 0;
    v = v << 6 | (s[i] & 0x3F);
  }
  if ((n == 2 && v < 0x800) || (n == 3 && (v < 0x10000 || v > 0x10FFFF)) ||
      (v >= 0xD800 && v <= 0xDFFF))
    return 0;
  *cp = v;
  return n + 1;
}


namespace {

// Reads one line into buf; the rest of a line longer than the buffer is
// skipped. False at the end of the file or on a read error.
bool read_line(FILE *f, char *buf, size_t size) {
  if (!fgets(buf, (int)size, f)) return false;
  size_t len = strlen(buf);
  if (len == size - 1 && buf[len - 1] != '\n') {
    int c;
    while ((c = fgetc(f)) != EOF && c != '\n') {}
  }
  return true;
}

// Table entry of one word of a layout file: its first character, or with a
// leading backslash the next character as a dead key ("\\" is a backslash).
// -1: the word is not valid text and leaves the entry alone.
int32_t word_entry(const char *word) {
  const unsigned char *s = (const unsigned char *)word;
  bool dead = false;
  if (s[0] == '\\') {
    if (s[1] == '\\' || s[1] == 0) return '\\';
    dead = true;
    s++;
  }
  int32_t cp;
  if (!kb_utf8_decode(s, &cp)) return -1;
  if (cp > 0xFFFF) return 0;  // beyond what a key event word carries
  return dead ? (cp | DEAD_KEY) : cp;
}

// Splits "<scancode> = <word> [<word> ...]" the way the layout files are
// written; returns the number of fields (scancode and words, at most 5).
int scan_layout_line(char *line, long *scancode, char *words[4]) {
  char *p = line;
  while (*p == ' ' || *p == '\t') p++;
  if (*p == 0 || *p == '\n' || *p == '\r') return 0;
  char *end;
  errno = 0;
  long v = strtol(p, &end, 0);
  if (end == p) return 0;
  if (errno == ERANGE || v > INT_MAX || v < INT_MIN) v = v < 0 ? INT_MIN : INT_MAX;
  *scancode = v;
  p = end;
  while (isspace((unsigned char)*p)) p++;
  if (*p != '=') return 1;
  p++;
  int n = 0;
  while (n < 4) {
    while (isspace((unsigned char)*p)) p++;
    if (!*p) break;
    words[n++] = p;
    while (*p && !isspace((unsigned char)*p)) p++;
    if (*p) *p++ = 0;
  }
  return 1 + n;
}

std::string layout_name(const std::string &file) {
  std::string name = file.substr(0, file.rfind('.'));
  size_t u = name.find('_');
  return u == std::string::npos ? name : name.substr(u + 1);
}

void load_layout_file(const std::string &path, const std::string &file) {
  FILE *f = fopen(path.c_str(), "r");
  if (!f) return;
  const std::vector<int32_t> &us = usb2ascii[1];
  std::vector<int32_t> table(us.begin(), us.end()), altgr(FILE_LAYOUT_SIZE, 0);
  table.resize(FILE_LAYOUT_SIZE, 0);
  bool usable = false;
  char line[1024];
  while (read_line(f, line, sizeof line)) {
    long sc;
    char *words[4];
    int n = scan_layout_line(line, &sc, words);
    if (n < 2) continue;
    usable = true;
    if (sc < 0 || sc > 127) {
      printf("WARNING: invalid scancode %d in %s\n", (int)sc, path.c_str());
      continue;
    }
    int32_t *slots[4] = {&table[sc], &table[128 + sc], &altgr[sc], &altgr[128 + sc]};
    for (int i = 0; i < n - 1; i++) {
      int32_t e = word_entry(words[i]);
      if (e >= 0) *slots[i] = e;
    }
  }
  fclose(f);
  if (!usable) return;
  usb2ascii.push_back(std::move(table));
  usb2ascii_altgr.push_back(std::move(altgr));
  usb2ascii_names.push_back(layout_name(file));
}

}  // namespace

int TKeyboard::begin(int, int, int, int layout) {
  kb_overlay_invalidate();
  const char *root = getenv("QUORVEL_ROOT");
  std::string dir = std::string(root ? root : "") + "/sys/kbd";
  {
    std::lock_guard<std::mutex> lock(kb_layout_mutex);
    // Starting again reads the files again instead of adding them twice.
    usb2ascii.resize(BUILTIN_LAYOUTS);
    usb2ascii_altgr.resize(BUILTIN_LAYOUTS);
    usb2ascii_names.resize(BUILTIN_LAYOUTS);
    if (DIR *d = opendir(dir.c_str())) {
      std::vector<std::string> names;
      while (struct dirent *e = readdir(d)) {
        if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) names.push_back(e->d_name);
      }
      closedir(d);
      std::sort(names.begin(), names.end());
      for (const std::string &name : names) load_layout_file(dir + "/" + name, name);
    } else {
      printf("WARNING: no keyboard layouts in %s\n", dir.c_str());
    }
  }
  fflush(stdout);
  m_dead_key = -1;
  keyboard_layout = (layout >= 0 && layout < (int)usb2ascii.size()) ? layout : 0;
  return 0;
}
