/*
 * Puts the sprite path for a given language on the entity's image, with English for anything but
 * Chinese.
 */
#include "language/LanguageImageComponent.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/log/Log.h"

#include <cassert>

TANK_REGISTER_COMPONENT(LanguageImageComponent)

void LanguageImageComponent::ChangLanguage(Language language) {
    // Looked up once and kept. The check after the assert covers builds where NDEBUG removes it.
    if (!mImage) mImage = getComponent<platform::Image>();
    platform::Image* image = mImage.get();
    assert(image && "LanguageImageComponent needs an Image on its entity");
    if (!image) {
        platform::Log::error("LanguageImageComponent on '{}': no Image on the entity",
                             entity().path());
        return;
    }
    image->setSpritePath(language == Language::Chinese ? ChineseSprite : EnglishSprite);
}
