#pragma once

#include <webkit2/webkit2.h>

namespace qs::platform::linux_shell {

// WebKitGTK hands the mouse's side buttons (GTK buttons 8 and 9) to the page as a left
// button that never clicks. They are taken off the view here and given to the page as
// the back and forward buttons a browser sends (3 and 4), at the pointer's position and
// with their own event time, through the bridge glue.
void forward_side_buttons(WebKitWebView* view);

}  // namespace qs::platform::linux_shell
