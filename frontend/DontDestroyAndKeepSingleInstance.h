// DontDestroyAndKeepSingleInstance: keeps exactly one live copy of a scene object, by its name, across scene loads.
#pragma once
#include <map>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace thwackery {

class DontDestroyAndKeepSingleInstance : public platform::Component {
public:
    template <class V>
    void Reflect(V&) {}

    // The instance registered under an object name, or null when there is none or its object is gone.
    static DontDestroyAndKeepSingleInstance* Instance(const std::string& name);

protected:
    void Awake() override;

private:
    // One entry per object name, for the whole run; an entry goes stale when its object is destroyed.
    static std::map<std::string, platform::Ref<DontDestroyAndKeepSingleInstance>>& instances();
};

}  // namespace thwackery
