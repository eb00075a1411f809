/*
 * The first object of a name to wake is registered and survives scene loads; a later one of the
 * same name destroys itself while the first lives.
 */
#include "frontend/DontDestroyAndKeepSingleInstance.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace thwackery {

std::map<std::string, platform::Ref<DontDestroyAndKeepSingleInstance>>& DontDestroyAndKeepSingleInstance::instances() {
    static std::map<std::string, platform::Ref<DontDestroyAndKeepSingleInstance>> map;
    return map;
}

DontDestroyAndKeepSingleInstance* DontDestroyAndKeepSingleInstance::Instance(const std::string& name) {
    auto found = instances().find(name);
    if (found == instances().end()) return nullptr;
    DontDestroyAndKeepSingleInstance* c = found->second.get();
    // An object already being destroyed counts as gone, so a newcomer can take over its name.
    return c && !c->gameObject().destroying() ? c : nullptr;
}

void DontDestroyAndKeepSingleInstance::Awake() {
    platform::GameObject& o = gameObject();
    o.world().DontDestroyOnLoad(&o);
    // This lookup must come before the registration below, or the object would find itself and be
    // destroyed.
    if (Instance(o.name)) {
        o.world().Destroy(&o);
        return;
    }
    instances()[o.name] = ref<DontDestroyAndKeepSingleInstance>();
}

}  // namespace thwackery
