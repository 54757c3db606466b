// The text buffer and the cell-level operations of the text screen.
#include "screen/tscreenBase.h"

#include <cstdlib>
#include <cstring>
#include "basic.h"
#include "screen/tvutil.h"
#include "utf8.h"

void tscreenBase::end() {
  END_DEV();
  free(codes);
  free(colors);
  codes = nullptr;
  colors = nullptr;
  cells = 0;
}

// Keeps the old buffer only if the grid size is unchanged and it holds enough cells. Either way
// the window is reset to the whole grid and every cell is emptied, so no text survives a call.
void tscreenBase::init(uint16_t w, uint16_t h, uint16_t, uint8_t *, size_t min_cells) {
  size_t need = (size_t)w * h;
  if (need < min_cells) need = min_cells;
  if (codes && ((w != full_width || h != full_height) || cells < need)) {
    free(codes);
    free(colors);
    codes = nullptr;
    colors = nullptr;
  }
  width = full_width = w;
  height = full_height = h;
  win_x = win_y = 0;
  if (!codes) {
    codes = (uint32_t *)calloc(need ? need : 1, sizeof *codes);
    colors = (cell_color_t *)calloc(need ? need : 1, sizeof *colors);
    cells = need;
  }
  INIT_DEV();
  // A cursor that the new grid no longer contains goes home before MOVE uses it; otherwise it
  // keeps its place.
  if (pos_x >= w || pos_y >= h) pos_x = pos_y = 0;
  CLEAR();
  for (int y = 0; y < height; y++) empty_row(y);
  show_curs(true);
  MOVE(pos_y, pos_x);
  flags |= TS_INSERT | TS_SCROLL;
}

// Stamps the cell with the current colours, and since empty_cell comes through here too, an
// emptied cell takes them on as well.
void tscreenBase::store(int x, int y, uint32_t c) {
  size_t i = index(x, y);
  codes[i] = c;
  colors[i] = {fg_color, bg_color};
}

void tscreenBase::empty_cell(int x, int y) { store(x, y, 0); }

void tscreenBase::empty_row(int y, int from) {
  for (int x = from; x < width; x++) empty_cell(x, y);
}

// Changes the buffer only; callers must bring the screen up to date themselves, by a device scroll
// or refresh_line.
void tscreenBase::copy_cell(int dx, int dy, int sx, int sy) {
  size_t d = index(dx, dy), s = index(sx, sy);
  codes[d] = codes[s];
  colors[d] = colors[s];
}

void tscreenBase::cls() {
  CLEAR();
  forget();
}

void tscreenBase::forget() {
  for (int y = 0; y < height; y++) empty_row(y);
}

void tscreenBase::clerLine(uint16_t l, int from) {
  if (l >= height) return;
  if (from < 0) from = 0;
  empty_row(l, from);
  CLEAR_LINE(l, from);
  MOVE(pos_y, pos_x);
}

void tscreenBase::refresh() {
  for (int y = 0; y < height; y++) refresh_line(y);
  MOVE(pos_y, pos_x);
}

// A negative coordinate keeps the current one and a too large one stops at the last cell: in an 80
// by 25 window, locate(-1, 100) stays in its column and goes to row 24.
void tscreenBase::locate(int16_t x, int16_t y) {
  uint16_t nx = x < 0 ? pos_x : (uint16_t)x;
  uint16_t ny = y < 0 ? pos_y : (uint16_t)y;
  if (width && nx >= width) nx = width - 1;
  if (height && ny >= height) ny = height - 1;
  MOVE(ny, nx);
}

