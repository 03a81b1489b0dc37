/* A host in plain C that uses the host core through its C interface
 * (talvern_host.h), as a screen reader's add-on does, against the emulated
 * synthesizer.
 *
 * Usage: host_api_test DRIVER_LIBRARY EMULATOR_INFO. The emulator's
 * transcript lies beside its info file. Prints one line per failed check;
 * exit status 0 when every check passed. */
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "talvern_host.h"

#ifdef _WIN32
#include <windows.h>
static void SleepMs(unsigned ms) { Sleep(ms); }
/* A port Wine maps to nothing. */
static const char* const kMissingPort = "COM8:9600,n,8,1";
#else
#include <time.h>
/* Splits the milliseconds because nanosleep takes seconds and nanoseconds apart and refuses a
   nanosecond part of a full second or more. For 1500 ms that is 1 s and 500000000 ns. */
static void SleepMs(unsigned ms) {
    struct timespec wait = {(time_t)(ms / 1000), (long)(ms % 1000) * 1000000L};
    nanosleep(&wait, NULL);
}
/* The settings after the colon are well formed, so the missing device is what the open in
   CheckFailures has to fail on. */
static const char* const kMissingPort = "/dev/talvern-no-such-device:9600,n,8,1";
#endif

/* A plain int, not an atomic, so CHECK belongs on the main thread. Record, which the session's
   thread calls, passes what it finds wrong through the event list instead. */
static int failures = 0;

/* A failed check prints and counts, and the test goes on, so one run shows more than the first
   failure. The condition is evaluated once; the message's arguments are evaluated after it, and
   just when it failed. The first argument after the condition must be a format string. The last
   error is read at the time of printing, so it belongs to the latest interface call, which may
   come after the one being checked. */
#define CHECK(condition, ...)                                     \
    do {                                                          \
        if (!(condition)) {                                       \
            printf("FAILED %s:%d: ", __FILE__, __LINE__);         \
            printf(__VA_ARGS__);                                  \
            printf(" (last error: %s)\n", talvern_host_last_error()); \
            ++failures;                                           \
        }                                                         \
    } while (0)

/* What the session reported, written by its thread and read by ours: an
 * event is complete before the count that takes it in. */
#define kMaxEvents 4096
/* The message is not kept: Record looks no further than whether there is one. */
typedef struct Event {
    int32_t kind;
    uint32_t value;
} Event;
static Event events[kMaxEvents];
/* Entries below this count are complete and may be read by the main thread; the entry at the count
   may be half written. */
static atomic_int eventCount;

/* Runs on the session's thread. It fills the entry first and stores the new count last; the other
   way round, the main thread could read an entry before its kind and value were there. */
static void TALVERN_HOST_CALL Record(void* user, int32_t kind, uint32_t value, const char* message) {
    int n = atomic_load(&eventCount);
    (void)user;
    if (message == NULL) kind = -1; /* the interface promises a message, if only "" */
    /* Events beyond the array are dropped. The longest sequence here gives 41 events, far below
       the 4096 it holds. */
    if (n == kMaxEvents) return;
    events[n].kind = kind;
    events[n].value = value;
    atomic_store(&eventCount, n + 1);
}

/* Resets the count and leaves the old entries in place, so readers must stay below the count. Call
   it while no callback can be running: a Record in progress has already read the old count and
   would store that count plus one over the zero. */
static void ForgetEvents(void) { atomic_store(&eventCount, 0); }

/* Waits up to timeoutMs for an event of `kind`; its index, or -1. */
static int WaitForEvent(int32_t kind, int from, unsigned timeoutMs) {
    /* Polls every 5 ms and looks again at all events from `from` on, so an event that came before
       the call is found too. The time is counted in sleeps, not by a clock: 20000 ms means up to
       4001 looks, and somewhat more real time. */
    unsigned waited;
    for (waited = 0; waited <= timeoutMs; waited += 5) {
        int n = atomic_load(&eventCount), i;
        for (i = from; i < n; ++i) {
            if (events[i].kind == kind) return i;
        }
        SleepMs(5);
    }
    return -1;
}

