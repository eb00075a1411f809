// FrontendFixture: the play fixture's headless world, plus small scenes built in code for the front-end
// components and a way to click a UI button the way a touch does.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Ui.h"
#include "platform/core/World.h"
#include "tests/level/PlayFixture.h"

namespace thwackery::testing {

class FrontendFixture : public PlayFixture {
protected:
    // Builds the play scene and the scenes a test loads itself; a load of any other scene is only
    // recorded in leftFor, so a test sees where a screen leads without building the next one.
    void SetUp() override {
        PlayFixture::SetUp();
        leftFor.clear();
        built_ = {SceneManagerWithParameters::MainScreen};
        world->scenes().SetBuilder([this](platform::World& w, const std::string& name) {
            if (std::find(built_.begin(), built_.end(), name) == built_.end()) {
                leftFor = name;
                return;
            }
            content->BuildScene(w, name);
            HandOwnCatalogues(w);
        });
    }
    void LoadScene(const std::string& name) {
        built_.push_back(name);
        world->scenes().LoadNow(name);
    }
    std::string leftFor;  // the last scene requested that the fixture did not build

    // An object whose components are added asleep and woken together by Wake, so fields can be set first.
    platform::GameObject* Build(const std::string& name, platform::GameObject* parent = nullptr, bool ui = false) {
        world->SetBuilding(true);
        platform::GameObject* o = world->CreateObject(name, parent, ui);
        return o;
    }
    void Wake(platform::GameObject* root) {
        world->SetBuilding(false);
        world->Wake(root);
    }
    platform::Camera* MainCamera() {
        platform::GameObject* cam = world->CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->SetLocalPosition({0, 0, -3});
        return cam->AddComponent<platform::Camera>();
    }
    // Raises a button's click as the UI does (and makes it the selected object).
    static void Click(platform::GameObject& button) {
        platform::Ui::SetSelected(&button);
        button.GetComponent<platform::Button>()->onClick.Invoke();
    }
    void Click(std::string_view path) { Click(Obj(path)); }
    std::string Shown(std::string_view path) const { return Obj(path).activeInHierarchy() ? "shown" : "hidden"; }

private:
    std::vector<std::string> built_;
};

}  // namespace thwackery::testing
