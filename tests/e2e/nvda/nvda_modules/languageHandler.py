"""NVDA's languageHandler: NVDA's interface language and the normal form of
language codes (ll_RR), as NVDA's own normalizeLanguage gives it."""

#: The language of NVDA's interface; a test may set another.
interfaceLanguage = "en"


def getLanguage():
    return interfaceLanguage


def normalizeLanguage(lang):
    """As NVDA's: fails on None, as NVDA's does."""
    parts = lang.replace("-", "_").split("_")
    parts[0] = parts[0].lower()
    if parts[0] == "x":
        return None
    if len(parts) >= 2:
        parts[1] = parts[1].upper()
    return "_".join(parts)
