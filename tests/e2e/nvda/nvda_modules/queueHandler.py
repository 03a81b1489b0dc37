"""NVDA's queueHandler: functions queued for NVDA's main thread, which a
test runs by calling pump() on its own main thread."""

import queue

eventQueue = queue.Queue()


def queueFunction(functionQueue, function, *args, **kwargs):
    functionQueue.put((function, args, kwargs))


def pump():
    while True:
        try:
            function, args, kwargs = eventQueue.get_nowait()
        except queue.Empty:
            return
        function(*args, **kwargs)