static char driverPath[1024];
/* Device and settings in one text, with a colon between them, as in kMissingPort. main cuts the
   device's name off at the colon for the probe. */
static char portDescription[512];
static char transcriptPath[1024];

/* Takes the port from the info file's "port=" line and derives the transcript's path from the info
   file's own path. Returns 0 if the file cannot be opened or names no port, and main then gives up
   before any check. */
static int ReadInfo(const char* infoPath) {
    char line[512];
    const char* slash;
    FILE* info = fopen(infoPath, "r");
    if (info == NULL) return 0;
    while (fgets(line, sizeof line, info) != NULL) {
        /* Cuts the line at its first CR or LF, so either kind of line end works. A line with
           neither is cut at its end, which changes nothing. */
        line[strcspn(line, "\r\n")] = '\0';
        if (strncmp(line, "port=", 5) == 0) snprintf(portDescription, sizeof portDescription, "%s", line + 5);
    }
    fclose(info);
    slash = strrchr(infoPath, '/');
    /* Keeps the folder with its slash and puts the new name after it: in "/tmp/e/info" the last
       slash is at index 6, so 7 characters are kept and the result is "/tmp/e/transcript.log".
       Without a slash nothing is kept, and the path is relative to the current folder. */
    snprintf(transcriptPath, sizeof transcriptPath, "%.*stranscript.log", slash ? (int)(slash - infoPath + 1) : 0,
             infoPath);
    return portDescription[0] != '\0';
}

/* The transcript from byte `from` on, as one text (the caller frees it). */
static char* TranscriptFrom(long from) {
    /* Gives NULL when the file cannot be opened, and the callers treat that as an empty transcript
       or a failed check. The emulator may still be writing: what it adds after the size is taken
       is left for the next call. */
    char* text;
    long size;
    /* Binary mode, so that offsets count bytes as they lie in the file, with no line end
       translated. */
    FILE* file = fopen(transcriptPath, "rb");
    if (file == NULL) return NULL;
    fseek(file, 0, SEEK_END);
    size = ftell(file) - from;
    /* An offset past the end gives an empty text instead of a negative size. */
    if (size < 0) size = 0;
    text = calloc((size_t)size + 1, 1);
    fseek(file, from, SEEK_SET);
    if (text != NULL) text[fread(text, 1, (size_t)size, file)] = '\0';
    fclose(file);
    return text;
}

/* Taken before a check speaks, as the `from` of later searches, so that commands sent by earlier
   checks are not counted again. A transcript that cannot be read counts as 0, its beginning. */
static long TranscriptSize(void) {
    char* text = TranscriptFrom(0);
    long size = text ? (long)strlen(text) : 0;
    free(text);
    return size;
}

/* How many lines of the transcript from `from` on hold `what`. */
static int TranscriptCount(long from, const char* what) {
    /* Counts occurrences that do not overlap, each search starting behind the last match, so
       `what` must not be empty. An unreadable transcript gives 0. */
    int count = 0;
    char* text = TranscriptFrom(from);
    const char* at = text;
    while (at != NULL && (at = strstr(at, what)) != NULL) {
        ++count;
        at += strlen(what);
    }
    free(text);
    return count;
}

/* Waits up to timeoutMs for `what` to appear in the transcript after `from`. */
static int WaitForTranscript(long from, const char* what, unsigned timeoutMs) {
    /* Reads the file afresh on each look, since the emulator writes it while the test waits. */
    unsigned waited;
    for (waited = 0; waited <= timeoutMs; waited += 10) {
        if (TranscriptCount(from, what) > 0) return 1;
        SleepMs(10);
    }
    return 0;
}

/* The item holds the caller's pointer, not a copy, so the text must outlive the item. The callers
   here pass string literals. */
