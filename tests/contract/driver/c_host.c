/* A host written in plain C, as a screen reader would be: it loads the
 * library, takes the driver object from the first export and calls its
 * operations by their position in the object's table, with function types of
 * its own, and unloads it at the end. It knows nothing of the library's
 * headers.
 *
 * Usage: c_host LIBRARY [EMULATOR_INFO]. With the emulator's info file it also
 * opens the emulated synthesizer's port. Prints one line per failed check;
 * exit status 0 when every check passed. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#ifdef _WIN32
#include <windows.h>
#ifdef __i386__
#define METHOD __attribute__((thiscall))
#define STDCALL __stdcall
#else /* 64-bit Windows has one calling convention: the object comes first */
#define METHOD
#define STDCALL
#endif
typedef HMODULE Library;
static Library LoadDriver(const char* path) { return LoadLibraryA(path); }
static int UnloadDriver(Library library) { return FreeLibrary(library) != 0; }
static void* Export(Library library, int ordinal) {
    return (void*)GetProcAddress(library, MAKEINTRESOURCEA(ordinal));
}
#else
#include <dlfcn.h>
#define METHOD
#define STDCALL
typedef void* Library;
static Library LoadDriver(const char* path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }
static int UnloadDriver(Library library) { return dlclose(library) == 0; }
static void* Export(Library library, int ordinal) {
    return dlsym(library, ordinal == 1 ? "GetTTSInterface" : "GetTTSInterfaceVersion");
}
#endif

/* The object as a host sees it: its first word points at the table. */
typedef struct Driver {
    void** table;
} Driver;
typedef Driver* Object;
typedef int32_t (*GetInterfaceFn)(Object*);
typedef int32_t (*GetVersionFn)(void);
typedef int32_t(METHOD* Int32Fn)(Object);
typedef uint16_t(METHOD* Int16Fn)(Object);
typedef const char*(METHOD* TextFn)(Object);
typedef const char*(METHOD* TextOfIntFn)(Object, uint32_t);
typedef int32_t(METHOD* Int32OfIntFn)(Object, uint32_t);
typedef void(METHOD* VoidOfIntFn)(Object, int32_t);
typedef void(METHOD* VoidOfThreeFn)(Object, uint32_t, uint32_t, uint32_t);
typedef int32_t (*CallbackFn)(int32_t, int32_t);
typedef int32_t(METHOD* SetCallbackFn)(Object, CallbackFn, int32_t);
typedef int32_t(METHOD* EnumFn)(Object, const char**, uint32_t, uint16_t*);
typedef void*(METHOD* DestroyFn)(Object, uint32_t);
typedef int32_t(METHOD* Int32OfTextFn)(Object, const char*);
typedef int32_t(METHOD* OpenFn)(Object, uint32_t, const char*, uint32_t, uint32_t);

static int failures = 0;
static Object driver;

#define CHECK(condition, ...)                     \
    do {                                          \
        if (!(condition)) {                       \
            printf("FAILED %s:%d: ", __FILE__, __LINE__); \
            printf(__VA_ARGS__);                  \
            printf("\n");                         \
            ++failures;                           \
        }                                         \
    } while (0)

/* Entry n (counted from 1) of the table. */
static void* Entry(int n) { return driver->table[n - 1]; }
static int32_t CallInt32(int n) { return ((Int32Fn)Entry(n))(driver); }
static uint16_t CallInt16(int n) { return ((Int16Fn)Entry(n))(driver); }
static const char* CallText(int n) { return ((TextFn)Entry(n))(driver); }

static int32_t callbackCalls, callbackFirst, callbackSecond;
static int32_t RecordingCallback(int32_t userValue, int32_t indexNumber) {
    ++callbackCalls;
    callbackFirst = userValue;
    callbackSecond = indexNumber;
    return 77;
}
/* The common form of Win32 callbacks: it pops its own arguments. */
static int32_t STDCALL RecordingStdcallCallback(int32_t userValue, int32_t indexNumber) {
    return RecordingCallback(userValue, indexNumber) + 1;
}