void tscreenBase::putch(uint32_t c, bool lazy) {
  if (!codes || !width || !height) return;
  size_t i = index(pos_x, pos_y);
  // A lazy write of the same code in the same colours is neither stored nor drawn, but the cursor
  // still advances.
  if (!(lazy && codes[i] == c && colors[i].fg == fg_color && colors[i].bg == bg_color)) {
    store(pos_x, pos_y, c);
    if (!(flags & TS_CURSOR_SHOWN)) WRITE(pos_x, pos_y, c);
  }
  uint16_t x = pos_x + 1, y = pos_y;
  // Past the last column the cursor wraps to the next row. On the bottom row the text scrolls
  // instead and y stays, so writing goes on in the row just emptied.
  if (x >= width) {
    x = 0;
    if (y + 1 < height) y++;
    else scroll_up();
  }
  MOVE(y, x);
}

void tscreenBase::newLine() {
  if (!codes) return;
  uint16_t y = pos_y;
  if (y + 1 < height) y++;
  else scroll_up();
  MOVE(y, 0);
}

// Leaves the cursor at its coordinates while the text moves, so a caller that wants to stay on the
// same character must also move up one row, as Insert_char does.
void tscreenBase::scroll_up() {
  if (!(flags & TS_SCROLL) || !codes) return;
  if (height > 1)
    for (int y = 0; y < height - 1; y++)
      for (int x = 0; x < width; x++) copy_cell(x, y, x, y + 1);
  if (flags & TS_CURSOR_SHOWN) draw_cls_curs();
  SCROLL_UP();
  empty_row(height - 1);
  CLEAR_LINE(height - 1, 0);
  MOVE(pos_y, pos_x);
}

// Rows are copied from the bottom up, because going down from the top would repeat row 0 over the
// whole window.
void tscreenBase::scroll_down() {
  if (!(flags & TS_SCROLL) || !codes) return;
  if (height > 1)
    for (int y = height - 1; y > 0; y--)
      for (int x = 0; x < width; x++) copy_cell(x, y, x, y - 1);
  if (flags & TS_CURSOR_SHOWN) draw_cls_curs();
  SCROLL_DOWN();
  empty_row(0);
  CLEAR_LINE(0, 0);
  MOVE(pos_y, pos_x);
}

// Opens an empty row below row l and loses the bottom row: with 25 rows and l = 3, rows 4 to 23
// move to 5 to 24 and row 4 is emptied. Does nothing when l is the last row.
void tscreenBase::Insert_newLine(uint16_t l) {
  if (l + 1 >= height) return;
  for (int y = height - 2; y >= l + 1; y--)
    for (int x = 0; x < width; x++) copy_cell(x, y + 1, x, y);
  empty_row(l + 1);
  INSLINE(l + 1);
}

int tscreenBase::run_length(int x, int y) {
  int k = 0;
  size_t pos = (size_t)y * width + x, last = (size_t)width * height;
  for (; pos < last; pos++, k++)
    if (!code((int)(pos % width), (int)(pos / width))) break;
  return k;
}

