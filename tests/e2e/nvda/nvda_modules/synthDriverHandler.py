"""NVDA's synthDriverHandler: the SynthDriver base, how NVDA loads one
(setSynth, falling back to the previous synthesizer when loading fails)
and applies its saved settings, and the two notifications."""

import importlib

import config
import driverHandler
import extensionPoints
from autoSettingsUtils.driverSetting import DriverSetting, NumericDriverSetting
from autoSettingsUtils.utils import StringParameterInfo
from logHandler import log

#: Handlers get synth= and index=.
synthIndexReached = extensionPoints.Action()
#: Handlers get synth=.
synthDoneSpeaking = extensionPoints.Action()


class VoiceInfo(StringParameterInfo):
    def __init__(self, id, displayName, language=None):
        self.language = language
        super().__init__(id, displayName)


class SynthDriver(driverHandler.Driver):
    supportedCommands = frozenset()
    supportedNotifications = frozenset()
    _configSection = "speech"

    @classmethod
    def VoiceSetting(cls):
        return DriverSetting("voice", "&Voice", availableInSettingsRing=True)

    @classmethod
    def RateSetting(cls, minStep=1):
        return NumericDriverSetting("rate", "&Rate", minStep=minStep, availableInSettingsRing=True)

    @classmethod
    def PitchSetting(cls, minStep=1):
        return NumericDriverSetting("pitch", "&Pitch", minStep=minStep, availableInSettingsRing=True)

    @classmethod
    def VolumeSetting(cls, minStep=1):
        return NumericDriverSetting("volume", "V&olume", minStep=minStep, normalStep=5,
                                    availableInSettingsRing=True)

    def speak(self, speechSequence):
        raise NotImplementedError

    def cancel(self):
        pass

    def pause(self, switch):
        pass

    def _get_availableVoices(self):
        if not hasattr(self, "_availableVoices"):
            self._availableVoices = self._getAvailableVoices()
        return self._availableVoices

    def initSettings(self):
        section = config.conf["speech"]
        firstLoad = self.name not in section
        if firstLoad:
            section[self.name] = {}
        for setting in self.supportedSettings:
            if not hasattr(self, setting.id):
                setattr(self, setting.id, setting.defaultVal)
        if firstLoad:
            changeVoice(self, self.voice if self.isSupported("voice") else None)
            self.saveSettings()
        else:
            self.loadSettings()

    def loadSettings(self, onlyChanged=False):
        saved = config.conf["speech"][self.name]
        if self.isSupported("voice"):
            voice = saved.get("voice")
            if not onlyChanged or self.voice != voice:
                try:
                    changeVoice(self, voice)
                except Exception:
                    log.warning(f"Invalid voice: {voice}")
                    saved["voice"] = self.voice
                    changeVoice(self, self.voice)
        for setting in self.supportedSettings:
            if setting.id == "voice" or saved.get(setting.id) is None:
                continue
            value = saved[setting.id]
            if onlyChanged and getattr(self, setting.id) == value:
                continue
            setattr(self, setting.id, value)


def changeVoice(synth, voice):
    """Sets the voice, then, as NVDA does for its voice dictionaries, looks
    the voice in force up among the available ones."""
    if voice:
        synth.voice = voice
    if synth.isSupported("voice"):
        synth.availableVoices[synth.voice].displayName


_curSynth = None


def getSynth():
    return _curSynth


def setSynth(name):
    """Loads synthDrivers.NAME; when that fails, NVDA logs why and goes back
    to the previous synthesizer. True when NAME was loaded."""
    global _curSynth
    previous = _curSynth
    if previous is not None:
        previous.cancel()
        previous.terminate()
        _curSynth = None
    if name is None:
        return True
    try:
        synth = importlib.import_module(f"synthDrivers.{name}").SynthDriver()
        synth.initSettings()
    except Exception as error:
        log.error(f"setSynth failed for {name}: {error}")
        if previous is not None:
            setSynth(previous.name)
        return False
    _curSynth = synth
    config.conf["speech"]["synth"] = name
    return True
