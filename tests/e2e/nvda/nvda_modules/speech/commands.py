"""NVDA's speech.commands: the commands a synthesizer driver receives in a
speech sequence. A prosody command is relative to the value the user
chose: offset or multiplier, neither to return to it."""

from synthDriverHandler import getSynth


class SpeechCommand:
    pass


class SynthCommand(SpeechCommand):
    pass


class IndexCommand(SynthCommand):
    def __init__(self, index):
        if not isinstance(index, int):
            raise ValueError(f"index must be int, not {type(index)}")
        self.index = index

    def __repr__(self):
        return f"IndexCommand({self.index!r})"


class SynthParamCommand(SynthCommand):
    isDefault = False


class CharacterModeCommand(SynthParamCommand):
    def __init__(self, state):
        if not isinstance(state, bool):
            raise ValueError(f"state must be boolean, not {type(state)}")
        self.state = state
        self.isDefault = not state

    def __repr__(self):
        return f"CharacterModeCommand({self.state!r})"


class LangChangeCommand(SynthParamCommand):
    def __init__(self, lang):
        self.lang = lang
        self.isDefault = not lang

    def __repr__(self):
        return f"LangChangeCommand({self.lang!r})"


class BreakCommand(SynthCommand):
    def __init__(self, time=0):
        self.time = time

    def __repr__(self):
        return f"BreakCommand(time={self.time})"


class EndUtteranceCommand(SpeechCommand):
    pass


class BaseProsodyCommand(SynthParamCommand):
    settingName = None

    def __init__(self, offset=0, multiplier=1):
        if offset != 0 and multiplier != 1:
            raise ValueError("offset and multiplier both specified")
        self._offset = offset
        self._multiplier = multiplier
        self.isDefault = offset == 0 and multiplier == 1

    @property
    def defaultValue(self):
        """The value the user chose. NVDA reads it from its configuration,
        which holds what the synthesizer was last set to; here it is asked of
        the synthesizer itself."""
        return getattr(getSynth(), self.settingName)

    @property
    def newValue(self):
        if self._offset != 0:
            return self.defaultValue + self._offset
        if self._multiplier != 1:
            return int(self.defaultValue * self._multiplier)
        return self.defaultValue

    def __repr__(self):
        return f"{type(self).__name__}(offset={self._offset}, multiplier={self._multiplier})"


class PitchCommand(BaseProsodyCommand):
    settingName = "pitch"


class VolumeCommand(BaseProsodyCommand):
    settingName = "volume"


class RateCommand(BaseProsodyCommand):
    settingName = "rate"


class PhonemeCommand(SynthCommand):
    def __init__(self, ipa, text=None):
        self.ipa = ipa
        self.text = text
