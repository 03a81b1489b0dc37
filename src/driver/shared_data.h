#pragma once

class TTSInterface;

// The one driver object, published by its base constructor; never cleared.
extern TTSInterface* driverInstance;
// Where GetVoiceName, GetLanguage and GetSynthName return their text.
extern char stringReturnBuffer[200];
// Returned where nothing is found; never written.
extern const char emptyString[1];
