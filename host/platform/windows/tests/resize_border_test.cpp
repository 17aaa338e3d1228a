/*
 * Checks the geometry of a window whose page leaves a thin resizing frame: which part a point
 * hits, and where the page lies. Both are computed from plain numbers, without a window.
 */
#include "platform/windows/resize_border.h"

#include <gtest/gtest.h>

namespace qs::platform {
namespace {

constexpr SIZE kWindow{1000, 600};
constexpr int kBorder = 4;

TEST(ResizeBorderTest, TheFrameResizesAndTheInsideIsThePage) {
  struct Case {
    POINT point;
    LRESULT hit;
  };
  // With a border of 4, x from 0 to 3 is left and from 996 to 999 right. Corners reach 16 along an
  // edge: on the top row 15 is still a corner and 16 is not; on the bottom row 984 (1000 - 16) is
  // and 983 is not.
  const Case cases[] = {
      {{500, 300}, HTCLIENT},     {{4, 4}, HTCLIENT},         {{995, 595}, HTCLIENT},
      {{0, 300}, HTLEFT},         {{3, 300}, HTLEFT},         {{999, 300}, HTRIGHT},
      {{996, 300}, HTRIGHT},      {{500, 0}, HTTOP},          {{500, 599}, HTBOTTOM},
      {{0, 0}, HTTOPLEFT},        {{15, 0}, HTTOPLEFT},       {{0, 15}, HTTOPLEFT},
      {{16, 0}, HTTOP},           {{999, 0}, HTTOPRIGHT},     {{0, 599}, HTBOTTOMLEFT},
      {{999, 599}, HTBOTTOMRIGHT}, {{984, 599}, HTBOTTOMRIGHT}, {{983, 599}, HTBOTTOM},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(resize_hit(c.point, kWindow, kBorder), c.hit) << c.point.x << "," << c.point.y;
  }
}

TEST(ResizeBorderTest, ThePageLeavesTheFrameFreeUnlessMaximized) {
  const RECT client{0, 0, 1000, 600};
  const RECT framed = page_bounds(client, kBorder, false);
  EXPECT_EQ(framed.left, 4);
  EXPECT_EQ(framed.top, 4);
  EXPECT_EQ(framed.right, 996);
  EXPECT_EQ(framed.bottom, 596);
  // Maximized, the border is ignored and the page fills the client area.
  const RECT maximized = page_bounds(client, kBorder, true);
  EXPECT_EQ(maximized.left, 0);
  EXPECT_EQ(maximized.right, 1000);
  EXPECT_EQ(maximized.bottom, 600);
}

}  // namespace
}  // namespace qs::platform
