/*
 * Loads play scene "99", steps once and prints the collected log lines.
 */
#include "tests/level/PlayFixture.h"
#include <iostream>
namespace thwackery::testing {
class Explore : public PlayFixture {};
TEST_F(Explore, Dump) {
    LoadPlayScene("99");
    Step();
    for (auto& l : log.lines()) std::cout << "LOG " << l << "\n";
}
}
