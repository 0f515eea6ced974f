#include "enemies/Props.h"

#include "audio/BKMusic.h"
#include "battle/BattleEvent.h"
#include "battle/ObjectBuffer.h"
#include "battle/OldUIManager.h"
#include "enemies/MaterialFlash.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/random/Random.h"
#include "player/PlayerManager.h"
#include "progress/BrawnManager.h"
#include "progress/UserData.h"

#include <glm/gtc/quaternion.hpp>

using platform::Entity;
using platform::Log;

namespace {

constexpr std::string_view kDestroyThis = "DestroyThis";
constexpr std::string_view kMove = "move";
constexpr std::string_view kStop = "stop";

// Gives null both for a missing tank and for an inactive one, so callers need a single test.
const Entity* ActiveTank() {
    const Entity* tank = PlayerManager::playerTransform.get();
    return tank && tank->activeInHierarchy() ? tank : nullptr;
}

} // namespace

// The match is exact and case-sensitive; an empty or misspelt type becomes Unknown.
Props::Kind Props::KindOf(std::string_view t) {
    if (t == kCoin) return Kind::Coin;
    if (t == kFixBox) return Kind::FixBox;
    if (t == kMagnet) return Kind::Magnet;
    if (t == kShield) return Kind::Shield;
    if (t == kSpeed) return Kind::Speed;
    if (t == kFirePower) return Kind::FirePower;
    if (t == kPlayerBomb) return Kind::PlayerBomb;
    if (t == kEnemyBomb) return Kind::EnemyBomb;
    return Kind::Unknown;
}

bool Props::PowerUp(Kind k) {
    return k == Kind::Magnet || k == Kind::Shield || k == Kind::Speed || k == Kind::FirePower;
}

// These are the kinds that get a lifetime timer; bombs and Unknown have none.
bool Props::Collectable(Kind k) { return k == Kind::Coin || k == Kind::FixBox || PowerUp(k); }

// The magnet replaces the attributes and does not add to them: a base of 20 plus 5 from props
// gives 25, and 65 while the magnet runs.
float Props::AttractionRange() {
    if (OldUIManager::magnetProp > 0.0f) return kMagnetRange;
    const PlayerAttribute& a = UserData::Instance().player_attribute;
    return a.baseAdsorption + a.propsAdsorption;
}

void Props::awake() {
    const Kind k = kind();
    // These checks only log; the component keeps running with whatever it has.
    if (k == Kind::Unknown)
        Log::error("Props on '{}': unknown pickup type '{}' (propType); it rests and gives "
                   "nothing",
                   entity().path(), type);
    if ((k == Kind::Coin || k == Kind::FixBox) && !childTransform)
        Log::error("Props on '{}': {} has no model to spin (childTransform)", entity().path(),
                   type);
    if ((k == Kind::PlayerBomb || k == Kind::EnemyBomb) && !explosion)
        Log::error("Props on '{}': {} has no explosion template; it goes off unseen",
                   entity().path(), type);
}

void Props::onEnable() {
    const Kind k = kind();
    if (k == Kind::Coin || k == Kind::FixBox)
        _rotateDire = platform::Random::range(0, 10) < 5 ? -static_cast<int>(kSpinRate)
                                                         : static_cast<int>(kSpinRate);
    // The timer starts afresh on each enable and carries a name so that onDisable can cancel it.
    if (Collectable(k)) invoke(kDestroyThis, kLifetimeSeconds, [this] { DestroyThis(); });
    if (k == Kind::EnemyBomb) {
        if (!flash) flash = getComponent<MaterialFlash>();
        // A pooled bomb can return with its life spent, so it is refilled here and not in awake.
        _currentHealth = maxBlood;
    }
}

void Props::start() {
    // The player's bomb acts only through its trigger volume, which still reports while the
    // component is disabled.
    if (kind() == Kind::PlayerBomb) setEnabled(false);
}

void Props::onDisable() {
    // A collected pickup must not be handed back a second time once the pool reuses it.
    if (Collectable(kind())) cancelInvoke(kDestroyThis);
}

void Props::DestroyThis() { ObjectBuffer::DestroyBufferObject(&entity()); }

// Without an active tank, state keeps its last value. With a reach of 25, a tank at 4 units
// collects, one at 12 gives "move", and one at exactly 25 gives "stop".
void Props::DistanceAndPlayer() {
    const Entity* tank = ActiveTank();
    if (!tank || !entity().activeInHierarchy()) return;
    dis = glm::distance(transform().position(), tank->transform().position());
    adsorbDis = AttractionRange();
    if (dis < kCollectDistance) {
        // Collect runs after the hand-back, so it relies on the pooled object and its type still
        // being there.
        ObjectBuffer::DestroyBufferObject(&entity());
        Collect(kind());
        return;
    }
    state = dis < adsorbDis ? kMove : kStop;
}