static talvern_host_item Text(const char* text) {
    talvern_host_item item = {TALVERN_HOST_ITEM_TEXT, 0, text};
    return item;
}
static talvern_host_item Item(int32_t kind, uint32_t value) {
    talvern_host_item item = {kind, value, NULL};
    return item;
}

/* Marks given and marks reported: each once, in order, then done. */
static void CheckMarksThenDone(const uint32_t* marks, int count, const char* what) {
    /* Call it once done has come, after a short sleep where a surplus event is to be caught. Four
       marks need exactly five events: marks at 0 to 3 and done at 4. */
    int n = atomic_load(&eventCount), i;
    CHECK(n == count + 1, "%s: %d events for %d marks and done", what, n, count);
    /* The bound on n keeps the loop off entries left over from an earlier check when too few
       events came. */
    for (i = 0; i < count && i < n; ++i) {
        CHECK(events[i].kind == TALVERN_HOST_EVENT_MARK && events[i].value == marks[i],
              "%s: event %d is %d %u, not mark %u", what, i, events[i].kind, events[i].value, marks[i]);
    }
    if (n > 0) {
        CHECK(events[n - 1].kind == TALVERN_HOST_EVENT_DONE, "%s: the last event is %d", what, events[n - 1].kind);
    }
}

static void CheckFailures(void) {
    /* Starts as some address that is not NULL, so that the check for NULL below proves that the
       failed open itself cleared it. */
    talvern_host_session* session = (talvern_host_session*)&failures;
    int32_t status =
        talvern_host_open("no-such-folder/no-such-driver.library", portDescription, Record, NULL, &session);
    CHECK(status == TALVERN_HOST_ERROR_LIBRARY, "a missing library gives %d", status);
    CHECK(strstr(talvern_host_last_error(), "no-such-driver") != NULL, "the message names the library");
    CHECK(session == NULL, "a failed open leaves a session");

    status = talvern_host_open(driverPath, kMissingPort, Record, NULL, &session);
    CHECK(status == TALVERN_HOST_ERROR_PORT, "a missing port gives %d", status);
    CHECK(talvern_host_last_error()[0] != '\0', "a missing port gives no message");

    status = talvern_host_open(driverPath, NULL, Record, NULL, &session);
    CHECK(status == TALVERN_HOST_ERROR_ARGUMENT, "no port gives %d", status);
    /* Follows a failed open on purpose: the success must also clear the message that failure left.
       The && makes sure that the message is read after the close. */
    CHECK(talvern_host_close(NULL) == TALVERN_HOST_OK && talvern_host_last_error()[0] == '\0',
          "closing no session fails");
}

/* A library that loads but is not the driver: the C interface's own. */
static void CheckNotTheDriver(const char* library) {
    /* The library given here can be loaded, unlike the missing one in CheckFailures, so the open
       has to notice that it is the wrong one. Both cases share a status, and the message tells
       them apart. */
    talvern_host_session* session = NULL;
    int32_t status = talvern_host_open(library, portDescription, Record, NULL, &session);
    CHECK(status == TALVERN_HOST_ERROR_LIBRARY, "a library that is not the driver gives %d", status);
    CHECK(strstr(talvern_host_last_error(), "not a driver library") != NULL, "the message says what is wrong");
}

/* Lists come as one text with a newline after each name. `needed` counts the bytes with the
   terminating zero, whether or not the buffer was large enough. */
