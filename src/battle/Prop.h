#pragma once

#include <string>

// One possible drop of an enemy kind.
struct Prop {
    int prop_id = 0; // drop kind 1..6, turned into a pool number by the enemy unit
    std::string name;
    int num = 0;   // objects dropped when this entry is drawn
    int ratio = 0; // draw weight
};