void Props::Collect(Kind k) {
    switch (k) {
    case Kind::Coin:
        BrawnManager::Instance().AddCoins(kCoinValue);
        BKMusic::Play("Sounds/FDBtn");
        RaiseBattleEvent(world(), CoinPicked{});
        break;
    case Kind::FixBox:
        PlayerManager::AddHP(kRepairHP);
        break;
    case Kind::Magnet:
        OldUIManager::StartPowerUp(OldUIManager::PowerUp::Magnet);
        break;
    case Kind::Shield:
        OldUIManager::StartPowerUp(OldUIManager::PowerUp::Shield);
        break;
    case Kind::Speed:
        OldUIManager::StartPowerUp(OldUIManager::PowerUp::Speed);
        break;
    case Kind::FirePower:
        OldUIManager::StartPowerUp(OldUIManager::PowerUp::FirePower);
        break;
    default:
        break;
    }
}

void Props::update() {
    // Outside the run state pickups neither spin, fly nor get collected.
    if (OldUIManager::gameState != OldUIManager::GameState::run) return;
    const Kind k = kind();
    if (k == Kind::EnemyBomb || k == Kind::PlayerBomb) return;
    DistanceAndPlayer();
    const Entity* tank = ActiveTank();
    if (!tank || !entity().activeInHierarchy()) return; // no tank, or just collected
    const float dt = world().time().deltaTime();
    if (k == Kind::Coin || k == Kind::FixBox) {
        if (Entity* model = childTransform.get())
            model->transform().rotateAround(glm::vec3(0.0f, 1.0f, 0.0f),
                                            static_cast<float>(_rotateDire) * dt);
        if (state == kMove) FlyTo(*tank, dt);
    } else if (PowerUp(k)) {
        // The first effect stands for the whole list: its active flag shows which way the list was
        // last switched, so setActive is called only on a change.
        const Entity* first = propEffect.empty() ? nullptr : propEffect.front().get();
        if (state == kMove) {
            if (first && first->activeSelf()) ShowEffects(false);
            FlyTo(*tank, dt);
        } else if (state == kStop && first && !first->activeSelf()) {
            ShowEffects(true);
        }
    }
}

// Facing the tank must come first, since forward is read from the new rotation. A frame of 0.02 s
// covers 0.6 units.
void Props::FlyTo(const Entity& tank, float dt) {
    platform::Transform& t = transform();
    t.lookAt(tank.transform().position());
    t.translate(t.forward() * (kFlySpeed * dt));
}

void Props::ShowEffects(bool show) {
    for (const auto& e : propEffect)
        if (Entity* effect = e.get()) effect->setActive(show);
}

void Props::onTriggerEnter(platform::Collider& other) {
    if (!entity().activeInHierarchy()) return; // already handed back in this physics step
    const Kind k = kind();
    // Contact only makes a sound for these kinds; the distance check in update does the
    // collecting. A coin passes on and matches neither bomb branch.
    if (PowerUp(k) || k == Kind::FixBox) {
        BKMusic::Play("Sounds/Tap");
        return;
    }
    Entity& hit = other.entity();
    // Read before the hand-back, because the slot may be reused and moved before GoOff needs the
    // place.
    const glm::vec3 at = transform().position();
    if (k == Kind::PlayerBomb && hit.compareTag("Enemy")) {
        // Handed back first: a kill below may take this very slot for its drop.
        ObjectBuffer::DestroyBufferObject(&entity());
        hit.sendMessage("ApplyPlayDamage", kPlayerBombDamage);
        GoOff(at);
    } else if (k == Kind::EnemyBomb && hit.compareTag("PC")) {
        ObjectBuffer::DestroyBufferObject(&entity());
        Log::info("?PlayerManager.ApplyNPCDamage(30) in Props");
        PlayerManager::ApplyNPCDamage(kEnemyBombDamage);
        GoOff(at);
    }
}

// Enemy bombs answer the same message name that the player's bomb sends to enemies.
bool Props::onMessage(std::string_view name, const platform::MessageArg& arg) {
    if (name != "ApplyPlayDamage" || kind() != Kind::EnemyBomb) return false;
    ApplyPlayDamage(arg.asFloat());
    return true;
}

void Props::ApplyPlayDamage(float amount) {
    // A further hit after the bomb was handed back is dropped, so it does not blow up twice.
    if (kind() != Kind::EnemyBomb || !entity().activeInHierarchy()) return;
    _currentHealth -= amount;
    if (MaterialFlash* f = flash.get()) f->Flash();
    // With maxBlood 50, a hit of 30 leaves 20 and a second one blows the bomb; reaching exactly 0
    // does too.
    if (_currentHealth > 0.0f) return;
    GoOff(transform().position());
    ObjectBuffer::DestroyBufferObject(&entity());
}

// Only the visual part; callers deal the damage themselves. The quaternion is the identity, with w
// first.
void Props::GoOff(const glm::vec3& at) {
    if (const Entity* proto = explosion.get())
        world().instantiate(*proto, at + glm::vec3(0.0f, kEffectHeight, 0.0f),
                            glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

TANK_REGISTER_COMPONENT(Props)