static void CheckZeroBeforeOpen(void) {
    static const int int32Getters[] = {1, 2, 8, 9, 12, 13, 21, 23, 24, 25, 26};
    static const int int16Getters[] = {3, 4, 5, 10, 11, 22, 27, 29, 58};
    static const int textGetters[] = {6, 7, 40};
    size_t i;
    uint16_t count = 99;
    const char* list[50];
    for (i = 0; i < sizeof int32Getters / sizeof int32Getters[0]; ++i)
        CHECK(CallInt32(int32Getters[i]) == 0, "entry %d gives %d before Open", int32Getters[i],
              CallInt32(int32Getters[i]));
    for (i = 0; i < sizeof int16Getters / sizeof int16Getters[0]; ++i)
        CHECK(CallInt16(int16Getters[i]) == 0, "entry %d gives %u before Open", int16Getters[i],
              CallInt16(int16Getters[i]));
    for (i = 0; i < sizeof textGetters / sizeof textGetters[0]; ++i)
        CHECK(CallText(textGetters[i])[0] == '\0', "entry %d is not empty before Open", textGetters[i]);
    CHECK(((EnumFn)Entry(36))(driver, list, 0, &count) == 0 && count == 0, "EnumVoices lists %u voices", count);
    count = 99;
    CHECK(((EnumFn)Entry(45))(driver, list, 0, &count) == 0 && count == 0, "EnumLanguages lists %u", count);
}

static void CheckRanges(void) {
    CHECK(CallInt32(55) == 0, "InitRanges result");
    CHECK(CallInt32(8) == 9 && CallInt32(9) == 1, "speed range %d..%d", CallInt32(9), CallInt32(8));
    CHECK(CallInt16(10) == 15 && CallInt16(11) == 0, "pitch range %u..%u", CallInt16(11), CallInt16(10));
    CHECK(CallInt32(12) == 15 && CallInt32(13) == 0, "volume range %d..%d", CallInt32(13), CallInt32(12));
    CHECK(CallInt32(21) == 1 && CallInt16(22) == 1 && CallInt32(23) == 1, "increases");
}

static void CheckFixedResults(void) {
    CHECK(CallInt16(28) == 0, "ReportZeroShort");
    CHECK(CallInt32(43) == 1 && CallInt32(48) == 1 && CallInt32(50) == 1, "ReportTrue entries");
    CHECK(CallInt32(52) == 0, "ReportZero");
    CHECK(((Int32OfIntFn)Entry(46))(driver, 12345) == 119, "ReportValue119");
    CHECK(((Int32OfIntFn)Entry(51))(driver, 7) == 0 && ((Int32OfIntFn)Entry(54))(driver, 7) == 0, "ReportZeroArg");
    ((VoidOfThreeFn)Entry(44))(driver, 1, 2, 3);
    ((VoidOfIntFn)Entry(47))(driver, 5);
    ((VoidOfIntFn)Entry(49))(driver, 6);
    CHECK(CallInt32(8) == 9 && CallInt16(10) == 15, "IgnoreThree or the options changed a field");
    CHECK((uint32_t)CallInt32(59) == 0x03200000u, "GetInterfaceVersion %08x", (unsigned)CallInt32(59));
}

static void CheckBuilders(void) {
    /* With the ranges set: speed is held within 1..9, pitch and volume pick a digit. */
    CHECK(strcmp(((TextOfIntFn)Entry(16))(driver, 12), " @W9 ") == 0, "SpeedCommand(12)");
    CHECK(strcmp(((TextOfIntFn)Entry(17))(driver, 10), " @FA ") == 0, "PitchCommand(10)");
    CHECK(strcmp(((TextOfIntFn)Entry(18))(driver, 0xFFFFFFFFu), " @AF ") == 0, "VolumeCommand(-1)");
    CHECK(strcmp(((TextOfIntFn)Entry(14))(driver, 70000), "\x1b" "4464\x1b") == 0, "IndexCommand(70000)");
    CHECK(strcmp(CallText(20), "\r") == 0, "FlushCommand");
}

