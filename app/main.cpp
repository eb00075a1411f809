// thwackery: the app's entry point and its choice of back end: headless runs, content checks and progress
// reports go through RunApp's own; a run in a window goes through the desktop back end.
#include "app/Runner.h"
#include "app/desktop/DesktopRun.h"

int main(int argc, char** argv) { return thwackery::RunApp(argc, argv, thwackery::RunDesktop); }
