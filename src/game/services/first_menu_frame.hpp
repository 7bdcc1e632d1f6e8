#pragma once
#include <functional>

namespace platform {
class EventLoop;
}

namespace game {

// Start-up timing: with ZLM_FIRST_MENU_FRAME set in the environment, logs "first menu frame"
// with the milliseconds since the process started, once, at the end of the first loop frame
// in which the menu's scene was drawn, then calls `quit` when ZLM_FIRST_MENU_FRAME is "quit".
// Without the variable it does nothing. The desktop start-up calls it once, after its own
// frame listener is in place (so the report comes after the frame was drawn and swapped).
void reportFirstMenuFrame(platform::EventLoop& loop, std::function<void()> quit);

}
