#pragma once

// An owned prop.
struct UserProp {
    int prop_id = 0;
    int num = 0;
    float ratio = 0.0f;
};
