"""NVDA's synthesizer driver for the TALVERN synthesizer on a serial port.

It speaks through the host core's C interface (host_core), whose session
thread makes every call into the driver library: speak() queues and
returns, and synthIndexReached and synthDoneSpeaking come from the
positions the device reports through the core's events."""

import os
import threading
from collections import OrderedDict

import queueHandler
import ui
from autoSettingsUtils.driverSetting import DriverSetting
from autoSettingsUtils.utils import StringParameterInfo, paramToPercent, percentToParam
from logHandler import log
from speech.commands import (BreakCommand, CharacterModeCommand, IndexCommand, LangChangeCommand,
                             PitchCommand, RateCommand, VolumeCommand)
from synthDriverHandler import SynthDriver as BaseSynthDriver
from synthDriverHandler import VoiceInfo, synthDoneSpeaking, synthIndexReached

from . import host_core
from .speech_items import to_items

# The port setting's value that asks for the synthesizer to be found.
FIND_PORT = "find"
# The line settings the synthesizer starts with; a found port brings its own.
DEFAULT_LINE_SETTINGS = "9600,n,8,1"
# The voice reported while no synthesizer is open: NVDA asks for the voice's
# entry even then.
_NO_VOICE = ""
_HERE = os.path.dirname(os.path.abspath(__file__))
# NVDA's prosody settings (and its commands' settingName) and the device's
# fields of each in the core's settings: the value, min_ and max_.
_DEVICE_FIELDS = {"rate": "speed", "pitch": "pitch", "volume": "volume"}


def _tell_user(text):
    """One message on NVDA's main thread (speech and braille), and the log."""
    log.warning(text)
    queueHandler.queueFunction(queueHandler.eventQueue, ui.message, text)


