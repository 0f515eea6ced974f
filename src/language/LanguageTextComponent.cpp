/*
 * Puts the text of the current language on the label beside this component. Enabling first swaps a
 * short Chinese text for its longer form, then passes LanguageManager's language to ChangLanguage,
 * which turns line-break marks into real breaks.
 */
#include "language/LanguageTextComponent.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/log/Log.h"

#include <cassert>

TANK_REGISTER_COMPONENT(LanguageTextComponent)

namespace {

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

void LanguageTextComponent::onEnable() {
    // The match is on the whole text, and no longer form is itself a short one, so enabling again
    // changes nothing further.
    for (std::size_t i = 0; i < TextArr.size(); ++i)
        if (ChineseText == TextArr[i]) ChineseText = std::string(TextArr2[i]);
    ChangLanguage(LanguageManager::mLanguage);
}

void LanguageTextComponent::ChangLanguage(Language language) {
    if (!mText) mText = getComponent<platform::TextLabel>();
    platform::TextLabel* label = mText.get();
    assert(label && "LanguageTextComponent needs a TextLabel on its entity");
    if (!label) {
        platform::Log::error("LanguageTextComponent on '{}': no TextLabel on the entity",
                             entity().path());
        return;
    }
    std::string text = language == Language::Chinese ? ChineseText : EnglishText;
    // Matches the two characters backslash and n, not a real newline.
    replaceAll(text, "\\n", "\n");
    replaceAll(text, "*", "\n");
    label->setText(text);
}
