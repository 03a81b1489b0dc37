"""NVDA's speech sequence as the host core's speech items: text stays text
(the core decides what may reach the device), every command one item."""

from speech.commands import (BreakCommand, CharacterModeCommand, IndexCommand, LangChangeCommand,
                             PitchCommand, RateCommand, VolumeCommand)

from . import host_core

# NVDA's prosody commands and the item that sets each on the device.
_PROSODY_ITEMS = ((PitchCommand, host_core.ITEM_PITCH), (RateCommand, host_core.ITEM_SPEED),
                  (VolumeCommand, host_core.ITEM_VOLUME))
_MARK_LIMIT = 2 ** 32
# The longest break, in milliseconds, that the core takes.
LONGEST_BREAK = 60000


def to_items(sequence, device_value, log_unknown):
    """The items for `sequence`. `device_value(command)` gives the device's
    value for a prosody command; `log_unknown(item)` hears of anything else,
    which is left out."""
    items = []
    for item in sequence:
        if isinstance(item, str):
            if item:
                items.append((host_core.ITEM_TEXT, item))
        elif isinstance(item, IndexCommand):
            items.append((host_core.ITEM_MARK, item.index % _MARK_LIMIT))
        elif isinstance(item, CharacterModeCommand):
            items.append((host_core.ITEM_CHARACTER_MODE, 1 if item.state else 0))
        elif isinstance(item, LangChangeCommand):
            items.append((host_core.ITEM_LANGUAGE, item.lang or ""))
        elif isinstance(item, BreakCommand):
            items.append((host_core.ITEM_BREAK, min(LONGEST_BREAK, max(0, int(item.time)))))
        else:
            kind = next((kind for command, kind in _PROSODY_ITEMS if isinstance(item, command)), None)
            if kind is None:
                log_unknown(item)
            else:
                items.append((kind, device_value(item)))
    return items
