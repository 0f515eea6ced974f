#include "battle/NpcPropConfig.h"

#include "battle/ConfigXml.h"
#include "battle/Utils.h"
#include "platform/core/StaticState.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"

#include <limits>

using platform::Log;

TANK_STATIC_STATE(NpcPropConfig, instance);

NpcPropConfig& NpcPropConfig::Instance() {
    if (!instance) instance = std::make_unique<NpcPropConfig>();
    return *instance;
}

void NpcPropConfig::ResetStatics() { platform::StaticStates::reset("NpcPropConfig"); }

bool NpcPropConfig::Load() {
    constexpr std::string_view kFile = "Config/NpcProps.xml";
    const std::optional<std::string> text = Utils::LoadConfig(kFile);
    if (!text) {
        Log::error("{}: resource not found; no drops loaded", kFile);
        return false;
    }
    return LoadFromText(*text, kFile);
}

bool NpcPropConfig::LoadFromText(std::string_view text, std::string_view file) {
    ConfigXml xml;
    if (!xml.parse(text, std::string(file))) return false;
    // Cleared only once the text has parsed, so malformed XML keeps the previous table, while a
    // bad element further on leaves the entries read before it.
    npc_prop_list = {};
    for (pugi::xml_node npcNode : xml.root().children()) {
        if (!xml.isElement(npcNode, "enemy")) return false;
        auto entry = std::make_shared<NpcProp>();
        if (!xml.readInt(npcNode, "NpcId", entry->npc_id)) return false;
        for (pugi::xml_node propNode : npcNode.children()) {
            if (!xml.isElement(propNode, "drop")) return false;
            auto prop = std::make_shared<Prop>();
            if (!xml.readInt(propNode, "PropId", prop->prop_id) ||
                !xml.readText(propNode, "Name", prop->name) ||
                !xml.readInt(propNode, "Num", prop->num, 0, kMaxNum) ||
                !xml.readInt(propNode, "Ratio", prop->ratio, 0, kMaxRatio))
                return false;
            entry->prop_list.push_back(std::move(prop));
        }
        // Copied out first because entry is moved from in the tryAdd call, and the report of a
        // repeated id still needs the number.
        const int key = entry->npc_id;
        if (!npc_prop_list.tryAdd(key, std::move(entry))) {
            xml.reportRepeated(npcNode, "NpcId", key, "in the file");
            return false;
        }
    }
    return true;
}

std::shared_ptr<const Prop> NpcPropConfig::RandomNpcProp(int npc_id) const {
    const std::shared_ptr<const NpcProp> entry = npc_prop_list.find(npc_id);
    if (!entry) return nullptr;
    // Summed wide: weights come from a file and must not overflow.
    long long sum = 0;
    for (const auto& prop : entry->prop_list) sum += prop->ratio;
    // With kMaxRatio at 1000000, it takes 2148 drops of full weight to pass this limit.
    if (sum > std::numeric_limits<int>::max()) {
        Log::error("Config/NpcProps.xml: the drop weights of enemy kind {} add up to {}, more "
                   "than a draw can take; nothing dropped",
                   npc_id, sum);
        return nullptr;
    }
    // A sum of 0 makes no draw, so the shared generator does not advance; PropForRoll then never
    // gets below 0 and returns null.
    const int r = sum > 0 ? platform::Random::range(0, static_cast<int>(sum)) : 0;
    return PropForRoll(*entry, r);
}

std::shared_ptr<const Prop> NpcPropConfig::PropForRoll(const NpcProp& entry, int roll) {
    long long r = roll;
    // With weights 30, 50 and 20, a roll of 45 goes to 15 and then to -35, which picks the second
    // drop. A roll of 30 goes to 0, not below it, and so also picks the second. A drop of weight 0
    // is never picked by a roll in range.
    for (const auto& prop : entry.prop_list) {
        r -= prop->ratio;
        if (r < 0) return prop;
    }
    return nullptr;
}
