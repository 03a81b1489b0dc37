// Feeds arbitrary replies to the language query through the serial device's
// test double and checks the result and the list against a plain reading of the
// reply.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver/talvern_tts.h"
#include "fake_platform.h"
#include "fuzz_check.h"
#include "reply_script.h"
#include "serial/comm_port.h"

namespace {

using fuzz::Check;

constexpr size_t kReplyBytes = 512;

long ReadNumber(const std::string& text, int base) { return std::strtol(text.c_str(), nullptr, base); }

// The result and the names, read from the reply as the synthesizer's answer
// is laid out: "L", record count, one byte, record length in hex, one byte,
// the records, a carriage return at the end.
int ReferenceRead(std::string reply, std::vector<std::string>& names) {
    const size_t n = reply.size();
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (n < 18 || reply[0] != 'L' || !isDigit(reply[1]) || reply[n - 1] != '\r' || reply[1] == '0') return 148;
    const long recordLength = ReadNumber(std::string(1, reply[3]), 16);
    if (recordLength == 0) return 148;

    reply.resize(kReplyBytes + 1, '\0');  // what follows the reply reads as zero
    long firstCode = 0;
    for (size_t record = 0, at = 5; record < static_cast<size_t>(reply[1] - '0'); ++record, at += recordLength) {
        reply[at + 5] = '\0';  // a short record's end cuts into the next one
        const long code = ReadNumber(reply.substr(at, 5), 10);
        if (code == firstCode) break;
        if (firstCode == 0) firstCode = code;
        const char* name = TalvernTTS::FindLanguageName(static_cast<int32_t>(code));
        if (name == nullptr) break;
        names.emplace_back(name);
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Input: the script byte of QueueReply, then the device's reply.
    if (size < 1) return 0;
    const uint8_t* const reply = data + 1;

    static TalvernTTS tts;
    CommPort port;
    fuzz::OpenPortOnDouble(port);
    fuzz::QueueReply(data[0], reply, size - 1);
    tts.languageCount = 5;  // left from an earlier query
    tts.port = &port;
    const int32_t result = tts.QueryLanguages();
    tts.port = nullptr;

    Check(fuzz::WriteCount() == 1 && fake::Platform().written == std::string("@L\r", 4),
          "one query with its zero byte");
    Check(fuzz::CallsBeforeReading() == "write 4; sleep 100; rts low; ", "a pause of 100 ms before the read");
    Check(fuzz::RtsLowForReadsOnly(), "RTS low for the reads only");

    const std::string received = fuzz::Received(reply);
    Check(received.size() <= kReplyBytes, "no more than the reply buffer");
    std::vector<std::string> names;
    Check(result == ReferenceRead(received, names), "result as the reply's form says");
    Check(tts.languageCount == static_cast<int32_t>(names.size()), "one entry per record taken");
    for (size_t i = 0; i < names.size(); ++i) Check(names[i] == tts.languages[i], "names in the reply's order");

    const char* list[kLanguageSlotCount];
    uint16_t count = 0xFFFF;
    tts.EnumLanguages(list, 0, &count);
    Check(count == names.size(), "every entry listed");
    return 0;
}
