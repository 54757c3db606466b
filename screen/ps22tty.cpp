// Console key translation, Alt graphic characters, kana input and the key ring.
#include "screen/ps22tty.h"

#include "sdl/TKeyboard.h"

uint32_t ps22tty_last_key;
int kbuf_len = 0;
int flgKana = KANA_OFF;
int romaji_sts = 0;
bool flgTsu = false;

namespace {

struct alt_key {
  char32_t key, graphic;
};

// Graphic characters on left Alt, by the key's character.
const alt_key cbm_alt_keymap[] = {
  {'^', 0x03C0}, {'*', 0x2500}, {'-', 0x2502}, {'+', 0x253C}, {'a', 0x2660}, {'b', 0x2502},
  {'c', 0x2500}, {'d', 0xE0C4}, {'e', 0xE0C5}, {'f', 0xE0C6}, {'g', 0xE0C7}, {'h', 0xE0C8},
  {'i', 0x256E}, {'j', 0x2570}, {'k', 0x256F}, {'l', 0xE0CC}, {'m', 0x2572}, {'n', 0x2571},
  {'o', 0xE0CF}, {'p', 0xE0D0}, {'q', 0x25CF}, {'r', 0xE0D2}, {'s', 0x2665}, {'t', 0xE0D4},
  {'u', 0x256D}, {'v', 0x2573}, {'w', 0x25CB}, {'x', 0x2663}, {'y', 0xE0D9}, {'z', 0x2666},
};
// ... and on Shift with left Alt, by the lower-case form of the character.
const alt_key cbm_shift_alt_keymap[] = {
  {'@', 0x2581}, {'+', 0x2592}, {'*', 0x25E5}, {'-', 0xE0DC}, {'a', 0x250C}, {'b', 0x259A},
  {'c', 0x259D}, {'d', 0x2597}, {'e', 0x2534}, {'f', 0x2596}, {'g', 0x258E}, {'h', 0x258E},
  {'i', 0x2584}, {'j', 0x258D}, {'k', 0x258C}, {'l', 0x258B}, {'m', 0x258A}, {'n', 0x258A},
  {'o', 0x2583}, {'p', 0x2582}, {'q', 0x251C}, {'r', 0x252C}, {'s', 0x2510}, {'t', 0x2594},
  {'u', 0x2585}, {'v', 0x2598}, {'w', 0x2524}, {'x', 0x2518}, {'y', 0x2586}, {'z', 0x2514},
};

template <size_t N>
uint16_t alt_graphic(const alt_key (&map)[N], uint32_t c) {
  for (const alt_key &k : map)
    if (k.key == c) return (uint16_t)k.graphic;
  return (uint16_t)c;
}

// Console codes of the special keys, by keyboard key code.
uint16_t special_key(uint32_t code, uint32_t flags) {
  bool shift = flags & KEY_SHIFT;
  switch (code) {
    case 12: return CK_PRINT_SCREEN;
    case 14: return CK_INSERT;
    case 15: return CK_HOME;
    case 21: return CK_PAGE_UP;
    case 22: return CK_PAGE_DOWN;
    case 23: return CK_END;
    case 24: return CK_LEFT;
    case 25: return shift ? CK_SHIFT_UP : CK_UP;
    case 26: return CK_RIGHT;
    case 27: return shift ? CK_SHIFT_DOWN : CK_DOWN;
    case 30: return 27;
    case 31: return 9;
    case 32: return 13;
    case 33: return 8;
    case 34: return CK_DELETE;
    default: return 0;
  }
}

void next_kana_mode() { flgKana = (flgKana + 1) % 3; }

}  // namespace