static void CheckLists(talvern_host_session* session) {
    char buffer[2048], small[4];
    size_t needed = 0;
    CHECK(talvern_host_voices(session, buffer, sizeof buffer, &needed) == TALVERN_HOST_OK, "no voices");
    CHECK(needed == strlen(buffer) + 1 && strchr(buffer, '\n') != NULL, "the voices: \"%s\"", buffer);
    CHECK(talvern_host_languages(session, buffer, sizeof buffer, &needed) == TALVERN_HOST_OK, "no languages");
    CHECK(strcmp(buffer, "U S English\nUK English\nGerman\n") == 0, "the languages: \"%s\"", buffer);
    /* The three names with their newlines take 12 + 11 + 7 = 30 bytes, so 31 are needed and 4 are
       too few. The buffer must then hold an empty text, not a part of the list. */
    CHECK(talvern_host_languages(session, small, sizeof small, &needed) == TALVERN_HOST_ERROR_BUFFER_TOO_SMALL,
          "a small buffer takes the languages");
    CHECK(needed == strlen("U S English\nUK English\nGerman\n") + 1 && small[0] == '\0', "needed %u",
          (unsigned)needed);
    /* No buffer and size 0 ask for the size alone. At least 1 is needed even on a machine without
       serial ports, for the terminating zero, so a size of 0 is too small in any case. */
    CHECK(talvern_host_serial_ports(NULL, 0, &needed) == TALVERN_HOST_ERROR_BUFFER_TOO_SMALL && needed >= 1,
          "the ports' size");
    CHECK(talvern_host_serial_ports(buffer, sizeof buffer, NULL) == TALVERN_HOST_OK, "the serial ports");
}

/* Later checks build on what this leaves behind: speed 7, pitch 4 and the language en-US.
   CheckSequence and CheckCapitalsAndCharacters look for just these in the transcript. */
static void CheckSettings(talvern_host_session* session) {
    talvern_host_settings settings;
    memset(&settings, 0, sizeof settings);
    CHECK(talvern_host_get_settings(session, &settings) == TALVERN_HOST_OK, "no settings");
    CHECK(settings.min_speed == 1 && settings.max_speed == 9 && settings.min_pitch == 0 && settings.max_pitch == 15 &&
              settings.min_volume == 0 && settings.max_volume == 15,
          "ranges %d-%d %d-%d %d-%d", settings.min_speed, settings.max_speed, settings.min_pitch, settings.max_pitch,
          settings.min_volume, settings.max_volume);
    /* CheckCapitalsAndCharacters needs this: with an increment of 0 the raised pitch and the
       normal one would be the same command. */
    CHECK(settings.upper_case_pitch_increment > 0, "capital pitch increment %d", settings.upper_case_pitch_increment);

    CHECK(talvern_host_set_speed(session, 12) == TALVERN_HOST_ERROR_ARGUMENT, "speed 12 taken");
    CHECK(strstr(talvern_host_last_error(), "1 to 9") != NULL, "the message gives the range");
    CHECK(talvern_host_set_voice(session, "Nobody") == TALVERN_HOST_ERROR_UNKNOWN_VOICE, "an unknown voice taken");
    CHECK(talvern_host_set_language(session, "xx-YY") == TALVERN_HOST_ERROR_UNKNOWN_LANGUAGE, "xx-YY taken");
    /* Languages are taken as a tag, here with an underscore, and also by the device's own name in
       another case: the list says "German". */
    CHECK(talvern_host_set_language(session, "en_GB") == TALVERN_HOST_OK, "en_GB refused");
    CHECK(talvern_host_set_language(session, "german") == TALVERN_HOST_OK, "a device name refused");
    /* Back to en-US last, because CheckSequence expects that no language command is sent. */
    CHECK(talvern_host_set_language(session, "en-US") == TALVERN_HOST_OK, "en-US refused");
    CHECK(talvern_host_set_speed(session, 7) == TALVERN_HOST_OK, "speed 7 refused");
    CHECK(talvern_host_set_pitch(session, 4) == TALVERN_HOST_OK, "pitch 4 refused");
    /* One above the highest volume, 15. */
    CHECK(talvern_host_set_volume(session, 16) == TALVERN_HOST_ERROR_ARGUMENT, "volume 16 taken");
    CHECK(talvern_host_get_settings(session, &settings) == TALVERN_HOST_OK && settings.speed == 7 &&
              settings.pitch == 4,
          "speed %d pitch %d", settings.speed, settings.pitch);
}