// Inserts by shifting the run of text that starts at the cursor, across row ends if need be. With
// insert mode off, or no text under the cursor, it only makes room for the wrap and lets putch
// write the cell.
void tscreenBase::Insert_char(uint32_t c) {
  if (!codes || !width || !height) return;
  int x = pos_x, y = pos_y;
  int k = run_length(x, y);
  if ((flags & TS_INSERT) && k > 0) {
    // True when the grown run would touch the window's last cell: at x = 70, y = 24 with 9
    // characters in an 80 by 25 window, 80 / 80 + 24 is 25. Scrolling first leaves an empty row
    // below the line.
    if ((x + k + 1) / width + y >= height) {
      if (y > 0) {
        scroll_up();
        y--;
        MOVE(y, x);
      }
    } else if ((x + k) % width == width - 1) {
      // The run will reach the row's last cell, which continues the logical
      // line into the next row: give it an empty row of its own there, so it
      // does not run into the text below.
      Insert_newLine(y + (x + k) / width);
    }
    size_t start = (size_t)y * width + x, last = (size_t)width * height;
    size_t end = start + k;  // the cell the run grows into
    if (end >= last) end = last - 1;
    // Works backwards from the end, so that each character is copied on before its cell is
    // overwritten.
    for (size_t p = end; p > start; p--)
      copy_cell((int)(p % width), (int)(p / width), (int)((p - 1) % width), (int)((p - 1) / width));
    store(x, y, c);
    uint16_t nx = x + 1, ny = y;
    if (nx >= width) {
      nx = 0;
      if (ny + 1 < height) ny++;
      else scroll_up();
    }
    MOVE(ny, nx);
    // The k shifted characters now start at the new cursor position, so the rows to redraw are
    // counted from there.
    int last_row = pos_y + (pos_x + k) / width;
    if (last_row >= height) last_row = height - 1;
    // The cell the cursor left belongs to the redrawn rows as well.
    int first_row = y < pos_y ? y : pos_y;
    for (int r = first_row; r <= last_row; r++) refresh_line(r);
    MOVE(pos_y, pos_x);
    return;
  }
  if ((x + k + 1) / width + y < height) {
    // An empty last column means the line has not yet wrapped, so it gets its own continuation row
    // now. If that cell is filled, the line already goes on below.
    if (x + k >= width - 1 && !code(width - 1, y)) Insert_newLine(y + (x + k) / width);
  } else if (y > 0) {
    scroll_up();
    MOVE(y - 1, x);
  }
  putch(c, false);
}

// Closes the gap by pulling the rest of the run one cell left, over row ends too, and empties its
// last cell: a run of 5 takes 4 copies. The check for text under the cursor keeps j at 1 or more,
// which lastp relies on.
void tscreenBase::delete_char() {
  if (!codes || !code(pos_x, pos_y)) return;
  int x = pos_x, y = pos_y;
  int j = run_length(x, y);
  size_t start = (size_t)y * width + x;
  for (size_t p = start; p + 1 < start + j; p++)
    copy_cell((int)(p % width), (int)(p / width), (int)((p + 1) % width), (int)((p + 1) / width));
  size_t lastp = start + j - 1;
  empty_cell((int)(lastp % width), (int)(lastp / width));
  int last_row = y + (x + j) / width;
  if (last_row >= height) last_row = height - 1;
  for (int r = y; r <= last_row; r++) refresh_line(r);
  MOVE(pos_y, pos_x);
}

void tscreenBase::movePosPrevChar() {
  if (pos_x > 0) {
    if (IS_PRINT(code(pos_x - 1, pos_y))) MOVE(pos_y, pos_x - 1);
  } else if (pos_y > 0) {
    if (IS_PRINT(code(width - 1, pos_y - 1))) MOVE(pos_y - 1, width - 1);
  }
}

// Within a row the test is on the cell being left, not the one entered, so the cursor can stop one
// cell after the text, where typing appends.
void tscreenBase::movePosNextChar() {
  if (pos_x + 1 < width) {
    if (IS_PRINT(code(pos_x, pos_y))) MOVE(pos_y, pos_x + 1);
  } else if (pos_y + 1 < height) {
    if (IS_PRINT(code(0, pos_y + 1))) MOVE(pos_y + 1, 0);
  }
}

// The search starts at the last column but one, so the result is still inside the row; an empty
// row gives column 0.
void tscreenBase::moveLineEnd() {
  int x = 0;
  for (int i = width - 2; i >= 0; i--)
    if (IS_PRINT(code(i, pos_y))) {
      x = i + 1;
      break;
    }
  MOVE(pos_y, x);
}

// Looks only at column 0, so a row whose text starts further right is not found.
void tscreenBase::moveBottom() {
  int y = 0;
  for (int i = height - 1; i >= 1; i--)
    if (IS_PRINT(code(0, i))) {
      y = i;
      break;
    }
  MOVE(y, 0);
}

uint32_t tscreenBase::vpeek(int x, int y) {
  if (!codes || x < 0 || y < 0 || x >= width || y >= height) return 0;
  return code(x, y);
}

