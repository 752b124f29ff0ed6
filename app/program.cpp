#include "app/program.h"

#include "app/main_window.h"
#include "app/qt_event_pump.h"
#include "app/search_state.h"

#include <QApplication>

#include <cstdlib>

namespace tieba {

int runProgram(int& argc, char* argv[], const std::function<void()>& onCreated,
               const std::function<void(MainWindow&)>& started) {
    QApplication application(argc, argv);
    // Lets a desktop match the window to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("tieba-search"));
    initSearchState();
    std::atexit(releaseSearchState);

    const InstalledQtEventPump eventPump;
    MainWindow window(onCreated);
    window.show();
    if (started) {
        started(window);
    }
    // Closing the window leaves none, which ends the loop once every handler has unwound:
    // closing also cancels the requests they wait for.
    return QApplication::exec();
}

} // namespace tieba
