#!/usr/bin/python3
"""report_test.py: the balance report's list of levels that break the curve, the players' funnel read from
analytics files that headless runs of the game wrote (tests/data/balance/devices: device a lost level 26 and
then won it, its file rotated, a half line left at its end by a killed run; b won level 2; c lost level 26,
took the rewarded advert for time and started it again; d left level 2 from the pause menu), and the page drawn
from a CSV."""
import csv
import os
import re
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "balance"))
import funnel  # noqa: E402
import report  # noqa: E402

DEVICES = os.path.join(HERE, "..", "data", "balance", "devices")
SKILLS = ["0.2", "0.6", "1.0"]


def rows_of(stars, win=None, three=None):
    """Rows for levels 1.. from stars[level][skill index]; win rates from stars unless given (level, skill) ->
    value; three-star shares 0 unless given."""
    rows = {}
    for i, per_skill in enumerate(stars):
        for s, value in zip(SKILLS, per_skill):
            key = (i + 1, s)
            rows[key] = {"stars_mean": value, "win_rate": (win or {}).get(key, min(1.0, value)),
                         "three_star_rate": (three or {}).get(key, 0.0), "score_mean": 10.0, "target1": 7.0, "target3": 15.0}
    return rows


class FlagTest(unittest.TestCase):
    def test_cases(self):
        cases = [
            ("a curve that gets harder step by step", rows_of([[2.0, 2.8, 3.0], [1.8, 2.7, 3.0], [1.6, 2.6, 2.9]]), {}),
            ("harder than the next at two of three skills", rows_of([[2.0, 2.8, 3.0], [1.0, 2.4, 3.0], [1.5, 2.7, 3.0]]),
             {2: "harder than level 3 at 2 of 3 skills"}),
            ("harder at one of three skills only", rows_of([[2.0, 2.8, 3.0], [1.0, 2.7, 3.0], [1.5, 2.7, 3.0]]), {}),
            ("a gap smaller than the noise at every skill", rows_of([[2.0, 2.8, 3.0], [1.8, 2.6, 2.8], [2.0, 2.8, 3.0]]), {}),
            ("a gap of exactly the threshold counts", rows_of([[2.0, 2.75, 3.0], [2.25, 3.0, 3.0]]),
             {1: "harder than level 2 at 2 of 3 skills"}),
            ("never won at the highest skill", rows_of([[2.0, 2.8, 3.0], [0.0, 0.0, 0.0]], win={(2, "1.0"): 0.0}),
             {2: "never won at skill 1.0"}),
            ("won now and then at the highest skill", rows_of([[2.0, 2.8, 3.0], [0.0, 0.0, 0.02]], win={(2, "1.0"): 0.02}), {}),
            ("three-starred in half the plays at the lowest skill", rows_of([[2.5, 2.8, 3.0]], three={(1, "0.2"): 0.5}),
             {1: "three stars in 50% of plays at skill 0.2"}),
            ("three-starred a little less often", rows_of([[2.5, 2.8, 3.0]], three={(1, "0.2"): 0.48}), {}),
        ]
        for name, rows, want in cases:
            with self.subTest(name):
                levels = sorted({l for l, _ in rows})
                found = dict(report.flags(rows, levels, SKILLS))
                self.assertEqual(sorted(found), sorted(want), found)
                for level, text in want.items():
                    self.assertTrue(any(r.startswith(text) for r in found[level]), found[level])


class FunnelTest(unittest.TestCase):
    def test_counts_what_the_devices_did(self):
        files = funnel.find_files([DEVICES])
        self.assertEqual(len(files), 5)
        devices, bad = funnel.read_events(files)
        self.assertEqual(len(devices), 4, "a's rotated file is the same device")
        self.assertEqual([os.path.basename(b) for b in bad], ["analytics.jsonl:13"])
        levels, adverts = funnel.funnel(devices)
        self.assertEqual(sorted(levels), [2, 26])
        cases = [
            # level, starts, wins, losses, quits, devices that played it last, tries of each first win, never won
            (26, 4, 1, 2, 0, 2, [2], 1),
            (2, 2, 1, 0, 1, 2, [1], 1),
        ]
        for level, starts, wins, losses, quits, left, tries, never in cases:
            with self.subTest(level=level):
                got = levels[level]
                self.assertEqual((got["starts"], got["wins"], got["losses"], got["quits"], got["left"], got["tries"],
                                  got["never_won"]), (starts, wins, losses, quits, left, tries, never))
        self.assertEqual(adverts, {("rewarded time", 26, "finished"): 1})


