/*
 * Storage for the shared globals, constant-initialized before any constructor stores into them.
 */
#include "driver/shared_data.h"

TTSInterface* driverInstance = nullptr;
char stringReturnBuffer[200];
const char emptyString[1] = "";
