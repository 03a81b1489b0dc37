"""NVDA's log, kept in memory so that a test can read what was logged."""

import threading


class _Log:
    def __init__(self):
        self.records = []
        self._lock = threading.Lock()

    def _record(self, level, message, exc_info=False):
        with self._lock:
            self.records.append((level, str(message)))

    def debug(self, message, *args, **kwargs):
        self._record("debug", message)

    def debugWarning(self, message, *args, **kwargs):
        self._record("debugWarning", message)

    def info(self, message, *args, **kwargs):
        self._record("info", message)

    def warning(self, message, *args, **kwargs):
        self._record("warning", message)

    def error(self, message, *args, **kwargs):
        self._record("error", message)

    def exception(self, message="", *args, **kwargs):
        self._record("error", message)

    def messages(self, *levels):
        with self._lock:
            return [message for level, message in self.records if not levels or level in levels]

    def clear(self):
        with self._lock:
            self.records.clear()


log = _Log()