uint16_t cnv2tty(uint32_t e) {
  uint32_t c = e & 0xFFFF, flags = e >> KEY_FLAGS_SHIFT & 0xFF;
  if (c == 0 || (flags & KEY_RELEASED)) return 0;
  bool special = flags & KEY_SPECIAL;
  if (special && c >= 112 && c <= 123) return (uint16_t)(c + 283);
  if (flags & KEY_CTRL) {
    if (special) {
      if (c == 35) { next_kana_mode(); return 0; }  // Ctrl + Space
      return special_key(c, flags);
    }
    if (c == 13) return 13;
    if (c >= 'a' && c <= 'z') return (uint16_t)(c - 'a' + 1);
    if (c >= 'A' && c <= 'Z') return (uint16_t)(c - 'A' + 1);
    switch (c) {
      case ' ': next_kana_mode(); return 0;
      case '+': return 27;
      case ':': return 28;
      case '-': return 29;
      case '.': return 30;
      case '/': return 31;
      default: return 0;
    }
  }
  if (!special && (flags & KEY_LALT)) {
    if (flags & KEY_SHIFT) return alt_graphic(cbm_shift_alt_keymap, c >= 'A' && c <= 'Z' ? c + 32 : c);
    return alt_graphic(cbm_alt_keymap, c);
  }
  if (special) return c == 35 ? 32 : special_key(c, flags);
  return (uint16_t)c;
}

// Romaji to kana

