"""The host core's C interface (talvern_host.h) through ctypes: the same
code that talvern and sd_talvern stand on, so that no rule of theirs is
written again here. Nothing in this module knows NVDA."""

import ctypes
import os
import sys

INTERFACE_VERSION = 2

OK = 0
ERROR_UNKNOWN_LANGUAGE = 6
ERROR_DEVICE_LOST = 7
ERROR_BUFFER_TOO_SMALL = 9

EVENT_MARK = 1
EVENT_DONE = 2
EVENT_DEVICE_LOST = 3
EVENT_DEVICE_BACK = 4

ITEM_TEXT = 1
ITEM_MARK = 2
ITEM_CAPITAL_PITCH = 3
ITEM_CHARACTER_MODE = 4
ITEM_BREAK = 5
ITEM_LANGUAGE = 6
ITEM_SPEED = 7
ITEM_VOLUME = 8
ITEM_PITCH = 9

_WINDOWS = sys.platform == "win32"
# The core and the driver library it loads, each by the name its build gives
# it on this system.
CORE_FILE_NAME = "talvern_host.dll" if _WINDOWS else "libtalvern_host.so"
DRIVER_FILE_NAME = "talvern.dll" if _WINDOWS else "libtalvern.so"
# The core's calls are cdecl on Windows, as C on Linux.
_FUNCTION_TYPE = ctypes.CFUNCTYPE


class HostError(Exception):
    """A call of the core failed; `status` is its talvern_host_status and the
    message the core's one line about why."""

    def __init__(self, status, message):
        super().__init__(message)
        self.status = status


class Item(ctypes.Structure):
    _fields_ = [("kind", ctypes.c_int32), ("value", ctypes.c_uint32), ("text", ctypes.c_char_p)]


class Settings(ctypes.Structure):
    _fields_ = [(name, ctypes.c_int32) for name in (
        "min_speed", "max_speed", "speed",
        "min_pitch", "max_pitch", "pitch",
        "min_volume", "max_volume", "volume",
        "upper_case_pitch_increment")]


EventCallback = _FUNCTION_TYPE(None, ctypes.c_void_p, ctypes.c_int32, ctypes.c_uint32, ctypes.c_char_p)

_SESSION = ctypes.c_void_p
_SIZE = ctypes.c_size_t
_SIGNATURES = {
    "talvern_host_interface_version": [],
    "talvern_host_open": [ctypes.c_char_p, ctypes.c_char_p, EventCallback, ctypes.c_void_p,
                          ctypes.POINTER(_SESSION)],
    "talvern_host_close": [_SESSION],
    "talvern_host_voices": [_SESSION, ctypes.c_char_p, _SIZE, ctypes.POINTER(_SIZE)],
    "talvern_host_languages": [_SESSION, ctypes.c_char_p, _SIZE, ctypes.POINTER(_SIZE)],
    "talvern_host_serial_ports": [ctypes.c_char_p, _SIZE, ctypes.POINTER(_SIZE)],
    "talvern_host_probe_port": [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_char_p, _SIZE],
    "talvern_host_get_settings": [_SESSION, ctypes.POINTER(Settings)],
    "talvern_host_set_voice": [_SESSION, ctypes.c_char_p],
    "talvern_host_set_language": [_SESSION, ctypes.c_char_p],
    "talvern_host_set_speed": [_SESSION, ctypes.c_int32],
    "talvern_host_set_pitch": [_SESSION, ctypes.c_int32],
    "talvern_host_set_volume": [_SESSION, ctypes.c_int32],
    "talvern_host_speak": [_SESSION, ctypes.POINTER(Item), _SIZE],
    "talvern_host_stop": [_SESSION],
    "talvern_host_pause": [_SESSION],
    "talvern_host_resume": [_SESSION],
}


def _encode(text):
    return text.encode("utf-8")