static void CheckCallback(void) {
    SetCallbackFn setCallback = (SetCallbackFn)Entry(34);
    Int32OfIntFn notify = (Int32OfIntFn)Entry(60);
    CHECK(notify(driver, 3) == 0, "NotifyIndex without a callback");
    CHECK(setCallback(driver, RecordingCallback, 5) == 0, "SetIndexCallback result");
    CHECK(notify(driver, 12) == 77, "NotifyIndex passes the callback's result");
    CHECK(callbackCalls == 1 && callbackFirst == 5 && callbackSecond == 12, "callback got (%d, %d)", callbackFirst,
          callbackSecond);
    /* Both values are 32 bits on every build, the sign bit included. */
    CHECK(setCallback(driver, RecordingCallback, INT32_MIN) == 0 && notify(driver, 0x80000001u) == 77 &&
              callbackFirst == INT32_MIN && callbackSecond == INT32_MIN + 1,
          "callback got (%d, %d) for the smallest values", callbackFirst, callbackSecond);
    setCallback(driver, NULL, 0);
    CHECK(notify(driver, 4) == 0 && callbackCalls == 2, "a null callback turns notification off");
}

/* A callback that removes its own arguments must leave the driver's stack as
 * it was: many calls in a row would otherwise walk the stack away. */
static void CheckStdcallCallback(void) {
    int i;
    int wrong = 0;
    callbackCalls = 0;
    ((SetCallbackFn)Entry(34))(driver, (CallbackFn)RecordingStdcallCallback, 9);
    for (i = 1; i <= 1000; ++i) {
        if (((Int32OfIntFn)Entry(60))(driver, (uint32_t)i) != 78 || callbackFirst != 9 || callbackSecond != i) ++wrong;
    }
    CHECK(wrong == 0 && callbackCalls == 1000, "stdcall callback: %d of %d calls wrong", wrong, callbackCalls);
    ((SetCallbackFn)Entry(34))(driver, NULL, 0);
}

/* Calls that make the library allocate, so that unloading it must release
 * what they left: a failed Open, speech and an index query with no port. */
static void CheckWithoutDevice(void) {
    CHECK(((OpenFn)Entry(41))(driver, 0, "talvern-no-such-port:9600,n,8,1", 0, 0) == 143,
          "Open of a missing device gives 143");
    CHECK(((Int32OfTextFn)Entry(30))(driver, "one \x1b" "5\x1b two") == 0, "Speak with no port");
    CHECK(CallInt32(35) == 0, "QueryIndexPosition with no port");
}

/* Entries that the driver's own operations call, replaced in a copy of the
 * table by wrappers that count each call and pass it on. */
enum { kSpeak = 30, kReadSettings = 53, kInitRanges = 55, kBuildVoiceTable = 56, kQueryLanguages = 61 };
static void* originalTable[61];
static void* watchedTable[61];
static int entryCalls[62];
static int32_t METHOD CountSpeak(Object self, const char* text) {
    ++entryCalls[kSpeak];
    return ((Int32OfTextFn)originalTable[kSpeak - 1])(self, text);
}
static int32_t METHOD CountReadSettings(Object self, const char* path) {
    ++entryCalls[kReadSettings];
    return ((Int32OfTextFn)originalTable[kReadSettings - 1])(self, path);
}
static int32_t METHOD CountInitRanges(Object self) {
    ++entryCalls[kInitRanges];
    return ((Int32Fn)originalTable[kInitRanges - 1])(self);
}
static int32_t METHOD CountBuildVoiceTable(Object self) {
    ++entryCalls[kBuildVoiceTable];
    return ((Int32Fn)originalTable[kBuildVoiceTable - 1])(self);
}
static int32_t METHOD CountQueryLanguages(Object self) {
    ++entryCalls[kQueryLanguages];
    return ((Int32Fn)originalTable[kQueryLanguages - 1])(self);
}

/* The port description from the emulator's info file ("port=..."). */
static int ReadPort(const char* infoPath, char* port, size_t size) {
    char line[300];
    int found = 0;
    FILE* info = fopen(infoPath, "r");
    if (info == NULL) return 0;
    while (!found && fgets(line, sizeof line, info) != NULL) {
        if (strncmp(line, "port=", 5) != 0) continue;
        line[strcspn(line, "\r\n")] = '\0';
        found = strlen(line + 5) < size;
        if (found) strcpy(port, line + 5);
    }
    fclose(info);
    return found;
}

