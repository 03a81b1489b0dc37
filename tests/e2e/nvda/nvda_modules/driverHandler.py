"""NVDA's driverHandler.Driver."""

from autoSettingsUtils.autoSettings import AutoSettings

#: Whether terminate() saves the settings, as NVDA's releases do; its
#: development branch stopped doing so.
savesOnTerminate = True


class Driver(AutoSettings):
    name = ""
    description = ""
    _configSection = ""

    def __init__(self):
        super().__init__()

    def terminate(self):
        """Saves the settings (unless savesOnTerminate is off); a driver's own
        clean-up comes in its override."""
        if savesOnTerminate:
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
