// The four built-in keyboard layouts and the dead-key lists.
//
// Each layout is a list of keys by SDL scancode with the characters of the
// key unshifted, with Shift, with AltGr and with AltGr + Shift; 0 is no
// character, dk() marks a dead key. The tables are built from the lists once,
// at program start.
#include "sdl/TKeyboard.h"

namespace {

// One key of a layout list. The characters are char32_t so that the dead-key bit 0x200000, which
// lies above the last Unicode code point 0x10FFFF, fits beside any of them. An entry states all
// four characters: a 0 is stored as no character and does not fall back to an earlier entry for
// the same scancode.
struct key_def {
  uint8_t sc;
  char32_t normal, shifted, altgr, altgr_shifted;
};

// Adds the dead-key bit and keeps the accent in the low bits: dk('^') is 0x5E | 0x200000 =
// 0x20005E. Each accent marked in the lists below has its own list in dead_keys; a new accent
// needs one there too, or it has no pairs to compose with.
constexpr char32_t dk(char32_t accent) { return accent | DEAD_KEY; }

// Return, Space and the keypad, the same on every layout unless a layout
// lists the key itself.
const key_def common_keys[] = {
  {40, 13, 13, 0, 0},     {44, ' ', ' ', 0, 0},   {84, '/', '/', 0, 0},
  {85, '*', '*', 0, 0},   {86, '-', '-', 0, 0},   {87, '+', '+', 0, 0},
  {88, 13, 13, 0, 0},     {89, '1', '1', 0, 0},   {90, '2', '2', 0, 0},
  {91, '3', '3', 0, 0},   {92, '4', '4', 0, 0},   {93, '5', '5', 0, 0},
  {94, '6', '6', 0, 0},   {95, '7', '7', 0, 0},   {96, '8', '8', 0, 0},
  {97, '9', '9', 0, 0},   {98, '0', '0', 0, 0},   {99, '.', '.', 0, 0},
  {103, '=', '=', 0, 0},
};

// Letter of each scancode 4 to 29; upper case with Shift.
const char us_letters[] = "abcdefghijklmnopqrstuvwxyz";
// Index i belongs to scancode 4 + i, so the swapped end puts z on scancode 28 and y on 29.
const char de_letters[] = "abcdefghijklmnopqrstuvwxzy";
// Index 12, scancode 16, holds a comma in place of a letter. It has no upper case, so its Shift
// character comes from the fr_keys entry for 16, which replaces this one.
const char fr_letters[] = "qbcdefghijkl,noparstuvzxyw";

// Japanese (JIS). The yen key arrives as scancode 50 and the ro key as 100
// (see the scancode aliases of the keyboard reader).
const key_def jp_keys[] = {
  {53, 0, 0, 0, 0},        {30, '1', '!', 0, 0},  {31, '2', '"', 0, 0},
  {32, '3', '#', 0, 0},    {33, '4', '$', 0, 0},  {34, '5', '%', 0, 0},
  {35, '6', '&', 0, 0},    {36, '7', '\'', 0, 0}, {37, '8', '(', 0, 0},
  {38, '9', ')', 0, 0},    {39, '0', 0, 0, 0},    {45, '-', '=', 0, 0},
  {46, '^', '~', 0, 0},    {50, '\\', '|', 0, 0}, {47, '@', '`', 0, 0},
  {48, '[', '{', 0, 0},    {51, ';', '+', 0, 0},  {52, ':', '*', 0, 0},
  {49, ']', '}', 0, 0},    {54, ',', '<', 0, 0},  {55, '.', '>', 0, 0},
  {56, '/', '?', 0, 0},    {100, '\\', '_', 0, 0},
};

// Neither these entries nor common_keys have AltGr characters, so the AltGr table of this layout
// stays all zero. Scancodes 49 and 50 carry the same pair, so either code types the backslash or
// the bar.
const key_def us_keys[] = {
  {53, '`', '~', 0, 0},    {30, '1', '!', 0, 0},  {31, '2', '@', 0, 0},
  {32, '3', '#', 0, 0},    {33, '4', '$', 0, 0},  {34, '5', '%', 0, 0},
  {35, '6', '^', 0, 0},    {36, '7', '&', 0, 0},  {37, '8', '*', 0, 0},
  {38, '9', '(', 0, 0},    {39, '0', ')', 0, 0},  {45, '-', '_', 0, 0},
  {46, '=', '+', 0, 0},    {47, '[', '{', 0, 0},  {48, ']', '}', 0, 0},
  {49, '\\', '|', 0, 0},   {50, '\\', '|', 0, 0}, {51, ';', ':', 0, 0},
  {52, '\'', '"', 0, 0},   {54, ',', '<', 0, 0},  {55, '.', '>', 0, 0},
  {56, '/', '?', 0, 0},    {100, '<', '>', 0, 0},
};

// Letters are listed again where AltGr adds characters, because an entry replaces the whole key.
// Scancode 13 is left out and keeps the plain j and J from de_letters. Scancode 99 overrides the
// keypad point of common_keys with a comma.
const key_def de_keys[] = {
  {53, dk(U'^'), U'°', U'′', U'″'},
  {30, '1', '!', U'¹', U'¡'},   {31, '2', '"', U'²', U'⅛'},  {32, '3', U'§', U'³', U'£'},
  {33, '4', '$', U'¼', U'¤'},   {34, '5', '%', U'½', U'⅜'},  {35, '6', '&', U'¬', U'⅝'},
  {36, '7', '/', '{', U'⅞'},    {37, '8', '(', '[', U'™'},   {38, '9', ')', ']', U'±'},
  {39, '0', '=', '}', U'°'},    {45, U'ß', '?', '\\', U'¿'}, {46, dk(U'´'), dk('`'), 0, 0},
  {20, 'q', 'Q', '@', U'Ω'},    {26, 'w', 'W', U'ł', U'Ł'},  {8, 'e', 'E', U'€', U'€'},
  {21, 'r', 'R', U'¶', U'®'},   {23, 't', 'T', U'ŧ', U'Ŧ'},  {28, 'z', 'Z', U'←', U'¥'},
  {24, 'u', 'U', U'↓', U'↑'},   {12, 'i', 'I', U'→', U'ı'},  {18, 'o', 'O', U'ø', U'Ø'},
  {19, 'p', 'P', U'þ', U'Þ'},   {47, U'ü', U'Ü', dk(U'¨'), 0}, {48, '+', '*', '~', U'¯'},
  {4, 'a', 'A', U'æ', U'Æ'},    {22, 's', 'S', U'ſ', U'ẞ'},  {7, 'd', 'D', U'ð', U'Ð'},
  {9, 'f', 'F', U'đ', U'ª'},    {10, 'g', 'G', U'ŋ', U'Ŋ'},  {11, 'h', 'H', U'ħ', U'Ħ'},
  {14, 'k', 'K', U'ĸ', '&'},    {15, 'l', 'L', U'ł', U'Ł'},  {51, U'ö', U'Ö', 0, 0},
  {52, U'ä', U'Ä', 0, 0},       {49, '#', '\'', U'’', 0},    {50, '#', '\'', U'’', 0},
  {100, '<', '>', '|', 0},      {29, 'y', 'Y', U'»', U'›'},  {27, 'x', 'X', U'«', U'‹'},
  {6, 'c', 'C', U'¢', U'©'},    {25, 'v', 'V', U'„', U'‚'},  {5, 'b', 'B', U'“', U'‘'},
  {17, 'n', 'N', U'”', U'’'},   {16, 'm', 'M', U'µ', U'º'},  {54, ',', ';', U'·', U'×'},
  {55, '.', ':', U'…', U'÷'},   {56, '-', '_', U'–', U'—'},  {99, ',', ',', 0, 0},
};

// Digits need Shift here: scancode 31 gives é alone, 2 with Shift, a dead tilde with AltGr and É
// with both. Of the scancodes 4 to 29, only 25 (v) is left to fr_letters.
const key_def fr_keys[] = {
  {53, U'²', 0, 0, 0},
  {30, '&', '1', U'¹', U'¡'},   {31, U'é', '2', dk('~'), U'É'}, {32, '"', '3', '#', U'¸'},
  {33, '\'', '4', '{', U'¼'},   {34, '(', '5', '[', U'½'},   {35, '-', '6', '|', U'¾'},
  {36, U'è', '7', dk('`'), U'È'}, {37, '_', '8', '\\', U'™'}, {38, U'ç', '9', '^', U'Ç'},
  {39, U'à', '0', '@', U'À'},   {45, ')', U'°', ']', U'¿'},  {46, '=', '+', '}', 0},
  {20, 'a', 'A', U'æ', U'Æ'},   {26, 'z', 'Z', U'â', U'Â'},  {8, 'e', 'E', U'€', U'¢'},
  {21, 'r', 'R', U'ê', U'Ê'},   {23, 't', 'T', U'þ', U'Þ'},  {28, 'y', 'Y', U'ÿ', U'Ÿ'},
  {24, 'u', 'U', U'û', U'Û'},   {12, 'i', 'I', U'î', U'Î'},  {18, 'o', 'O', U'œ', U'Œ'},
  {19, 'p', 'P', U'ô', U'Ô'},   {47, dk('^'), dk(U'¨'), dk('~'), 0}, {48, '$', U'£', U'¤', 0},
  {4, 'q', 'Q', U'ä', U'Ä'},    {22, 's', 'S', U'ß', U'„'},  {7, 'd', 'D', U'ë', U'Ë'},
  {9, 'f', 'F', U'‘', U'‚'},    {10, 'g', 'G', U'’', U'¥'},  {11, 'h', 'H', U'ð', U'Ð'},
  {13, 'j', 'J', U'ü', U'Ü'},   {14, 'k', 'K', U'ï', U'Ï'},  {15, 'l', 'L', U'ŀ', U'Ŀ'},
  {51, 'm', 'M', U'ö', U'Ö'},   {52, U'ù', '%', dk(U'´'), U'Ù'}, {49, '*', U'µ', 0, 0},
  {50, '*', U'µ', 0, 0},        {100, '<', '>', U'≤', U'≥'}, {29, 'w', 'W', U'«', U'“'},
  {27, 'x', 'X', U'»', U'”'},   {6, 'c', 'C', U'©', U'®'},   {5, 'b', 'B', U'↓', U'↑'},
  {17, 'n', 'N', U'¬', U'→'},   {16, ',', '?', U'¿', U'…'},  {54, ';', '.', U'×', U'⋅'},
  {55, ':', '/', U'÷', U'∕'},   {56, '!', U'§', U'¡', U'−'},
};

// The input of build_builtin_layouts for one layout. letters must hold at least 26 characters, as
// the builder reads that many without looking for the end. The overlay reads name as UTF-8.
struct layout_def {
  const char *name;
  const char *letters;
  const key_def *keys;
  size_t count;
};

// A row's position is its layout number, the value keyboard_layout holds, so reordering rows
// changes what a number selects. Each of the BUILTIN_LAYOUTS needs a row: a missing one would be
// zero-filled and hand the builder a null letters pointer.
const layout_def builtin_layouts[BUILTIN_LAYOUTS] = {
  {"Japanese", us_letters, jp_keys, sizeof jp_keys / sizeof *jp_keys},
  {"English (US)", us_letters, us_keys, sizeof us_keys / sizeof *us_keys},
  {"Deutsch", de_letters, de_keys, sizeof de_keys / sizeof *de_keys},
  {"Français", fr_letters, fr_keys, sizeof fr_keys / sizeof *fr_keys},
};

// Writes one key into both tables, replacing what it held before. The shifted half starts at 128
// and the tables end at 239, so the check drops the Shift characters of scancodes from 112 up: 128
// + 103 = 231 fits, 128 + 112 = 240 does not. Scancodes must stay below 128, or the unshifted
// write would land in the shifted half.
void set_key(std::vector<int32_t> &table, std::vector<int32_t> &altgr, const key_def &k) {
  table[k.sc] = (int32_t)k.normal;
  altgr[k.sc] = (int32_t)k.altgr;
  if (128 + k.sc < BUILTIN_LAYOUT_SIZE) {
    table[128 + k.sc] = (int32_t)k.shifted;
    altgr[128 + k.sc] = (int32_t)k.altgr_shifted;
  }
}

// Parallel lists: the same index gives the two tables and the name of one layout.
struct layout_tables {
  std::vector<std::vector<int32_t>> normal, altgr;
  std::vector<std::string> names;
};

// Fills each layout from general to specific: letters, common keys, then its own list. The last
// write wins, so this order matters: on the German layout scancode 99 is first a point and then a
// comma.
layout_tables build_builtin_layouts() {
  layout_tables t;
  for (const layout_def &def : builtin_layouts) {
    std::vector<int32_t> table(BUILTIN_LAYOUT_SIZE, 0), altgr(BUILTIN_LAYOUT_SIZE, 0);
    for (int i = 0; i < 26; i++) {
      char c = def.letters[i];
      // ASCII capitals lie 32 below the small letters: 'q' (113) becomes 'Q' (81). The comma in
      // fr_letters passes unchanged.
      char upper = (c >= 'a' && c <= 'z') ? (char)(c - 32) : c;
      set_key(table, altgr, {(uint8_t)(4 + i), (char32_t)c, (char32_t)upper, 0, 0});
    }
    for (const key_def &k : common_keys) set_key(table, altgr, k);
    for (size_t i = 0; i < def.count; i++) set_key(table, altgr, def.keys[i]);
    t.normal.push_back(std::move(table));
    t.altgr.push_back(std::move(altgr));
    t.names.push_back(def.name);
  }
  return t;
}

// Must stay above the public lists that copy from it, because objects with dynamic initialisation
// in one source file are initialised in order of definition.
layout_tables builtin = build_builtin_layouts();

}  // namespace

