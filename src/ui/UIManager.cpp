#include "ui/UIManager.h"

#include "battle/OldUIManager.h"
#include "ui/panels/PausePanel.h"

#include "platform/core/StaticState.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

#include <memory>

namespace {
// Registered on first use, like the game's static members.
std::unique_ptr<UIManager>& instanceSlot() {
    static std::unique_ptr<UIManager> slot = platform::StaticStates::add(
        "UIManager", [] { instanceSlot().reset(); }, std::unique_ptr<UIManager>{});
    return slot;
}
} // namespace

UIManager& UIManager::Instance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new UIManager());
    // Run on every access, so that after a change of world the stale panel entries are cleared
    // before the caller looks anything up.
    slot->canvas();
    return *slot;
}

void UIManager::ResetStatics() { platform::StaticStates::reset("UIManager"); }

platform::Entity* UIManager::canvas() {
    if (platform::Entity* c = canvasTrans.get()) return c;
    platform::World* world = platform::World::current();
    if (!world) return nullptr;
    // A canvas that existed and is gone took its panels with it (a new world).
    if (canvasTrans.id().index != 0) panelDic.clear();
    platform::Entity* c = world->instantiate("UI/Canvas");
    if (!c) {
        platform::Log::error("UIManager: the canvas template 'UI/Canvas' is missing; no panel "
                             "can be shown");
        return nullptr;
    }
    c->setSurvivesSceneLoads(true);
    canvasTrans = c;
    return c;
}

BasePanel* UIManager::FindPanel(std::string_view typeName) {
    auto it = panelDic.find(typeName);
    if (it == panelDic.end()) return nullptr;
    if (BasePanel* p = it->second.get()) return p;
    // Destroyed behind the manager's back (for example with its world): forget it.
    panelDic.erase(it);
    return nullptr;
}

BasePanel* UIManager::create(std::string_view typeName) {
    platform::Entity* parent = canvas();
    platform::World* world = platform::World::current();
    if (!parent || !world) return nullptr;
    // A name stays in this set until the manager is reset, so a template added later in the run is
    // not noticed.
    if (missingTemplates_.contains(typeName)) return nullptr;
    const std::string path = "UI/" + std::string(typeName);
    if (!world->resources().exists(path, {".json"})) {
        missingTemplates_.emplace(typeName);
        platform::Log::error("UIManager: panel '{}' has no template '{}'; showing it does nothing",
                             typeName, path);
        return nullptr;
    }
    platform::Entity* e = world->instantiate(path, parent);
    if (!e) {
        platform::Log::error("UIManager: panel '{}' has no template 'UI/{}'", typeName, typeName);
        return nullptr;
    }
    auto* panel = dynamic_cast<BasePanel*>(e->getComponent(typeName));
    if (!panel) {
        platform::Log::error("UIManager: template 'UI/{}' has no '{}' component", typeName,
                             typeName);
        // The entity was already instantiated under the canvas; without this it would stay there
        // with no entry in `panelDic` to find it by.
        world->destroy(*e);
        return nullptr;
    }
    // Registered before the caller shows the panel, so code run from the panel's own ShowPanel can
    // already find or hide it by name.
    panelDic[std::string(typeName)] = platform::Ref<BasePanel>(panel);
    return panel;
}

void UIManager::PreloadPanel(std::string_view typeName) {
    platform::World* world = platform::World::current();
    if (!world || missingTemplates_.contains(typeName)) return;
    const std::string path = "UI/" + std::string(typeName);
    // The result is ignored because the call is made only for its loading effect. A missing
    // template is skipped quietly here; create() reports it when the panel is really requested.
    if (world->resources().exists(path, {".json"})) world->templates().get(path);
}

BasePanel* UIManager::ShowPanel(std::string_view typeName) {
    BasePanel* panel = FindPanel(typeName);
    if (panel) {
        platform::Log::info("显示");
        panel->CancelHide();
        panel->entity().setAsLastSibling();
    } else {
        panel = create(typeName);
        if (!panel) return nullptr;
    }
    panel->ShowPanel();
    return panel;
}

BasePanel* UIManager::GetPanel(std::string_view typeName) {
    // A live panel is returned as it is, visible or not; only one created here is made inactive.
    if (BasePanel* panel = FindPanel(typeName)) return panel;
    BasePanel* panel = create(typeName);
    if (!panel) return nullptr;
    panel->entity().setAsLastSibling();
    panel->entity().setActive(false);
    return panel;
}

void UIManager::HidePanel(std::string_view typeName) {
    BasePanel* panel = FindPanel(typeName);
    if (!panel) return;
    // The callback may run after the caller's string_view has expired, so it owns a copy of the
    // name. The `panelDic` entry remains until then, so a ShowPanel during the fade finds this
    // same panel.
    const std::string name(typeName);
    panel->HidePanel([name] {
        platform::Log::info("删除面板");
        if (!instanceSlot()) return; // the manager was reset while the panel faded
        UIManager& self = *instanceSlot();
        auto it = self.panelDic.find(name);
        if (it == self.panelDic.end()) return;
        // The panel may have been destroyed by other means during the fade; its entry is erased
        // either way.
        if (BasePanel* p = it->second.get()) p->world().destroy(p->entity());
        self.panelDic.erase(it);
    });
}

BasePanel* UIManager::TopPanel() {
    const platform::Entity* c = canvasTrans.get();
    if (!c) return nullptr;
    const auto& children = c->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* panel = (*it)->getComponent<BasePanel>();
        if (panel && panel->entity().activeInHierarchy() && !panel->entity().isDestroying() &&
            !panel->hiding())
            return panel;
    }
    return nullptr;
}

bool UIManager::Back() {
    BasePanel* top = TopPanel();
    if (!top) return false;
    if (platform::Button* close = top->BackButton()) {
        // A close control the panel hides or locks (a spinning wheel) cannot be pressed.
        if (!close->entity().activeInHierarchy() || !close->isInteractable()) return false;
        close->onClick().invoke();
        return true;
    }
    if (top->typeName() == "GamePanel") return PausePanel::PauseRunningBattle();
    return false;
}