class Core:
    """The loaded core library, from `folder` (where the driver library lies
    too). Raises OSError when it cannot be loaded and HostError when it is
    not the interface this module was written for."""

    def __init__(self, folder):
        self.folder = folder
        self.driver_path = os.path.join(folder, DRIVER_FILE_NAME)
        self._library = ctypes.CDLL(os.path.join(folder, CORE_FILE_NAME))
        for name, arguments in _SIGNATURES.items():
            function = getattr(self._library, name)
            function.argtypes = arguments
            function.restype = ctypes.c_int32
        last_error = self._library.talvern_host_last_error
        last_error.argtypes = []
        last_error.restype = ctypes.c_char_p
        self._last_error = last_error
        version = self._library.talvern_host_interface_version()
        if version != INTERFACE_VERSION:
            raise HostError(0, f"the host core in {folder} has interface {version}, not {INTERFACE_VERSION}")

    def call(self, name, *arguments):
        """Calls one function; raises HostError with the core's reason when
        it fails. The reason is read on the calling thread, as it is kept."""
        status = getattr(self._library, name)(*arguments)
        if status != OK:
            raise HostError(status, (self._last_error() or b"").decode("utf-8", "replace"))
        return status

    def read_list(self, name, *arguments):
        """A list function's names, however long the list."""
        size = 256
        while True:
            buffer = ctypes.create_string_buffer(size)
            needed = _SIZE(0)
            status = getattr(self._library, name)(*arguments, buffer, size, ctypes.byref(needed))
            if status == ERROR_BUFFER_TOO_SMALL and needed.value > size:
                size = needed.value
                continue
            if status != OK:
                raise HostError(status, (self._last_error() or b"").decode("utf-8", "replace"))
            return [line for line in buffer.value.decode("utf-8", "replace").split("\n") if line]

    def serial_ports(self):
        return self.read_list("talvern_host_serial_ports")

    def probe_port(self, device):
        """The port description that reaches the synthesizer on `device`;
        HostError when nothing there answers. Takes seconds."""
        description = ctypes.create_string_buffer(512)
        self.call("talvern_host_probe_port", _encode(self.driver_path), _encode(device), description,
                  len(description))
        return description.value.decode("utf-8", "replace")

    def open(self, port_description, on_event):
        """A Session on the port. `on_event(kind, value, message)` is called on
        the session's own thread."""
        return Session(self, port_description, on_event)


class Session:
    """One open port, its driver and its thread."""

    def __init__(self, core, port_description, on_event):
        self._core = core
        self.port_description = port_description

        def deliver(_user, kind, value, message):
            # An exception must not unwind into the core's thread.
            try:
                on_event(kind, value, message.decode("utf-8", "replace") if message else "")
            except Exception:  # noqa: BLE001 - reported by the handler's owner, never raised into C
                pass

        # Kept for as long as the session lives: the core calls it until close returns.
        self._callback = EventCallback(deliver)
        handle = _SESSION()
        core.call("talvern_host_open", _encode(core.driver_path), _encode(port_description), self._callback,
                  None, ctypes.byref(handle))
        self._handle = handle

    def close(self):
        if self._handle:
            handle, self._handle = self._handle, _SESSION()
            self._core.call("talvern_host_close", handle)

    def voices(self):
        return self._core.read_list("talvern_host_voices", self._handle)

    def languages(self):
        return self._core.read_list("talvern_host_languages", self._handle)

    def settings(self):
        settings = Settings()
        self._core.call("talvern_host_get_settings", self._handle, ctypes.byref(settings))
        return settings

    def set_voice(self, name):
        self._core.call("talvern_host_set_voice", self._handle, _encode(name))

    def set_speed(self, value):
        self._core.call("talvern_host_set_speed", self._handle, value)

    def set_pitch(self, value):
        self._core.call("talvern_host_set_pitch", self._handle, value)

    def set_volume(self, value):
        self._core.call("talvern_host_set_volume", self._handle, value)

    def speak(self, items):
        """Queues `items`, pairs of (kind, value or text), behind what is
        being spoken; returns at once."""
        array = (Item * len(items))()
        for slot, (kind, argument) in zip(array, items):
            slot.kind = kind
            if isinstance(argument, str):
                slot.text = _encode(argument)
            else:
                slot.value = argument
        self._core.call("talvern_host_speak", self._handle, array, len(items))

    def stop(self):
        self._core.call("talvern_host_stop", self._handle)

    def pause(self):
        self._core.call("talvern_host_pause", self._handle)

    def resume(self):
        self._core.call("talvern_host_resume", self._handle)
