#include "transcript.h"

namespace emulator {

namespace {

std::string Quoted(std::string_view bytes, bool json) {
    std::string quoted = "\"";
    for (unsigned char byte : bytes) {
        char escape[8] = {};
        if (byte == '"' || byte == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(byte);
        } else if (byte == '\r') {
            quoted += "\\r";
        } else if (byte == '\n') {
            quoted += "\\n";
        } else if (byte == '\t') {
            quoted += "\\t";
        } else if (byte >= 0x20 && byte < 0x7F) {
            quoted += static_cast<char>(byte);
        } else {
            std::snprintf(escape, sizeof escape, json ? "\\u%04x" : "\\x%02x", byte);
            quoted += escape;
        }
    }
    return quoted + '"';
}

}  // namespace

void Transcript::Log(double seconds, std::string_view event, std::initializer_list<Field> fields) {
    std::string line;
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", seconds);
    if (json_) {
        line = std::string("{\"t\":") + time + ",\"event\":" + Quoted(event, true);
        for (const Field& field : fields) {
            line += "," + Quoted(field.key, true) + ":" + (field.isNumber ? field.text : Quoted(field.text, true));
        }
        line += "}";
    } else {
        line = std::string(time) + " " + std::string(event);
        for (const Field& field : fields) {
            line += " ";
            if (field.key != "value" && field.key != "text") line += field.key + "=";
            line += field.isNumber ? field.text : Quoted(field.text, false);
        }
    }
    line += "\n";
    std::fputs(line.c_str(), out_);
    std::fflush(out_);
}

}  // namespace emulator