// The screen editor's operations

uint8_t tscreenBase::enter_text() {
  // Treats the window as one strip of cells and takes the unbroken text on both sides of the
  // cursor as the logical line, so Enter works from anywhere in it.
  int W = width, H = height, x = pos_x, y = pos_y;
  size_t total = (size_t)W * H, cur = (size_t)y * W + x;
  auto at = [&](size_t p) { return code((int)(p % W), (int)(p / W)); };
  size_t end = cur;
  while (end < total && at(end)) end++;
  size_t start = cur;
  if (cur > 0) {
    size_t p = cur;
    while (p > 0 && at(p - 1)) p--;
    start = p;
  }
  int start_row = (int)(start / W), end_row = (int)(end / W);
  if (end_row >= H) end_row = H;  // the window's end
  // Releases a line that was not fetched with takeEditBuffer.
  free(edit_buffer);
  size_t size = (size_t)W * 5 * (end_row - start_row + 1);
  edit_buffer = (char *)malloc(size + 1);
  if (!edit_buffer) return 0;
  char *o = edit_buffer;
  // The second condition lets an empty line enter the loop, where the zero cell ends it and leaves
  // an empty string.
  for (size_t p = start; p < end || p == start; p++) {
    if (p >= total) break;
    uint32_t c = at(p);
    if (!c) break;
    char *n = utf8catcodepoint(o, (int32_t)c, (size_t)(edit_buffer + size - o));
    if (!n) break;
    o = n;
  }
  *o = 0;
  return (uint8_t)(end_row - y + 1);
}

