/* The host core for programs in other languages: a C interface over the
 * same code that talvern and sd_talvern use. A session owns one driver
 * library with its port and a thread of its own that makes every call into
 * the driver (the driver takes one caller at a time), so no function here
 * waits for the device except talvern_host_open and talvern_host_probe_port
 * (talvern_host_close waits for the driver call in progress only). Text is
 * UTF-8. Every function returns a status; on a failure
 * talvern_host_last_error() tells why in one line. */
#ifndef TALVERN_HOST_H
#define TALVERN_HOST_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#if defined(TALVERN_HOST_BUILDING)
#define TALVERN_HOST_API __declspec(dllexport)
#else
#define TALVERN_HOST_API __declspec(dllimport)
#endif
#define TALVERN_HOST_CALL __cdecl
#else
#define TALVERN_HOST_API __attribute__((visibility("default")))
#define TALVERN_HOST_CALL
#endif

/* The version of this interface: a host checks it before anything else. */
#define TALVERN_HOST_INTERFACE_VERSION 2
TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_interface_version(void);

typedef enum talvern_host_status {
    TALVERN_HOST_OK = 0,
    TALVERN_HOST_ERROR_ARGUMENT = 1,         /* a null pointer, a value out of range, text that is not UTF-8 */
    TALVERN_HOST_ERROR_LIBRARY = 2,          /* the driver library cannot be loaded or is not the driver */
    TALVERN_HOST_ERROR_PORT = 3,             /* the port cannot be opened (missing, busy, not permitted) */
    TALVERN_HOST_ERROR_NO_SYNTHESIZER = 4,   /* the port opened but nothing answered as the synthesizer */
    TALVERN_HOST_ERROR_UNKNOWN_VOICE = 5,
    TALVERN_HOST_ERROR_UNKNOWN_LANGUAGE = 6,
    TALVERN_HOST_ERROR_DEVICE_LOST = 7,      /* the device went away or stopped answering */
    TALVERN_HOST_ERROR_BUSY = 8,             /* the library already has an open session */
    TALVERN_HOST_ERROR_BUFFER_TOO_SMALL = 9, /* *needed tells the size */
    TALVERN_HOST_ERROR_OUT_OF_MEMORY = 10,
    TALVERN_HOST_ERROR_INTERNAL = 11
} talvern_host_status;

/* Why the last call on this thread failed, in one line of UTF-8 whatever
 * the host passed (its line breaks, controls and bytes that are not UTF-8
 * are quoted as escapes such as \n and \xff); "" after a success. Valid until
 * the next call on the same thread. */
TALVERN_HOST_API const char* TALVERN_HOST_CALL talvern_host_last_error(void);

typedef struct talvern_host_session talvern_host_session;

/* What a session reports, on its own thread, in the order it happens.
 * Every sequence given ends, unless a stop or close drops it: its marks come
 * in order and, once nothing more is given, DONE. */
typedef enum talvern_host_event_kind {
    TALVERN_HOST_EVENT_MARK = 1,        /* value: a host mark the device has now spoken up to */
    TALVERN_HOST_EVENT_DONE = 2,        /* the last of everything given has ended; message "" when the
                                           device spoke it, else why not: a sequence the device answered
                                           for but made no progress in is given up, its marks not yet
                                           reported coming first as if spoken */
    TALVERN_HOST_EVENT_DEVICE_LOST = 3, /* message: why. Told once a loss. Speech given before and after
                                           it is held: the session looks for the device again on its own
                                           every 2 s, counted from the end of its last look (a device that
                                           is there but silent counts the same), and speaks what it holds,
                                           in order, once the device answers */
    TALVERN_HOST_EVENT_DEVICE_BACK = 4  /* message: the port; the device answers again after DEVICE_LOST */
} talvern_host_event_kind;

/* Called on the session's thread; message is never null and is one line of
 * UTF-8. It may call talvern_host_speak, _stop, _pause, _resume and the
 * setters of any session, but not talvern_host_close. Keep it short: a stop
 * or close from another thread waits for the callback in progress (that one
 * only), so that no event of the speech it ends comes after it returns; a
 * stop from inside a callback waits for none, not even another session's. */
typedef void(TALVERN_HOST_CALL* talvern_host_event_callback)(void* user, int32_t kind, uint32_t value,
                                                             const char* message);

/* Loads the driver library at library_path, opens the port (a port
 * description such as "COM3:9600,n,8,1" or "/dev/ttyUSB0:9600,n,8,1") and
 * checks that the synthesizer answers. The callback may be null. One session
 * or probe per library at a time in a program: TALVERN_HOST_ERROR_BUSY. */
TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_open(const char* library_path, const char* port_description,
                                                             talvern_host_event_callback callback, void* user,
                                                             talvern_host_session** session);

