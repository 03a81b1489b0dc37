/*
 * Runs a program as a child process and hands back its exit code and what it wrote. Output and
 * errors go to two temporary files rather than pipes, so the child cannot stall on a full pipe and
 * its output can be read while it still runs. The constructor starts the child, Wait collects it
 * and reads the files, and the destructor kills a child nobody waited for and deletes the files.
 * Windows and POSIX each have their own way of starting and ending the process behind the same
 * methods.
 */
#include "program_run.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>

#include "process/command_line.h"
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

namespace cli_test {

namespace {

// What the program wrote, with Windows' CR LF line ends read as LF.
std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>{});
#ifdef _WIN32
    // Only the CR is erased, so `at` then stands on the LF and the search goes on from there. A CR
    // without an LF stays.
    for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos;) text.erase(at, 1);
#endif
    return text;
}

int ProcessNumber() {
#ifdef _WIN32
    return static_cast<int>(GetCurrentProcessId());
#else
    return static_cast<int>(getpid());
#endif
}


#ifdef _WIN32
HANDLE Inheritable(const std::string& path, DWORD access, DWORD disposition) {
    // A handle reaches the child only if it is marked inheritable. Sharing both ways lets ReadAll
    // open the file while the child still writes to it.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE file = CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path);
    return file;
}
#endif

}  // namespace

std::string TemporaryPath(const char* what) {
    // The process number keeps test programs running side by side apart, the counter the paths
    // within one, from several threads too. In process 812 the first path for "out" would end in
    // "talvern-run-812-0.out". No file is created here.
    static std::atomic<int> counter{0};
    return (std::filesystem::temp_directory_path() /
            ("talvern-run-" + std::to_string(ProcessNumber()) + "-" + std::to_string(counter++) + "." + what))
        .string();
}

std::string BesideTest(const std::string& fileName) {
#ifdef _WIN32
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return (std::filesystem::path(path).parent_path() / fileName).string();
#else
    // Found from the running executable, so the current directory does not matter.
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / fileName).string();
#endif
}

std::string ProgramBesideTest(const std::string& name) {
#ifdef _WIN32
    return BesideTest(name + ".exe");
#else
    return BesideTest(name);
#endif
}

ProgramRun::ProgramRun(const std::string& program, const std::vector<std::string>& arguments,
                       [[maybe_unused]] bool pipedInput)
    : outPath_(TemporaryPath("out")), errPath_(TemporaryPath("err")) {
#ifdef _WIN32
    // The program's name comes first because the child takes the first word of its command line as
    // argv[0].
    std::string commandLine = host::QuotedArgument(program);
    for (const std::string& argument : arguments) commandLine += " " + host::QuotedArgument(argument);
    HANDLE in = Inheritable("NUL", GENERIC_READ, OPEN_EXISTING);
    HANDLE out = Inheritable(outPath_, GENERIC_WRITE, CREATE_ALWAYS);
    HANDLE err = Inheritable(errPath_, GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION started{};
    const BOOL ok = CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                   &startup, &started);
    // The child has its own copies by now. Closing ours before the check covers a failed start as
    // well.
    CloseHandle(in);
    CloseHandle(out);
    CloseHandle(err);
    if (!ok) throw std::runtime_error("cannot start " + program);
    CloseHandle(started.hThread);
    process_ = started.hProcess;
#else
    // Built before the fork, so that the child need not allocate memory between fork and execv.
    // The pointers borrow from `program` and `arguments`, which outlive the call; execv does not
    // change the strings, hence the casts.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int inputEnds[2] = {-1, -1};
    // Close-on-exec drops the original ends in the child, while the copy that dup2 makes stays
    // open. Otherwise the child would hold the writing end of its own input and never see its end.
    if (pipedInput && pipe2(inputEnds, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("cannot fork");
    if (pid_ == 0) {
        const int in = pipedInput ? inputEnds[0] : open("/dev/null", O_RDONLY);
        const int out = open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // _exit skips the exit handlers and stream buffers copied from the parent. A program that
        // cannot be started therefore shows as exit code 127 from Wait, not as an exception here.
        if (in < 0 || out < 0 || err < 0) _exit(126);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    if (pipedInput) {
        // With the reading end kept open here, a write after the child's death would not fail.
        close(inputEnds[0]);
        input_ = inputEnds[1];
    }
#endif
}

ProgramRun::~ProgramRun() {
#ifdef _WIN32
    // Null once Wait has collected the process.
    if (process_ != nullptr) {
        TerminateProcess(process_, 1);
        CloseHandle(process_);
    }
#else
    CloseInput();
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        // Collects the killed child, which would otherwise remain as a zombie.
        waitpid(pid_, nullptr, 0);
    }
#endif
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove(outPath_, error);
    std::filesystem::remove(errPath_, error);
}

std::string ProgramRun::OutputSoFar() const { return ReadAll(outPath_); }

#ifndef _WIN32
void ProgramRun::Signal(int signalNumber) const { kill(pid_, signalNumber); }

void ProgramRun::WriteInput(const std::string& bytes) const {
    // A partial write counts as a failure too.
    if (write(input_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        throw std::runtime_error("cannot write to the program's input");
    }
}

void ProgramRun::CloseInput() {
    if (input_ >= 0) close(input_);
    // Makes a second call do nothing: both Wait and the destructor come through here.
    input_ = -1;
}
#endif

RunResult ProgramRun::Wait() {
    RunResult result;
#ifdef _WIN32
    WaitForSingleObject(process_, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    CloseHandle(process_);
    process_ = nullptr;
    result.exitCode = static_cast<int>(code);
#else
    // A program that reads its input to the end would otherwise never finish, and the wait below
    // would hang.
    CloseInput();
    int status = 0;
    waitpid(pid_, &status, 0);
    // Tells the destructor that there is no child left to kill.
    pid_ = -1;
    // Death by a signal is reported as shells do it: SIGKILL, number 9, gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
#endif
    result.out = ReadAll(outPath_);
    result.err = ReadAll(errPath_);
    return result;
}

RunResult RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
    // The temporary lives to the end of the statement, so Wait has read the files before the
    // destructor deletes them.
    return ProgramRun(program, arguments).Wait();
}

}  // namespace cli_test
