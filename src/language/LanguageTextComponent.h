#pragma once

#include "language/LanguageManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/TextLabel.h"

#include <array>
#include <string>
#include <string_view>

// Shows the text label on its entity in the game's language:
//   { "type": "TextLabel", ... },
//   { "type": "LanguageTextComponent", "ChineseText": "暂停", "EnglishText": "Paused" }
// A backslash followed by n, and "*", break lines. A few short Chinese texts stand for longer
// ones (TextArr to TextArr2: "加载" is shown as "加载中").
class LanguageTextComponent : public platform::Component {
    TANK_COMPONENT(LanguageTextComponent)
public:
    static constexpr std::array<std::string_view, 6> TextArr = {"对", "不",   "加载",
                                                                "戏", "附件", "范围"};
    static constexpr std::array<std::string_view, 6> TextArr2 = {"确定", "取消", "加载中",
                                                                 "开始", "配件", "开始射击"};

    template <class V>
    void describe(V& v) {
        v("ChineseText", ChineseText);
        v("EnglishText", EnglishText);
    }

    platform::Ref<platform::TextLabel> mText; // the label on this entity, found on first use
    std::string ChineseText;
    std::string EnglishText;

    // Sets the label to the text of that language, with its line breaks.
    void ChangLanguage(Language language);

    void onEnable() override;
};
