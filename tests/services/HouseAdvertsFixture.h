// HouseAdvertsFixture: the play fixture with the house adverts installed as the advert service, so the real
// scenes show the house banner and full-screen adverts.
#pragma once
#include <memory>
#include <string>

#include "platform/services/HouseAdverts.h"
#include "tests/level/PlayFixture.h"

namespace thwackery::testing {

class HouseAdvertsFixture : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        auto service = std::make_unique<platform::HouseAdverts>();
        house = service.get();
        platform::Adverts::SetService(std::move(service));
    }
    void TearDown() override {
        PlayFixture::TearDown();
        platform::Adverts::SetService(nullptr);
    }

    // The four values the level's end hands to the results screen.
    static void SetResultsParams(int level, int score, int punchesLeft, int countdown) {
        SceneManagerWithParameters::SetParam("currentLevel", std::to_string(level));
        SceneManagerWithParameters::SetParam("levelScore", std::to_string(score));
        SceneManagerWithParameters::SetParam("punchesLeft", std::to_string(punchesLeft));
        SceneManagerWithParameters::SetParam("currentCountdown", std::to_string(countdown));
    }

    platform::HouseAdverts* house = nullptr;  // the installed service
};

}  // namespace thwackery::testing