// Accepts digits from column 0, then a space, then a filled cell: "10 PRINT" gives 10, while "10"
// alone or a line number 0 gives -1.
int tscreenBase::getLineNum(int row) {
  if (row < 0 || row >= height) return -1;
  uint32_t c = code(0, row);
  if (c >= 256) return -1;
  uint32_t n = 0;
  int x = 0;
  while (x < width) {
    c = code(x, row);
    if (c >= 256 || c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    // Stops long before another digit could overflow n.
    if (n > 100000000) return -1;
    x++;
  }
  if (x == 0 || n == 0) return -1;
  if (x + 1 >= width || code(x, row) != ' ' || !code(x + 1, row)) return -1;
  int16_t low = (int16_t)(n & 0xFFFF);
  if (low <= 0) return -1;
  return low;
}

// A filled last column means that the row below continues the same line.
int tscreenBase::line_start_row(int y) {
  while (y > 0 && code(width - 1, y - 1)) y--;
  return y;
}

// Counts the rows after the first, not all of them: 100 characters at width 80 give 1. Callers
// therefore add 1 for the full height.
int tscreenBase::program_line_rows(uint32_t n, int w) {
  char *s = bc->getLineStr(n, 3);
  return s ? (int)(utf8len(s) / w) : 0;
}

void tscreenBase::list_line_here(uint32_t n) { bc->getLineStr(n, 0); }

// A line number that names a line of the program, else 0.
static uint32_t program_line(int d) {
  if (d <= 0 || !bc || !bc->getlpByLineNum((uint32_t)d)) return 0;
  return (uint32_t)d;
}

static uint32_t next_line(uint32_t d) {
  uint32_t f = bc->getNextLineNo(d);
  return (int32_t)f > 0 ? f : 0;
}

static uint32_t prev_line(uint32_t d) {
  uint32_t p = bc->getPrevLineNo(d);
  return (int32_t)p > 0 ? p : 0;
}

// Moves to row y in the column rule of the editor: the same column if that
// cell holds text, else the nearest text to its left, else column 0.
static int column_in_row(tscreenBase *s, int x, int y) {
  for (int i = x; i > 0; i--)
    if (s->vpeek(i, y)) return i;
  return 0;
}

void tscreenBase::movePosNextLineChar(bool scroll_in) {
  if (!bc) {
    if (pos_y == height - 1) edit_scrollUp();
    return;
  }
  if (pos_y == height - 1) {
    edit_scrollUp();
    return;
  }
  int x = pos_x;
  if (scroll_in) {
    int s = line_start_row(pos_y);
    uint32_t d = program_line(getLineNum(s));
    uint32_t f = d ? next_line(d) : 0;
    if (f) {
      int rows_d = program_line_rows(d, width), rows_f = program_line_rows(f, width);
      int scrolls = s + rows_d + rows_f + 1 - height;
      for (int i = 0; i < scrolls; i++) scroll_up();
      if (scrolls > 0) s -= scrolls;
      MOVE(s + rows_d + 1, 0);
      list_line_here(f);
      // Steps one row back because the common code below goes down one again, which ends the move
      // on the row where the listing stopped.
      MOVE(pos_y > 0 ? pos_y - 1 : 0, x);
    }
  }
  int y = pos_y + 1;
  if (y >= height) y = height - 1;
  MOVE(y, column_in_row(this, x, y));
}

void tscreenBase::movePosPrevLineChar(bool scroll_in) {
  if (!bc) {
    if (pos_y == 0) edit_scrollDown();
    return;
  }
  if (pos_y == 0) {
    edit_scrollDown();
    return;
  }
  int x = pos_x;
  if (scroll_in) {
    int s = line_start_row(pos_y);
    uint32_t d = program_line(getLineNum(s));
    uint32_t p = d ? prev_line(d) : 0;
    if (p) {
      int rows_p = program_line_rows(p, width);
      // The line needs rows_p + 1 rows and s are free above: with s = 1 and rows_p = 2 it scrolls
      // twice, s2 becomes 3 and the listing starts at row 0.
      int scrolls = rows_p + 1 - s;
      for (int i = 0; i < scrolls; i++) {
        scroll_down();
        // Follows the text, since scroll_down leaves the cursor in place.
        if (pos_y + 1 < height) MOVE(pos_y + 1, pos_x);
      }
      int s2 = s + (scrolls > 0 ? scrolls : 0);
      int row = s2 - rows_p - 1;
      MOVE(row < 0 ? 0 : row, 0);
      list_line_here(p);
      MOVE(pos_y + 1 < height ? pos_y + 1 : pos_y, x);
    }
  }
  int y = pos_y - 1;
  if (y < 0) y = 0;
  MOVE(y, column_in_row(this, x, y));
}

void tscreenBase::edit_scrollUp() {
  if (!bc) {
    scroll_up();
    return;
  }
  int s = line_start_row(height - 1);
  uint32_t d = program_line(getLineNum(s));
  uint32_t f = d ? next_line(d) : 0;
  if (f) {
    int rows_f = program_line_rows(f, width);
    // Frees exactly the rows that the next line fills: with 25 rows and rows_f = 1 it scrolls
    // twice and lists from row 23.
    for (int i = 0; i < rows_f + 1; i++) scroll_up();
    int row = height - 1 - rows_f;
    MOVE(row < 0 ? 0 : row, 0);
    list_line_here(f);
  } else {
    scroll_up();
  }
  MOVE(pos_y, pos_x);
}

void tscreenBase::edit_scrollDown() {
  if (!bc) {
    scroll_down();
    return;
  }
  // Reads row 0 as it stands, without looking for the start of a wrapped line; if no program line
  // number is found there, the window scrolls by one plain row.
  uint32_t d = program_line(getLineNum(0));
  uint32_t p = d ? prev_line(d) : 0;
  if (p) {
    int rows_p = program_line_rows(p, width);
    for (int i = 0; i < rows_p + 1; i++) scroll_down();
    MOVE(0, 0);
    list_line_here(p);
  } else {
    scroll_down();
  }
  MOVE(pos_y, pos_x);
}
