/*
 * Packs rectangles into a bin by keeping a list of free rectangles and cutting them up as space is
 * taken. Init starts the list with the whole bin; an insertion picks a free rectangle by score,
 * places the new one in its x, y corner, appends up to two leftover pieces and drops the rectangle
 * it used. Free puts space back, and merging joins neighbours that share a full edge. Init must
 * run before the first insertion, and m_free_count must match the list's length because loops and
 * indexing rely on it.
 */
#include "GuillotinePacker.h"
#include <climits>
#include <cstdlib>
#include <algorithm>

bool Fits(const RectSize &size, const Rect &rect) {
  return size.width <= rect.width && size.height <= rect.height;
}

bool FitsPerfectly(const RectSize &size, const Rect &rect) {
  return size.width == rect.width && size.height == rect.height;
}

// Shared edges count as contained, so a rectangle is contained in itself.
bool IsContainedIn(const Rect &a, const Rect &b) {
  return a.x >= b.x && a.y >= b.y && a.x + a.width <= b.x + b.width &&
         a.y + a.height <= b.y + b.height;
}

void GuillotinePacker::Init(int width, int height) {
  m_free.clear();
  m_bin_width = width;
  m_bin_height = height;
  m_free.append(Rect{0, 0, width, height});
  m_free_count = 1;
}

// Lower scores win. For 30 x 20 in a free 100 x 50, the area score is 5000 - 600 = 4400, the short
// side min(70, 30) = 30 and the long side 70; the Worst variants negate these so that the same
// minimum search prefers the loosest fit.
int GuillotinePacker::ScoreBestAreaFit(int w, int h, const Rect &f) {
  return f.width * f.height - w * h;
}
int GuillotinePacker::ScoreBestShortSideFit(int w, int h, const Rect &f) {
  return std::min(abs(f.width - w), abs(f.height - h));
}
int GuillotinePacker::ScoreBestLongSideFit(int w, int h, const Rect &f) {
  return std::max(abs(f.width - w), abs(f.height - h));
}
int GuillotinePacker::ScoreWorstAreaFit(int w, int h, const Rect &f) {
  return -ScoreBestAreaFit(w, h, f);
}
int GuillotinePacker::ScoreWorstShortSideFit(int w, int h, const Rect &f) {
  return -ScoreBestShortSideFit(w, h, f);
}
int GuillotinePacker::ScoreWorstLongSideFit(int w, int h, const Rect &f) {
  return -ScoreBestLongSideFit(w, h, f);
}

int GuillotinePacker::ScoreByHeuristic(int w, int h, const Rect &f, int choice) {
  switch (choice) {
  case RectBestAreaFit: return ScoreBestAreaFit(w, h, f);
  case RectBestShortSideFit: return ScoreBestShortSideFit(w, h, f);
  case RectBestLongSideFit: return ScoreBestLongSideFit(w, h, f);
  case RectWorstAreaFit: return ScoreWorstAreaFit(w, h, f);
  case RectWorstShortSideFit: return ScoreWorstShortSideFit(w, h, f);
  case RectWorstLongSideFit: return ScoreWorstLongSideFit(w, h, f);
  // Callers compare with a strict less-than against INT_MAX, so an unknown choice never wins by
  // score.
  default: return INT_MAX;
  }
}

// Returns a rectangle of height 0 and leaves *index alone when nothing fits, so the caller must
// test the height before using the index.
Rect GuillotinePacker::FindPositionForNewNode(int w, int h, int choice, int *index) {
  Rect best{0, 0, 0, 0};
  int best_score = INT_MAX;
  int i = 0;
  for (auto *n = m_free.first(); n; n = n->next, i++) {
    const Rect &f = n->value;
    // An exact fit leaves no waste, so it ends the search whatever the heuristic or the scores so
    // far.
    if (f.width == w && f.height == h) {
      best = Rect{f.x, f.y, w, h};
      *index = i;
      break;
    }
    if (f.width >= w && f.height >= h && choice >= 0 && choice <= RectWorstLongSideFit) {
      int score = ScoreByHeuristic(w, h, f, choice);
      if (score < best_score) {
        best = Rect{f.x, f.y, w, h};
        *index = i;
        best_score = score;
      }
    }
  }
  return best;
}

// Decides the split axis; *cut is false when the rule splits nothing.
bool GuillotinePacker::splitHorizontally(const Rect &f, const Rect &p, int split, bool *cut) {
  int lw = f.width - p.width, lh = f.height - p.height;
  *cut = true;
  switch (split) {
  case SplitShorterLeftoverAxis: return lw <= lh;
  case SplitLongerLeftoverAxis: return lw > lh;
  // Compares the bottom piece of a vertical cut with the right piece of a horizontal one. For 30 x
  // 20 in 100 x 50 that is 30 * 30 = 900 against 70 * 20 = 1400, so the cut is vertical and leaves
  // 30 x 30 and 70 x 50.
  case SplitMinimizeArea: return p.width * lh > lw * p.height;
  case SplitMaximizeArea: return p.width * lh <= lw * p.height;
  case SplitShorterAxis: return f.width <= f.height;
  case SplitLongerAxis: return f.width > f.height;
  case SplitHorizontal: return true;
  case SplitNarrowLeftoverOrMinimizeArea:
    // With at most 255 left over in width, the bottom piece keeps the full width of f; wider
    // leftovers go by area.
    return lw <= 255 ? true : p.width * lh > lw * p.height;
  default: *cut = false; return false;
  }
}

