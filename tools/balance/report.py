#!/usr/bin/python3
"""report.py: the balance report, a page opened from disk with its pictures beside it, drawn from the CSV that
thwackery_balance writes (one row per level and skill) and, when given, from players' analytics.jsonl files.

  report.py [--csv balance/balance.csv] [--analytics FILE_OR_FOLDER ...] [--out balance]

Writes OUT/report.html and its PNG pictures. Every bot figure comes from the CSV alone.
"""
import argparse
import csv
import html
import os
import sys
from collections import defaultdict

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import funnel  # noqa: E402

# A level at the lowest skill counts as too easy when at least this share of its plays earns three stars.
THREE_STAR_SHARE = 0.5


# The columns the report reads; a CSV without one of them is refused, naming it.
COLUMNS = ("level", "skill", "bot_reaction_s", "bot_miss_rate", "plays", "unfinished", "win_rate", "three_star_rate",
           "score_mean", "score_sd", "stars_mean", "stars_sd", "target1", "target2", "target3")


class CsvError(Exception):
    pass


def read_csv(path):
    """Rows by (level, skill text), numbers as floats; the levels and the skills in ascending order. Raises
    CsvError naming the file, line and column of what is wrong."""
    rows = {}
    with open(path, newline="") as f:
        reader = csv.DictReader(f)
        missing = [c for c in COLUMNS if c not in (reader.fieldnames or [])]
        if missing:
            raise CsvError(f"{path}: no column {', '.join(missing)} (not a balance.csv of thwackery_balance?)")
        for row in reader:
            values = {}
            for k, v in row.items():
                if k == "skill":
                    values[k] = v
                    continue
                try:
                    values[k] = float(v)
                except (TypeError, ValueError):
                    raise CsvError(f"{path} line {reader.line_num}: column {k}: {v!r} is not a number") from None
            try:
                float(values["skill"])
            except (TypeError, ValueError):
                raise CsvError(f"{path} line {reader.line_num}: column skill: {values['skill']!r} is not a number") from None
            rows[(int(values["level"]), values["skill"])] = values
    skills = sorted({s for _, s in rows}, key=float)
    levels = sorted({l for l, _ in rows})
    return rows, levels, skills


# A level is harder than the next at a skill when its plays earn this many fewer stars on average (a lost play
# earns none, so the mean counts wins and stars together); smaller gaps are within 50 seeds' noise.
STAR_GAP = 0.25


def _harder(a, b):
    """Whether the row a shows a harder level than the row b."""
    return a["stars_mean"] <= b["stars_mean"] - STAR_GAP


def _cell(r):
    return f"{r['stars_mean']:.2f} stars, won {r['win_rate']:.0%}"


def flags(rows, levels, skills):
    """The levels that break the curve, each with why: (level, [reasons])."""
    found = []
    low, high = skills[0], skills[-1]
    for i, level in enumerate(levels):
        reasons = []
        nxt = levels[i + 1] if i + 1 < len(levels) else None
        if nxt is not None:
            both = [s for s in skills if (level, s) in rows and (nxt, s) in rows]
            harder = [s for s in both if _harder(rows[(level, s)], rows[(nxt, s)])]
            if both and len(harder) * 2 > len(both):
                reasons.append(f"harder than level {nxt} at {len(harder)} of {len(both)} skills (" +
                               "; ".join(f"skill {s}: {_cell(rows[(level, s)])} against {_cell(rows[(nxt, s)])}"
                                         for s in harder) + ")")
        if (level, high) in rows and rows[(level, high)]["win_rate"] == 0:
            r = rows[(level, high)]
            reasons.append(f"never won at skill {high}: mean score {r['score_mean']:.0f} against the one-star "
                           f"target {r['target1']:.0f}")
        if (level, low) in rows and rows[(level, low)]["three_star_rate"] >= THREE_STAR_SHARE:
            r = rows[(level, low)]
            reasons.append(f"three stars in {r['three_star_rate']:.0%} of plays at skill {low} (mean score "
                           f"{r['score_mean']:.0f}, three-star target {r['target3']:.0f})")
        if reasons:
            found.append((level, reasons))
    return found


