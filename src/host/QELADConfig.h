#pragma once

// The close area and tap rules of a native advertisement, as the host sends them.
struct QELADConfig {
    bool closeBgBtn = false; // a tap on the close area counts as a click on the advertisement
    bool isTest = false;     // the close area is drawn visibly
    bool isTextBtn = false;  // a tap on the text group counts as a click
    int closeBtnWidth = 0;   // size of the close area
    int closeBtnHeight = 0;
    int closePosX = 0; // anchored position of the close area; the vertical value points down
    int closePosY = 0;
};