void GuillotinePacker::SplitFreeRectByHeuristic(const Rect &f, const Rect &p, int split) {
  bool cut;
  bool horizontal = splitHorizontally(f, p, split, &cut);
  if (cut)
    SplitFreeRectAlongAxis(f, p, horizontal);
}

// Expects p in the x, y corner of f. The axis decides which piece gets the far corner: for 30 x 20
// in 100 x 50 at the origin, a horizontal cut gives 100 x 30 at (0, 20) and 70 x 20 at (30, 0).
// Pieces without area are not stored.
void GuillotinePacker::SplitFreeRectAlongAxis(const Rect &f, const Rect &p, bool horizontal) {
  Rect bottom{f.x, f.y + p.height, horizontal ? f.width : p.width, f.height - p.height};
  Rect right{f.x + p.width, f.y, f.width - p.width, horizontal ? p.height : f.height};
  if (bottom.width > 0 && bottom.height > 0) {
    m_free.append(bottom);
    m_free_count++;
  }
  if (right.width > 0 && right.height > 0) {
    m_free.append(right);
    m_free_count++;
  }
}

void GuillotinePacker::removeFree(int index) {
  m_free.removeAt(index);
  m_free_count--;
}

Rect GuillotinePacker::Insert(int w, int h, bool merge, int choice, int split) {
  if (w <= 0 || h <= 0)
    return Rect{0, 0, 0, 0};
  int index = 0;
  Rect placed = FindPositionForNewNode(w, h, choice, &index);
  if (placed.height == 0)
    return placed;
  // A copy, because the node is removed below while the list also grows.
  Rect f = m_free.at(index)->value;
  SplitFreeRectByHeuristic(f, placed, split);
  // The index found before the split is still right only because new pieces are appended behind
  // it.
  removeFree(index);
  if (merge)
    MergeFreeList();
  return placed;
}

// Each round places the best pair of size and free rectangle and takes that size out of the list.
// Sizes still in the list on return were not placed.
void GuillotinePacker::Insert(QList<RectSize> &sizes, bool merge, int choice, int split) {
  while (!sizes.isEmpty() && m_free_count > 0) {
    int best_score = INT_MAX, best_free = -1;
    QList<RectSize>::Node *best_size = nullptr;
    int i = 0;
    for (auto *f = m_free.first(); f; f = f->next, i++) {
      for (auto *s = sizes.first(); s; s = s->next) {
        if (FitsPerfectly(s->value, f->value)) {
          best_free = i;
          best_size = s;
          goto found;
        }
        if (Fits(s->value, f->value)) {
          int score = ScoreByHeuristic(s->value.width, s->value.height, f->value, choice);
          if (score < best_score) {
            best_score = score;
            best_free = i;
            best_size = s;
          }
        }
      }
    }
    if (!best_size)
      return;
  found:
    Rect f = m_free.at(best_free)->value;
    Rect placed{f.x, f.y, best_size->value.width, best_size->value.height};
    SplitFreeRectByHeuristic(f, placed, split);
    removeFree(best_free);
    // Comes after placed has been built, since best_size points into this list.
    sizes.remove(best_size);
    if (merge)
      MergeFreeList();
  }
}

void GuillotinePacker::Free(const Rect &rect, bool merge) {
  m_free.append(rect);
  m_free_count++;
  if (merge)
    MergeFreeList();
}

void GuillotinePacker::MergeFreeList() {
  for (int i = 0; i < m_free_count; i++) {
    for (int j = i + 1; j < m_free_count;) {
      Rect &a = m_free.at(i)->value;
      Rect &b = m_free.at(j)->value;
      bool removed = false;
      if (a.width == b.width && a.x == b.x) {
        // b lies directly before a: a at y 20 with height 30 and b at y 0 with height 20 become y
        // 0, height 50.
        if (a.y == b.y + b.height) {
          a.y -= b.height;
          a.height += b.height;
          removed = true;
        } else if (a.y + a.height == b.y) {
          a.height += b.height;
          removed = true;
        }
      } else if (a.height == b.height && a.y == b.y) {
        if (a.x == b.x + b.width) {
          a.x -= b.width;
          a.width += b.width;
          removed = true;
        } else if (a.x + a.width == b.x) {
          a.width += b.width;
          removed = true;
        }
      }
      // After a removal the next rectangle moves into position j, so j advances only when nothing
      // was merged.
      if (removed)
        removeFree(j);
      else
        j++;
    }
  }
}
