"""NVDA's synthSettingsRing: the settings that NVDA+Control+arrows step
through and change. As NVDA does, the place it starts on is the
synthesizer's initialSettingsRingSetting, taken as a place in the ring's
own list (the settings available in the ring), and a change goes to NVDA's
configuration at once."""

import config
from autoSettingsUtils.driverSetting import NumericDriverSetting


class SynthSetting:
    def __init__(self, synth, setting):
        self.synth = synth
        self.setting = setting

    @property
    def value(self):
        return getattr(self.synth, self.setting.id)

    @value.setter
    def value(self, value):
        setattr(self.synth, self.setting.id, value)
        config.conf["speech"][self.synth.name][self.setting.id] = value

    def increase(self):
        self.value = min(self.setting.maxVal, self.value + self.setting.normalStep)
        return self.value


class StringSynthSetting(SynthSetting):
    def __init__(self, synth, setting):
        super().__init__(synth, setting)
        self._values = list(getattr(synth, f"available{setting.id.capitalize()}s").values())

    def increase(self):
        ids = [value.id for value in self._values]
        self.value = ids[min(len(ids) - 1, ids.index(self.value) + 1)]
        return self.value


class SynthSettingsRing:
    def __init__(self, synth):
        self._current = synth.initialSettingsRingSetting
        self.updateSupportedSettings(synth)

    def updateSupportedSettings(self, synth):
        previous = self.settings[self._current].setting.id if getattr(self, "settings", None) else None
        self.settings = []
        for setting in synth.supportedSettings:
            if not setting.availableInSettingsRing:
                continue
            if setting.id == previous:
                self._current = len(self.settings)
            kind = SynthSetting if isinstance(setting, NumericDriverSetting) else StringSynthSetting
            self.settings.append(kind(synth, setting))
        if not self.settings:
            self._current = self.settings = None
        elif previous is None or self.settings[self._current].setting.id != previous:
            self._current = synth.initialSettingsRingSetting

    @property
    def currentSettingName(self):
        return self.settings[self._current].setting.id

    def next(self):
        self._current = (self._current + 1) % len(self.settings)
        return self.currentSettingName

    def increase(self):
        return self.settings[self._current].increase()