namespace {

constexpr int NO_KANA = -1;
// Consonants numbered 1 to 21 as romaji states.
const char consonants[] = "bcdfghjklmnpqrstvwxyz";
constexpr int ST_N = 11, ST_LAST_SINGLE = 21;
constexpr char16_t SMALL_TSU = u'っ', SYLLABIC_N = u'ん';

// Kana of each romaji state for a, i, u, e, o, in hiragana; states 17 (v) and
// 51 (vy) exist in katakana only. An empty entry has no kana.
const char16_t *const romaji_table[56][5] = {
  {u"あ", u"い", u"う", u"え", u"お"},           // 0
  {u"ば", u"び", u"ぶ", u"べ", u"ぼ"},           // b
  {u"か", u"し", u"く", u"せ", u"こ"},           // c
  {u"だ", u"ぢ", u"づ", u"で", u"ど"},           // d
  {u"ふぁ", u"ふぃ", u"ふ", u"ふぇ", u"ふぉ"},   // f
  {u"が", u"ぎ", u"ぐ", u"げ", u"ご"},           // g
  {u"は", u"ひ", u"ふ", u"へ", u"ほ"},           // h
  {u"じゃ", u"じ", u"じゅ", u"じぇ", u"じょ"},   // j
  {u"か", u"き", u"く", u"け", u"こ"},           // k
  {u"ぁ", u"ぃ", u"ぅ", u"ぇ", u"ぉ"},           // l
  {u"ま", u"み", u"む", u"め", u"も"},           // m
  {u"な", u"に", u"ぬ", u"ね", u"の"},           // n
  {u"ぱ", u"ぴ", u"ぷ", u"ぺ", u"ぽ"},           // p
  {u"くぁ", u"くぃ", u"く", u"くぇ", u"くぉ"},   // q
  {u"ら", u"り", u"る", u"れ", u"ろ"},           // r
  {u"さ", u"し", u"す", u"せ", u"そ"},           // s
  {u"た", u"ち", u"つ", u"て", u"と"},           // t
  {u"ヴァ", u"ヴィ", u"ヴ", u"ヴェ", u"ヴォ"},   // v
  {u"わ", u"うぃ", u"う", u"うぇ", u"を"},       // w
  {u"ぁ", u"ぃ", u"ぅ", u"ぇ", u"ぉ"},           // x
  {u"や", u"い", u"ゆ", u"いぇ", u"よ"},         // y
  {u"ざ", u"じ", u"ず", u"ぜ", u"ぞ"},           // z
  {u"びゃ", u"びぃ", u"びゅ", u"びぇ", u"びょ"}, // by
  {u"ちゃ", u"ち", u"ちゅ", u"ちぇ", u"ちょ"},   // ch
  {u"", u"", u"", u"", u""},                     // unused
  {u"でゃ", u"でぃ", u"でゅ", u"でぇ", u"でょ"}, // dh
  {u"どぁ", u"どぃ", u"どぅ", u"どぇ", u"どぉ"}, // dw
  {u"ぢゃ", u"ぢぃ", u"ぢゅ", u"ぢぇ", u"ぢょ"}, // dy
  {u"ふぁ", u"ふぃ", u"ふぅ", u"ふぇ", u"ふぉ"}, // fw
  {u"ふゃ", u"ふぃ", u"ふゅ", u"ふぇ", u"ふょ"}, // fy
  {u"ぐぁ", u"ぐぃ", u"ぐぅ", u"ぐぇ", u"ぐぉ"}, // gw
  {u"ぎゃ", u"ぎぃ", u"ぎゅ", u"ぎぇ", u"ぎょ"}, // gy
  {u"ひゃ", u"ひぃ", u"ひゅ", u"ひぇ", u"ひょ"}, // hy
  {u"じゃ", u"じぃ", u"じゅ", u"じぇ", u"じょ"}, // jy
  {u"くぁ", u"", u"", u"", u""},                 // kw
  {u"きゃ", u"きぃ", u"きゅ", u"きぇ", u"きょ"}, // ky
  {u"", u"", u"っ", u"", u""},                   // lt
  {u"ゃ", u"ぃ", u"ゅ", u"ぇ", u"ょ"},           // ly
  {u"みゃ", u"みぃ", u"みゅ", u"みぇ", u"みょ"}, // my
  {u"にゃ", u"にぃ", u"にゅ", u"にぇ", u"にょ"}, // ny
  {u"ぴゃ", u"ぴぃ", u"ぴゅ", u"ぴぇ", u"ぴょ"}, // py
  {u"くぁ", u"くぃ", u"くぅ", u"くぇ", u"くぉ"}, // qw
  {u"くゃ", u"くぃ", u"くゅ", u"くぇ", u"くょ"}, // qy
  {u"りゃ", u"りぃ", u"りゅ", u"りぇ", u"りょ"}, // ry
  {u"しゃ", u"し", u"しゅ", u"しぇ", u"しょ"},   // sh
  {u"すぁ", u"すぃ", u"すぅ", u"すぇ", u"すぉ"}, // sw
  {u"しゃ", u"しぃ", u"しゅ", u"しぇ", u"しょ"}, // sy
  {u"てゃ", u"てぃ", u"てゅ", u"てぇ", u"てょ"}, // th
  {u"つぁ", u"つぃ", u"つ", u"つぇ", u"つぉ"},   // ts
  {u"とぁ", u"とぃ", u"とぅ", u"とぇ", u"とぉ"}, // tw
  {u"ちゃ", u"ちぃ", u"ちゅ", u"ちぇ", u"ちょ"}, // ty
  {u"ヴャ", u"ヴィ", u"ヴュ", u"ヴェ", u"ヴョ"}, // vy
  {u"うぁ", u"うぃ", u"う", u"うぇ", u"うぉ"},   // wh
  {u"", u"", u"っ", u"", u""},                   // xt
  {u"ゃ", u"ぃ", u"ゅ", u"ぇ", u"ょ"},           // xy, cy
  {u"じゃ", u"じぃ", u"じゅ", u"じぇ", u"じょ"}, // zy
};
constexpr int ST_V = 17, ST_VY = 51;

// Second letters that join a single consonant into a two-letter state.
struct romaji_pair {
  char first, second;
  int state;
};
const romaji_pair romaji_pairs[] = {
  {'c', 'h', 23}, {'d', 'h', 25}, {'s', 'h', 44}, {'t', 'h', 47}, {'w', 'h', 52},
  {'x', 't', 53}, {'l', 't', 36}, {'t', 's', 48},
  {'d', 'w', 26}, {'f', 'w', 28}, {'g', 'w', 30}, {'k', 'w', 34}, {'q', 'w', 41},
  {'s', 'w', 45}, {'t', 'w', 49},
  {'b', 'y', 22}, {'c', 'y', 54}, {'d', 'y', 27}, {'f', 'y', 29}, {'g', 'y', 31},
  {'h', 'y', 32}, {'j', 'y', 33}, {'k', 'y', 35}, {'l', 'y', 37}, {'m', 'y', 38},
  {'n', 'y', 39}, {'p', 'y', 40}, {'q', 'y', 42}, {'r', 'y', 43}, {'s', 'y', 46},
  {'t', 'y', 50}, {'v', 'y', 51}, {'x', 'y', 54}, {'z', 'y', 55},
};

// Kana punctuation on the keys that give it in kana mode.
uint16_t kana_punctuation(int c) {
  switch (c) {
    case ',': return u'、';
    case '-': return u'ー';
    case '.': return u'。';
    case '@': return u'゛';
    case '[': return u'「';
    case ']': return u'」';
    case '{': return u'゜';
    default: return (uint16_t)c;
  }
}

// The letters of the open romaji sequence, as typed (lower case).
char romaji_letters[4];
int romaji_count = 0;

struct kana_out {
  uint16_t *codes;
  int n;
  void put(uint16_t c) {
    if (n < KANA_OUT_MAX) codes[n++] = c;
  }
};

uint16_t in_mode(char16_t hiragana) {
  bool katakana = flgKana == KANA_KATAKANA && hiragana >= 0x3041 && hiragana <= 0x3096;
  return (uint16_t)(katakana ? hiragana + 0x60 : hiragana);
}

void reset_romaji() {
  romaji_sts = 0;
  flgTsu = false;
  romaji_count = 0;
}

void start_romaji(int state, char letter) {
  romaji_sts = state;
  flgTsu = false;
  romaji_letters[0] = letter;
  romaji_count = 1;
}

// Gives out what the open sequence stands for when it cannot be completed:
// a lone n is the syllabic n, a doubled consonant a small tsu before the
// letter, anything else the letters as typed.
void flush_romaji(kana_out &out) {
  if (romaji_sts == ST_N && !flgTsu) {
    out.put(in_mode(SYLLABIC_N));
  } else {
    int first = 0;
    if (flgTsu) {
      out.put(in_mode(SMALL_TSU));
      first = 1;
    }
    for (int i = first; i < romaji_count; i++) out.put((uint16_t)romaji_letters[i]);
  }
  reset_romaji();
}

int consonant_number(char c) {
  for (int i = 0; consonants[i]; i++)
    if (consonants[i] == c) return i + 1;
  return 0;
}

int vowel_index(char c) {
  switch (c) {
    case 'a': return 0;
    case 'i': return 1;
    case 'u': return 2;
    case 'e': return 3;
    case 'o': return 4;
    default: return NO_KANA;
  }
}

int pair_state(int state, char second) {
  if (state < 1 || state > ST_LAST_SINGLE) return 0;
  char first = consonants[state - 1];
  for (const romaji_pair &p : romaji_pairs)
    if (p.first == first && p.second == second) return p.state;
  return 0;
}

}  // namespace

