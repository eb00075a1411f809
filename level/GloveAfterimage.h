// GloveAfterimage: a copy of a glove cursor's picture that stays where the glove withdrew and fades out, so a
// quick jab is seen; the glove's own timing is untouched.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

namespace platform {
class SpriteRenderer;
}

namespace thwackery {

class GloveAfterimage : public platform::Component {
public:
    platform::Ref<platform::GameObject> glove;  // the cursor it follows
    float fadeSeconds = 0.25f;                  // seconds of game time to fade out once the glove is hidden

    template <class V>
    void Reflect(V& v) {
        v("glove", glove);
        v("fadeSeconds", fadeSeconds);
    }

protected:
    void Update() override;

private:
    float alpha_ = 0;  // of the picture, 1 while the glove is shown
};

}  // namespace thwackery
