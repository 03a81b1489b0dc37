"""NVDA's globalVars: the one settings ring, made when a synthesizer's voice
is first set."""

settingsRing = None
