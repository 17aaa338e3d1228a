/*
 * Plain geometry for the frame around the page: resize_hit names the part of the frame under a
 * point, and page_bounds cuts the same border off the client area.
 */
#include "platform/windows/resize_border.h"

namespace qs::platform {

LRESULT resize_hit(POINT point, SIZE size, int border) {
  const int corner = 4 * border;
  const bool left = point.x < border, right = point.x >= size.cx - border;
  const bool top = point.y < border, bottom = point.y >= size.cy - border;
  if (!left && !right && !top && !bottom) return HTCLIENT;
  const bool near_left = point.x < corner, near_right = point.x >= size.cx - corner;
  const bool near_top = point.y < corner, near_bottom = point.y >= size.cy - corner;
  // Corners go before edges. With a border of 6 in an 800 × 600 window, (10, 2) gives HTTOPLEFT,
  // as 10 < 24, and (30, 2) gives HTTOP.
  if ((top && near_left) || (left && near_top)) return HTTOPLEFT;
  if ((top && near_right) || (right && near_top)) return HTTOPRIGHT;
  if ((bottom && near_left) || (left && near_bottom)) return HTBOTTOMLEFT;
  if ((bottom && near_right) || (right && near_bottom)) return HTBOTTOMRIGHT;
  if (left) return HTLEFT;
  if (right) return HTRIGHT;
  return top ? HTTOP : HTBOTTOM;
}

RECT page_bounds(RECT client, int border, bool maximized) {
  if (maximized) return client;
  return {client.left + border, client.top + border, client.right - border, client.bottom - border};
}

}  // namespace qs::platform
