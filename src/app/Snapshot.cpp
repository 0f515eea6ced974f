#include "app/Snapshot.h"

#include "audio/BKMusic.h"
#include "battle/GameLevel.h"
#include "battle/OldUIManager.h"
#include "enemies/NPC.h"
#include "enemies/NPCManager.h"
#include "enemies/Props.h"
#include "host/ADCanvasIconInfo.h"
#include "host/ADCanvasInfo.h"
#include "host/ScriptedHost.h"
#include "platform/core/Reflect.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiSystem.h"
#include "player/PlayerManager.h"
#include "progress/BrawnManager.h"
#include "progress/LocalClock.h"
#include "progress/UserData.h"
#include "ui/UIManager.h"

namespace app {
namespace {

using nlohmann::json;

// Three plain numbers in braces become a JSON array, so a position reads [x, y, z] and not an
// object with named fields.
json vec(const glm::vec3& v) { return {v.x, v.y, v.z}; }

bool inBattle(const platform::World& world) { return world.sceneName() == "GameScene"; }

// These values are statics and can be read with no battle loaded; the scene check in take() is
// what keeps this block out of snapshots taken elsewhere.
json battle() {
    return {{"gameState", platform::enumName(OldUIManager::gameState)},
            {"firePowerProp", OldUIManager::firePowerProp},
            {"magnetProp", OldUIManager::magnetProp},
            {"shieldProp", OldUIManager::shieldProp},
            {"speedProp", OldUIManager::speedProp},
            {"currentLevelInvincible", OldUIManager::currentLevelInvincible},
            {"bossInvincible", OldUIManager::bossInvincible},
            {"current_level_id", GameLevel::current_level_id},
            {"current_sub_level_id", GameLevel::current_sub_level_id},
            {"next_level_id", GameLevel::next_level_id},
            {"next_sub_level_id", GameLevel::next_sub_level_id},
            {"currentWaveNum", NPCManager::currentWaveNum},
            {"enemyState", platform::enumName(NPCManager::enemyState)},
            {"currentSceneNpcSum", NPCManager::currentSceneNpcSum},
            {"destroyNPCBullet", NPCManager::destroyNPCBullet}};
}

// The target is given as an index into NPCManager::SceneNpc, found by comparing entity addresses,
// so it matches the slot number enemies() prints. It stays null when there is no target or the
// target is not in that list.
json player() {
    const platform::Entity* tank = PlayerManager::playerTransform.get();
    json target = nullptr;
    if (const platform::Entity* t = PlayerManager::playerTarget.get()) {
        for (std::size_t i = 0; i < NPCManager::SceneNpc.size(); ++i)
            if (const NPC* npc = NPCManager::SceneNpc[i].get(); npc && &npc->entity() == t)
                target = static_cast<int>(i);
    }
    // With no tank entity, active is false and position is null, while the static health fields
    // are still reported.
    return {{"playerState", platform::enumName(PlayerManager::playerState)},
            {"playerHP", PlayerManager::playerHP},
            {"playerMaxHP", PlayerManager::playerMaxHP},
            {"currentTank", PlayerManager::currentTank},
            {"active", tank != nullptr && tank->activeInHierarchy()},
            {"position", tank ? vec(tank->transform().position()) : json(nullptr)},
            {"target_slot", target}};
}

// Empty slots are skipped but the numbering is kept: with slots 0 and 2 filled, the array has two
// entries, whose slot values are 0 and 2.
json enemies() {
    json out = json::array();
    for (std::size_t i = 0; i < NPCManager::SceneNpc.size(); ++i) {
        const NPC* npc = NPCManager::SceneNpc[i].get();
        if (!npc) continue;
        out.push_back({{"slot", static_cast<int>(i)},
                       {"npc_id", npc->npc_id},
                       {"boss", npc->boss},
                       {"health", npc->_currentHealth},
                       {"position", vec(npc->transform().position())},
                       {"inScreen", npc->inScreen}});
    }
    return out;
}

// The pickups and bombs on the field; the pools' resting ones are inactive and left out.
json pickups(const platform::World& world) {
    // Starting from an empty array makes a battle without pickups print [], which stays distinct
    // from the null used outside a battle.
    json out = json::array();
    for (const Props* p : world.findComponents<Props>())
        if (!p->isDestroying())
            out.push_back({{"type", p->type},
                           {"position", vec(p->transform().position())},
                           {"state", p->state}});
    return out;
}

json wallet() {
    BrawnManager& w = BrawnManager::Instance();
    return {{"Coins", w.Coins()},
            {"Brawns", w.Brawns()},
            {"Levels", w.Levels()},
            {"tempLevelId", w.tempLevelId},
            {"GetBrawnsTime", w.GetBrawnsTime()}};
}

json panels() {
    json out = json::array();
    for (const auto& [type, panel] : UIManager::Instance().panelDic)
        if (const BasePanel* p = panel.get())
            out.push_back({{"name", type}, {"active", p->entity().activeInHierarchy()}});
    return out;
}

// Visits every active entity under an active root canvas, depth first.
template <class Visit>
void forEachShown(const platform::World& world, Visit visit) {
    std::vector<const platform::Entity*> stack;
    for (const platform::Entity* root : world.roots())
        if (!root->isDestroying() && root->activeInHierarchy() &&
            root->getComponent<platform::Canvas>())
            stack.push_back(root);
    while (!stack.empty()) {
        const platform::Entity* e = stack.back();
        stack.pop_back();
        if (e->isDestroying() || !e->activeInHierarchy()) continue;
        visit(*e);
        for (const platform::Entity* c : e->children()) stack.push_back(c);
    }
}

// Every active text label under a root canvas, by path.
json labels(const platform::World& world) {
    json out = json::object();
    forEachShown(world, [&](const platform::Entity& e) {
        if (const auto* label = e.getComponent<platform::TextLabel>(); label && label->enabled())
            out[e.path()] = label->text();
    });
    return out;
}

// Where a finger lands on each shown, interactable button: its centre in screen pixels, origin
// lower left as session touches have it. Lets a test touch what a player would, in any build.
json buttons(platform::World& world) {
    world.service<platform::UiSystem>().refreshLayout();
    json out = json::object();
    forEachShown(world, [&](const platform::Entity& e) {
        const auto* button = e.getComponent<platform::Button>();
        const auto* rect = e.getComponent<platform::RectTransform>();
        if (button && rect && button->enabled() && button->interactable()) {
            const glm::vec2 at = rect->screenCenter();
            out[e.path()] = {at.x, at.y};
        }
    });
    return out;
}

// Effects started since the previous snapshot, by clip.
json sounds() {
    json out = json::object();
    if (BKMusic* music = BKMusic::Instance())
        for (const auto& [clip, n] : music->DrainPlayed()) out[clip] = n;
    return out;
}

// Draining changes the host, hence the World that is not const. Without a scripted host the result
// is an empty array.
json hostCalls(platform::World& world) {
    json out = json::array();
    if (ScriptedHost* host = ScriptedHost::find(world))
        for (const auto& call : host->drainCalls()) out.push_back({call.method, call.text});
    return out;
}

// What the two native-ad views show; null for a view the scenes do not hold.
json nativeAds(const platform::World& world) {
    auto view = [&](const NativeAdView* v) { return v ? v->snapshot() : json(nullptr); };
    return {{"ADCanvasInfo", view(world.findComponent<ADCanvasInfo>())},
            {"ADCanvasIconInfo", view(world.findComponent<ADCanvasIconInfo>())}};
}

} // namespace

json Snapshot::take(platform::World& world, const std::string& label) {
    const platform::Time& time = world.time();
    const bool battleScene = inBattle(world);
    const UserData& user = UserData::Instance();
    json snap = {{"snapshot", label},
                 {"t", time.realTime},
                 {"game_time", time.time},
                 {"frame", time.frameCount},
                 {"time_scale", time.timeScale},
                 {"clock", LocalClock::ToText(LocalClock::Now())},
                 {"scene", world.sceneName()},
                 {"gameState", platform::enumName(OldUIManager::gameState)},
                 {"battle", battleScene ? battle() : json(nullptr)},
                 {"player", battleScene ? player() : json(nullptr)},
                 {"enemies", battleScene ? enemies() : json(nullptr)},
                 {"pickups", battleScene ? pickups(world) : json(nullptr)},
                 {"wallet", wallet()},
                 {"user",
                  {{"max_passed_level_id", user.max_passed_level_id},
                   {"max_passed_sub_level_id", user.max_passed_sub_level_id}}},
                 {"prefs", platform::PrefsStore::instance().dump()},
                 {"panels", panels()},
                 {"labels", labels(world)},
                 {"buttons", buttons(world)},
                 {"native_ads", nativeAds(world)},
                 {"host_calls", hostCalls(world)},
                 {"sounds", sounds()},
                 {"log", platform::Log::drain()}};
    return snap;
}

} // namespace app
