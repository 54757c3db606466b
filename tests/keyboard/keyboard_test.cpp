// Translation of host key events into key event words on the built-in layouts.
#include <gtest/gtest.h>

#include "sdl/TKeyboard.h"
#include "tests/keyboard/key_events.h"

namespace {

// Feeds SDL key events to TKeyboard and checks the 32-bit words that come out, either directly
// from translate or after a trip through the queue with push and read. The result depends on
// static state: the current layout, a pending accent in m_dead_key and the full-screen hook. Tests
// therefore set the layout they need, and the table-driven ones also clear the pending accent
// before each row. The last test inspects the layout tables themselves, without translating
// anything.
constexpr int US = 1, JP = 0, DE = 2, FR = 3;
constexpr Uint16 SHIFT = KMOD_LSHIFT, CAPS = KMOD_CAPS, ALTGR = KMOD_RALT, CTRL = KMOD_LCTRL;

// The queue, the layout and the hook are shared by the whole process, so they are put back both
// before and after a test; otherwise a layout chosen in one test would change the words seen in
// the next.
class Keyboard : public ::testing::Test {
protected:
  void SetUp() override {
    TKeyboard::clearQueue();
    keyboard_layout = US;
  }
  void TearDown() override {
    TKeyboard::clearQueue();
    TKeyboard::toggle_fullscreen = nullptr;
    keyboard_layout = US;
  }
  // Goes straight to translate, so nothing enters the queue and the side effects of a key (layout
  // change, accent, hook) happen at once.
  static uint32_t press(int sc, Uint16 mod = 0) { return TKeyboard::translate(key_event(sc, mod)); }
  static uint32_t release(int sc, Uint16 mod = 0) {
    return TKeyboard::translate(key_event(sc, mod, false));
  }
};

struct key_case {
  int layout;
  int scancode;
  Uint16 mod;
  // The low 16 bits hold the character or key code. The flags above are 0x10000 released, 0x20000
  // special key, 0x40000 Shift, 0x80000 Ctrl, 0x100000 left Alt and 0x200000 AltGr. Ctrl+F1 is
  // thus 0x80000 + 0x20000 + 0x70 = 0x000A0070.
  uint32_t word;
};

TEST_F(Keyboard, KeysOfEachLayoutGiveTheirWords) {
  // A key that has no character for its modifiers comes back as a special key: Shift+0 on the
  // Japanese layout gives 0x40000 + 0x20000 + 0x30. Caps Lock changes the letter but sets no flag,
  // and together with Shift the letter stays a capital.
  const key_case cases[] = {
    // English (US)
    {US, SDL_SCANCODE_A, 0, 0x00000061},
    {US, SDL_SCANCODE_A, SHIFT, 0x00040041},
    {US, SDL_SCANCODE_A, CAPS, 0x00000041},
    {US, SDL_SCANCODE_A, CAPS | SHIFT, 0x00040041},
    {US, SDL_SCANCODE_1, SHIFT, 0x00040021},
    {US, SDL_SCANCODE_APOSTROPHE, SHIFT, 0x00040022},
    {US, SDL_SCANCODE_RETURN, 0, 0x0000000D},
    {US, SDL_SCANCODE_SPACE, 0, 0x00000020},
    {US, SDL_SCANCODE_KP_1, 0, 0x00000031},
    {US, SDL_SCANCODE_ESCAPE, 0, 0x0002001E},
    {US, SDL_SCANCODE_TAB, 0, 0x0002001F},
    {US, SDL_SCANCODE_BACKSPACE, 0, 0x00020021},
    {US, SDL_SCANCODE_DELETE, 0, 0x00020022},
    {US, SDL_SCANCODE_RIGHT, SHIFT, 0x0006001A},
    {US, SDL_SCANCODE_F1, CTRL, 0x000A0070},
    {US, SDL_SCANCODE_SYSREQ, 0, 0x0002000C},
    {US, SDL_SCANCODE_LSHIFT, 0, 0x00020002},
    {US, SDL_SCANCODE_E, ALTGR, 0x00220045},  // no AltGr character: the key itself
    // Key codes of 128 and above never wrap into the table of another key.
    {US, 132, 0, 0x00020000},
    {US, 132, SHIFT, 0x00060000},
    {US, 200, 0, 0x00020000},
    // Japanese
    {JP, SDL_SCANCODE_2, SHIFT, 0x00040022},
    {JP, SDL_SCANCODE_EQUALS, 0, 0x0000005E},
    {JP, SDL_SCANCODE_EQUALS, SHIFT, 0x0004007E},
    {JP, SDL_SCANCODE_LEFTBRACKET, 0, 0x00000040},
    {JP, SDL_SCANCODE_APOSTROPHE, SHIFT, 0x0004002A},
    {JP, SDL_SCANCODE_0, SHIFT, 0x00060030},
    {JP, SDL_SCANCODE_INTERNATIONAL3, 0, 0x0000005C},  // yen key
    {JP, SDL_SCANCODE_INTERNATIONAL1, SHIFT, 0x0004005F},  // ro key
    // Deutsch
    {DE, SDL_SCANCODE_Y, 0, 0x0000007A},
    {DE, SDL_SCANCODE_Z, SHIFT, 0x00040059},
    {DE, SDL_SCANCODE_MINUS, 0, 0x000000DF},
    {DE, SDL_SCANCODE_LEFTBRACKET, CAPS, 0x000000FC},  // Caps Lock changes ASCII letters only
    {DE, SDL_SCANCODE_3, SHIFT, 0x000400A7},
    {DE, SDL_SCANCODE_Q, ALTGR, 0x00200040},
    {DE, SDL_SCANCODE_Q, KMOD_MODE, 0x00200040},
    {DE, SDL_SCANCODE_E, ALTGR, 0x002020AC},
    {DE, SDL_SCANCODE_M, ALTGR, 0x002000B5},
    {DE, SDL_SCANCODE_2, ALTGR, 0x002000B2},
    {DE, SDL_SCANCODE_3, ALTGR, 0x002000B3},
    {DE, SDL_SCANCODE_7, ALTGR, 0x0020007B},
    {DE, SDL_SCANCODE_8, ALTGR, 0x0020005B},
    {DE, SDL_SCANCODE_9, ALTGR, 0x0020005D},
    {DE, SDL_SCANCODE_0, ALTGR, 0x0020007D},
    {DE, SDL_SCANCODE_MINUS, ALTGR, 0x0020005C},
    {DE, SDL_SCANCODE_RIGHTBRACKET, ALTGR, 0x0020007E},
    {DE, SDL_SCANCODE_NONUSBACKSLASH, ALTGR, 0x0020007C},
    {DE, SDL_SCANCODE_KP_PERIOD, 0, 0x0000002C},
    // Français
    {FR, SDL_SCANCODE_Q, 0, 0x00000061},
    {FR, SDL_SCANCODE_A, 0, 0x00000071},
    {FR, SDL_SCANCODE_W, SHIFT, 0x0004005A},
    {FR, SDL_SCANCODE_Z, 0, 0x00000077},
    {FR, SDL_SCANCODE_SEMICOLON, 0, 0x0000006D},
    {FR, SDL_SCANCODE_M, 0, 0x0000002C},
    {FR, SDL_SCANCODE_1, 0, 0x00000026},
    {FR, SDL_SCANCODE_1, SHIFT, 0x00040031},
    {FR, SDL_SCANCODE_2, 0, 0x000000E9},
    {FR, SDL_SCANCODE_0, ALTGR, 0x00200040},
    {FR, SDL_SCANCODE_E, ALTGR, 0x002020AC},
  };
  for (const key_case &c : cases) {
    keyboard_layout = c.layout;
    // -1 means that no accent is pending; the reset keeps one row from composing with the next.
    TKeyboard::m_dead_key = -1;
    EXPECT_EQ(press(c.scancode, c.mod), c.word)
        << "layout " << c.layout << " scancode " << c.scancode << " mod " << c.mod;
  }
}

TEST_F(Keyboard, ReleaseCarriesTheReleasedFlag) {
  EXPECT_EQ(press(SDL_SCANCODE_A), 0x00000061u);
  // A release has the same low bits as its press, so a reader can pair the two by masking off
  // 0x10000.
  EXPECT_EQ(release(SDL_SCANCODE_A), 0x00010061u);
}

// One accent key followed by one other key: accent_word is what the first press returns, result
// what the second returns.
struct dead_case {
  int layout;
  SDL_KeyboardEvent first, second;
  uint32_t accent_word, result;
};

TEST_F(Keyboard, DeadKeysComposeWithTheNextKey) {
  // A dead key is reported as a special key, not as the accent's character. Acute and grave share
  // one key of the German layout, so their words differ only in the Shift flag 0x40000.
  const uint32_t acute_key = 0x0002002E, grave_key = 0x0006002E, circumflex_key = 0x0002000D;
  // The second key composes if it can: acute then e gives 0xE9, and with Shift 0x40000 + 0xC9.
  // With x there is no such letter, so plain 'x' comes out and the accent is lost; Space or the
  // same accent again gives the accent itself. Composition uses the layout's character, not the
  // scancode: scancode Z is 'y' on the German layout, so the diaeresis makes 0xFF.
  const dead_case cases[] = {
    {DE, key_event(SDL_SCANCODE_EQUALS), key_event(SDL_SCANCODE_E), acute_key, 0xE9},
    {DE, key_event(SDL_SCANCODE_EQUALS), key_event(SDL_SCANCODE_E, SHIFT), acute_key, 0x400C9},
    {DE, key_event(SDL_SCANCODE_EQUALS), key_event(SDL_SCANCODE_X), acute_key, 'x'},
    {DE, key_event(SDL_SCANCODE_EQUALS), key_event(SDL_SCANCODE_EQUALS), acute_key, 0xB4},
    {DE, key_event(SDL_SCANCODE_EQUALS), key_event(SDL_SCANCODE_SPACE), acute_key, 0xB4},
    {DE, key_event(SDL_SCANCODE_EQUALS, SHIFT), key_event(SDL_SCANCODE_A), grave_key, 0xE0},
    {DE, key_event(SDL_SCANCODE_GRAVE), key_event(SDL_SCANCODE_O), circumflex_key, 0xF4},
    {DE, key_event(SDL_SCANCODE_GRAVE), key_event(SDL_SCANCODE_SPACE), circumflex_key, '^'},
    {DE, key_event(SDL_SCANCODE_LEFTBRACKET, ALTGR), key_event(SDL_SCANCODE_Z), 0x0022002A, 0xFF},
    {FR, key_event(SDL_SCANCODE_LEFTBRACKET), key_event(SDL_SCANCODE_E), 0x0002002A, 0xEA},
    {FR, key_event(SDL_SCANCODE_LEFTBRACKET, SHIFT), key_event(SDL_SCANCODE_I), 0x0006002A, 0xEF},
    {FR, key_event(SDL_SCANCODE_2, ALTGR), key_event(SDL_SCANCODE_N, SHIFT), 0x00220032, 0x400D1},
    {FR, key_event(SDL_SCANCODE_7, ALTGR), key_event(SDL_SCANCODE_U), 0x00220037, 0xF9},
  };
  for (const dead_case &c : cases) {
    keyboard_layout = c.layout;
    TKeyboard::m_dead_key = -1;
    EXPECT_EQ(TKeyboard::translate(c.first), c.accent_word) << std::hex << c.result;
    EXPECT_EQ(TKeyboard::translate(c.second), c.result);
    // The accent is used up by the second key even when nothing could be composed, so it cannot
    // affect a third key.
    EXPECT_EQ(TKeyboard::m_dead_key, -1);
  }
}

TEST_F(Keyboard, ReleasesLeaveAPendingAccentAlone) {
  keyboard_layout = DE;
  press(SDL_SCANCODE_EQUALS);
  // When typing, the accent key is normally let go before the letter is pressed. If the release
  // consumed the accent, the next line would give 'e' instead of é. The release carries the
  // accent's character 0xB4 rather than the special key word of the press.
  EXPECT_EQ(release(SDL_SCANCODE_EQUALS), 0x000100B4u);
  EXPECT_EQ(press(SDL_SCANCODE_E), 0xE9u);
}

TEST_F(Keyboard, RightCtrlRightAltDigitSelectsALayout) {
  const Uint16 mods = KMOD_RCTRL | KMOD_RALT;
  // Starts on a layout other than the one chosen, so that the change is visible.
  keyboard_layout = JP;
  EXPECT_EQ(press(SDL_SCANCODE_2, mods) & 0x20000, 0x20000u);  // delivered as a special key
  // Digit n selects index n - 1, so 2 gives layout 1 and 4 gives layout 3. An index without a
  // layout falls back to 0, as 9 does below.
  EXPECT_EQ(keyboard_layout, 1);
  press(SDL_SCANCODE_4, KMOD_RCTRL | KMOD_MODE);
  EXPECT_EQ(keyboard_layout, 3);
  press(SDL_SCANCODE_9, mods);  // layout 8 does not exist
  EXPECT_EQ(keyboard_layout, 0);
  press(SDL_SCANCODE_3, mods);
  release(SDL_SCANCODE_3, mods);
  EXPECT_EQ(keyboard_layout, 2);
}

TEST_F(Keyboard, LeftAltReturnSwitchesFullScreenAndDeliversReturn) {
  // Static, so the lambda can count without a capture; reset by hand because the value would
  // survive a repeated run of the test.
  static int calls;
  calls = 0;
  TKeyboard::toggle_fullscreen = [] { calls++; };
  EXPECT_EQ(press(SDL_SCANCODE_RETURN, KMOD_LALT), 0x0010000Du);
  release(SDL_SCANCODE_RETURN, KMOD_LALT);
  // Only the press calls the hook; a second call on release would switch full screen straight
  // back.
  EXPECT_EQ(calls, 1);
}

TEST_F(Keyboard, CtrlPauseEndsTheProcess) {
  // Runs in a child process, so the exit does not end the test program.
  EXPECT_EXIT(press(SDL_SCANCODE_PAUSE, CTRL), ::testing::ExitedWithCode(0), "");
}

TEST_F(Keyboard, QueueIsFirstInFirstOutAndRefusesWhenFull) {
  EXPECT_FALSE(TPS2::available());
  TKeyboard::push(key_event(SDL_SCANCODE_A, 0, false));
  EXPECT_FALSE(TPS2::available());  // releases do not count
  // Starts at 1 because the release pushed above already takes one of the QUEUE_LIMIT places. The
  // next push is then refused, and nothing already queued is overwritten.
  for (size_t i = 1; i < TKeyboard::QUEUE_LIMIT; i++)
    ASSERT_TRUE(TKeyboard::push(key_event(SDL_SCANCODE_A + i % 26)));
  EXPECT_FALSE(TKeyboard::push(key_event(SDL_SCANCODE_Z)));
  EXPECT_TRUE(TPS2::available());
  EXPECT_EQ(TKeyboard::read(), 0x00010061u);
  for (size_t i = 1; i < TKeyboard::QUEUE_LIMIT; i++)
    ASSERT_EQ(TKeyboard::read(), 'a' + i % 26) << i;
  // An empty queue reads as 0 instead of waiting.
  EXPECT_EQ(TKeyboard::read(), 0u);
  EXPECT_FALSE(TPS2::available());
}

TEST_F(Keyboard, HotKeysAreFoundBehindOtherKeys) {
  TKeyboard::push(key_event(SDL_SCANCODE_A));
  TKeyboard::push(key_event(SDL_SCANCODE_C, KMOD_RCTRL));
  TKeyboard::push(key_event(SDL_SCANCODE_B));
  EXPECT_TRUE(TKeyboard::hotKeyQueued());
  // The hot key is taken out of the middle: 0x80000 for Ctrl plus 'c' (0x63). The keys around it
  // stay queued in their order.
  EXPECT_EQ(TKeyboard::takeHotKey(), 0x00080063u);
  EXPECT_FALSE(TKeyboard::hotKeyQueued());
  EXPECT_EQ(TKeyboard::read(), 'a');
  EXPECT_EQ(TKeyboard::read(), 'b');
}

TEST_F(Keyboard, StateRejectsCodesWithoutAKey) {
  // These are the program's key codes, not SDL scancodes: A is 65 here but 4 in SDL. Values
  // outside the range must give false as well.
  EXPECT_FALSE(TKeyboard::state(-1));
  EXPECT_FALSE(TKeyboard::state(0));
  EXPECT_FALSE(TKeyboard::state(17));   // no key at this code
  EXPECT_FALSE(TKeyboard::state(156));
  EXPECT_FALSE(TKeyboard::state(255));
  EXPECT_FALSE(TKeyboard::state(65));   // A is not held
}

TEST(KeyboardLayouts, BuiltInTablesAreComplete) {
  // At least four, since layouts loaded from files are appended after the built-in ones.
  ASSERT_GE(usb2ascii.size(), 4u);
  const char *names[] = {"Japanese", "English (US)", "Deutsch", "Français"};
  for (int l = 0; l < BUILTIN_LAYOUTS; l++) {
    EXPECT_EQ(usb2ascii_names[l], names[l]);
    ASSERT_EQ(usb2ascii[l].size(), (size_t)BUILTIN_LAYOUT_SIZE);
    ASSERT_EQ(usb2ascii_altgr[l].size(), (size_t)BUILTIN_LAYOUT_SIZE);
    // SDL scancodes 4 to 56 run from A to the slash key, so apart from the skipped ones these are
    // the keys that print a character.
    for (int sc = 4; sc <= 56; sc++) {
      if (sc >= 40 && sc <= 43) continue;  // Return, Escape, Backspace, Tab
      if (l == JP && sc == SDL_SCANCODE_GRAVE) continue;  // hankaku/zenkaku gives nothing
      EXPECT_NE(usb2ascii[l][sc], 0) << "layout " << l << " scancode " << sc;
    }
    for (int i = 0; i < BUILTIN_LAYOUT_SIZE; i++) {
      // DEAD_KEY is a flag on the entry; it is masked off so that the checks below see only the
      // character.
      int32_t entries[2] = {usb2ascii[l][i] & ~DEAD_KEY, usb2ascii_altgr[l][i] & ~DEAD_KEY};
      for (int32_t e : entries) {
        // Characters must not collide with the console's key codes.
        EXPECT_FALSE(e >= 384 && e <= 449) << l << " " << i;
        // The character shares the key word with flags that start at bit 16; a larger value such
        // as 0x10061 would look like the release of 'a'.
        EXPECT_LE(e, 0xFFFF);
      }
    }
  }
  // Every dead key of the tables has a list.
  for (int l = 0; l < BUILTIN_LAYOUTS; l++)
    for (const auto *t : {&usb2ascii[l], &usb2ascii_altgr[l]})
      for (int32_t e : *t) {
        // A dead key without a list in dead_keys would have no letters to compose with.
        if (!(e & DEAD_KEY)) continue;
        bool found = false;
        for (const dead_key_list &d : dead_keys) found |= (int32_t)d.accent == (e & ~DEAD_KEY);
        EXPECT_TRUE(found) << std::hex << e;
      }
}

}  // namespace
