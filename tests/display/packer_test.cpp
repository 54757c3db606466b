/*
 * Tests the packer that hands out rectangles of free space, both alone and behind disp, where it
 * manages the video memory below the visible screen. The packer counts rows from the top of that
 * area, while allocBacking and freeBacking use video memory rows, so with a 480-row screen the two
 * differ by 480. The tests mostly compare the free list, including its order, after allocating and
 * freeing.
 */
#include <gtest/gtest.h>
#include <climits>
#include <vector>
#include "graphics/GuillotinePacker.h"
#include "sdl/sdlgfx.h"

static std::vector<Rect> free_list(GuillotinePacker &p) {
  std::vector<Rect> out;
  for (int i = 0; i < p.freeCount(); i++)
    out.push_back(p.freeRect(i));
  return out;
}

// Compares the vectors of Rect in the tests; the operator below lets GoogleTest print them on a
// mismatch.
static bool operator==(const Rect &a, const Rect &b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

static std::ostream &operator<<(std::ostream &o, const Rect &r) {
  return o << r.x << "," << r.y << " " << r.width << "x" << r.height;
}

class VideoBacking : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(disp.prepareMode(14));  // 640 x 480
    // Gives back whatever was allocated, so each test starts with one free rectangle of 640 x 480.
    disp.Video::reset();
  }
};

TEST_F(VideoBacking, ResetHoldsTheOffScreenRows) {
  EXPECT_EQ(free_list(disp.packer()), (std::vector<Rect>{{0, 0, 640, 480}}));
  int x = -1, y = -1;
  ASSERT_TRUE(disp.allocBacking(640, 480, x, y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 480);
  EXPECT_EQ(disp.packer().freeCount(), 0);
  EXPECT_FALSE(disp.allocBacking(1, 1, x, y));
}

// Leftover widths over 255 fall back to the minimise-area rule; both of the
// sizes below split horizontally, the bottom part first.
TEST_F(VideoBacking, SplitRuleSeven) {
  // The bottom part keeps the full width and the right part only the height of the allocation: for
  // 100 x 50 that leaves 640 x 430 below and 540 x 50 beside it.
  struct {
    int w, h;
    std::vector<Rect> after;
  } cases[] = {
    {100, 50, {{0, 50, 640, 430}, {100, 0, 540, 50}}},
    {300, 50, {{0, 50, 640, 430}, {300, 0, 340, 50}}},
    {440, 50, {{0, 50, 640, 430}, {440, 0, 200, 50}}},  // leftover 200: horizontal at once
    {600, 470, {{0, 470, 640, 10}, {600, 0, 40, 470}}},
  };
  for (auto &c : cases) {
    // Without the reset each size would be placed in what the previous one left.
    disp.Video::reset();
    int x, y;
    ASSERT_TRUE(disp.allocBacking(c.w, c.h, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 480);
    EXPECT_EQ(free_list(disp.packer()), c.after) << c.w << "x" << c.h;
  }
}

TEST_F(VideoBacking, BadSizesFail) {
  // The 7 is a marker: a refused request must leave the caller's coordinates alone, as well as the
  // free list. The sizes include ones a single pixel too wide or too high.
  int x = 7, y = 7;
  for (auto wh : std::vector<std::pair<int, int>>{{0, 0}, {10, 0}, {0, 10}, {-5, 10}, {10, -5},
                                                  {641, 1}, {1, 481}, {INT_MAX, INT_MAX}}) {
    EXPECT_FALSE(disp.allocBacking(wh.first, wh.second, x, y)) << wh.first << "x" << wh.second;
    EXPECT_EQ(free_list(disp.packer()), (std::vector<Rect>{{0, 0, 640, 480}}));
  }
  EXPECT_EQ(x, 7);
}

TEST_F(VideoBacking, FreedRectanglesMerge) {
  int x1, y1, x2, y2;
  ASSERT_TRUE(disp.allocBacking(640, 480, x1, y1));
  // Row 480 is the packer's row 0. The two halves lie side by side and join into one 640 x 100
  // rectangle, without which the full-width request below could not be met.
  disp.freeBacking(0, 480, 320, 100);
  disp.freeBacking(320, 480, 320, 100);
  EXPECT_EQ(free_list(disp.packer()), (std::vector<Rect>{{0, 0, 640, 100}}));
  ASSERT_TRUE(disp.allocBacking(640, 100, x2, y2));
  EXPECT_EQ(y2, 480);
  // Rectangles that were never handed out are not taken back.
  disp.freeBacking(0, 0, 10, 10);
  // The first rectangle lies on the visible screen; this one reaches past the right edge (700 of
  // 640) and the bottom (1000 of 960).
  disp.freeBacking(600, 900, 100, 100);
  EXPECT_EQ(disp.packer().freeCount(), 0);
}

TEST(GuillotinePacker, ExactFitWinsOverBetterScore) {
  GuillotinePacker p;
  p.Init(0, 0);
  p.Free({0, 0, 50, 50}, false);    // would score better for 10x10
  p.Free({100, 0, 10, 10}, false);  // exact
  int index = -1;
  Rect r = p.FindPositionForNewNode(10, 10, GuillotinePacker::RectBestAreaFit, &index);
  // The index counts the empty rectangle that Init(0, 0) leaves at 0, so the second one freed is
  // 2.
  EXPECT_EQ(index, 2);
  EXPECT_EQ(r, (Rect{100, 0, 10, 10}));
}

TEST(GuillotinePacker, HeuristicsAndSplitRules) {
  Rect f{0, 0, 100, 40};
  // The leftovers are 90 across and 30 down. Choices 0 to 2 score the leftover area (4000 - 100),
  // the shorter and the longer leftover; 3 to 5 are the same numbers negated.
  EXPECT_EQ(GuillotinePacker::ScoreByHeuristic(10, 10, f, 0), 3900);
  EXPECT_EQ(GuillotinePacker::ScoreByHeuristic(10, 10, f, 1), 30);
  EXPECT_EQ(GuillotinePacker::ScoreByHeuristic(10, 10, f, 2), 90);
  EXPECT_EQ(GuillotinePacker::ScoreByHeuristic(10, 10, f, 3), -3900);
  EXPECT_EQ(GuillotinePacker::ScoreByHeuristic(10, 10, f, 4), -30);
  EXPECT_EQ(GuillotinePacker::ScoreByHeuristic(10, 10, f, 5), -90);
  EXPECT_EQ(GuillotinePacker::ScoreByHeuristic(10, 10, f, 6), INT_MAX);

  // Split rule 8 does not exist: the free rectangle is consumed whole.
  GuillotinePacker p(100, 40);
  p.Insert(10, 10, false, 0, 8);
  EXPECT_EQ(p.freeCount(), 0);
  // A choice outside 0..5 finds nothing but an exact fit.
  GuillotinePacker q(100, 40);
  // A height of 0 is how Insert reports that nothing was found.
  EXPECT_EQ(q.Insert(10, 10, false, 9, 0).height, 0);
  EXPECT_EQ(q.Insert(100, 40, false, 9, 0).height, 40);
}

TEST(GuillotinePacker, BatchInsertTakesPerfectFitsFirst) {
  GuillotinePacker p(64, 64);
  QList<RectSize> sizes;
  sizes.append({32, 64});
  sizes.append({32, 64});
  // The first 32 x 64 leaves a free half of exactly that size for the second. Placed sizes are
  // taken out of the caller's list, so an empty list means all of them fitted.
  p.Insert(sizes, true, 0, 0);
  EXPECT_TRUE(sizes.isEmpty());
  EXPECT_EQ(p.freeCount(), 0);
}