static void CheckSequence(talvern_host_session* session) {
    /* The second value is the largest a uint32_t holds, so a mark's whole range must come through.
       It follows mark 11 with no text between, and both must still be reported. */
    static const uint32_t marks[] = {11, 0xFFFFFFFFu, 12, 13};
    const talvern_host_item items[] = {
        Text("One two,"), Item(TALVERN_HOST_ITEM_MARK, 11),  Item(TALVERN_HOST_ITEM_MARK, 0xFFFFFFFFu),
        Text("three"),    Item(TALVERN_HOST_ITEM_SPEED, 3), Text("four"),
        Item(TALVERN_HOST_ITEM_MARK, 12), Item(TALVERN_HOST_ITEM_BREAK, 200), Text("five"),
        Item(TALVERN_HOST_ITEM_MARK, 13)};
    const long from = TranscriptSize();
    ForgetEvents();
    CHECK(talvern_host_speak(session, items, sizeof items / sizeof items[0]) == TALVERN_HOST_OK, "speak");
    CHECK(WaitForEvent(TALVERN_HOST_EVENT_DONE, 0, 20000) >= 0, "no done");
    /* Gives a surplus event after done the time to arrive; otherwise the count could be taken too
       early to see it. */
    SleepMs(100);
    CheckMarksThenDone(marks, 4, "a sequence");
    /* The session's settings where the device lacks them, then the
     * sequence's speed; the language it was given at the opening it holds. */
    CHECK(TranscriptCount(from, " speed 7") == 1 && TranscriptCount(from, " speed 3") == 1, "speeds sent");
    CHECK(TranscriptCount(from, " pitch \"4\"") == 1, "pitch not sent");
    CHECK(TranscriptCount(from, "name=\"U S English\"") == 0, "the language the device holds sent again");
}

static void CheckCapitalsAndCharacters(talvern_host_session* session) {
    const talvern_host_item items[] = {Item(TALVERN_HOST_ITEM_CAPITAL_PITCH, 1),
                                       Item(TALVERN_HOST_ITEM_CHARACTER_MODE, 1),
                                       Text("AB"),
                                       Item(TALVERN_HOST_ITEM_CAPITAL_PITCH, 0),
                                       Item(TALVERN_HOST_ITEM_CHARACTER_MODE, 0),
                                       Text("done")};
    const long from = TranscriptSize();
    talvern_host_settings settings;
    char raised[32];
    int capital;
    talvern_host_get_settings(session, &settings);
    /* The transcript shows pitch as one character, a hexadecimal digit, and 15 is the highest
       pitch. From pitch 4 an increment of 9 would give 13, shown as "D"; an increment of 14 would
       give 18, held at 15 and shown as "F". */
    capital = settings.pitch + settings.upper_case_pitch_increment;
    snprintf(raised, sizeof raised, " pitch \"%c\"", "0123456789ABCDEF"[capital > 15 ? 15 : capital]);
    ForgetEvents();
    CHECK(talvern_host_speak(session, items, sizeof items / sizeof items[0]) == TALVERN_HOST_OK, "speak");
    CHECK(WaitForEvent(TALVERN_HOST_EVENT_DONE, 0, 20000) >= 0, "no done");
    CHECK(TranscriptCount(from, raised) == 1, "no%s for the capitals", raised);
    /* The device already holds pitch 4 from CheckSequence, so the one command counted here is the
       return after the capitals. */
    CHECK(TranscriptCount(from, " pitch \"4\"") == 1, "the pitch not back");
    CHECK(TranscriptCount(from, "A B\"") == 1, "the letters not one by one");
}

/* A voice chosen by name, and a language for a part of a sequence: the
 * device is told each once, and the session's language comes back. */
