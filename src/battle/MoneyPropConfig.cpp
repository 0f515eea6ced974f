#include "battle/MoneyPropConfig.h"

#include "battle/ConfigXml.h"
#include "battle/Utils.h"
#include "platform/core/StaticState.h"
#include "platform/log/Log.h"

using platform::Log;

TANK_STATIC_STATE(MoneyPropConfig, instance);

MoneyPropConfig& MoneyPropConfig::Instance() {
    if (!instance) instance = std::make_unique<MoneyPropConfig>();
    return *instance;
}

void MoneyPropConfig::ResetStatics() { platform::StaticStates::reset("MoneyPropConfig"); }

bool MoneyPropConfig::Load() {
    constexpr std::string_view kFile = "Config/MoneyProps.xml";
    const std::optional<std::string> text = Utils::LoadConfig(kFile);
    if (!text) {
        Log::error("{}: resource not found; no props loaded", kFile);
        return false;
    }
    return LoadFromText(*text, kFile);
}

bool MoneyPropConfig::LoadFromText(std::string_view text, std::string_view file) {
    ConfigXml xml;
    if (!xml.parse(text, std::string(file))) return false;
    // Cleared after a successful parse, so a later fault leaves just the props read before it.
    money_prop_list = {};
    for (pugi::xml_node node : xml.root().children()) {
        if (!xml.isElement(node, "prop")) return false;
        auto prop = std::make_shared<MoneyProp>();
        if (!xml.readInt(node, "ItemId", prop->item_id) ||
            !xml.readInt(node, "PropId", prop->prop_id) ||
            !xml.readText(node, "Name", prop->name) || !xml.readText(node, "Desc", prop->desc) ||
            !xml.readInt(node, "Num", prop->num, 0, kMaxNum) ||
            !xml.readFloat(node, "Ratio", prop->ratio, 0.0f, kMaxRatio) ||
            !xml.readInt(node, "Cost", prop->cost, 0, kMaxCost) ||
            !xml.readText(node, "Unit", prop->unit))
            return false;
        // Copied before the record is moved, since the error report uses it afterwards.
        const int key = prop->item_id;
        if (!money_prop_list.tryAdd(key, std::move(prop))) {
            xml.reportRepeated(node, "ItemId", key, "in the file");
            return false;
        }
    }
    return true;
}

int MoneyPropConfig::StringToPropId(std::string_view name) {
    if (name == "FirePower") return 15;
    if (name == "FixBox") return 11;
    if (name == "Shield") return 14;
    if (name == "Speed") return 12;
    return -1;
}

std::shared_ptr<const MoneyProp> MoneyPropConfig::getMoneyPropByPropId(int prop_id) const {
    // The table's key is the item id, so a prop id needs this walk; two items may share a prop id,
    // and the earlier one wins.
    for (const auto& [itemId, prop] : money_prop_list)
        if (prop->prop_id == prop_id) return prop;
    return nullptr;
}

std::shared_ptr<const MoneyProp>
MoneyPropConfig::getMoneyPropByPropName(std::string_view name) const {
    // "Speed" becomes 12 and yields the first record whose prop id is 12; an unknown name searches
    // for -1.
    return getMoneyPropByPropId(StringToPropId(name));
}