int pRomaji2Kana(int c, uint16_t codes[KANA_OUT_MAX]) {
  kana_out out{codes, 0};
  int lower = (c >= 'A' && c <= 'Z') ? c + 32 : c;
  if (lower < 'a' || lower > 'z') {
    // Not romaji: the open sequence is given out, then the key itself.
    flush_romaji(out);
    out.put(kana_punctuation(c));
    return out.n;
  }
  char letter = (char)lower;
  int vowel = vowel_index(letter);
  if (vowel != NO_KANA) {
    bool katakana_only = romaji_sts == ST_V || romaji_sts == ST_VY;
    const char16_t *kana = romaji_table[romaji_sts][vowel];
    if (!*kana || (katakana_only && flgKana != KANA_KATAKANA)) {
      flush_romaji(out);
      out.put((uint16_t)c);
      return out.n;
    }
    if (flgTsu) out.put(in_mode(SMALL_TSU));
    for (; *kana; kana++) out.put(in_mode(*kana));
    reset_romaji();
    return out.n;
  }
  int consonant = consonant_number(letter);
  if (romaji_sts == 0) {
    start_romaji(consonant, letter);
    return 0;
  }
  if (romaji_sts == consonant) {
    if (consonant == ST_N) {
      out.put(in_mode(SYLLABIC_N));
      reset_romaji();
    } else if (!flgTsu) {
      flgTsu = true;
      romaji_letters[romaji_count++] = letter;
    } else {
      out.put(in_mode(SMALL_TSU));  // a third time: one more small tsu
    }
    return out.n;
  }
  if (int pair = pair_state(romaji_sts, letter)) {
    romaji_sts = pair;
    if (romaji_count < 3) romaji_letters[romaji_count++] = letter;
    return 0;
  }
  // The open sequence cannot take this consonant: it is given out and the
  // consonant starts a new one.
  flush_romaji(out);
  start_romaji(consonant, letter);
  return out.n;
}

