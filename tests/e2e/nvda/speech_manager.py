"""What NVDA's speech manager does with a synthesizer, as far as the driver
can tell: it hands over sequences, listens to synthIndexReached and
synthDoneSpeaking, and runs what was queued for its main thread."""

import threading
import time

import queueHandler
from synthDriverHandler import synthDoneSpeaking, synthIndexReached


class SpeechManager:
    """Records each notification with what the device had spoken when it
    came (`spoken()`, asked on the notifying thread)."""

    def __init__(self, spoken):
        self._spoken = spoken
        self.events = []  # ("index", n, spoken) and ("done", None, spoken)
        self._changed = threading.Condition()
        synthIndexReached.register(self._on_index)
        synthDoneSpeaking.register(self._on_done)

    def close(self):
        synthIndexReached.unregister(self._on_index)
        synthDoneSpeaking.unregister(self._on_done)

    def _record(self, kind, value):
        spoken = self._spoken()
        with self._changed:
            self.events.append((kind, value, spoken))
            self._changed.notify_all()

    def _on_index(self, synth, index):
        self._record("index", index)

    def _on_done(self, synth):
        self._record("done", None)

    def wait_for(self, condition, timeout=20):
        """Waits until condition(events) holds, running the main thread's
        queue meanwhile; gives whether it held."""
        deadline = time.monotonic() + timeout
        while True:
            queueHandler.pump()
            with self._changed:
                if condition(self.events):
                    return True
                left = deadline - time.monotonic()
                if left <= 0:
                    return False
                self._changed.wait(min(left, 0.05))

    def indexes(self):
        with self._changed:
            return [value for kind, value, _ in self.events if kind == "index"]

    def count(self):
        with self._changed:
            return len(self.events)
