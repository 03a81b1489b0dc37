"""What the line benchmarks read from the emulator's JSON transcript: its
events on this machine's monotonic clock, and figures of delays."""

import json
import statistics


def transcript_events(path):
    with open(path) as transcript:
        events = [json.loads(line) for line in transcript if line.startswith("{")]
    origin = events[0]["monotonic-us"] / 1e6
    for event in events:
        event["at"] = origin + event["t"]
    return events


def first_after(events, at, test):
    return next((event for event in events if event["at"] >= at and test(event)), None)


def reached_before(reached, at):
    """When the device reached the last mark before `at`."""
    return [event["at"] for event in reached if event["at"] <= at][-1]


def milliseconds(values):
    values = sorted(values)
    return (f"median {statistics.median(values) * 1000:.1f} ms, "
            f"90th percentile {values[max(0, (len(values) * 9 + 9) // 10 - 1)] * 1000:.1f} ms, "
            f"worst {values[-1] * 1000:.1f} ms")
