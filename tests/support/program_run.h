// Runs the talvern program that was built beside the test, as a user runs
// it, with its standard output and error caught in files: pipes would need
// both read at once to keep a chatty child from blocking. Line ends are
// read as LF on both systems.
#pragma once

#include <string>
#include <vector>

namespace cli_test {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A path in the temporary folder that no other test run uses, ending in
// "." and `what`.
std::string TemporaryPath(const char* what);

// A file in the test program's own folder, and a program there by its name
// without extension.
std::string BesideTest(const std::string& fileName);
std::string ProgramBesideTest(const std::string& name);

class ProgramRun {
public:
    // Starts the program with these arguments; standard input is empty,
    // or on Linux with pipedInput a pipe that WriteInput feeds.
    ProgramRun(const std::string& program, const std::vector<std::string>& arguments, bool pipedInput = false);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // What it has written to standard output so far.
    std::string OutputSoFar() const;
#ifndef _WIN32
    void Signal(int signalNumber) const;
    void WriteInput(const std::string& bytes) const;
    void CloseInput();
#endif
    // Waits for the end: the exit status (or 128 + the signal) and output.
    RunResult Wait();

private:
    std::string outPath_;
    std::string errPath_;
#ifdef _WIN32
    void* process_ = nullptr;
#else
    int pid_ = -1;
    int input_ = -1;
#endif
};

// Starts and waits.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace cli_test
