// Start-up: window services, the search state, the window with its skin, the message loop.
#include "app/program.h"
#include "skin/skin.h"

int main(int argc, char* argv[]) {
    return tieba::runProgram(argc, argv, tieba::startSkin);
}
