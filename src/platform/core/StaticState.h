#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

namespace platform {

// Process-wide state (static members) that every new game in a process starts from scratch:
// each battle of a sweep, each test. A static defined with TANK_STATIC_STATE registers, next to
// its start value, how to go back to it, so resetting needs no list of classes kept by hand.
class StaticStates {
public:
    using Reset = void (*)();

    // Registers `reset` under `owner` (a class name) and hands `start` back as the value to
    // initialise the static with. Called during static initialisation.
    template <class T>
    static T add(std::string_view owner, Reset reset, T start) {
        enroll(owner, reset);
        return start;
    }
    static void enroll(std::string_view owner, Reset reset);

    // Every registered static back to its start value, in registration order.
    static void resetAll();
    // The statics of one class; false (and nothing reset) when `owner` registered none.
    static bool reset(std::string_view owner);
    // How many statics `owner` registered (all of them for an empty name).
    static std::size_t count(std::string_view owner = {});
};

} // namespace platform

// Defines the static member `Class::Name`, initialised with `decltype(Class::Name){...}` from
// the remaining arguments (none: value-initialised), and registers its reset to that value:
//   TANK_STATIC_STATE(OldUIManager, gameState, OldUIManager::GameState::Init);
#define TANK_STATIC_STATE(Class, Name, ...)                                                        \
    decltype(Class::Name) Class::Name = ::platform::StaticStates::add(                             \
        #Class, [] { Class::Name = decltype(Class::Name){__VA_ARGS__}; },                          \
        decltype(Class::Name){__VA_ARGS__})