def _curves(rows, levels, skills, column, ylabel, title, path, ylim=None):
    fig, ax = plt.subplots(figsize=(11, 4.5))
    for s in skills:
        xs = [l for l in levels if (l, s) in rows]
        ax.plot(xs, [rows[(l, s)][column] for l in xs], marker="o", markersize=3, label=f"skill {s}")
    ax.set_xlabel("level")
    ax.set_ylabel(ylabel)
    ax.set_title(title)
    if ylim:
        ax.set_ylim(*ylim)
    ax.set_xticks(levels)
    ax.tick_params(axis="x", labelsize=7)
    ax.grid(alpha=0.3)
    ax.legend(fontsize=8, ncol=len(skills))
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)


def _heat_map(rows, levels, skills, path):
    grid = [[rows.get((l, s), {}).get("win_rate", float("nan")) for l in levels] for s in skills]
    fig, ax = plt.subplots(figsize=(12, 1.2 + 0.45 * len(skills)))
    image = ax.imshow(grid, aspect="auto", cmap="RdYlGn", vmin=0, vmax=1)
    ax.set_xticks(range(len(levels)), [str(l) for l in levels], fontsize=7)
    ax.set_yticks(range(len(skills)), [f"skill {s}" for s in skills], fontsize=8)
    for y, s in enumerate(skills):
        for x, l in enumerate(levels):
            if (l, s) in rows:
                ax.text(x, y, f"{rows[(l, s)]['stars_mean']:.1f}", ha="center", va="center", fontsize=6)
    ax.set_xlabel("level")
    ax.set_title("Win rate (colour) and mean stars (number) per level and skill")
    fig.colorbar(image, ax=ax, label="win rate", fraction=0.03)
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)


def _targets(rows, levels, skills, path):
    fig, ax = plt.subplots(figsize=(11, 4.5))
    first = [rows[(l, s)] for l in levels for s in skills if (l, s) in rows]
    facts = {int(r["level"]): r for r in first}
    for column, name, style in (("target1", "one-star target", "v"), ("target2", "two-star target", "s"),
                                ("target3", "three-star target", "^")):
        ax.scatter(levels, [facts[l][column] for l in levels], marker=style, color="black", edgecolors="white", s=40,
                   label=name, zorder=5)
    for s in skills:
        xs = [l for l in levels if (l, s) in rows]
        ax.errorbar(xs, [rows[(l, s)]["score_mean"] for l in xs], yerr=[rows[(l, s)]["score_sd"] for l in xs],
                    marker="o", markersize=3, capsize=2, linewidth=1, label=f"bot score, skill {s}")
    ax.set_xlabel("level")
    ax.set_ylabel("score")
    ax.set_title("Each level's star targets beside the bot's mean score (bars: one standard deviation)")
    ax.set_xticks(levels)
    ax.tick_params(axis="x", labelsize=7)
    ax.grid(alpha=0.3)
    ax.legend(fontsize=7, ncol=4)
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)


def bot_figures(rows, levels, skills, out):
    """The bot's pictures, written into `out`; their file names in page order."""
    names = ["win_rate.png", "stars.png", "heat_map.png", "targets.png"]
    _curves(rows, levels, skills, "win_rate", "win rate", "Win rate per level, one curve per skill",
            os.path.join(out, names[0]), (-0.03, 1.03))
    _curves(rows, levels, skills, "stars_mean", "mean stars", "Mean stars per level, one curve per skill",
            os.path.join(out, names[1]), (-0.1, 3.1))
    _heat_map(rows, levels, skills, os.path.join(out, names[2]))
    _targets(rows, levels, skills, os.path.join(out, names[3]))
    return names


