// The program as it starts and ends, for the tests of its end: its forum is the address in
// TIEBA_TEST_FORUM_ADDRESS, its client interface the one in TIEBA_TEST_CLIENT_ADDRESS (and then
// a bar is named, so that a refused search turns to it); it clicks "载入" once the loop runs, and
// closes its window, as a user would, when a line arrives on its standard input. With the
// argument "idle" it clicks nothing, for a normal end to compare with.
#include "app/main_window.h"
#include "app/program.h"
#include "tests/app/test_forum_address.h"
#include "tests/app/window_test_support.h"

#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

#include <cstdlib>
#include <string_view>

int main(int argc, char* argv[]) {
    if (const char* address = std::getenv("TIEBA_TEST_FORUM_ADDRESS")) {
        tieba::testing::forumAddressForTests() = address;
    }
    const char* client = std::getenv("TIEBA_TEST_CLIENT_ADDRESS");
    if (client != nullptr) {
        tieba::testing::clientAddressForTests() = client;
    }
    const bool idle = argc > 1 && std::string_view(argv[1]) == "idle";
    return tieba::runProgram(argc, argv, {}, [idle, client](tieba::MainWindow& window) {
        if (client != nullptr) {
            tieba::testing::type(window, u"编辑框1", QStringLiteral("test"));
        }
        if (!idle) {
            QTimer::singleShot(0, &window, [&window] { tieba::testing::click(window, u"按钮1"); });
        }
        auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &window);
        QObject::connect(input, &QSocketNotifier::activated, &window, [&window, input] {
            input->setEnabled(false);
            window.close();
        });
    });
}
