"""NVDA's extensionPoints.Action: handlers called with keyword arguments."""

import threading


class Action:
    def __init__(self):
        self._handlers = []
        self._lock = threading.Lock()

    def register(self, handler):
        with self._lock:
            self._handlers.append(handler)

    def unregister(self, handler):
        with self._lock:
            self._handlers.remove(handler)

    def notify(self, **kwargs):
        with self._lock:
            handlers = list(self._handlers)
        for handler in handlers:
            handler(**kwargs)
