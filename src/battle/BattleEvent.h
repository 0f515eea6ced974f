#pragma once

#include "platform/core/EventQueue.h"
#include "platform/core/World.h"

#include <variant>

// News the battle raises for the layers above it, which it never calls. Handlers register with
// TANK_ON_EVENT(BattleEvent, fn); the world hands them the events once a frame, in the order
// they happened.

// The last wave is gone and the win's delay has run.
struct BattleWon {};
// The tank's life ran out; its death has been handled.
struct TankDestroyed {};
// A coin reached the tank; the wallet has changed.
struct CoinPicked {};
// The battle-state holder was created and wants the tanks' attribute records loaded.
struct BattleStateCreated {};

using BattleEvent = std::variant<BattleWon, TankDestroyed, CoinPicked, BattleStateCreated>;
using BattleEvents = platform::EventQueue<BattleEvent>;

inline void RaiseBattleEvent(platform::World& world, BattleEvent event) {
    world.service<BattleEvents>().push(event);
}
