// thwackery: the app's entry point. Parses the flags, picks the back end and runs the frame loop.
#include "app/Runner.h"

int main(int argc, char** argv) { return thwackery::RunApp(argc, argv); }