class SynthDriver(BaseSynthDriver):
    name = "talvern"
    description = "TALVERN serial synthesizer"
    supportedSettings = (
        DriverSetting("port", "&Port", defaultVal=FIND_PORT),
        BaseSynthDriver.VoiceSetting(),
        BaseSynthDriver.RateSetting(),
        BaseSynthDriver.PitchSetting(),
        BaseSynthDriver.VolumeSetting(),
    )
    supportedCommands = {IndexCommand, CharacterModeCommand, LangChangeCommand, BreakCommand, PitchCommand,
                         RateCommand, VolumeCommand}
    supportedNotifications = {synthIndexReached, synthDoneSpeaking}

    @classmethod
    def check(cls):
        """Whether the core and the driver library are here and load; the
        device is not touched."""
        try:
            host_core.Core(_HERE)
        except (OSError, host_core.HostError) as error:
            log.debugWarning(f"talvern: the host core does not load: {error}")
            return False
        return os.path.isfile(os.path.join(_HERE, host_core.DRIVER_FILE_NAME))

    def __init__(self):
        super().__init__()
        self._core = host_core.Core(_HERE)
        # Guards which session is open: the finder replaces it on a thread of
        # its own.
        self._lock = threading.Lock()
        self._session = None
        self._ranges = None
        self._voices = []
        self._port = ""
        self._lost = False
        self._worker = None
        self._terminated = False
        # NVDA's values (0 to 100) once NVDA has set them, kept over a
        # reopen and a change of voice.
        self._voice = None
        self._chosen = dict.fromkeys(_DEVICE_FIELDS)

    def initSettings(self):
        super().initSettings()
        if self._session is None:
            # First use, or "find" saved: nothing else can make it speak.
            self._start_worker(self._find)

    # --- the port

    def _get_availablePorts(self):
        ports = OrderedDict([(FIND_PORT, StringParameterInfo(FIND_PORT, "Find the synthesizer"))])
        try:
            devices = self._core.serial_ports()
        except host_core.HostError as error:
            log.debugWarning(f"talvern: no list of serial ports: {error}")
            devices = []
        for device in devices:
            # The port in use keeps the line settings it was found at.
            in_use = self._port.startswith(device + ":")
            description = self._port if in_use else f"{device}:{DEFAULT_LINE_SETTINGS}"
            ports[description] = StringParameterInfo(description, device)
        if self._port and self._port not in ports:
            ports[self._port] = StringParameterInfo(self._port, self._port)
        return ports

    def _get_port(self):
        return self._port or FIND_PORT

    def _set_port(self, value):
        if value == FIND_PORT:
            self._start_worker(self._find)
            return
        if value == self._port and self._session is not None:
            return
        previous = self._port
        with self._lock:
            self._close_session()
            try:
                self._open_session(value)
                return
            except host_core.HostError as error:
                failure = error
            if previous:
                try:
                    self._open_session(previous)
                except host_core.HostError:
                    pass
        raise RuntimeError(
            f"The TALVERN synthesizer did not answer on {value}: {failure}. Check that it is switched on and "
            "plugged in, or choose Find the synthesizer as its port.")

    # --- voices and prosody

    def _get_availableVoices(self):
        names = self._voices or [_NO_VOICE]
        return OrderedDict((name, VoiceInfo(name, name or "No synthesizer")) for name in names)

    def _get_voice(self):
        return self._voice if self._voice in self._voices else (self._voices[0] if self._voices else _NO_VOICE)

    def _set_voice(self, value):
        if value == _NO_VOICE:
            return
        self._voice = value
        self._apply(self._apply_voice)

    def _percent(self, setting):
        chosen = self._chosen[setting]
        if chosen is not None:
            return chosen
        if self._ranges is None:
            return 50
        field = _DEVICE_FIELDS[setting]
        return paramToPercent(getattr(self._ranges, field), getattr(self._ranges, "min_" + field),
                              getattr(self._ranges, "max_" + field))

    def _device_value(self, setting, percent):
        field = _DEVICE_FIELDS[setting]
        percent = min(100, max(0, int(percent)))
        return percentToParam(percent, getattr(self._ranges, "min_" + field), getattr(self._ranges, "max_" + field))

    def _choose(self, setting, value):
        self._chosen[setting] = value
        self._apply(lambda session: self._set_on_device(session, setting, value))

    def _set_on_device(self, session, setting, value):
        getattr(session, "set_" + _DEVICE_FIELDS[setting])(self._device_value(setting, value))

    def _get_rate(self):
        return self._percent("rate")

    def _set_rate(self, value):
        self._choose("rate", value)

    def _get_pitch(self):
        return self._percent("pitch")

    def _set_pitch(self, value):
        self._choose("pitch", value)

    def _get_volume(self):
        return self._percent("volume")

    def _set_volume(self, value):
        self._choose("volume", value)

    def _prosody_value(self, command):
        """The device's value for one of NVDA's prosody commands, which is
        relative to the value the user chose."""
        return self._device_value(command.settingName, command.newValue)

    # --- speech

    def speak(self, speechSequence):
        session = self._usable_session()
        if session is None:
            return
        try:
            items = to_items(speechSequence, self._prosody_value,
                             lambda item: log.debugWarning(f"talvern: not spoken: {item!r}"))
            if items:
                session.speak(items)
        except host_core.HostError as error:
            self._speech_failed(session, items, error)
        finally:
            self._lock.release()

    def _speech_failed(self, session, items, error):
        if error.status == host_core.ERROR_UNKNOWN_LANGUAGE:  # spoken in the language in force
            log.debugWarning(f"talvern: {error}")
            try:
                session.speak([item for item in items if item[0] != host_core.ITEM_LANGUAGE])
                return
            except host_core.HostError as second:
                error = second
        if error.status == host_core.ERROR_DEVICE_LOST:
            self._device_lost(str(error))  # speech is dropped until the core finds it again
        else:
            log.error(f"talvern: speech failed: {error}")

    def cancel(self):
        self._on_session(lambda session: session.stop())

    def pause(self, switch):
        self._on_session(lambda session: session.pause() if switch else session.resume())

    def terminate(self):
        self._terminated = True
        super().terminate()  # saves the settings in force
        with self._lock:
            self._close_session()

    # --- the session

    def _on_event(self, kind, value, message):
        """The core's events, on the session's thread."""
        if kind == host_core.EVENT_DEVICE_LOST:
            self._device_lost(message)
            return
        if self._lost:
            # The core looks for a lost device at each speak: it is back.
            self._lost = False
            _tell_user(f"The TALVERN synthesizer is back on {self._port}.")
        if kind == host_core.EVENT_MARK:
            synthIndexReached.notify(synth=self, index=value)
        elif kind == host_core.EVENT_DONE:
            synthDoneSpeaking.notify(synth=self)

    def _device_lost(self, why):
        if not self._lost:
            self._lost = True
            _tell_user(f"The TALVERN synthesizer went away ({why}). Speech comes back once it is plugged in "
                       "again.")

    def _usable_session(self):
        """The session to speak to, with the lock held; None (and the lock
        free) while there is none or it is being replaced. Never waits. A
        lost device's session stays: the core looks for the device again."""
        if not self._lock.acquire(blocking=False):
            return None
        if self._session is not None:
            return self._session
        self._lock.release()
        return None

    def _on_session(self, action):
        session = self._usable_session()
        if session is None:
            return
        try:
            action(session)
        except host_core.HostError as error:
            log.debugWarning(f"talvern: {error}")
        finally:
            self._lock.release()

    def _apply(self, action):
        """A setting for the open session, if any; otherwise it waits for the
        next opening."""
        with self._lock:
            if self._session is None:
                return
            try:
                action(self._session)
                self._ranges = self._session.settings()
            except host_core.HostError as error:
                log.error(f"talvern: a setting was refused: {error}")

    def _apply_voice(self, session):
        session.set_voice(self._voice)
        # A voice brings its own prosody; the user's choices stay.
        for setting, chosen in self._chosen.items():
            if chosen is not None:
                self._set_on_device(session, setting, chosen)

    def _open_session(self, description):
        """Opens `description` and puts NVDA's choices in force; the lock is
        held. Raises HostError."""
        session = self._core.open(description, self._on_event)
        try:
            self._ranges = session.settings()
            self._voices = session.voices()
            if self._voice not in self._voices:
                self._voice = self._voices[0] if self._voices else None
            if self._voice is not None:
                self._apply_voice(session)
            self._ranges = session.settings()
        except host_core.HostError:
            session.close()
            raise
        self._session = session
        self._port = description
        self._lost = False

    def _close_session(self):
        """Closes the open session, if any; the lock is held."""
        session, self._session = self._session, None
        if session is not None:
            try:
                session.close()
            except host_core.HostError as error:
                log.debugWarning(f"talvern: closing: {error}")

    def _start_worker(self, work):
        """Runs `work` on a thread of its own unless one is running: finding
        takes seconds."""
        if self._worker is not None and self._worker.is_alive():
            return
        self._worker = threading.Thread(target=work, name="talvern " + work.__name__, daemon=True)
        self._worker.start()

    def _find(self):
        """Tries every port Windows lists, one at a time, and opens the first
        that answers. The driver library serves one caller, so the open
        session is closed while the ports are tried."""
        with self._lock:
            previous = self._port
            self._close_session()
        try:
            devices = self._core.serial_ports()
        except host_core.HostError as error:
            devices = []
            log.debugWarning(f"talvern: no list of serial ports: {error}")
        found = None
        for device in devices:
            if self._terminated:
                return
            try:
                found = self._core.probe_port(device)
                break
            except host_core.HostError as error:
                log.debug(f"talvern: nothing on {device}: {error}")
        with self._lock:
            if self._terminated:
                return
            for description in filter(None, (found, previous)):
                try:
                    self._open_session(description)
                    break
                except host_core.HostError as error:
                    log.debugWarning(f"talvern: {description}: {error}")
        if found and self._port == found:
            queueHandler.queueFunction(queueHandler.eventQueue, self.saveSettings)
            _tell_user(f"The TALVERN synthesizer answers on {found}.")
        else:
            tried = ", ".join(devices) or "no serial ports"
            _tell_user(f"No TALVERN synthesizer answered ({tried}). Check that it is switched on and plugged "
                       "in, then choose Find the synthesizer again.")
