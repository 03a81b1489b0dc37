// A message as the engine speaks it: items, with speech-dispatcher's marks
// by number (an index into the message's names). The engine cuts the text
// into pieces and follows each mark to the device.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "speech/sequence.h"
#include "ssml.h"

namespace speechd {

struct Message {
    std::vector<host::speech::Item> items;
    std::vector<std::string> marks;  // the names of the marks, by their number

    void AddText(std::string_view utf8);
    // A mark the server resumes at ends a clause there, as its sentence does.
    void AddMark(std::string name);
};

// Text and marks as the SSML has them.
Message MessageOf(const std::vector<SsmlPart>& parts);

// Speech-dispatcher resumes a paused message after the last of its own marks
// that was reported, so a pause may only end at one of them.
bool IsResumePoint(std::string_view mark);

}  // namespace speechd
