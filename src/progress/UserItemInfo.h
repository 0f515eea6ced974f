#pragma once

// Count of one item.
struct UserItemInfo {
    int item_id = 0;
    int num = 0;
};
