#include "tests/level/PlayFixture.h"
#include <iostream>
namespace thwackery::testing {
class Explore : public PlayFixture {};
TEST_F(Explore, Dump) {
    LevelManager& lm = StartLevel(2);
    std::cout << "countdown " << lm.CurrentCountdown() << " punches " << lm.PunchesLeft() << " holes " << lm.HoleAndMoles().size()
              << " inLevel " << lm.InLevel() << "\n";
    for (auto* h : lm.HoleAndMoles()) {
        auto p = ScreenPointOf(*h);
        std::cout << " hole at " << h->gameObject().position().x << "," << h->gameObject().position().y << " screen " << p.x << "," << p.y << "\n";
    }
    ASSERT_TRUE(WaitUntilUp(*lm.HoleAndMoles()[0]));
    auto p = ScreenPointOf(*lm.HoleAndMoles()[0]);
    std::cout << "up at frame " << platform::Time::frameCount() << " screen " << p.x << "," << p.y << "\n";
    Touch(p);
    std::cout << "score " << lm.Score() << " punches " << lm.PunchesLeft() << "\n";
    for (auto& l : log.lines()) std::cout << "LOG " << l << "\n";
    for (auto& c : PlayedClips()) std::cout << "CLIP " << c << "\n";
}
}