/* A host that watches the table sees the calls one operation makes of
 * another: Open's of InitRanges, ReadSettings, BuildVoiceTable and
 * QueryLanguages, and StopSpeech's of Speak. */
static void CheckCallsThroughTheTable(const char* port) {
    void** ownTable = driver->table;
    memcpy(originalTable, ownTable, sizeof originalTable);
    memcpy(watchedTable, ownTable, sizeof watchedTable);
    watchedTable[kSpeak - 1] = (void*)CountSpeak;
    watchedTable[kReadSettings - 1] = (void*)CountReadSettings;
    watchedTable[kInitRanges - 1] = (void*)CountInitRanges;
    watchedTable[kBuildVoiceTable - 1] = (void*)CountBuildVoiceTable;
    watchedTable[kQueryLanguages - 1] = (void*)CountQueryLanguages;
    driver->table = watchedTable;

    CHECK(((OpenFn)Entry(41))(driver, 0, port, 0, 0) == 0, "Open of %s", port);
    CHECK(entryCalls[kInitRanges] == 1, "Open called InitRanges %d times", entryCalls[kInitRanges]);
    CHECK(entryCalls[kReadSettings] == 1, "Open called ReadSettings %d times", entryCalls[kReadSettings]);
    CHECK(entryCalls[kBuildVoiceTable] == 1, "Open called BuildVoiceTable %d times", entryCalls[kBuildVoiceTable]);
    CHECK(entryCalls[kQueryLanguages] >= 1, "Open did not call QueryLanguages");
    CHECK(entryCalls[kSpeak] == 0, "Open called Speak");
    CHECK(CallInt32(31) == 0, "StopSpeech result");
    CHECK(entryCalls[kSpeak] == 1, "StopSpeech called Speak %d times", entryCalls[kSpeak]);
    CHECK(CallInt32(42) == 0, "Close result");
    driver->table = ownTable;
}

int main(int argc, char** argv) {
    Library library;
    GetInterfaceFn getInterface;
    GetVersionFn getVersion;
    Object second = NULL;
    char port[200];
    if (argc != 2 && argc != 3) {
        fprintf(stderr, "usage: c_host LIBRARY [EMULATOR_INFO]\n");
        return 2;
    }
    library = LoadDriver(argv[1]);
    if (library == NULL) {
        fprintf(stderr, "cannot load %s\n", argv[1]);
        return 2;
    }
    getInterface = (GetInterfaceFn)Export(library, 1);
    getVersion = (GetVersionFn)Export(library, 2);
    CHECK(getInterface != NULL && getVersion != NULL, "exports missing");
    if (argc == 3 && !ReadPort(argv[2], port, sizeof port)) {
        fprintf(stderr, "no port in %s\n", argv[2]);
        return 2;
    }
    if (failures) return 1;

    CHECK((uint32_t)getVersion() == 0x03200000u, "GetTTSInterfaceVersion gives %08x", (unsigned)getVersion());
    CHECK(getInterface(&driver) == 0 && driver != NULL, "GetTTSInterface");
    CHECK(getInterface(&second) == 0 && second == driver, "a second GetTTSInterface gives another object");
    CHECK(getInterface(NULL) == 0, "GetTTSInterface with nowhere to write");

    CheckZeroBeforeOpen();
    CheckRanges();
    CheckFixedResults();
    CheckBuilders();
    CheckCallback();
    CheckStdcallCallback();
    if (argc == 3) CheckCallsThroughTheTable(port);

    /* The 61st entry is the language query: with no port open it answers 148. */
    CHECK(CallInt32(61) == 148, "QueryLanguages without a port gives %d", CallInt32(61));
    CHECK(((DestroyFn)Entry(57))(driver, 0) == (void*)driver, "Destroy returns the object");
    CHECK((uint32_t)getVersion() == 0x03200000u && CallInt32(8) == 9, "the object is usable after Destroy");
    CheckWithoutDevice();
    CHECK(UnloadDriver(library), "unloading the library");

    if (failures == 0) printf("all checks passed\n");
    return failures == 0 ? 0 : 1;
}
