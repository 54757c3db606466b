// Console key codes, Alt graphics, kana input and the order of waiting keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/ps22tty.h"
#include "sdl/TKeyboard.h"
#include "tests/keyboard/key_events.h"

namespace {

// Checks the way from a key event to a console code at three depths: cnv2tty on single event
// words, pRomaji2Kana on typed strings, and ps2peek and ps2read on events pushed into the raw key
// queue. An event word carries the key code in its low 16 bits and the KEY_ flags above them. Kana
// mode and half-typed romaji live in globals shared by the tests, so whatever changes the mode
// here turns it off again afterwards.
uint32_t word(uint32_t c, uint32_t flags = 0) { return c | flags << 16; }

TEST(ConsoleKeys, KeyEventWordsGiveConsoleCodes) {
  // A code of 0 means the event yields no character. Ctrl folds both cases of a letter to 1..26
  // ('c' and 'C' give 3) and maps + : - . / to 27..31, while Ctrl-1 gives nothing. Shift adds 64
  // to the cursor codes, as in 385 to 449, but Ctrl leaves 395 as it is. Left Alt picks a graphic
  // by the character and Shift together, so 'Q' without Shift stays 'Q'.
  struct { uint32_t e; uint16_t code; } cases[] = {
    {word('a'), 'a'},
    {word('a', KEY_RELEASED), 0},
    {word(0, KEY_SPECIAL), 0},
    {word('c', KEY_CTRL), 3},
    {word('C', KEY_CTRL | KEY_SHIFT), 3},
    {word('z', KEY_CTRL), 26},
    {word(13, KEY_CTRL), 13},
    {word('+', KEY_CTRL), 27},
    {word(':', KEY_CTRL), 28},
    {word('-', KEY_CTRL), 29},
    {word('.', KEY_CTRL), 30},
    {word('/', KEY_CTRL), 31},
    {word('1', KEY_CTRL), 0},
    {word(112, KEY_SPECIAL), 395},
    {word(112, KEY_SPECIAL | KEY_CTRL), 395},
    {word(123, KEY_SPECIAL | KEY_SHIFT), 406},
    {word(25, KEY_SPECIAL), 385},
    {word(25, KEY_SPECIAL | KEY_SHIFT), 449},
    {word(27, KEY_SPECIAL), 384},
    {word(27, KEY_SPECIAL | KEY_SHIFT), 448},
    {word(24, KEY_SPECIAL), 386},
    {word(26, KEY_SPECIAL | KEY_CTRL), 387},
    {word(15, KEY_SPECIAL), 388},
    {word(34, KEY_SPECIAL), 389},
    {word(14, KEY_SPECIAL), 390},
    {word(22, KEY_SPECIAL), 391},
    {word(21, KEY_SPECIAL), 392},
    {word(23, KEY_SPECIAL), 393},
    {word(12, KEY_SPECIAL), 416},
    {word(12, KEY_SPECIAL | KEY_CTRL), 416},
    {word(30, KEY_SPECIAL), 27},
    {word(31, KEY_SPECIAL), 9},
    {word(32, KEY_SPECIAL), 13},
    {word(33, KEY_SPECIAL), 8},
    {word(35, KEY_SPECIAL), 32},
    {word(2, KEY_SPECIAL | KEY_SHIFT), 0},   // modifier keys
    {word(65, KEY_SPECIAL | KEY_RALT), 0},
    {word('q', KEY_LALT), 0x25CF},
    {word('Q', KEY_LALT), 'Q'},
    {word('Q', KEY_LALT | KEY_SHIFT), 0x251C},
    {word('@', KEY_LALT | KEY_SHIFT), 0x2581},
    {word('1', KEY_LALT), '1'},
    {word(0x20AC, KEY_RALT), 0x20AC},
  };
  for (const auto &c : cases) EXPECT_EQ(cnv2tty(c.e), c.code) << std::hex << c.e;
}

TEST(ConsoleKeys, CtrlSpaceStepsTheKanaMode) {
  flgKana = KANA_OFF;
  // Each press moves one step and must itself produce no character; the third returns to off,
  // closing the cycle.
  for (int mode : {KANA_KATAKANA, KANA_HIRAGANA, KANA_OFF}) {
    EXPECT_EQ(cnv2tty(word(' ', KEY_CTRL)), 0);
    EXPECT_EQ(flgKana, mode);
  }
  // Key 35 is the special-key form of space: 32 when plain, a mode step with Ctrl.
  EXPECT_EQ(cnv2tty(word(35, KEY_SPECIAL | KEY_CTRL)), 0);
  EXPECT_EQ(flgKana, KANA_KATAKANA);
  flgKana = KANA_OFF;
}

// Feeds the characters one at a time from a cleared state and joins whatever comes out. Letters
// still open at the end are not flushed, which is why "kyk" gives only "ky": the last k is still
// waiting for a vowel.
std::u16string romaji(const std::u16string &typed, int mode) {
  flgKana = mode;
  romaji_sts = 0;
  flgTsu = false;
  std::u16string out;
  for (char16_t c : typed) {
    uint16_t codes[KANA_OUT_MAX];
    // One character can give no code, while a syllable is open, or several, as the a of "kya"
    // does.
    int n = pRomaji2Kana(c, codes);
    out.append(codes, codes + n);
  }
  flgKana = KANA_OFF;
  return out;
}

TEST(KanaInput, RomajiBecomesKana) {
  const int H = KANA_HIRAGANA, K = KANA_KATAKANA;
  // Each doubled consonant gives one small tsu, so "kkka" has two. When a sequence breaks, the
  // open letters come out before the new key is handled: "bca" releases b, then ca becomes one
  // kana.
  struct { std::u16string typed; int mode; std::u16string kana; } cases[] = {
    {u"ka", H, u"か"},
    {u"KA", H, u"か"},
    {u"ka", K, u"カ"},
    {u"kka", H, u"っか"},
    {u"kkka", H, u"っっか"},
    {u"nn", H, u"ん"},
    {u"nn", K, u"ン"},
    {u"kya", H, u"きゃ"},
    {u"tsu", H, u"つ"},
    {u"tta", K, u"ッタ"},
    {u"ttsu", H, u"っつ"},
    {u"nka", H, u"んか"},
    {u"nya", H, u"にゃ"},
    {u"shi", H, u"し"},
    {u"chi", H, u"ち"},
    {u"xtu", H, u"っ"},
    {u"wo", H, u"を"},
    {u"ye", H, u"いぇ"},
    {u"va", K, u"ヴァ"},
    {u"vyu", K, u"ヴュ"},
    // What the table does not cover passes through as typed.
    {u"va", H, u"va"},
    {u"kwi", H, u"kwi"},
    {u"k1", H, u"k1"},
    {u"bca", H, u"bか"},
    {u"kyk", H, u"ky"},
    {u"kk.", H, u"っk。"},
    {u"n,", H, u"ん、"},
    {u"1", H, u"1"},
    {u",-.@[]{", H, u"、ー。゛「」゜"},
    {u"k\u0161", H, u"k\u0161"},  // a code whose low byte is 'a' is not an a
    {u"\u0181", H, u"\u0181"},
  };
  for (const auto &c : cases) {
    std::u16string got = romaji(c.typed, c.mode);
    EXPECT_TRUE(got == c.kana) << std::string(c.typed.begin(), c.typed.end());
  }
}

TEST(KanaInput, KeyCodesAboveTheLetterRangePassThrough) {
  EXPECT_TRUE(romaji(std::u16string(u"k") + (char16_t)CK_LEFT, KANA_HIRAGANA) ==
              std::u16string(u"k") + (char16_t)CK_LEFT);
  // 0x161 has the low byte of 'a', so a conversion that cut codes to eight bits would wrongly take
  // it for a vowel.
  EXPECT_TRUE(romaji(std::u16string(1, (char16_t)(0x100 + 'a')), KANA_HIRAGANA) ==
              std::u16string(1, (char16_t)(0x100 + 'a')));
}

// Key reading through the raw key queue.
class KeyRing : public ::testing::Test {
protected:
  void SetUp() override {
    TKeyboard::clearQueue();
    setupPS2(1);
    flgKana = KANA_OFF;
  }
  // A test may end in the second layout or with romaji open; clearing both keeps that out of the
  // next test.
  void TearDown() override {
    TKeyboard::clearQueue();
    setupPS2(1);
    flgKana = KANA_OFF;
    romaji_sts = 0;
    flgTsu = false;
  }
  // Queues two events per key; the release must never show up as a code of its own.
  static void type(int sc, Uint16 mod = 0) {
    TKeyboard::push(key_event(sc, mod));
    TKeyboard::push(key_event(sc, mod, false));
  }
  // Takes 'a' to 'z' only, relying on SDL numbering the letter scancodes consecutively: 'c' is
  // SDL_SCANCODE_A + 2.
  static void type_letter(char c) { type(SDL_SCANCODE_A + (c - 'a')); }
};

TEST_F(KeyRing, KeysComeOutInTheOrderTyped) {
  for (char c : std::string("abc")) type_letter(c);
  EXPECT_TRUE(ps2available());
  EXPECT_EQ(ps2peek(), 'a');
  EXPECT_EQ(ps2peek(), 'a');  // peeking does not reorder
  EXPECT_EQ(ps2read(), 'a');
  EXPECT_EQ(ps2peek(), 'b');
  EXPECT_EQ(ps2read(), 'b');
  EXPECT_EQ(ps2read(), 'c');
  EXPECT_EQ(ps2read(), 0);
  EXPECT_FALSE(ps2available());
}

TEST_F(KeyRing, ReleasesAloneAreNoKey) {
  TKeyboard::push(key_event(SDL_SCANCODE_A, 0, false));
  EXPECT_FALSE(TPS2::available());
  EXPECT_EQ(ps2peek(), 0);
  EXPECT_EQ(ps2read(), 0);
}

TEST_F(KeyRing, LastKeyIsTheEventOfTheCodeReturned) {
  type(SDL_SCANCODE_UP, KMOD_LSHIFT);
  type(SDL_SCANCODE_F1, KMOD_LCTRL);
  EXPECT_EQ(ps2peek(), CK_SHIFT_UP);
  EXPECT_EQ(ps2peek(), CK_SHIFT_UP);
  EXPECT_EQ(ps2read(), CK_SHIFT_UP);
  // The shift binds before the mask, so this tests the flag half of the word. F1 is already
  // waiting, yet the word must belong to the key just read.
  EXPECT_EQ(ps22tty_last_key >> 16 & KEY_SHIFT, KEY_SHIFT);
  EXPECT_EQ(ps2read(), CK_F1);
  // Ctrl-F1 reads as plain CK_F1, so only the event word still tells that Ctrl was held.
  EXPECT_EQ(ps22tty_last_key >> 16 & KEY_CTRL, KEY_CTRL);
}

TEST_F(KeyRing, KanaCodesOfOneKeyStayTogetherAndInOrder) {
  type(SDL_SCANCODE_SPACE, KMOD_LCTRL);
  type(SDL_SCANCODE_SPACE, KMOD_LCTRL);
  // This read works through both mode switches and finds no character behind them.
  EXPECT_EQ(ps2read(), 0);
  EXPECT_EQ(flgKana, KANA_HIRAGANA);
  for (char c : std::string("kyab")) type_letter(c);
  EXPECT_EQ(ps2peek(), u'き');
  EXPECT_EQ(ps2peek(), u'き');
  EXPECT_EQ(ps2read(), u'き');
  // The a completed two codes at once; the second has to wait for this read and come before
  // anything typed later.
  EXPECT_EQ(ps2read(), u'ゃ');
  EXPECT_EQ(ps2read(), 0);  // b waits for its vowel
  type(SDL_SCANCODE_COMMA);
  // The comma cannot continue b, so one key releases two codes: the b as typed, then the Japanese
  // comma.
  EXPECT_EQ(ps2read(), 'b');
  EXPECT_EQ(ps2read(), u'、');
}

TEST_F(KeyRing, SwitchingKanaModeGivesOutTheOpenRomaji) {
  flgKana = KANA_KATAKANA;
  type_letter('n');
  type(SDL_SCANCODE_SPACE, KMOD_LCTRL);  // on to hiragana
  type_letter('k');
  type(SDL_SCANCODE_SPACE, KMOD_LCTRL);  // off
  // All five keys are queued before the first read, so each mode switch must take effect at its
  // place in the sequence. The open n closes as a katakana n, the open k comes out as typed, and
  // this a stays a plain letter instead of joining the k.
  type_letter('a');
  EXPECT_EQ(ps2read(), u'ン');
  EXPECT_EQ(ps2read(), 'k');
  EXPECT_EQ(ps2read(), 'a');
  EXPECT_EQ(flgKana, KANA_OFF);
  EXPECT_EQ(romaji_sts, 0);
}

TEST_F(KeyRing, DeadKeyWaitsForItsLetter) {
  setupPS2(2);
  type(SDL_SCANCODE_EQUALS);
  // The accent key gives no code of its own; with the e it becomes the single code 0xE9.
  type(SDL_SCANCODE_E);
  EXPECT_EQ(ps2read(), 0xE9);
  EXPECT_EQ(ps2read(), 0);
}

TEST_F(KeyRing, HotKeysAreSeenWhereverTheyWait) {
  for (int i = 0; i < 40; i++) type_letter('a' + i % 26);
  type(SDL_SCANCODE_C, KMOD_LCTRL);
  type_letter('z');
  type(SDL_SCANCODE_PRINTSCREEN);
  // Ctrl-C overtakes the 40 letters typed before it, and Print Screen then does the same. The
  // letters, and the z typed between the two, keep their order.
  EXPECT_EQ(ps2peek(), CK_CTRL_C);
  EXPECT_EQ(ps2read(), CK_CTRL_C);
  EXPECT_EQ(ps2peek(), CK_PRINT_SCREEN);
  EXPECT_EQ(ps2read(), CK_PRINT_SCREEN);
  for (int i = 0; i < 40; i++) ASSERT_EQ(ps2read(), 'a' + i % 26) << i;
  EXPECT_EQ(ps2read(), 'z');
  EXPECT_EQ(ps2read(), 0);
}

TEST_F(KeyRing, FloodWhileAProgramRunsLosesNoKeyAndKeepsOrder) {
  // The run loop peeks before every statement; the program reads a key now
  // and then, slower than they arrive.
  std::vector<uint16_t> typed, got;
  for (int i = 0; i < 1500; i++) {
    // Stepping by 7 visits all 26 letters before repeating, so neighbouring keys differ and a lost
    // or swapped one shows in the comparison.
    char c = 'a' + (i * 7) % 26;
    type_letter(c);
    typed.push_back(c);
    ps2peek();
    // Reading only every third round leaves a backlog of 1000 keys by the end, yet a peek must not
    // fill the buffer beyond KBUF_FILL.
    EXPECT_LE(kbuf_count(), KBUF_FILL);
    if (i % 3 == 0) got.push_back(ps2read());
  }
  while (uint16_t k = ps2read()) got.push_back(k);
  EXPECT_EQ(got, typed);
}

}  // namespace
