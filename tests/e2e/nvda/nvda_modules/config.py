"""NVDA's configuration as far as a synthesizer driver sees it:
conf["speech"][driver name][setting id], and NVDA's speech settings that
decide the language commands a synthesizer is given (NVDA's defaults)."""

conf = {"speech": {}}

SPEECH_DEFAULTS = {"autoLanguageSwitching": True, "autoDialectSwitching": False, "trustVoiceLanguage": True,
                   "reportLanguage": False}


def reset():
    conf.clear()
    conf["speech"] = dict(SPEECH_DEFAULTS)
