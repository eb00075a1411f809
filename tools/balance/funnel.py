"""funnel.py: what players did, read from the game's analytics.jsonl files (one or many devices; the rotated
analytics.jsonl.1 beside a file belongs to the same device). Per level: starts, wins, losses and quits; the
tries before a device's first win; the level each device played last (where players leave); and the rewarded
and interstitial adverts taken, by outcome. The events and their fields are those docs/adverts.md lists.
"""
import json
import os
from collections import defaultdict


def find_files(paths):
    """The analytics files among `paths`: files as given, folders searched for analytics.jsonl*."""
    found = []
    for path in paths:
        if os.path.isdir(path):
            for folder, _, names in sorted(os.walk(path)):
                found += [os.path.join(folder, n) for n in sorted(names) if n.startswith("analytics.jsonl")]
        else:
            found.append(path)
    return found


def _params(event):
    out = {}
    params = event.get("params")
    for p in params if isinstance(params, list) else []:
        if not isinstance(p, dict):
            continue
        for kind in ("int", "float", "bool", "text"):
            if kind in p:
                out[p.get("key")] = p[kind]
    return out


def _level_ok(event):
    """Whether the level a level event or an advert event names is a whole number (other events name none)."""
    if event.get("kind") == "custom":
        if event.get("name") not in ("OpenAdReward", "OpenInterstitialAd"):
            return True
        level = _params(event).get("level")
        return isinstance(level, int) and not isinstance(level, bool)
    if event.get("kind") not in ("level_start", "level_complete", "level_fail", "level_quit"):
        return True
    try:
        int(event.get("level"))
        return True
    except (TypeError, ValueError):
        return False


def read_events(files):
    """Events grouped by device: the deviceId a file's events carry; a file whose events carry none (only level
    starts, say) goes with the one device of its folder's other files, else it is a device of its own. Lines that
    are not JSON objects are listed and skipped (a file cut short by a killed run)."""
    read = []
    bad = []
    for path in files:
        events = []
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                line = line.strip()
                if not line:
                    continue
                try:
                    event = json.loads(line)
                except ValueError:
                    event = None
                if not isinstance(event, dict) or not _level_ok(event):
                    bad.append(f"{path}:{number}")
                    continue
                event["_params"] = _params(event)
                events.append(event)
        ids = {e["_params"]["deviceId"] for e in events if "deviceId" in e["_params"]}
        read.append((path, events, ids))
    in_folder = defaultdict(set)
    for path, _, ids in read:
        in_folder[os.path.dirname(os.path.abspath(path))] |= ids
    devices = defaultdict(list)
    for path, events, ids in read:
        folder_ids = in_folder[os.path.dirname(os.path.abspath(path))]
        device = min(ids) if ids else (min(folder_ids) if len(folder_ids) == 1 else os.path.abspath(path))
        devices[device] += events
    for events in devices.values():
        events.sort(key=lambda e: e.get("time", 0))
    return devices, bad


def _outcome(text):
    text = (text or "").lower()
    for word in ("finished", "skipped", "failed"):
        if word in text:
            return word
    return "other"


def funnel(devices):
    """Per level: starts, wins, losses, quits, devices that left there, tries before the first win (a list,
    one per device that won), devices that started it and never won; the adverts by (kind, level, outcome)."""
    levels = defaultdict(lambda: {"starts": 0, "wins": 0, "losses": 0, "quits": 0, "left": 0, "tries": [], "never_won": 0})
    adverts = defaultdict(int)
    counted = {"level_start": "starts", "level_complete": "wins", "level_fail": "losses", "level_quit": "quits"}
    for events in devices.values():
        starts = defaultdict(int)
        first_win = {}
        last_level = None
        for e in events:
            kind = e.get("kind")
            if kind in counted:
                level = int(e.get("level", 0))
                levels[level][counted[kind]] += 1
                if kind == "level_start":
                    starts[level] += 1
                    last_level = level
                elif kind == "level_complete" and level not in first_win:
                    first_win[level] = starts[level]
            elif kind == "custom" and e.get("name") == "OpenAdReward":
                p = e["_params"]
                adverts[("rewarded " + str(p.get("rewardType", "?")), int(p.get("level", 0)), _outcome(p.get("rewardResult")))] += 1
            elif kind == "custom" and e.get("name") == "OpenInterstitialAd":
                p = e["_params"]
                adverts[("interstitial", int(p.get("level", 0)), _outcome(p.get("interstitialResult")))] += 1
        for level, tries in first_win.items():
            levels[level]["tries"].append(tries)
        for level in starts:
            if level not in first_win:
                levels[level]["never_won"] += 1
        if last_level is not None:
            levels[last_level]["left"] += 1
    return dict(sorted(levels.items())), dict(sorted(adverts.items()))
