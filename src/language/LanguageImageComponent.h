#pragma once

#include "language/LanguageManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

#include <string>

// Shows the picture of the game's language on the image of its entity, set by the language
// manager after each scene load:
//   { "type": "Image", ... },
//   { "type": "LanguageImageComponent", "ChineseSprite": "Textures/UI/title_zh",
//     "EnglishSprite": "Textures/UI/title_en" }
class LanguageImageComponent : public platform::Component {
    TANK_COMPONENT(LanguageImageComponent)
public:
    template <class V>
    void describe(V& v) {
        v("ChineseSprite", ChineseSprite);
        v("EnglishSprite", EnglishSprite);
    }

    platform::Ref<platform::Image> mImage; // the image on this entity, found on first use
    std::string ChineseSprite;             // resource paths of pictures
    std::string EnglishSprite;

    void ChangLanguage(Language language);
};
