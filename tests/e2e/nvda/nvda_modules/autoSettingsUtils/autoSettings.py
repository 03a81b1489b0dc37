"""NVDA's autoSettingsUtils.autoSettings.AutoSettings: settings kept in
config.conf[section][id], one attribute each."""

import config
from baseObject import AutoPropertyObject


class AutoSettings(AutoPropertyObject):
    supportedSettings = ()

    def isSupported(self, settingID):
        return any(setting.id == settingID for setting in self.supportedSettings)

    def _getConfigSection(self):
        raise NotImplementedError

    def _section(self):
        return config.conf.setdefault(self._getConfigSection(), {}).setdefault(self.getId(), {})

    def saveSettings(self):
        section = self._section()
        for setting in self.supportedSettings:
            if setting.useConfig:
                section[setting.id] = getattr(self, setting.id)

    def _unregisterConfigSaveAction(self):
        pass
