"""NVDA's driverHandler.Driver."""

from autoSettingsUtils.autoSettings import AutoSettings


class Driver(AutoSettings):
    name = ""
    description = ""
    _configSection = ""

    def __init__(self):
        super().__init__()

    def terminate(self):
        """Saves the settings; a driver's own clean-up comes in its override."""
        self.saveSettings()
        self._unregisterConfigSaveAction()

    @classmethod
    def check(cls):
        return False

    @classmethod
    def getId(cls):
        return cls.name

    @classmethod
    def _getConfigSection(cls):
        return cls._configSection
