#pragma once

#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "ui/BasePanel.h"

#include <map>
#include <set>
#include <string>
#include <string_view>

// Creates panels from the templates "UI/<TypeName>" under the one canvas that lives for the
// whole run, keeps at most one live panel per type, and destroys a panel once its hide
// animation has finished. Results are valid for the current frame only.
class UIManager {
public:
    static UIManager& Instance();
    // Forgets the instance (tests); the next Instance() builds a fresh canvas.
    static void ResetStatics();

    template <class T>
    T* ShowPanel() {
        return dynamic_cast<T*>(ShowPanel(T::kTypeName));
    }
    template <class T>
    T* GetPanel() {
        return dynamic_cast<T*>(GetPanel(T::kTypeName));
    }
    template <class T>
    void HidePanel() {
        HidePanel(T::kTypeName);
    }

    BasePanel* ShowPanel(std::string_view typeName);
    BasePanel* GetPanel(std::string_view typeName);
    void HidePanel(std::string_view typeName);
    // The live panel of that type, without creating one.
    BasePanel* FindPanel(std::string_view typeName);
    // The shown panel drawn last, not on its way out: the one a player looks at; or null.
    BasePanel* TopPanel();
    // Escape or a gamepad's B: presses the top panel's close control as a click would; with
    // no panel over a running battle's HUD it pauses the battle. True when it did something.
    bool Back();
    // Reads and builds a panel's template now, so that showing it later only copies it (and
    // its pictures are ready with the scene's first frame). Creates no panel.
    void PreloadPanel(std::string_view typeName);

    platform::Ref<platform::Entity> canvasTrans;                           // root canvas entity
    std::map<std::string, platform::Ref<BasePanel>, std::less<>> panelDic; // live panels by type

private:
    UIManager() = default;
    // The canvas is rebuilt if its world went away (a new world in tests or tools).
    platform::Entity* canvas();
    BasePanel* create(std::string_view typeName);

    // Types whose template is missing, reported once each (panels of later screens).
    std::set<std::string, std::less<>> missingTemplates_;
};
