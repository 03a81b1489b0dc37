"""NVDA's autoSettingsUtils.utils: percentages and named values of settings."""


def paramToPercent(current, min, max):
    return round(float(current - min) / (max - min) * 100)


def percentToParam(percent, min, max):
    return round(float(percent) / 100 * (max - min) + min)


class StringParameterInfo:
    def __init__(self, id, displayName):
        self.id = id
        self.displayName = displayName