static void CheckVoiceAndLanguage(talvern_host_session* session) {
    /* The empty language ends the German part and brings back the session's own language. */
    const talvern_host_item items[] = {{TALVERN_HOST_ITEM_LANGUAGE, 0, "de"}, Text("ja"),
                                       {TALVERN_HOST_ITEM_LANGUAGE, 0, ""}, Text("yes")};
    char voices[2048];
    char* second;
    char* transcript;
    const char* german;
    const long from = TranscriptSize();
    CHECK(talvern_host_voices(session, voices, sizeof voices, NULL) == TALVERN_HOST_OK, "no voices");
    /* Cuts the second name out of the list in place: it begins after the first newline and ends at
       its own. Its place in the list is the number the transcript must show, " voice 2". */
    second = strchr(voices, '\n') + 1;
    second[strcspn(second, "\n")] = '\0';
    CHECK(talvern_host_set_voice(session, second) == TALVERN_HOST_OK, "voice %s refused", second);
    ForgetEvents();
    CHECK(talvern_host_speak(session, items, 4) == TALVERN_HOST_OK, "speak");
    CHECK(WaitForEvent(TALVERN_HOST_EVENT_DONE, 0, 20000) >= 0, "no done");
    CHECK(TranscriptCount(from, " voice 2") == 1, "the voice not sent");
    transcript = TranscriptFrom(from);
    german = transcript ? strstr(transcript, "name=\"German\"") : NULL;
    /* The second search starts where German was found, so U S English has to come after it. Two
       language commands in all means that neither was sent twice. */
    CHECK(german != NULL && strstr(german, "name=\"U S English\"") != NULL && TranscriptCount(from, " language ") == 2,
          "German and back:\n%s", transcript ? transcript : "");
    free(transcript);
}

/* Text never reaches the device as commands: the transcript shows the words
 * and none of the commands they carry. */
static void CheckHostileText(talvern_host_session* session) {
    /* The literal is split after \x1b because a hexadecimal escape takes in every hex digit that
       follows: unsplit, the 7 would become part of the number. */
    const talvern_host_item items[] = {Text("mail bob@W9 or @V4 here \x1b" "7\x1b then \x18 stop @A0 \r@=3\r end"),
                                       Item(TALVERN_HOST_ITEM_MARK, 5)};
    const long from = TranscriptSize();
    char* transcript;
    ForgetEvents();
    CHECK(talvern_host_speak(session, items, 2) == TALVERN_HOST_OK, "speak");
    CHECK(WaitForEvent(TALVERN_HOST_EVENT_DONE, 0, 20000) >= 0, "no done");
    /* Exactly two events, mark 5 and done. A mark made out of the text would show up as a third. */
    CHECK(atomic_load(&eventCount) == 2 && events[0].kind == TALVERN_HOST_EVENT_MARK && events[0].value == 5,
          "the text's own mark counted");
    transcript = TranscriptFrom(from);
    CHECK(transcript != NULL && strstr(transcript, " speed 9") == NULL && strstr(transcript, " voice 4") == NULL &&
              strstr(transcript, " volume 0") == NULL && strstr(transcript, " stop dropped") == NULL &&
              strstr(transcript, " language 3") == NULL,
          "a command from the text reached the device:\n%s", transcript ? transcript : "");
    /* The words must still be there, so dropping the whole text would not pass either. */
    CHECK(transcript != NULL && strstr(transcript, "W9") != NULL && strstr(transcript, "end") != NULL,
          "the text was not spoken:\n%s", transcript ? transcript : "");
    CHECK(TranscriptCount(from, "index-sent") == 1, "index commands: %d", TranscriptCount(from, "index-sent"));
    free(transcript);
}

/* Words with a mark after each, long enough to be stopped in the middle. */
#define kLongMarks 40
/* Pairs of text and mark: item 2i is the text and item 2i + 1 the mark 100 + i, so the marks run
   from 100 to 139. Filled once by MakeLongSequence, which has to run before CheckStop, CheckPause
   and the close in main. */
static talvern_host_item longItems[2 * kLongMarks];
static uint32_t longMarks[kLongMarks];
static void MakeLongSequence(void) {
    int i;
    for (i = 0; i < kLongMarks; ++i) {
        longItems[2 * i] = Text("a few words of text spoken here");
        longItems[2 * i + 1] = Item(TALVERN_HOST_ITEM_MARK, 100 + (uint32_t)i);
        longMarks[i] = 100 + (uint32_t)i;
    }
}

