"""NVDA's speech as a synthesizer sees it, written from NVDA's documented
behaviour where it matters to a driver:

- the speech manager ends every utterance with an index of its own and
  sends the next utterance only once that index has come back (a done
  alone does not move it on); callbacks become indexes and run when
  reached;
- speech.speak puts a language change before text whose language differs
  from the last, NVDA's current language being the synthesizer's
  `language` (it trusts the voice's language) or else NVDA's interface
  language; with dialect switching off a dialect of the current language
  is the current language;
- NVDA 2026.1's language filter asks `languageIsSupported` of each language
  change, and an error in it loses that speech and is logged;
- say-all by sentence (NVDA 2026.3): an index after each sentence, the next
  sentences given as the last one queued is reached;
- notifications are handled on NVDA's main thread (queueHandler), which a
  test runs in wait_for.

It also records every notification with what the device had spoken when it
came (`spoken()`, asked on the notifying thread)."""

import collections
import threading
import time

import config
import languageHandler
import queueHandler
import ui
from logHandler import log
from speech.commands import (CharacterModeCommand, EndUtteranceCommand, IndexCommand, LangChangeCommand)
from synthDriverHandler import getSynth, synthDoneSpeaking, synthIndexReached

# The manager's own indexes, apart from those a test gives the driver itself.
FIRST_INDEX = 1_000_000


class Callback:
    """NVDA's CallbackCommand: `function` runs once the speech before it has
    been spoken."""

    def __init__(self, function):
        self.function = function


def current_language():
    """NVDA's speech.getCurrentLanguage."""
    language = None
    if config.conf["speech"]["trustVoiceLanguage"]:
        language = getSynth().language
    return languageHandler.normalizeLanguage(language) if language else languageHandler.getLanguage()


class SpeechManager:
    def __init__(self, spoken):
        self._spoken = spoken
        self.events = []  # ("index", n, spoken) and ("done", None, spoken)
        self._changed = threading.Condition()
        self._queue = collections.deque()  # (utterance, its final index)
        self._waiting_for = None
        self._callbacks = {}
        self._next_index = FIRST_INDEX
        self._last_reported_language = None
        self.given = []  # the texts of each utterance, in the order given to the synthesizer
        synthIndexReached.register(self._on_index)
        synthDoneSpeaking.register(self._on_done)
        ui.speaker = self.speak

    def close(self):
        ui.speaker = None
        synthIndexReached.unregister(self._on_index)
        synthDoneSpeaking.unregister(self._on_done)

    # --- what the synthesizer reports, on its threads

    def _record(self, kind, value):
        spoken = self._spoken()
        with self._changed:
            self.events.append((kind, value, spoken))
            self._changed.notify_all()

    def _on_index(self, synth, index):
        self._record("index", index)
        queueHandler.queueFunction(queueHandler.eventQueue, self._handle_index, index)

    def _on_done(self, synth):
        self._record("done", None)

    # --- NVDA's main thread

    def _handle_index(self, index):
        callback = self._callbacks.pop(index, None)
        if callback is not None:
            callback()
        if index == self._waiting_for:
            self._waiting_for = None
            self._push()

    def _push(self):
        if self._waiting_for is None and self._queue:
            utterance, self._waiting_for = self._queue.popleft()
            self.given.append([item for item in utterance if isinstance(item, str)])
            getSynth().speak(utterance)

    def _index(self):
        self._next_index += 1
        return self._next_index

    def speak(self, sequence):
        """speech.speak at normal priority: queued behind what is spoken."""
        try:
            sequence = self._language_filter(sequence)
        except Exception as error:  # noqa: BLE001 - NVDA logs it and the speech is lost
            log.error(f"speech: error in the language filter: {error!r}")
            return
        utterance = []
        for item in self._with_language_changes(sequence) + [EndUtteranceCommand()]:
            if isinstance(item, EndUtteranceCommand):
                if any(isinstance(piece, str) or isinstance(piece, IndexCommand) for piece in utterance):
                    final = self._index()
                    self._queue.append((utterance + [IndexCommand(final)], final))
                utterance = []
            elif isinstance(item, Callback):
                index = self._index()
                self._callbacks[index] = item.function
                utterance.append(IndexCommand(index))
            else:
                utterance.append(item)
        self._push()

    def spell(self, text):
        """speech.speakSpelling: the text character by character in NVDA's
        current language."""
        sequence = [LangChangeCommand(current_language()), CharacterModeCommand(True)]
        for character in text:
            sequence += [character, EndUtteranceCommand()]
        self.speak(sequence + [CharacterModeCommand(False)])

    def cancel(self):
        """speech.cancelSpeech."""
        self._queue.clear()
        self._callbacks.clear()
        self._waiting_for = None
        getSynth().cancel()

    def say_all(self, sentences, ahead=2):
        """Say-all by sentence: an index after each sentence, and the
        sentences given `ahead` at a time, the next once the last given is
        reached. Gives the list of sentences reached, which grows."""
        reached = []
        given = [0]

        def give():
            start = given[0]
            given[0] = min(len(sentences), start + ahead)
            sequence = []
            for number in range(start, given[0]):
                sequence += [sentences[number], Callback(lambda number=number: on_sentence(number))]
            if sequence:
                self.speak(sequence)

        def on_sentence(number):
            reached.append(sentences[number])
            if number + 1 == given[0]:
                give()
        give()
        return reached

    def _with_language_changes(self, sequence):
        """speech.speak's language handling."""
        if not config.conf["speech"]["autoLanguageSwitching"]:
            return [item for item in sequence if not isinstance(item, LangChangeCommand)]
        default = current_language()
        current, previous, result = default, None, []
        for item in sequence:
            if isinstance(item, LangChangeCommand):
                current = item.lang or default
                if not config.conf["speech"]["autoDialectSwitching"] and current.split("_")[0] == \
                        default.split("_")[0]:
                    current = default
            elif isinstance(item, str):
                if not item:
                    continue
                if current != previous:
                    result.append(LangChangeCommand(current))
                    previous = current
                result.append(item)
            else:
                result.append(item)
        return result

    def _language_filter(self, sequence):
        """NVDA 2026.1's getSpeechSequenceWithLangs, with its default
        settings (a language the synthesizer lacks is said to be so)."""
        if not config.conf["speech"]["autoLanguageSwitching"]:
            return sequence
        synth = getSynth()
        filtered = []
        for place, item in enumerate(sequence):
            if (not isinstance(item, LangChangeCommand) or item.isDefault or
                    item.lang == self._last_reported_language or place == len(sequence) - 1):
                filtered.append(item)
                continue
            filtered.append(LangChangeCommand(None))
            if not synth.languageIsSupported(item.lang):
                filtered.append(f"{item.lang} (not supported)")
            self._last_reported_language = item.lang
            filtered.append(item)
        return filtered

    # --- for the tests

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

    def idle(self):
        """Whether every utterance given has been spoken to its last index."""
        return self._waiting_for is None and not self._queue

    def indexes(self):
        with self._changed:
            return [value for kind, value, _ in self.events if kind == "index"]

    def count(self):
        with self._changed:
            return len(self.events)
