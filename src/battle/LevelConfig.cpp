#include "battle/LevelConfig.h"

#include "battle/ConfigXml.h"
#include "battle/Utils.h"
#include "platform/core/StaticState.h"
#include "platform/log/Log.h"

using platform::Log;

TANK_STATIC_STATE(LevelConfig, instance);

LevelConfig& LevelConfig::Instance() {
    // Made on first use with empty tables; nothing is read until Load or LoadFromText is called.
    if (!instance) instance = std::make_unique<LevelConfig>();
    return *instance;
}

void LevelConfig::ResetStatics() { platform::StaticStates::reset("LevelConfig"); }

bool LevelConfig::Load() {
    constexpr std::string_view kFile = "Config/Levels.xml";
    const std::optional<std::string> text = Utils::LoadConfig(kFile);
    if (!text) {
        Log::error("{}: resource not found; no levels loaded", kFile);
        return false;
    }
    return LoadFromText(*text, kFile);
}

bool LevelConfig::LoadFromText(std::string_view text, std::string_view file) {
    ConfigXml xml;
    if (!xml.parse(text, std::string(file))) return false;
    const pugi::xml_node root = xml.root();

    // Counted before any child is checked, so a load that stops early can leave this above
    // levels.size(): three children with a fault in the second give 3 here and one stored level.
    levels_num = static_cast<int>(std::distance(root.begin(), root.end()));
    // Emptied only once the text has parsed, so unparsable text leaves the earlier table in place.
    levels = {};
    for (pugi::xml_node levelNode : root.children()) {
        if (!xml.isElement(levelNode, "level")) return false;
        auto level = std::make_shared<LevelInfo>();
        if (!xml.readInt(levelNode, "LevelId", level->level_id) ||
            !xml.readText(levelNode, "Name", level->level_name))
            return false;
        level->sub_level_num = static_cast<int>(std::distance(levelNode.begin(), levelNode.end()));
        if (!xml.readFloat(levelNode, "WaveInterval", level->wave_interval, kMinWaveInterval,
                           kMaxWaveInterval))
            return false;

        for (pugi::xml_node subNode : levelNode.children()) {
            if (!xml.isElement(subNode, "sub-level")) return false;
            auto sub = std::make_shared<SubLevelInfo>();
            if (!xml.readInt(subNode, "SubLevelId", sub->sub_level_id) ||
                !xml.readText(subNode, "Name", sub->sub_level_name) ||
                !xml.readInt(subNode, "NpcNum", sub->npc_num, 1, kMaxUnitsPerWave) ||
                !xml.readInt(subNode, "WaveNum", sub->wave_num, 1, kMaxWaves) ||
                !xml.readFloat(subNode, "WaveInterval", sub->wave_interval, kMinWaveInterval,
                               kMaxWaveInterval))
                return false;

            for (pugi::xml_node npcNode : subNode.children()) {
                if (!xml.isElement(npcNode, "enemy group")) return false;
                auto npc = std::make_shared<NpcInfo>();
                if (!xml.readInt(npcNode, "NpcId", npc->npc_id) ||
                    !xml.readFloat(npcNode, "Blood", npc->blood, 0.001f, kMaxBlood) ||
                    !xml.readFloat(npcNode, "Damage", npc->damage, 0.0f, kMaxDamage) ||
                    !xml.readInt(npcNode, "Num", npc->num, 0, kMaxGroupEntries) ||
                    !xml.readInt(npcNode, "Boss", npc->boss, 0, 1))
                    return false;

                // The id is copied first because the record is moved away in the next call, and
                // the error report still needs it.
                const int key = npc->npc_id;
                if (!sub->npcs.tryAdd(key, std::move(npc))) {
                    xml.reportRepeated(npcNode, "NpcId", key, "in this sub-level");
                    return false;
                }
            }
            const int key = sub->sub_level_id;
            if (!level->sub_levels.tryAdd(key, std::move(sub))) {
                xml.reportRepeated(subNode, "SubLevelId", key, "in this level");
                return false;
            }
        }
        // A level becomes visible to lookups only here, so a fault inside the third level leaves
        // the first two and nothing of the third.
        const int key = level->level_id;
        if (!levels.tryAdd(key, std::move(level))) {
            xml.reportRepeated(levelNode, "LevelId", key, "in the file");
            return false;
        }
    }
    return true;
}

std::shared_ptr<const LevelInfo> LevelConfig::getLevel(int level_id) const {
    return levels.find(level_id);
}

std::shared_ptr<const SubLevelInfo> LevelConfig::getSubLevel(int level_id, int sub_level_id) const {
    const std::shared_ptr<const LevelInfo> level = getLevel(level_id);
    if (!level) return nullptr;
    return level->sub_levels.find(sub_level_id);
}

std::unordered_map<std::string, int>
LevelConfig::getNextLevelAndSubLevelId(int currentLevelId, int currentSubLevelId) const {
    int level = 0;
    int sub = 0;
    // Nothing passed yet, so play starts at 1-1.
    if (currentLevelId == 0 && currentSubLevelId == 0) {
        level = 1;
        sub = 1;
    } else if (currentLevelId == 0) {
        // A sub-level without a level has no successor; 0-0 is the answer.
        level = 0;
        sub = 0;
    } else if (currentSubLevelId == 0) {
        // No sub-level of this level is passed yet, so its first one is next.
        level = currentLevelId;
        sub = 1;
    } else if (currentSubLevelId == max_sub_level_num) {
        // With the default of 3 sub-levels, 2-3 leads to 3-1, while 2-2 falls through to the last
        // branch and gives 2-3.
        level = currentLevelId + 1;
        sub = 1;
    } else {
        level = currentLevelId;
        sub = currentSubLevelId + 1;
    }
    return {{"next_level_id", level}, {"next_sub_level_id", sub}};
}
