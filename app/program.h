#pragma once

#include <functional>

namespace tieba {

class MainWindow;

// The program from start to end: window services, the search state (released at exit), the main
// window with `onCreated` (the skin start-up) and the message loop, which ends when the window is
// closed. `started` runs once the window is shown, before the loop: the tests drive it there.
int runProgram(int& argc, char* argv[], const std::function<void()>& onCreated,
               const std::function<void(MainWindow&)>& started = {});

} // namespace tieba
