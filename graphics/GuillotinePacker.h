// Guillotine rectangle packer over a bin, with a linked list of free
// rectangles. It records no used rectangles: callers own what they get.
#pragma once
#include "QList.h"

struct Rect {
  int x, y, width, height;
};

struct RectSize {
  int width, height;
};

bool Fits(const RectSize &size, const Rect &rect);
bool FitsPerfectly(const RectSize &size, const Rect &rect);
bool IsContainedIn(const Rect &a, const Rect &b);

class GuillotinePacker {
public:
  // How a free rectangle is scored for a request; lower is better.
  enum FreeRectChoiceHeuristic {
    RectBestAreaFit,
    RectBestShortSideFit,
    RectBestLongSideFit,
    RectWorstAreaFit,
    RectWorstShortSideFit,
    RectWorstLongSideFit
  };

  // Whether the free rectangle that received a placement is cut along the
  // horizontal axis.
  enum GuillotineSplitHeuristic {
    SplitShorterLeftoverAxis,
    SplitLongerLeftoverAxis,
    SplitMinimizeArea,
    SplitMaximizeArea,
    SplitShorterAxis,
    SplitLongerAxis,
    SplitHorizontal,
    SplitNarrowLeftoverOrMinimizeArea
  };

  GuillotinePacker() = default;
  GuillotinePacker(int width, int height) { Init(width, height); }

  void Init(int width, int height);

  // Places one w x h rectangle at a free rectangle's top-left corner; the
  // result has height 0 when it fits nowhere.
  Rect Insert(int width, int height, bool merge, int choice, int split);
  void Insert(QList<RectSize> &sizes, bool merge, int choice, int split);

  void Free(const Rect &rect, bool merge);
  void MergeFreeList();

  Rect FindPositionForNewNode(int width, int height, int choice, int *index);
  void SplitFreeRectByHeuristic(const Rect &free, const Rect &placed, int split);
  void SplitFreeRectAlongAxis(const Rect &free, const Rect &placed, bool horizontal);

  static int ScoreByHeuristic(int width, int height, const Rect &free, int choice);
  static int ScoreBestAreaFit(int width, int height, const Rect &free);
  static int ScoreBestShortSideFit(int width, int height, const Rect &free);
  static int ScoreBestLongSideFit(int width, int height, const Rect &free);
  static int ScoreWorstAreaFit(int width, int height, const Rect &free);
  static int ScoreWorstShortSideFit(int width, int height, const Rect &free);
  static int ScoreWorstLongSideFit(int width, int height, const Rect &free);

  int binWidth() const { return m_bin_width; }
  int binHeight() const { return m_bin_height; }
  int freeCount() const { return m_free_count; }
  // Free rectangle number i in list order (i < freeCount()).
  Rect freeRect(int i) const { return m_free.at(i)->value; }

private:
  static bool splitHorizontally(const Rect &free, const Rect &placed, int split, bool *cut);
  void removeFree(int index);

  int m_bin_width = 0;
  int m_bin_height = 0;
  int m_free_count = 0;
  QList<Rect> m_free;
};
