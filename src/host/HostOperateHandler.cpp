/*
 * Maps the host's offer text to one of two configured templates and starts that mini-game as a new
 * clone; a text that matches neither is logged and starts nothing.
 */
#include "host/HostOperateHandler.h"

#include "host/HostOperate.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/MessageArg.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/log/LogText.h"

using platform::Log;

bool HostOperateHandler::onMessage(std::string_view name, const platform::MessageArg& arg) {
    if (name != "AcceptOperate") return false;
    AcceptOperate(arg.asText());
    // The message counts as answered once its name matches, even if the type is unknown.
    return true;
}

void HostOperateHandler::AcceptOperate(const std::string& type) {
    // The type is the host's text: logged shortened.
    Log::info("接收到类型{},请求显示", platform::LogText::shorten(type));
    if (type == HostOperate::LBR) {
        Log::info("福袋雨事件处理");
        startGame(LBR);
    } else if (type == HostOperate::RP) {
        Log::info("随机道具事件处理");
        startGame(RP);
    }
}

void HostOperateHandler::startGame(const platform::Ref<platform::Entity>& game) {
    const platform::Entity* proto = game.get();
    if (!proto) return;
    // Activation is explicit, so a template kept inactive still gives an active game.
    world().instantiate(*proto, &entity()).setActive(true);
}

TANK_REGISTER_COMPONENT(HostOperateHandler)
