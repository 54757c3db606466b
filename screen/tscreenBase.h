// The text screen's logic: a grid of cells that remembers what is on the
// screen, a text window inside it, the cursor, scrolling and the cell-level
// editing operations of the screen editor.  Drawing goes through the device
// operations, which the text screen of the window implements.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>

// The colours a cell was written with, as pixel values.
struct cell_color_t {
  uint32_t fg, bg;
};

// Bits of tscreenBase::flags.
enum : uint8_t {
  TS_CURSOR_SHOWN = 0x01,  // the cursor block is on the screen now
  TS_INSERT = 0x02,        // insert mode
  TS_SCROLL = 0x04,        // scrolling allowed
};

class tscreenBase {
public:
  virtual ~tscreenBase() {}

  // Device operations.
  virtual void INIT_DEV() = 0;
  virtual void END_DEV() {}
  virtual void MOVE(uint16_t y, uint16_t x) = 0;
  virtual void WRITE(uint16_t x, uint16_t y, uint32_t c) = 0;
  virtual void WRITE_COLOR(uint16_t x, uint16_t y, uint32_t c, uint32_t fg, uint32_t bg) = 0;
  virtual void CLEAR() = 0;
  virtual void CLEAR_LINE(uint16_t l, int from) = 0;
  virtual void SCROLL_UP() = 0;
  virtual void SCROLL_DOWN() = 0;
  virtual void INSLINE(uint16_t l) = 0;
  virtual uint16_t get_ch(bool nowait) = 0;
  virtual void beep() {}
  virtual void show_curs(bool on) = 0;
  virtual bool cursor_enabled() = 0;
  virtual void draw_cls_curs() = 0;
  virtual bool isKeyIn() = 0;
  virtual bool IS_PRINT(uint32_t c) { return c >= 160 || (c >= 32 && c <= 126); }
  virtual void end();
  virtual void refresh_line(uint16_t l) {}
  virtual void newLine();

  // The buffer is allocated for at least min_cells cells, so that a font
  // with smaller cells than the grid of init still fits in it.
  void init(uint16_t w, uint16_t h, uint16_t line_len, uint8_t *ignored = nullptr,
            size_t min_cells = 0);
  void cls();
  void forget();
  void clerLine(uint16_t l, int from = 0);
  void refresh();
  void locate(int16_t x, int16_t y);
  void putch(uint32_t c, bool lazy = false);
  void scroll_up();
  void scroll_down();
  void Insert_newLine(uint16_t l);
  void Insert_char(uint32_t c);
  void delete_char();
  void movePosPrevChar();
  void movePosNextChar();
  void moveLineEnd();
  void moveBottom();
  uint32_t vpeek(int x, int y);
  // Terminal bytes: output assembled from UTF-8, input as the key bytes of
  // the terminal type, -1 when no key waits.
  void term_putch(uint8_t byte);
  int term_getch();
  void term_queue_input(const char *text);

  // Screen editor operations.
  uint8_t enter_text();
  void movePosNextLineChar(bool scroll_in);
  void movePosPrevLineChar(bool scroll_in);
  void edit_scrollUp();
  void edit_scrollDown();
  int getLineNum(int row);

  uint16_t c_x() const { return pos_x; }
  uint16_t c_y() const { return pos_y; }
  uint16_t getWidth() const { return width; }
  uint16_t getHeight() const { return height; }
  uint8_t getFlags() const { return flags; }
  void setFlags(uint8_t f) { flags = f; }
  // The text of the last logical line collected at Enter; the caller takes it.
  char *takeEditBuffer() {
    char *b = edit_buffer;
    edit_buffer = nullptr;
    return b;
  }
  // A cell of the window, for tests and the console interface.
  cell_color_t colorAt(int x, int y) const { return colors[index(x, y)]; }

protected:
  size_t index(int x, int y) const { return (size_t)(win_y + y) * full_width + (win_x + x); }
  uint32_t &code(int x, int y) { return codes[index(x, y)]; }
  void store(int x, int y, uint32_t c);
  void empty_cell(int x, int y);
  void empty_row(int y, int from = 0);
  void copy_cell(int dx, int dy, int sx, int sy);
  // Non-empty cells from (x, y) onward in reading order, up to the window's end.
  int run_length(int x, int y);
  // First row of the logical line that contains row y.
  int line_start_row(int y);
  // Lists program line n at the cursor; the rows it takes.
  static int program_line_rows(uint32_t n, int w);
  void list_line_here(uint32_t n);

  uint32_t *codes = nullptr;
  cell_color_t *colors = nullptr;
  size_t cells = 0;
  std::deque<uint8_t> term_input;
  static constexpr int TERM_UTF8_MAX = 5;
  uint8_t term_utf8[TERM_UTF8_MAX + 1] = {};
  int term_utf8_len = 0;
  uint16_t width = 0, height = 0;
  uint16_t full_width = 0, full_height = 0;
  uint16_t win_x = 0, win_y = 0;
  uint16_t pos_x = 0, pos_y = 0;
  char *edit_buffer = nullptr;
  uint8_t flags = 0;
};
