#pragma once

#include "battle/KeyedTable.h"
#include "battle/MoneyProp.h"

#include <memory>
#include <string_view>

// The power-up prop table "Config/MoneyProps.xml". One process-wide instance.
class MoneyPropConfig {
public:
    static MoneyPropConfig& Instance();
    static void ResetStatics();

    // Reads "Config/MoneyProps.xml"; a fault is logged, ends the load there and answers false.
    bool Load();
    [[nodiscard]] bool LoadFromText(std::string_view text, std::string_view file);

    // "FirePower" 15, "FixBox" 11, "Shield" 14, "Speed" 12, anything else -1 (exact match).
    static int StringToPropId(std::string_view name);
    // The first record, in table order, with this prop id; none if no record matches.
    std::shared_ptr<const MoneyProp> getMoneyPropByPropId(int prop_id) const;
    std::shared_ptr<const MoneyProp> getMoneyPropByPropName(std::string_view name) const;

    // Ranges a file is held to; a value outside one is refused with its element and line.
    static constexpr int kMaxNum = 100000;
    static constexpr float kMaxRatio = 1000.0f;
    static constexpr int kMaxCost = 1000000000;

    KeyedTable<MoneyProp> money_prop_list; // by item id

private:
    static std::unique_ptr<MoneyPropConfig> instance;
};
