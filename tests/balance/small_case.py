#!/usr/bin/python3
"""small_case.py: the balance lab's figures for a small sweep (2 levels x 2 skills x 3 seeds) against the same
plays run one by one through the game binary, and the report drawn from them.

Each play of thwackery_balance must give what `thwackery --headless --scene Main_screen --param level=L --bot K
--seed S` gives: the level's end event (won or not, score, stars, punches and seconds left, from its
analytics.jsonl) and its "Combo hits: N" log lines; balance.csv's rows must be the mean and spread of those.
The one-by-one runs' analytics files, with one device that retried a level, feed the report's players' part,
whose funnel must count what the runs did.

Usage: small_case.py BUILD_DIR CONTENT_DIR   (thwackery and thwackery_balance in BUILD_DIR)
"""
import csv
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPORT = os.path.join(HERE, "..", "..", "tools", "balance", "report.py")
LEVELS, SKILLS, SEEDS = (1, 26), ("0.1", "1.0"), (4, 5, 6)
FRAMES = 60 * 600  # past any level's end
FAILURES = []
CONTENT = ""


def check(ok, what):
    if not ok:
        FAILURES.append(what)


def one_by_one(build, data, level, skill, seed):
    """A play through the game binary: the end event's figures and the combo lines, as the lab names them."""
    log = os.path.join(data, "log.txt")
    subprocess.run([os.path.join(build, "thwackery"), "--headless", "--scene", "Main_screen", "--param", f"level={level}",
                    "--bot", skill, "--seed", str(seed), "--frames", str(FRAMES), "--data-dir", data, "--log", log,
                    "--content", CONTENT], check=True, stdout=subprocess.DEVNULL)
    ends = []
    with open(os.path.join(data, "analytics.jsonl")) as f:
        for line in f:
            e = json.loads(line)
            if e["kind"] in ("level_complete", "level_fail"):
                ends.append(e)
    check(len(ends) >= 1, f"level {level} skill {skill} seed {seed}: the binary's run has no level end event")
    end = ends[-1]
    p = {q["key"]: q.get("int") for q in end["params"]}
    with open(log) as f:
        combos = [int(m.group(1)) for m in re.finditer(r"^Combo hits: (\d+)$", f.read(), re.M)]
    with open(os.path.join(data, "analytics.jsonl")) as f:
        customs = [json.loads(line).get("name") for line in f]
    return {"won": int(end["kind"] == "level_complete"), "score": p["score"], "stars": p["stars"],
            "punches_left": p["punchesLeft"], "seconds_left": p["timeLeft"], "combo_hits": len(combos),
            "best_combo": max(combos, default=0), "glove_events": customs.count("Combo-GoldenGlove"),
            "dynamite_events": customs.count("Combo-Dynamite")}


def power_ups_agree(play, lab, name):
    """The lab counts power-ups from their own events, which the binary does not print. Its analytics sends a
    combo event on every hit that reaches a power-up's threshold, and the first one always switches the power-up
    on (it starts off), later ones only when it has gone off again: at least one grant for any events, never
    more grants than events."""
    for column, events in (("golden_gloves", "glove_events"), ("dynamites", "dynamite_events")):
        grants = int(lab[column])
        check((grants > 0) == (play[events] > 0) and grants <= play[events],
              f"{name}: {grants} {column} in the lab, {play[events]} such combo events through the binary")


