#include "level/GloveAfterimage.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/core/Time.h"

namespace thwackery {

// While the glove shows, the copy lies under it in the same pose, so the frame in which the glove is hidden
// still shows its picture; afterwards the copy fades where the glove was.
void GloveAfterimage::Update() {
    auto* copy = gameObject().GetComponent<platform::SpriteRenderer>();
    if (!copy) return;
    platform::GameObject* source = glove.get();
    auto* original = source ? source->GetComponentInChildren<platform::SpriteRenderer>() : nullptr;
    if (original && source->activeInHierarchy()) {
        copy->sprite = original->sprite;
        copy->flipX = original->flipX;
        copy->sortingOrder = original->sortingOrder - 1;
        platform::GameObject& self = gameObject();
        self.SetPosition(original->gameObject().position());
        self.SetLocalScale(original->gameObject().lossyScale());
        self.SetLocalRotation(original->gameObject().rotation());
        alpha_ = 1;
    } else if (alpha_ > 0) {
        alpha_ = fadeSeconds > 0 ? alpha_ - platform::Time::deltaTime() / fadeSeconds : 0;
    }
    if (alpha_ < 0) alpha_ = 0;
    copy->color.a = alpha_;
    copy->SetEnabled(alpha_ > 0 && copy->sprite);
}

}  // namespace thwackery
