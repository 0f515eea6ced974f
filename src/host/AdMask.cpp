/*
 * Keeps View inactive: start switches it off, and a "Show" message, with or without text, does so
 * again. Other messages are reported as unhandled.
 */
#include "host/AdMask.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/MessageArg.h"

void AdMask::start() {
    if (platform::Entity* v = View.get()) v->setActive(false);
}

bool AdMask::onMessage(std::string_view name, const platform::MessageArg& arg) {
    if (name != "Show") return false;
    Show(arg.isText() ? arg.asText() : std::string());
    return true;
}

void AdMask::Show(const std::string&) {
    if (platform::Entity* v = View.get()) v->setActive(false);
}

TANK_REGISTER_COMPONENT(AdMask)