/* Gives the long sequence and waits for its first mark; where the
 * transcript stood before. */
static long SpeakLongUntilAMark(talvern_host_session* session) {
    /* Returns while most of the sequence should still be unspoken, which is what a stop or a pause
       in the middle needs. */
    const long from = TranscriptSize();
    ForgetEvents();
    CHECK(talvern_host_speak(session, longItems, 2 * kLongMarks) == TALVERN_HOST_OK, "speak");
    CHECK(WaitForEvent(TALVERN_HOST_EVENT_MARK, 0, 20000) >= 0, "no mark");
    return from;
}

static void CheckStop(talvern_host_session* session) {
    int atStop;
    const long from = SpeakLongUntilAMark(session);
    CHECK(talvern_host_stop(session) == TALVERN_HOST_OK, "stop");
    /* Taken after the stop has returned, as callbacks may still come until then. From here on the
       count must not move. */
    atStop = atomic_load(&eventCount);
    SleepMs(600);
    CHECK(atomic_load(&eventCount) == atStop, "%d events after the stop", atomic_load(&eventCount) - atStop);
    /* Shows that the stop came in the middle: with everything spoken there would be 40 marks and
       done, 41 events. */
    CHECK(atStop < kLongMarks, "everything was spoken before the stop");
    CHECK(WaitForTranscript(from, " stop dropped", 10000), "the device was not stopped");
    /* Speech after a stop is spoken. */
    ForgetEvents();
    /* Speaks the last pair alone, items 78 and 79, whose mark is 139. Marks of the stopped
       sequence that still came would make CheckMarksThenDone fail. */
    CHECK(talvern_host_speak(session, longItems + 2 * (kLongMarks - 1), 2) == TALVERN_HOST_OK, "speak");
    CHECK(WaitForEvent(TALVERN_HOST_EVENT_DONE, 0, 20000) >= 0, "no done after a stop");
    CheckMarksThenDone(longMarks + kLongMarks - 1, 1, "after a stop");
}

/* The events are not forgotten between pause and resume, so the final check covers the whole
   sequence: a mark lost by the pause, or repeated by speaking a part again, breaks the count or
   the order. */
static void CheckPause(talvern_host_session* session) {
    int atPause;
    const long from = SpeakLongUntilAMark(session);
    CHECK(talvern_host_pause(session) == TALVERN_HOST_OK, "pause");
    /* Whatever the device had reached is reported before it is silenced. */
    CHECK(WaitForTranscript(from, " stop dropped", 10000), "the device was not silenced");
    /* Counted after the device was silenced, not right after the pause returned, since marks may
       still be reported in between. */
    atPause = atomic_load(&eventCount);
    SleepMs(500);
    CHECK(atomic_load(&eventCount) == atPause, "%d events while paused", atomic_load(&eventCount) - atPause);
    CHECK(atPause < kLongMarks, "everything was spoken before the pause");
    CHECK(talvern_host_resume(session) == TALVERN_HOST_OK, "resume");
    /* A longer limit than elsewhere, as nearly the whole sequence may still have to be spoken. */
    CHECK(WaitForEvent(TALVERN_HOST_EVENT_DONE, 0, 60000) >= 0, "no done after resuming");
    SleepMs(100);
    CheckMarksThenDone(longMarks, kLongMarks, "paused and resumed");
}

static void CheckBadItems(talvern_host_session* session) {
    /* In UTF-8 the byte 0xE9 opens a character of three bytes, and here the text ends right after
       it. */
    const talvern_host_item notUtf8[] = {Text("caf\xe9")};
    const talvern_host_item badLanguage[] = {{TALVERN_HOST_ITEM_LANGUAGE, 0, "tlh"}};
    const talvern_host_item unknownKind[] = {Item(99, 0)};
    CHECK(talvern_host_speak(session, notUtf8, 1) == TALVERN_HOST_ERROR_ARGUMENT, "text that is not UTF-8 taken");
    CHECK(talvern_host_speak(session, badLanguage, 1) == TALVERN_HOST_ERROR_UNKNOWN_LANGUAGE, "tlh taken");
    CHECK(talvern_host_speak(session, unknownKind, 1) == TALVERN_HOST_ERROR_ARGUMENT, "kind 99 taken");
    CHECK(talvern_host_speak(session, NULL, 1) == TALVERN_HOST_ERROR_ARGUMENT, "no items taken");
}