/* Stops speech, drops what is queued or held, waits for the session's
 * thread, closes the port and unloads the library. It waits for no device:
 * at most for the callback in progress and the driver call in progress,
 * which are short (under 0.5 s at 9600 baud whatever is queued, a device
 * that does not answer included; on Windows, where one look in three for
 * such a device opens its port again, up to the driver's 2 s wait for its
 * languages). No event is delivered after it returns. A null session is
 * accepted; from a callback, TALVERN_HOST_ERROR_ARGUMENT. */
TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_close(talvern_host_session* session);

/* Lists, as names each followed by '\n', into buffer (size bytes, written
 * with a terminating zero). *needed, when not null, receives the size the
 * whole list takes with its zero. */
TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_voices(talvern_host_session* session, char* buffer,
                                                               size_t size, size_t* needed);
TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_languages(talvern_host_session* session, char* buffer,
                                                                  size_t size, size_t* needed);
/* The serial ports this system lists (needs no session). */
TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_serial_ports(char* buffer, size_t size, size_t* needed);

/* Tries one serial device for the synthesizer at the line settings that
 * devices use, through the driver library at library_path. Slow (seconds):
 * a host runs it in the background. On TALVERN_HOST_OK port_description
 * receives the port description that reached it. While a session of this
 * program holds the library, TALVERN_HOST_ERROR_BUSY: close it first. */
TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_probe_port(const char* library_path, const char* device,
                                                                   char* port_description, size_t size);

/* The device's ranges and the values in force. */
typedef struct talvern_host_settings {
    int32_t min_speed, max_speed, speed;
    int32_t min_pitch, max_pitch, pitch;
    int32_t min_volume, max_volume, volume;
    int32_t upper_case_pitch_increment;
} talvern_host_settings;
TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_get_settings(talvern_host_session* session,
                                                                     talvern_host_settings* settings);

/* Each takes effect from the next talvern_host_speak. A voice brings its own
 * speed, pitch and volume; a language is a name the device lists or a code
 * such as "de", "en_GB" or "en-US". A number outside the device's range (see
 * talvern_host_get_settings) is TALVERN_HOST_ERROR_ARGUMENT. */
TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_set_voice(talvern_host_session* session, const char* name);
TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_set_language(talvern_host_session* session,
                                                                     const char* language);
TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_set_speed(talvern_host_session* session, int32_t speed);
TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_set_pitch(talvern_host_session* session, int32_t pitch);
TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_set_volume(talvern_host_session* session, int32_t volume);

/* One piece of a speech sequence. */
typedef enum talvern_host_item_kind {
    TALVERN_HOST_ITEM_TEXT = 1,            /* text: UTF-8, spoken as text (never as device commands); pieces
                                              are joined as given, so words of two pieces want a space */
    TALVERN_HOST_ITEM_MARK = 2,            /* value: a host mark, reported when the device reaches it */
    TALVERN_HOST_ITEM_CAPITAL_PITCH = 3,   /* value 1: raise the pitch by the driver's upper-case increment; 0: back */
    TALVERN_HOST_ITEM_CHARACTER_MODE = 4,  /* value 1: speak the text that follows character by character; 0: off */
    TALVERN_HOST_ITEM_BREAK = 5,           /* value: a pause of that many milliseconds, 60000 at most */
    TALVERN_HOST_ITEM_LANGUAGE = 6,        /* text: as talvern_host_set_language; null or "": back to the session's */
    TALVERN_HOST_ITEM_SPEED = 7,           /* value: a device speed for the rest of the sequence */
    TALVERN_HOST_ITEM_VOLUME = 8,          /* value: a device volume for the rest of the sequence */
    TALVERN_HOST_ITEM_PITCH = 9            /* value: a device pitch for the rest of the sequence */
} talvern_host_item_kind;

typedef struct talvern_host_item {
    int32_t kind;
    uint32_t value;
    const char* text;
} talvern_host_item;

/* Queues a sequence behind what is being spoken and returns at once, in
 * time linear in the items' length (they are copied and checked here, on
 * the caller's thread, never waiting for the device). Marks and done come
 * through the callback as the device reaches them. While the device is lost
 * the sequence is held (see TALVERN_HOST_EVENT_DEVICE_LOST). */
TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_speak(talvern_host_session* session,
                                                              const talvern_host_item* items, size_t count);

/* Silences the device at once, drops everything queued or held and ends a
 * pause; no mark or done of that speech is reported afterwards. */
TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_stop(talvern_host_session* session);

/* Pause holds speech (at once on the device); resume goes on from the last
 * mark reached, which may say again what followed it. Speech given while
 * paused waits for resume. */
TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_pause(talvern_host_session* session);
TALVERN_HOST_API int32_t TALVERN_HOST_CALL talvern_host_resume(talvern_host_session* session);

#ifdef __cplusplus
}
#endif

#endif