def main(build):
    with tempfile.TemporaryDirectory(prefix="balance-small-") as tmp:
        out = os.path.join(tmp, "out")
        subprocess.run([os.path.join(build, "thwackery_balance"), "--levels", ",".join(map(str, LEVELS)), "--skills",
                        ",".join(SKILLS), "--seeds", str(len(SEEDS)), "--first-seed", str(SEEDS[0]), "--jobs", "4",
                        "--out", out, "--content", CONTENT, "--no-progress"], check=True)
        with open(os.path.join(out, "plays.csv")) as f:
            lab = {(int(r["level"]), r["skill"], int(r["seed"])): r for r in csv.DictReader(f)}
        with open(os.path.join(out, "balance.csv")) as f:
            listed = list(csv.DictReader(f))
        rows = {(int(r["level"]), r["skill"]): r for r in listed}
        # Rows in level order and the skills' given order, whichever play ended first (1.0 plays end sooner).
        order = [(int(r["level"]), r["skill"]) for r in listed]
        check(order == [(l, s) for l in LEVELS for s in SKILLS], f"balance.csv's rows are in the order {order}")
        check(len(lab) == len(LEVELS) * len(SKILLS) * len(SEEDS), f"plays.csv has {len(lab)} plays")

        binary = {}
        for level in LEVELS:
            for skill in SKILLS:
                for seed in SEEDS:
                    data = os.path.join(tmp, "devices", f"l{level}-k{skill}-s{seed}")
                    binary[(level, skill, seed)] = b = one_by_one(build, data, level, skill, seed)
                    r = lab.get((level, skill, seed))
                    if r is None:
                        check(False, f"level {level} skill {skill} seed {seed}: not in plays.csv")
                        continue
                    check(r["ended"] == "1", f"level {level} skill {skill} seed {seed}: the lab's play did not end")
                    power_ups_agree(b, r, f"level {level} skill {skill} seed {seed}")
                    for key, value in b.items():
                        if key.endswith("_events"):
                            continue
                        check(int(r[key]) == value, f"level {level} skill {skill} seed {seed}: {key} is {r[key]} in the "
                                                    f"lab, {value} through the binary")
        # The rows: the mean and the spread of the plays run one by one.
        for level in LEVELS:
            for skill in SKILLS:
                row = rows.get((level, skill))
                if row is None:
                    check(False, f"balance.csv has no row for level {level} skill {skill}")
                    continue
                plays = [binary[(level, skill, s)] for s in SEEDS]
                check(abs(float(row["win_rate"]) - statistics.mean(p["won"] for p in plays)) < 1e-3,
                      f"level {level} skill {skill}: win rate {row['win_rate']}")
                for key in ("score", "stars", "punches_left", "seconds_left", "combo_hits", "best_combo"):
                    values = [p[key] for p in plays]
                    for suffix, want in (("_mean", statistics.mean(values)), ("_sd", statistics.pstdev(values))):
                        check(abs(float(row[key + suffix]) - want) < 1e-3,
                              f"level {level} skill {skill}: {key}{suffix} is {row[key + suffix]}, the plays give {want:.4f}")
        # Each row's budgets and targets as the game's content check prints them.
        printed = subprocess.run([os.path.join(build, "thwackery"), "--check-content", "--content", CONTENT], check=True,
                                 capture_output=True, text=True).stdout
        listed = set()
        for m in re.finditer(r"^level (\d+): holes \d+, countdown (\d+), targets (\d+)/(\d+)/(\d+), punches (\d+)$", printed, re.M):
            level = int(m.group(1))
            listed.add(level)
            for skill in SKILLS:
                if (level, skill) in rows:
                    row = rows[(level, skill)]
                    got = [row[c] for c in ("countdown", "target1", "target2", "target3", "punches")]
                    check(got == list(m.groups()[1:]), f"level {level} skill {skill}: countdown, targets and punches are "
                                                       f"{got}, the content check prints {list(m.groups()[1:])}")
        check(listed >= set(LEVELS), f"the content check lists levels {sorted(listed)}")
        check(len({b["won"] for b in binary.values()}) == 2, "the small case should hold both won and lost plays")
        check(any(int(r["dynamites"]) for r in lab.values()), "the small case should hold a play with a dynamite")

        # One device that lost level 26 first and then won it: two starts, one retry before its first win.
        retry = os.path.join(tmp, "devices", "retry")
        first = one_by_one(build, retry, 26, "0.0", 1)
        second = one_by_one(build, retry, 26, "1.0", 4)
        check(first["won"] == 0 and second["won"] == 1, "the retrying device should lose, then win")

        report = os.path.join(tmp, "report")
        subprocess.run([sys.executable, REPORT, "--csv", os.path.join(out, "balance.csv"), "--analytics",
                        os.path.join(tmp, "devices"), "--out", report], check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(report, "report.html")) as f:
            page = f.read()
        for image in re.findall(r"<img src='([^']+)'", page):
            with open(os.path.join(report, image), "rb") as f:
                check(f.read(8) == b"\x89PNG\r\n\x1a\n", f"{image} is not a PNG")
        check(len(re.findall(r"<img src=", page)) == 6, "the page should show four bot pictures and two players' ones")
        check("http" not in page, "the page must open from disk with no network")
        # The players' table: level, starts, wins, losses, quits, left here, won by, mean retries, never won.
        table = {int(m[0]): m[1:] for m in re.findall(r"<tr><td>(\d+)</td>" + r"<td>([^<]*)</td>" * 8 + "</tr>", page)}
        for level in LEVELS:
            plays = [binary[(level, k, s)] for k in SKILLS for s in SEEDS] + ([first, second] if level == 26 else [])
            wins = sum(p["won"] for p in plays)
            devices_won = sum(binary[(level, k, s)]["won"] for k in SKILLS for s in SEEDS) + (1 if level == 26 else 0)
            want = [str(len(plays)), str(wins), str(len(plays) - wins), "0"]
            got = list(table.get(level, ()))[:4]
            check(got == want, f"players' level {level}: starts, wins, losses, quits are {got}, the runs did {want}")
            check(table.get(level, [None] * 6)[5] == str(devices_won), f"players' level {level}: devices that won")
        # Every device won level 26 at its first start but the retrying one, which took two.
        won26 = sum(binary[(26, k, s)]["won"] for k in SKILLS for s in SEEDS) + 1
        check(table.get(26, [None] * 7)[6] == f"{1 / won26:.2f}", f"level 26: mean retries before the first win "
                                                                  f"{table.get(26)}, want {1 / won26:.2f}")

    for f in FAILURES:
        print("FAIL:", f)
    print(f"{len(FAILURES)} failures")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    CONTENT = sys.argv[2]
    sys.exit(main(sys.argv[1]))
