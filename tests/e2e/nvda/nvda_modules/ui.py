"""NVDA's ui.message: what NVDA speaks and shows in braille; kept for tests."""

messages = []


def message(text, *args, **kwargs):
    messages.append(text)
