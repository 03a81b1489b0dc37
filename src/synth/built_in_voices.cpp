// The synthesizer's six built-in voices, in a file of their own so that
// talvern's settings check knows the voice commands as the driver sends them.
#include "synth/built_in_voices.h"

// Ends with a row whose name is empty.
const BuiltInVoice builtInVoices[7] = {
    {"John", " @V1 @D0 @Q0 ", 5, 9, 8},    {"Henry", " @V2 @D0 @Q0 ", 5, 9, 6},
    {"Sidney", " @V3 @D0 @Q0 ", 5, 9, 9},  {"Susan", " @V4 @D0 @Q0 ", 5, 9, 11},
    {"Carol", " @V5 @D0 @Q0 ", 5, 9, 10},  {"Laura", " @V6 @D0 @Q0 ", 5, 9, 12},
    {"", "", 0, 0, 0},
};