// These are copies, so later changes to them leave builtin as it was. Initialisation order across
// source files is not fixed, so a static initialiser elsewhere must not count on finding them
// filled.
std::vector<std::vector<int32_t>> usb2ascii = builtin.normal;
std::vector<std::vector<int32_t>> usb2ascii_altgr = builtin.altgr;
std::vector<std::string> usb2ascii_names = builtin.names;
// Row 1 of builtin_layouts, English (US).
int keyboard_layout = 1;

// A dead key followed by Space gives the accent itself.
const std::vector<dead_key_list> dead_keys = {
  {U'´', {{'a', U'á'}, {'c', U'ć'}, {'e', U'é'}, {'g', U'ǵ'}, {'i', U'í'}, {'k', U'ḱ'},
          {'l', U'ĺ'}, {'m', U'ḿ'}, {'n', U'ń'}, {'o', U'ó'}, {'p', U'ṕ'}, {'r', U'ŕ'},
          {'s', U'ś'}, {'u', U'ú'}, {'w', U'ẃ'}, {'y', U'ý'}, {'z', U'ź'},
          {'A', U'Á'}, {'C', U'Ć'}, {'E', U'É'}, {'G', U'Ǵ'}, {'I', U'Í'}, {'K', U'Ḱ'},
          {'L', U'Ĺ'}, {'M', U'Ḿ'}, {'N', U'Ń'}, {'O', U'Ó'}, {'P', U'Ṕ'}, {'R', U'Ŕ'},
          {'S', U'Ś'}, {'U', U'Ú'}, {'W', U'Ẃ'}, {'Y', U'Ý'}, {'Z', U'Ź'}, {' ', U'´'}}},
  {U'`', {{'a', U'à'}, {'e', U'è'}, {'i', U'ì'}, {'n', U'ǹ'}, {'o', U'ò'}, {'u', U'ù'},
          {'w', U'ẁ'}, {'y', U'ỳ'},
          {'A', U'À'}, {'E', U'È'}, {'I', U'Ì'}, {'N', U'Ǹ'}, {'O', U'Ò'}, {'U', U'Ù'},
          {'W', U'Ẁ'}, {'Y', U'Ỳ'}, {' ', U'`'}}},
  {U'^', {{'a', U'â'}, {'c', U'ĉ'}, {'e', U'ê'}, {'g', U'ĝ'}, {'h', U'ĥ'}, {'i', U'î'},
          {'j', U'ĵ'}, {'o', U'ô'}, {'s', U'ŝ'}, {'u', U'û'}, {'w', U'ŵ'}, {'y', U'ŷ'},
          {'z', U'ẑ'},
          {'A', U'Â'}, {'C', U'Ĉ'}, {'E', U'Ê'}, {'G', U'Ĝ'}, {'H', U'Ĥ'}, {'I', U'Î'},
          {'J', U'Ĵ'}, {'O', U'Ô'}, {'S', U'Ŝ'}, {'U', U'Û'}, {'W', U'Ŵ'}, {'Y', U'Ŷ'},
          {'Z', U'Ẑ'}, {' ', U'^'}}},
  {U'¨', {{'a', U'ä'}, {'e', U'ë'}, {'h', U'ḧ'}, {'i', U'ï'}, {'o', U'ö'}, {'t', U'ẗ'},
          {'u', U'ü'}, {'w', U'ẅ'}, {'x', U'ẍ'}, {'y', U'ÿ'},
          {'A', U'Ä'}, {'E', U'Ë'}, {'H', U'Ḧ'}, {'I', U'Ï'}, {'O', U'Ö'}, {'U', U'Ü'},
          {'W', U'Ẅ'}, {'X', U'Ẍ'}, {'Y', U'Ÿ'}, {' ', U'¨'}}},
  {U'~', {{'a', U'ã'}, {'e', U'ẽ'}, {'i', U'ĩ'}, {'n', U'ñ'}, {'o', U'õ'}, {'u', U'ũ'},
          {'v', U'ṽ'}, {'y', U'ỹ'},
          {'A', U'Ã'}, {'E', U'Ẽ'}, {'I', U'Ĩ'}, {'N', U'Ñ'}, {'O', U'Õ'}, {'U', U'Ũ'},
          {'V', U'Ṽ'}, {'Y', U'Ỹ'}, {' ', U'~'}}},
};