def player_figures(levels_seen, adverts, rows, skills, out):
    """The players' pictures: the funnel per level, where they leave and retry, the adverts they took by outcome,
    and their win rate beside the bot's where both exist."""
    levels = sorted(levels_seen)
    at = range(len(levels))
    names = ["players_funnel.png", "players_vs_bot.png"]
    fig, (top, middle, bottom) = plt.subplots(3, 1, figsize=(11, 9), sharex=True)
    width = 0.2
    for i, key in enumerate(("starts", "wins", "losses", "quits")):
        top.bar([x + (i - 1.5) * width for x in at], [levels_seen[l][key] for l in levels], width, label=key)
    top.set_ylabel("events")
    top.set_title("Players' funnel: level starts, wins, losses and quits")
    top.legend(fontsize=8)
    middle.bar([x - 0.2 for x in at], [levels_seen[l]["left"] for l in levels], 0.4, label="devices that played it last")
    retries = [(sum(levels_seen[l]["tries"]) / len(levels_seen[l]["tries"]) - 1) if levels_seen[l]["tries"] else 0
               for l in levels]
    middle.bar([x + 0.2 for x in at], retries, 0.4, label="mean retries before the first win")
    middle.legend(fontsize=8)
    outcomes = sorted({k[2] for k in adverts})
    base = [0] * len(levels)
    for outcome in outcomes:
        counts = [sum(n for k, n in adverts.items() if k[1] == l and k[2] == outcome) for l in levels]
        bottom.bar(list(at), counts, 0.5, bottom=base, label=f"adverts {outcome}")
        base = [b + c for b, c in zip(base, counts)]
    bottom.set_ylabel("adverts taken")
    if outcomes:
        bottom.legend(fontsize=8)
    bottom.set_xlabel("level")
    bottom.set_xticks(list(at), [str(l) for l in levels])
    for ax in (top, middle, bottom):
        ax.grid(alpha=0.3)
    fig.tight_layout()
    fig.savefig(os.path.join(out, names[0]), dpi=100)
    plt.close(fig)

    fig, ax = plt.subplots(figsize=(11, 4.5))
    played = [l for l in levels if levels_seen[l]["wins"] + levels_seen[l]["losses"] > 0]
    ax.plot(played, [levels_seen[l]["wins"] / (levels_seen[l]["wins"] + levels_seen[l]["losses"]) for l in played],
            color="black", linewidth=2.5, marker="D", label="players")
    for s in skills:
        xs = [l for l in played if (l, s) in rows]
        if xs:
            ax.plot(xs, [rows[(l, s)]["win_rate"] for l in xs], marker="o", markersize=3, alpha=0.7, label=f"bot, skill {s}")
    ax.set_ylim(-0.03, 1.03)
    ax.set_xlabel("level")
    ax.set_ylabel("win rate (wins / ended plays)")
    ax.set_title("Players' win rate beside the bot's")
    ax.set_xticks(played or [0])
    ax.grid(alpha=0.3)
    ax.legend(fontsize=8, ncol=3)
    fig.tight_layout()
    fig.savefig(os.path.join(out, names[1]), dpi=100)
    plt.close(fig)
    return names


BOT_NOTE = """<p>The bot is a model of one kind of player only. Its skill sets two things: a reaction time (how long a
risen mole is in view before it taps it) and a miss rate (the share of taps that land beside the mole). The
table gives both for each skill of this report, as the bot has them. What it does not model: it sees every
hole at once and picks the first risen mole in the lawn's order rather than the nearest or the most valuable; it
never punches the mole that costs points; it taps one mole at a time with one finger; it never presses the
dynamite button (so dynamites are switched on but not set off), never pauses, never takes an advert, and does
not aim for pickups; it does not learn a level or get tired, and its reaction does not depend on where on the
screen the mole is. Read the win rates as "a player this quick and this accurate", not as a prediction of
real players; the players' part of the page, where there is one, shows what real players did.</p>"""


def _table(header, body):
    head = "".join(f"<th>{html.escape(str(h))}</th>" for h in header)
    rows = "".join("<tr>" + "".join(f"<td>{html.escape(str(c))}</td>" for c in row) + "</tr>" for row in body)
    return f"<table><tr>{head}</tr>{rows}</table>"


