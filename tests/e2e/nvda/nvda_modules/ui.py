"""NVDA's ui.message: what NVDA speaks (through `speaker`, the speech that a
test has set up, if any) and shows in braille; kept for tests."""

messages = []
#: Speaks a message as NVDA's speech.speakMessage does: queued behind what
#: is being spoken.
speaker = None


def message(text, *args, **kwargs):
    messages.append(text)
    if speaker is not None:
        speaker([text])
