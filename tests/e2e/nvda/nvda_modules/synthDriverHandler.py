"""NVDA's synthDriverHandler: the SynthDriver base, how NVDA loads one
(setSynth, falling back to the previous synthesizer when loading fails)
and applies its saved settings, the settings ring it starts, its languages
as NVDA 2026.1 takes them, and the two notifications."""

import importlib

import config
import driverHandler
import extensionPoints
import globalVars
import languageHandler
from autoSettingsUtils.driverSetting import DriverSetting, NumericDriverSetting
from autoSettingsUtils.utils import StringParameterInfo
from logHandler import log
from synthSettingsRing import SynthSettingsRing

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

    def _get_language(self):
        return self.availableVoices[self.voice].language

    def _get_availableLanguages(self):
        return {voice.language for voice in self.availableVoices.values()}

    def languageIsSupported(self, lang):
        """As NVDA 2026.1 has it: every available language normalized, which
        fails on a voice whose language is None."""
        if lang is None:
            return True
        for available in self.availableLanguages:
            if lang == available or lang == languageHandler.normalizeLanguage(available).split("_")[0]:
                return True
        return False

    def _get_initialSettingsRingSetting(self):
        """As NVDA computes it: rate's place among all the supported
        settings, which the ring takes as its place among its own."""
        for place, setting in enumerate(self.supportedSettings):
            if setting.id == "rate":
                return place
        return None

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
    if globalVars.settingsRing:
        globalVars.settingsRing.updateSupportedSettings(synth)
    else:
        globalVars.settingsRing = SynthSettingsRing(synth)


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
