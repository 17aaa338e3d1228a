#pragma once

#include <windows.h>

namespace qs::platform {

// The borderless window keeps a thin frame of its own around the page, where the pointer
// resizes it as a framed window's border would: the page would take every click there.

// The hit-test answer for `point` (window coordinates) in a window `size` big whose frame
// is `border` wide: an edge or a corner on the frame (a corner reaches four borders along
// each edge, easier to catch), HTCLIENT inside.
LRESULT resize_hit(POINT point, SIZE size, int border);

// Where the page goes in the window's client rectangle: inside the frame; all of it when
// the window is maximized, where there is nothing to resize.
RECT page_bounds(RECT client, int border, bool maximized);

}  // namespace qs::platform
