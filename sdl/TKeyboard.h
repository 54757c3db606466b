// Keyboard: raw key queue, layouts and the translation of host key events into
// key event words, the keyboard hot keys, layout files and the layout overlay.
#pragma once
#include <SDL.h>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// Flags of a key event word, stored in bits 16 to 23.
enum : uint32_t {
  KEY_RELEASED = 0x01,
  KEY_SPECIAL = 0x02,  // bits 0 to 15 hold a keyboard key code, not a character
  KEY_SHIFT = 0x04,
  KEY_CTRL = 0x08,
  KEY_LALT = 0x10,
  KEY_RALT = 0x20,     // AltGr
};
constexpr int KEY_FLAGS_SHIFT = 16;

// Keyboard key codes are key positions 0 to 155; the table gives the SDL
// scancode of each (0 = no key).
constexpr int KEYCODE_COUNT = 156;
extern const uint16_t ps2_to_sdl[KEYCODE_COUNT];

// Layout tables hold code points; this bit marks a dead key.
constexpr int32_t DEAD_KEY = 0x200000;
constexpr int BUILTIN_LAYOUT_SIZE = 240;  // unshifted 0..127, shifted 128..239
constexpr int FILE_LAYOUT_SIZE = 256;
constexpr int BUILTIN_LAYOUTS = 4;

extern std::vector<std::vector<int32_t>> usb2ascii;        // per layout, by (Shift ? 128 : 0) + scancode
extern std::vector<std::vector<int32_t>> usb2ascii_altgr;  // the same while AltGr is held
extern std::vector<std::string> usb2ascii_names;
extern int keyboard_layout;

// One dead-key list: the accent and its {base, composed} pairs.
struct dead_key_list {
  char32_t accent;
  std::vector<std::pair<char32_t, char32_t>> pairs;
};
extern const std::vector<dead_key_list> dead_keys;

// Overlay picture geometry, by SDL scancode 0 to 127 (row -1: not on the picture).
extern const int8_t usb_key_row[128];
extern const int8_t usb_key_col[128];
extern const int usb_row_shift[6];

// Draws one legend character as a w x h cell into a 32-bit pixel buffer
// (pitch in pixels), ramping from white to `colour`. The text video layer
// installs one; without it the overlay shows the bare key picture.
typedef void (*legend_painter_t)(int x, int y, int w, int h, uint32_t c, uint32_t colour,
                                 uint32_t *buffer, int pitch);

// Decodes the UTF-8 sequence at s into *cp; returns its length in bytes, or 0
// when s does not start with a valid sequence.
int kb_utf8_decode(const unsigned char *s, int32_t *cp);

// Key presses in the raw key queue.
extern size_t queued_presses;
// Key presses in the raw key queue plus codes in the console key ring: the
// run loop asks after every host poll, with one load.
extern int keys_waiting;

class TPS2 {
public:
  // True while the raw key queue holds a key press (releases do not count).
  static bool available() { return queued_presses > 0; }
};

class TKeyboard {
public:
  static int begin(int ignored_clk, int ignored_data, int ignored_led, int layout);
  static void end() {}

  // Appends a host key event to the raw key queue; false when the queue is
  // full and the event was refused. Interpreter thread (event pump).
  static bool push(const SDL_KeyboardEvent &ev);
  // Takes the first raw key event and returns its key event word (0: none).
  static uint32_t read();
  // Translates one host key event, with the side effects of reading it (dead
  // keys, hot keys).
  static uint32_t translate(const SDL_KeyboardEvent &ev);
  // A Ctrl-C or print-screen press waiting in the raw key queue, taken out of
  // its place so that it can be seen ahead of the keys before it. Returns its
  // key event word, 0 when none waits.
  static uint32_t takeHotKey();
  static bool hotKeyQueued();
  static void clearQueue();
  static size_t queued();

  static bool state(int key_code);
  static void setLayout(int n);
  static void showLayout(bool visible);
  static void toggleLayout();
  static bool layoutVisible();

  // Render thread: draws the overlay over the presented picture.
  static void drawLayout(SDL_Renderer *renderer, SDL_Rect *viewport);
  // Render thread: blends the overlay into a pixel buffer (32-bit, red in the
  // lowest byte, pitch in pixels) inside `viewport` of that buffer.
  static void drawLayout(uint32_t *pixels, int pitch, int width, int height,
                         const SDL_Rect *viewport);
  // The 900 x 300 overlay picture with the legends of the current layout, or
  // null when the template cannot be loaded. Render thread.
  static const uint32_t *layoutPicture();

  static int m_dead_key;  // -1 or the accent waiting for its base letter
  // Switched by the interpreter thread, read by the render thread.
  static std::atomic<bool> m_layout_visible;
  // The overlay picture (900 x 300, empty when none) and its texture; both
  // belong to the render thread.
  static std::vector<uint32_t> m_layout_surf;
  static SDL_Texture *m_layout_tex;
  static legend_painter_t legend_painter;
  // Called for left Alt + Return; the display device installs its full-screen switch.
  static void (*toggle_fullscreen)();

  static constexpr size_t QUEUE_LIMIT = 4096;
  static constexpr int PICTURE_W = 900, PICTURE_H = 300;
};

extern TKeyboard kb;

// Guards the layout lists against the overlay builder of the render thread
// while layout files are (re)loaded.
extern std::mutex kb_layout_mutex;
// Asks the render thread to rebuild the overlay picture.
void kb_overlay_invalidate();
