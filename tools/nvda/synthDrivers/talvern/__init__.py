"""NVDA's synthesizer driver for the TALVERN synthesizer on a serial port.

It speaks through the host core's C interface (host_core), whose session
thread makes every call into the driver library: speak() queues and
returns, and synthIndexReached and synthDoneSpeaking come from the
positions the device reports through the core's events.

NVDA sends the next utterance only once the last one's indexes have come
back, so every sequence given to speak() ends: spoken (now, or once a lost
device is back, which the core waits for), or, when the device cannot be
had, reported at once as if spoken."""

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
from .language_codes import NVDA_LANGUAGE_CODES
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
    # The port first in the voice settings dialog; it is not in the ring.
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
        # Guards which session is open, whether one is being looked for and
        # the speech held meanwhile. Held only for moments (never over an
        # open, a close or a search), so that speak() never waits; the core's
        # events never take it.
        self._state = threading.Lock()
        self._session = None
        self._searching = False
        self._held = []
        self._ranges = None
        self._voices = []
        # The device's languages (its names) and the one it speaks, kept
        # from the last session opened.
        self._languages = []
        self._language = None
        self._port = ""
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
            self._start_search()

    def _get_initialSettingsRingSetting(self):
        """Rate's place among the settings in NVDA's ring, which NVDA takes
        from this number; the port before it is not in the ring."""
        ring = [setting for setting in self.supportedSettings if setting.availableInSettingsRing]
        return next(place for place, setting in enumerate(ring) if setting.id == "rate")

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
            self._start_search()
            return
        if value == self._port and self._session is not None:
            return
        previous = self._port
        self._close_session()
        try:
            self._open_session(value)
            return
        except host_core.HostError as error:
            failure = error
        if previous:
            try:
                self._open_session(previous)
            except host_core.HostError as error:
                log.debugWarning(f"talvern: {previous}: {error}")
        raise RuntimeError(
            f"The TALVERN synthesizer did not answer on {value}: {failure}. Check that it is switched on and "
            "plugged in, or choose Find the synthesizer as its port.")

    # --- voices, languages and prosody

    def _get_language(self):
        """The language the device speaks, as NVDA names languages; NVDA puts
        it before text that names none."""
        return NVDA_LANGUAGE_CODES.get(self._language)

    def _get_availableLanguages(self):
        return {NVDA_LANGUAGE_CODES[name] for name in self._languages if name in NVDA_LANGUAGE_CODES}

    def _get_availableVoices(self):
        # The device's voices speak every language it has: each is given the
        # one it speaks now.
        names = self._voices or [_NO_VOICE]
        language = self.language
        return OrderedDict((name, VoiceInfo(name, name or "No synthesizer", language)) for name in names)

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
        with self._state:
            if self._session is not None:
                if self._speak_on(self._session, speechSequence):
                    return
            elif self._searching:
                self._held.append(speechSequence)  # spoken or reported once the search ends
                return
        self._report_unspoken([speechSequence])

    def _speak_on(self, session, sequence):
        """Gives `sequence` to the session; False when it did not take it.
        A lost device's session holds it until the device is back. A
        sequence with nothing to say is taken, as there is nothing to wait
        for."""
        items = to_items(sequence, self._prosody_value,
                         lambda item: log.debugWarning(f"talvern: not spoken: {item!r}"))
        if not items:
            return True
        try:
            session.speak(items)
            return True
        except host_core.HostError as error:
            if error.status != host_core.ERROR_UNKNOWN_LANGUAGE:
                log.error(f"talvern: speech failed: {error}")
                return False
            log.debugWarning(f"talvern: {error}")  # spoken in the language in force
        try:
            session.speak([item for item in items if item[0] != host_core.ITEM_LANGUAGE])
            return True
        except host_core.HostError as error:
            log.error(f"talvern: speech failed: {error}")
            return False

    def _report_unspoken(self, sequences):
        """Each sequence's indexes in order, then done, as if spoken: NVDA's
        queue goes on though the device cannot be had."""
        for sequence in sequences:
            for item in sequence:
                if isinstance(item, IndexCommand):
                    synthIndexReached.notify(synth=self, index=item.index)
            synthDoneSpeaking.notify(synth=self)

    def cancel(self):
        with self._state:
            self._held.clear()
            session = self._session
            if session is not None:
                self._quietly(session.stop)

    def pause(self, switch):
        with self._state:
            if self._session is not None:
                self._quietly(self._session.pause if switch else self._session.resume)

    def terminate(self):
        self._terminated = True
        # Every setting is in NVDA's configuration from the moment it is
        # chosen (and a found port once it is found), and NVDA saves that
        # itself: nothing here relies on the base class saving on the way out.
        super().terminate()
        self._close_session()
        with self._state:
            self._held.clear()

    @staticmethod
    def _quietly(action):
        try:
            action()
        except host_core.HostError as error:
            log.debugWarning(f"talvern: {error}")

    # --- the session

    def _on_event(self, kind, value, message):
        """The core's events, on the session's thread; they take no lock."""
        if kind == host_core.EVENT_MARK:
            synthIndexReached.notify(synth=self, index=value)
        elif kind == host_core.EVENT_DONE:
            if message:
                log.warning(f"talvern: speech was not spoken: {message}")
            synthDoneSpeaking.notify(synth=self)
        elif kind == host_core.EVENT_DEVICE_LOST:
            # The core holds speech and looks for the device on its own.
            _tell_user(f"The TALVERN synthesizer went away ({message}). Speech comes back once it is plugged in "
                       "again.")
        elif kind == host_core.EVENT_DEVICE_BACK:
            _tell_user(f"The TALVERN synthesizer is back on {message or self._port}.")

    def _apply(self, action):
        """A setting for the open session, if any; otherwise it waits for the
        next opening."""
        with self._state:
            session = self._session
            if session is None:
                return
            try:
                action(session)
                self._ranges = session.settings()
            except host_core.HostError as error:
                log.error(f"talvern: a setting was refused: {error}")

    def _apply_voice(self, session):
        session.set_voice(self._voice)
        # A voice brings its own prosody; the user's choices stay.
        for setting, chosen in self._chosen.items():
            if chosen is not None:
                self._set_on_device(session, setting, chosen)

    def _open_session(self, description):
        """Opens `description`, puts NVDA's choices in force and makes it the
        session that speech goes to, with what was held for it. Raises
        HostError."""
        session = self._core.open(description, self._on_event)
        try:
            ranges = session.settings()
            voices = session.voices()
            languages = session.languages()
            self._voices = voices
            if self._voice not in voices:
                self._voice = voices[0] if voices else None
            if self._voice is not None:
                self._apply_voice(session)
            ranges = session.settings()
        except host_core.HostError:
            session.close()
            raise
        self._ranges = ranges
        # The device speaks its first language until told another.
        self._languages = languages
        self._language = languages[0] if languages else None
        self._port = description
        with self._state:
            self._session = session
            self._searching = False
            held, self._held = self._held, []
            unspoken = [sequence for sequence in held if not self._speak_on(session, sequence)]
        self._report_unspoken(unspoken)

    def _close_session(self):
        """Closes the open session, if any; speech given meanwhile is held
        while a search runs, else reported."""
        with self._state:
            session, self._session = self._session, None
        if session is not None:
            try:
                session.close()
            except host_core.HostError as error:
                log.debugWarning(f"talvern: closing: {error}")

    def _start_search(self):
        """Looks for the synthesizer on a thread of its own unless it is
        already looking: finding takes seconds. Speech is held meanwhile."""
        if self._worker is not None and self._worker.is_alive():
            return
        with self._state:
            self._searching = True
        self._worker = threading.Thread(target=self._search, name="talvern search", daemon=True)
        self._worker.start()

    def _search(self):
        """Tries every port Windows lists, one at a time, and opens the first
        that answers (else the port in use before). The driver library serves
        one caller, so the open session is closed while the ports are tried."""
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
                break
            try:
                found = self._core.probe_port(device)
                break
            except host_core.HostError as error:
                log.debug(f"talvern: nothing on {device}: {error}")
        for description in filter(None, (found, previous)):
            if self._terminated:
                break
            try:
                self._open_session(description)
                break
            except host_core.HostError as error:
                log.debugWarning(f"talvern: {description}: {error}")
        with self._state:
            self._searching = False
            unspoken, self._held = self._held, []
        self._report_unspoken(unspoken)
        if self._terminated:
            self._close_session()
            return
        if found and self._port == found:
            queueHandler.queueFunction(queueHandler.eventQueue, self.saveSettings)
            _tell_user(f"The TALVERN synthesizer answers on {found}.")
        else:
            tried = ", ".join(devices) or "no serial ports"
            _tell_user(f"No TALVERN synthesizer answered ({tried}). Check that it is switched on and plugged "
                       "in, then choose Find the synthesizer again.")