/* Give it the device's name without settings; the probe must return the same name with the
   settings it found. It needs the session closed, as a probe beside an open one is refused as
   busy. */
static void CheckProbe(const char* device) {
    char found[256];
    int32_t status = talvern_host_probe_port(driverPath, device, found, sizeof found);
    CHECK(status == TALVERN_HOST_OK, "the probe gave %d", status);
    CHECK(strncmp(found, device, strlen(device)) == 0 && strstr(found, ":9600,n,8,1") != NULL, "the probe found %s",
          found);
}

int main(int argc, char** argv) {
    talvern_host_session* session = NULL;
    talvern_host_session* second = NULL;
    char device[512];
    int32_t status;
    /* Unbuffered, so that the lines already printed are not lost if the program crashes. */
    setvbuf(stdout, NULL, _IONBF, 0);
    if (argc != 4) {
        fprintf(stderr, "usage: host_api_test INTERFACE_LIBRARY DRIVER_LIBRARY EMULATOR_INFO\n");
        return 2;
    }
    snprintf(driverPath, sizeof driverPath, "%s", argv[2]);
    if (!ReadInfo(argv[3])) {
        fprintf(stderr, "cannot read the emulator's info file %s\n", argv[3]);
        return 2;
    }
    /* The part before the first colon: "COM8:9600,n,8,1" gives "COM8". */
    snprintf(device, sizeof device, "%.*s", (int)strcspn(portDescription, ":"), portDescription);
    CHECK(talvern_host_interface_version() == TALVERN_HOST_INTERFACE_VERSION, "interface version %d",
          talvern_host_interface_version());
    MakeLongSequence();
    CheckFailures();
    /* The first argument is the interface's own library, which can be loaded but is no driver. */
    CheckNotTheDriver(argv[1]);

    status = talvern_host_open(driverPath, portDescription, Record, NULL, &session);
    CHECK(status == TALVERN_HOST_OK && session != NULL, "open gave %d", status);
    /* The remaining checks all need a session. */
    if (session == NULL) return 1;
    CHECK(talvern_host_open(driverPath, portDescription, Record, NULL, &second) == TALVERN_HOST_ERROR_BUSY,
          "a second session on the library");
    /* The probe's buffer is the far end of `device`. A name shorter than 200 bytes stays whole for
       CheckProbe at the end. */
    CHECK(talvern_host_probe_port(driverPath, device, device + 200, 50) == TALVERN_HOST_ERROR_BUSY,
          "a probe beside the session");
    /* The order matters: CheckSettings sets what the checks after it expect, and each of those
       speaks to a device that still holds what the one before it sent. */
    CheckLists(session);
    CheckSettings(session);
    CheckBadItems(session);
    CheckSequence(session);
    CheckCapitalsAndCharacters(session);
    CheckVoiceAndLanguage(session);
    CheckHostileText(session);
    CheckStop(session);
    CheckPause(session);

    ForgetEvents();
    CHECK(talvern_host_speak(session, longItems, 2 * kLongMarks) == TALVERN_HOST_OK, "speak");
    CHECK(talvern_host_close(session) == TALVERN_HOST_OK, "close");
    /* `status` serves as the event count here. It is taken once the close has returned, with the
       long sequence hardly begun, and must be the same 300 ms later. */
    status = atomic_load(&eventCount);
    SleepMs(300);
    CHECK(atomic_load(&eventCount) == status, "events after close");
    CheckProbe(device);
    /* Not the number of failures itself, which could wrap to 0 where an exit status keeps just 8
       bits, as 256 would. */
    return failures == 0 ? 0 : 1;
}
