"""NVDA's configuration as far as a synthesizer driver sees it:
conf["speech"][driver name][setting id]."""

conf = {"speech": {}}


def reset():
    conf.clear()
    conf["speech"] = {}