int romaji_flush(uint16_t codes[KANA_OUT_MAX]) {
  kana_out out{codes, 0};
  if (romaji_sts) flush_romaji(out);
  return out.n;
}

// The key ring

namespace {

struct ring_entry {
  uint16_t code;
  uint32_t event;  // key event word the code came from
};
ring_entry kbuf[KBUF_SIZE];
int kbuf_head = 0, kbuf_hot = 0;

bool is_hot(uint16_t code) { return code == CK_CTRL_C || code == CK_PRINT_SCREEN; }

bool ring_put(uint16_t code, uint32_t event) {
  if (kbuf_len >= KBUF_SIZE) return false;
  kbuf[(kbuf_head + kbuf_len++) % KBUF_SIZE] = {code, event};
  keys_waiting++;
  if (is_hot(code)) kbuf_hot++;
  return true;
}

// Index in the ring of the code to deliver next: the first hot key, else the
// oldest code.
int ring_next() {
  if (kbuf_hot) {
    for (int i = 0; i < kbuf_len; i++)
      if (is_hot(kbuf[(kbuf_head + i) % KBUF_SIZE].code)) return i;
  }
  return 0;
}

ring_entry ring_take() {
  int i = ring_next();
  ring_entry e = kbuf[(kbuf_head + i) % KBUF_SIZE];
  for (; i > 0; i--) kbuf[(kbuf_head + i) % KBUF_SIZE] = kbuf[(kbuf_head + i - 1) % KBUF_SIZE];
  kbuf_head = (kbuf_head + 1) % KBUF_SIZE;
  kbuf_len--;
  keys_waiting--;
  if (is_hot(e.code)) kbuf_hot--;
  return e;
}

// Translates raw key events until one gives console codes, which go into the
// ring. False when no key press was left.
bool translate_next_key() {
  while (TPS2::available()) {
    uint32_t e = TKeyboard::read();
    if (!(e & 0xFFFF)) continue;
    int mode = flgKana;
    uint16_t k = cnv2tty(e);
    if (flgKana != mode && romaji_sts) {
      // Leaving a kana mode gives out the romaji typed so far in that mode.
      uint16_t codes[KANA_OUT_MAX];
      int now = flgKana;
      flgKana = mode;
      int n = romaji_flush(codes);
      flgKana = now;
      for (int i = 0; i < n; i++) ring_put(codes[i], e);
      if (n) return true;
    }
    if (!k) continue;
    if (flgKana == KANA_OFF) {
      ring_put(k, e);
      return true;
    }
    uint16_t codes[KANA_OUT_MAX];
    int n = pRomaji2Kana(k, codes);
    for (int i = 0; i < n; i++) ring_put(codes[i], e);
    if (n) return true;
  }
  return false;
}

}  // namespace

uint16_t ps2read() {
  if (!kbuf_len) translate_next_key();
  if (!kbuf_len) return 0;
  ring_entry e = ring_take();
  ps22tty_last_key = e.event;
  return e.code;
}

uint16_t ps2peek() {
  if (!kbuf_len && !TPS2::available()) return 0;
  while (kbuf_len < KBUF_FILL && translate_next_key()) {}
  // A hot key behind a full ring is still seen.
  if (!kbuf_hot && kbuf_len < KBUF_SIZE && TKeyboard::hotKeyQueued()) {
    uint32_t e = TKeyboard::takeHotKey();
    if (uint16_t k = cnv2tty(e)) ring_put(k, e);
  }
  return kbuf_len ? kbuf[(kbuf_head + ring_next()) % KBUF_SIZE].code : 0;
}


bool ps2_inject(uint16_t code) { return code && ring_put(code, code); }

int kbuf_count() { return kbuf_len; }

void setupPS2(int layout) {
  TKeyboard::begin(0, 0, 0, layout);
  keys_waiting -= kbuf_len;
  kbuf_head = kbuf_len = kbuf_hot = 0;
}

void endPS2() { TKeyboard::end(); }
