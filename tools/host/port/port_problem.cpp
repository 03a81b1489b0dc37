/*
 * Finds the reason for a refused port by trying suspects in turn: settings missing, device name
 * refused, settings refused, device held by this program, and last the device itself through
 * LookAtDevice. The driver's own parser judges name and settings, so a message about them follows
 * what the driver accepts.
 */
#include "port/port_problem.h"

#include <algorithm>
#include <vector>

#include "port/device_watch.h"
#include "platform/line_settings_description.h"
#include "port/line_settings.h"

namespace host {

namespace {

// Whether the driver's own parser takes these settings after this device.
bool Accepted(const PortName& name, const std::string& settings) {
    platform::LineSettings parsed{};
    return platform::ParseLineSettings((name.device + ":" + settings).c_str(), parsed);
}

// Keeps empty parts, so "9600,,8,1" still gives four and each part stays at its own position;
// empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1) {
        parts.push_back(text.substr(start, end - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// What is wrong with the settings, beginning with them: the part the parser stops at: each part of "9600,n,8,1" tried in place
// of the same part of a description it takes, each key alone; the parser
// itself is the judge, so this can never disagree with it.
std::string RefusedPart(const PortName& name) {
    const std::string& settings = name.settings;
    const std::string trimmed = Trimmed(settings);
    const std::string refused = "\"" + settings + "\" are not understood";
    // A leading digit picks the comma form, anything else the key form. Blank settings take the
    // key branch, where no part is tried, and get the general sentence.
    if (!trimmed.empty() && trimmed[0] >= '0' && trimmed[0] <= '9') {
        static const char* const kReference[] = {"9600", "n", "8", "1", "x"};
        static const char* const kMeaning[] = {"the speed is a number such as 9600",
                                               "the parity is one of n, e, o, m, s",
                                               "the data bits are 5 to 8", "the stop bits are 1, 1.5 or 2",
                                               "a fifth part is x (XON/XOFF) or p (hardware handshake)"};
        const std::vector<std::string> parts = Split(settings, ',');
        if (parts.size() < 4) {
            return "\"" + settings + "\" have " + std::to_string(parts.size()) +
                   " of the four parts speed, parity, data bits and stop bits";
        }
        // Both tables have five entries, so the count must be at most five before parts index
        // them.
        if (parts.size() > 5) return "\"" + settings + "\" have more than five parts";
        for (size_t i = 0; i < parts.size(); ++i) {
            std::string trial;
            // For "9600,q,8,1" the first trial is "9600,n,8,1" and the second "9600,q,8,1": with
            // reference values in all other places, a refusal points to the q.
            for (size_t j = 0; j < std::max<size_t>(parts.size(), 4); ++j) {
                trial += (j ? "," : "") + (j == i ? parts[i] : std::string(kReference[j]));
            }
            if (!Accepted(name, trial)) return refused + " at \"" + Trimmed(parts[i]) + "\": " + kMeaning[i];
        }
    } else {
        for (const std::string& part : Split(settings, ' ')) {
            if (!part.empty() && !Accepted(name, part)) {
                return refused + " at \"" + part + "\": the keys are baud, parity, data, stop, xon, odsr, octs, idsr, dtr, rts "
                       "and to, each with = and its value";
            }
        }
    }
    // Reached when each part passes by itself and only the combination is refused, so that no
    // single part can be blamed.
    return refused;
}

}  // namespace

PortProblem DiagnosePort(const PortName& name) {
    if (!name.hasSettings) {
        return {PortFault::Settings, "no line settings after the device name: add them after a colon, as in " +
                                         name.given + ":" + kDefaultLineSettings};
    }
    // Windows' parser takes only COM port names before the settings.
    if (!Accepted(name, kDefaultLineSettings)) {
        return {PortFault::Settings, "the driver's port parser refuses the device name \"" + name.device +
                                         "\": name a COM port, as in COM3:" + kDefaultLineSettings};
    }
    // The device name passed with the default settings just above, so a refusal here is down to
    // the settings.
    if (!Accepted(name, name.settings)) {
        return {PortFault::Settings, "the line settings " + RefusedPart(name) + "; they read like " +
                                         kDefaultLineSettings + " or baud=9600 parity=n data=8 stop=1"};
    }
    // Asked before LookAtDevice, which blames another program for a held device.
    if (HeldByThisProgram(name.device)) {
        return {PortFault::Busy, "held by this program: it has " + name.device + WhereItLeads(name) +
                                     " open already, in another session or through another copy of the driver"};
    }
    return LookAtDevice(name);
}

}  // namespace host