class BadInputTest(unittest.TestCase):
    HEADER = ",".join(report.COLUMNS)

    def test_a_bad_csv_is_refused_naming_file_line_and_column(self):
        good = ",".join(["1", "0.2"] + ["1"] * (len(report.COLUMNS) - 2))
        cases = [
            ("no stars column", self.HEADER.replace(",stars_mean", "") + "\n", "no column stars_mean"),
            ("a word for a number", self.HEADER + "\n" + good + "\n" + good.replace("1,0.2,1", "2,0.2,x", 1) + "\n",
             "line 3: column bot_reaction_s: 'x' is not a number"),
            ("a skill that is not a number", self.HEADER + "\n" + good.replace("0.2", "high", 1) + "\n",
             "line 2: column skill: 'high' is not a number"),
            ("a short row", self.HEADER + "\n1,0.2,1\n", "line 2: column bot_miss_rate: None is not a number"),
        ]
        with tempfile.TemporaryDirectory(prefix="balance-badcsv-") as tmp:
            for name, text, message in cases:
                with self.subTest(name):
                    path = os.path.join(tmp, "balance.csv")
                    with open(path, "w") as f:
                        f.write(text)
                    with self.assertRaises(report.CsvError) as caught:
                        report.read_csv(path)
                    self.assertIn(path, str(caught.exception))
                    self.assertIn(message, str(caught.exception))

    def test_events_with_a_level_that_is_not_a_number_are_skipped_and_listed(self):
        lines = [
            '{"kind":"level_start","level":"3","params":[],"time":1}',
            '{"kind":"level_start","level":"three","params":[],"time":2}',
            '{"kind":"level_fail","level":null,"params":[],"time":3}',
            '{"kind":"custom","name":"OpenAdReward","params":[{"key":"level","text":"3"}],"time":4}',
            '{"kind":"level_complete","level":"3","params":{"key":"score"},"time":5}',
            '[1, 2]',
        ]
        with tempfile.TemporaryDirectory(prefix="balance-badevents-") as tmp:
            path = os.path.join(tmp, "analytics.jsonl")
            with open(path, "w") as f:
                f.write("\n".join(lines) + "\n")
            devices, bad = funnel.read_events([path])
            self.assertEqual([b.rsplit(":", 1)[1] for b in bad], ["2", "3", "4", "6"])
            levels, adverts = funnel.funnel(devices)
            self.assertEqual((levels[3]["starts"], levels[3]["wins"], levels[3]["tries"]), (1, 1, [1]))
            self.assertEqual(adverts, {})


class PageTest(unittest.TestCase):
    def write_csv(self, path, level2_win):
        columns = ["level", "skill", "bot_reaction_s", "bot_miss_rate", "plays", "unfinished", "win_rate", "three_star_rate",
                   "score_mean", "score_sd", "stars_mean", "stars_sd", "punches_left_mean", "seconds_left_mean",
                   "combo_hits_mean", "golden_gloves_mean", "dynamites_mean", "good_pickups_mean", "bad_pickups_mean",
                   "target1", "target2", "target3"]
        with open(path, "w", newline="") as f:
            w = csv.writer(f)
            w.writerow(columns)
            for level, stars in ((1, 2.9), (2, 0.0), (26, 1.0)):
                for skill in SKILLS:
                    win = level2_win if level == 2 else 1.0
                    w.writerow([level, skill, 0.5, 0.1, 10, 0, win, 0, 12, 2, stars, 0.5, 3, 4, 5, 1, 0, 1, 1, 7, 10, 15])

    def test_page_from_the_csv_and_the_devices(self):
        with tempfile.TemporaryDirectory(prefix="balance-report-") as tmp:
            pictures = {}
            for name, win in (("zero", 0.0), ("half", 0.5)):
                path = os.path.join(tmp, name + ".csv")
                self.write_csv(path, win)
                out = os.path.join(tmp, name)
                report.main(["--csv", path, "--analytics", DEVICES, "--out", out])
                with open(os.path.join(out, "report.html")) as f:
                    page = f.read()
                images = re.findall(r"<img src='([^']+)'", page)
                self.assertEqual(len(images), 6)
                for image in images:
                    with open(os.path.join(out, image), "rb") as f:
                        self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")
                self.assertNotIn("http", page)
                self.assertIn("<b>Level 2</b>: harder than level 26", page)
                self.assertEqual("never won at skill 1.0" in page, win == 0.0)
                with open(os.path.join(out, "win_rate.png"), "rb") as f:
                    pictures[name] = f.read()
            self.assertNotEqual(pictures["zero"], pictures["half"], "the win-rate picture follows the CSV")


if __name__ == "__main__":
    unittest.main()
