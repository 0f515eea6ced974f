// "Config/MoneyProps.xml": the power-up records and their lookups.
#include "battle/MoneyPropConfig.h"
#include "config_xml.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzConfig<MoneyPropConfig>(data, size, "Config/MoneyProps.xml",
                                       [](const MoneyPropConfig& c) {
                                           for (const auto& [id, prop] : c.money_prop_list)
                                               if (prop->cost < 0 || prop->num < 0) std::abort();
                                           // The lookups run for every input, also when the list
                                           // stayed empty, so both the found and the not-found
                                           // paths are reached. Their results are dropped: only a
                                           // crash or a sanitizer report counts here.
                                           c.getMoneyPropByPropId(15);
                                           c.getMoneyPropByPropName("Speed");
                                       });
}