def write_page(out, rows, levels, skills, bot_names, found, players, player_names, adverts, bad_lines, sources):
    parts = ["<!DOCTYPE html><html><head><meta charset='utf-8'><title>Thwackery balance report</title><style>",
             "body{font-family:sans-serif;max-width:1150px;margin:auto;padding:1em}img{max-width:100%}"
             "table{border-collapse:collapse;font-size:13px}td,th{border:1px solid #bbb;padding:2px 6px;text-align:right}"
             "li{margin-bottom:.4em}</style></head><body><h1>Thwackery balance report</h1>",
             f"<p>From {html.escape(', '.join(sources))}.</p>"]
    if rows:
        plays = int(sum(r["plays"] for r in rows.values()))
        unfinished = int(sum(r["unfinished"] for r in rows.values()))
        parts.append(f"<h2>The bot</h2><p>{plays} plays: {len(levels)} levels, skills {', '.join(skills)}"
                     f"{f'; {unfinished} plays did not end' if unfinished else ''}.</p>")
        first = {s: next(rows[(l, s)] for l in levels if (l, s) in rows) for s in skills}
        parts.append(BOT_NOTE)
        parts.append(_table(["skill", "reaction (s)", "miss rate"],
                            [[s, f"{first[s]['bot_reaction_s']:.2f}", f"{first[s]['bot_miss_rate']:.0%}"] for s in skills]))
        parts.append("<h2>Levels that break the curve</h2>")
        parts.append(f"<p>A level is listed when it is harder than the next level at most skills (its plays earn at least "
                     f"{STAR_GAP} fewer stars on average; a lost play earns none), never won at the highest skill ({skills[-1]}), or three-starred in at "
                     f"least {THREE_STAR_SHARE:.0%} of plays at the lowest skill ({skills[0]}).</p>")
        if found:
            parts.append("<ul>" + "".join(f"<li><b>Level {l}</b>: " + "; ".join(html.escape(r) for r in reasons) + "</li>"
                                          for l, reasons in found) + "</ul>")
        else:
            parts.append("<p>None.</p>")
        parts += [f"<p><img src='{n}' alt='{n}'></p>" for n in bot_names]
    if players is not None:
        parts.append("<h2>Players</h2>")
        if bad_lines:
            parts.append(f"<p>{len(bad_lines)} lines were not events and were skipped (first: {html.escape(bad_lines[0])}).</p>")
        if players:
            parts += [f"<p><img src='{n}' alt='{n}'></p>" for n in player_names]
            parts.append(_table(["level", "starts", "wins", "losses", "quits", "left here", "won by", "mean retries before first win",
                                 "started, never won"],
                                [[l, p["starts"], p["wins"], p["losses"], p["quits"], p["left"], len(p["tries"]),
                                  f"{sum(p['tries']) / len(p['tries']) - 1:.2f}" if p["tries"] else "-", p["never_won"]]
                                 for l, p in players.items()]))
        else:
            parts.append("<p>No level events in the files.</p>")
        parts.append("<h3>Adverts taken</h3>")
        parts.append(_table(["advert", "level", "outcome", "count"], [[k[0], k[1], k[2], n] for k, n in adverts.items()])
                     if adverts else "<p>None.</p>")
    if rows:
        parts.append("<h2>The numbers</h2>")
        columns = ["level", "skill", "plays", "win_rate", "three_star_rate", "score_mean", "score_sd", "stars_mean",
                   "stars_sd", "punches_left_mean", "seconds_left_mean", "combo_hits_mean", "golden_gloves_mean",
                   "dynamites_mean", "good_pickups_mean", "bad_pickups_mean"]
        whole = {"level", "plays"}
        parts.append(_table(columns, [[int(rows[k][c]) if c in whole else rows[k][c] if c == "skill" else f"{rows[k][c]:.2f}"
                                       for c in columns] for k in sorted(rows, key=lambda k: (k[0], float(k[1])))]))
    parts.append("</body></html>")
    path = os.path.join(out, "report.html")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(parts))
    return path


def main(argv):
    parser = argparse.ArgumentParser(description="The balance report: the bot's CSV and players' analytics as pictures.")
    parser.add_argument("--csv", help="balance.csv from thwackery_balance")
    parser.add_argument("--analytics", nargs="*", default=[], help="analytics.jsonl files, or folders holding them")
    parser.add_argument("--out", default="balance", help="the folder for report.html and its pictures")
    a = parser.parse_args(argv)
    if not a.csv and not a.analytics:
        parser.error("give --csv, --analytics or both")
    os.makedirs(a.out, exist_ok=True)
    rows, levels, skills, bot_names, found, sources = {}, [], [], [], [], []
    if a.csv:
        try:
            rows, levels, skills = read_csv(a.csv)
        except (CsvError, OSError) as e:
            sys.exit(f"report.py: {e}")
        if not rows:
            sys.exit(f"report.py: {a.csv} has no rows")
        bot_names = bot_figures(rows, levels, skills, a.out)
        found = flags(rows, levels, skills)
        sources.append(a.csv)
    players, player_names, adverts, bad = None, [], {}, []
    if a.analytics:
        files = funnel.find_files(a.analytics)
        if not files:
            sys.exit("report.py: no analytics files in " + ", ".join(a.analytics))
        devices, bad = funnel.read_events(files)
        players, adverts = funnel.funnel(devices)
        if players:
            player_names = player_figures(players, adverts, rows, skills, a.out)
        sources.append(f"{len(files)} analytics files from {len(devices)} devices")
    page = write_page(a.out, rows, levels, skills, bot_names, found, players, player_names, adverts, bad, sources)
    for level, reasons in found:
        print(f"level {level}: " + "; ".join(reasons))
    print(f"wrote {page}")


if __name__ == "__main__":
    main(sys.argv[1:])
