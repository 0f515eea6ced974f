/*
 * On start, sends the host one fixed icon request without a callback.
 */
#include "host/AdShowNotBtnView.h"

#include "host/ClientIdeSystem.h"
#include "platform/core/ComponentRegistry.h"

TANK_REGISTER_COMPONENT(AdShowNotBtnView)

void AdShowNotBtnView::start() { ClientIdeSystem::Control("showIconNavtive", "0_100"); }
