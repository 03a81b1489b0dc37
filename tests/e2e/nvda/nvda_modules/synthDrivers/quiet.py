"""A synthesizer that speaks nowhere: the one NVDA goes back to when the
driver under test fails to load."""

from speech.commands import IndexCommand
from synthDriverHandler import SynthDriver as BaseSynthDriver


class SynthDriver(BaseSynthDriver):
    name = "quiet"
    description = "Quiet"
    supportedCommands = {IndexCommand}

    @classmethod
    def check(cls):
        return True

    def speak(self, speechSequence):
        pass
