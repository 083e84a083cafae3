#!/usr/bin/python3
"""The rectangular 50 x 50 sweep of bench_study (spacings and row spacings 20 to 69 ft in
steps of 1 ft) as a plain vectorised numpy fold of the same cells, for comparison with the
program's own study.

    /usr/bin/python3 bench/study_fold.py VELMORA_CLI DATA_GRID_FILE [REPEATS]

(the system's Python, with numpy from python3-numpy; `make bench` runs it after bench_study).

The test data comes from `velmora-cli grid --json`; the fold's figures are set against
`velmora-cli study --json` over the same spacings, and the best time of REPEATS runs of the
fold is printed. The fold builds, for every spacing across and every row spacing down, the
interpolation weights that carry each can of the test onto the cell's points (every head of
the pattern at once), multiplies them with the rate grid for every cell of the sweep at once,
rounds once and takes the figures of all cells together. Its figures differ from the study's
only where the study, rounding each head's share as the coverage fill does, rounds otherwise.
"""

import json
import math
import os
import subprocess
import sys
import time

# One thread, as the program's study runs.
os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")
os.environ.setdefault("OMP_NUM_THREADS", "1")

import numpy as np  # noqa: E402

TOLERANCE = 1e-4  # a spacing this close to a whole number of cans is that number


def in_cans(length, can):
    cans = length / can
    whole = round(cans)
    return whole if abs(cans - whole) < TOLERANCE else cans


def points_along(cans, first):
    return max(1, math.ceil(cans - first - TOLERANCE))


def rate_grid(grid):
    """The catches as rates (60 minutes: as they stand) inside their ring of zeros, the
    head's marker replaced by the mean of its direct neighbours."""
    rows, cols = grid["rows"], grid["cols"]
    g = np.zeros((rows + 2, cols + 2), dtype=np.float64)
    g[1 : rows + 1, 1 : cols + 1] = np.array(grid["values"], dtype=np.float64)
    hr, hc = int(grid["head_row"]), int(grid["head_col"])
    around = [g[r, c] for r, c in ((hr - 1, hc), (hr + 1, hc), (hr, hc - 1), (hr, hc + 1))
              if 1 <= r <= rows and 1 <= c <= cols]
    g[hr, hc] = sum(around) / len(around)
    g *= 60.0 / float(grid["test_minutes"])
    return g, hr, hc


def weights(periods, head, size, most):
    """W[p, i, d]: the share of data index d (0..size+1) in cell point i, summed over every
    head of the pattern, for each period p (in cans). Point i stands i cans after the head;
    a head k periods away covers it while its data position lies in 0..size+1."""
    p = np.asarray(periods, dtype=np.float64)[:, None, None]
    i = np.arange(most, dtype=np.float64)[None, :, None]
    reach = math.ceil((size + most + 2) / min(periods)) + 1
    k = np.arange(-reach, reach + 1)
    t = head + i - k[None, None, :] * p
    count = np.array([points_along(x, 0.0) for x in periods])
    covered = (t >= 0) & (t < size + 1) & (np.arange(most)[None, :, None] < count[:, None, None])
    q = np.floor(t)
    f = t - q
    # Flat indices into W: the left neighbour takes 1 - f, the right one f.
    base = (np.arange(len(periods))[:, None, None] * most + np.arange(most)[None, :, None]) * (size + 2)
    left = (base + np.where(covered, q, 0).astype(np.int64))[covered]
    shares = np.concatenate([(1 - f)[covered], f[covered]])
    w = np.bincount(np.concatenate([left, left + 1]), weights=shares, minlength=len(periods) * most * (size + 2))
    return w.reshape(len(periods), most, size + 2), count


def fold(g, hr, hc, can, across, down):
    rows, cols = g.shape[0] - 2, g.shape[1] - 2
    pa = [in_cans(s, can) for s in across]
    pd = [in_cans(s, can) for s in down]
    most_x = max(points_along(x, 0.0) for x in pa)
    most_y = max(points_along(x, 0.0) for x in pd)
    wx, nx = weights(pa, hc, cols, most_x)  # (S, i, c)
    wy, ny = weights(pd, hr, rows, most_y)  # (L, j, r)
    # Every cell of the sweep at once: (L·j × c) times (c × S·i).
    a = (wy @ g).reshape(len(pd) * most_y, cols + 2)
    cells = (a @ wx.reshape(len(pa) * most_x, cols + 2).T).reshape(len(pd), most_y, len(pa), most_x)
    cells = cells.transpose(2, 0, 1, 3)
    # The rates are whole numbers, as the program holds them.
    cells = np.rint(cells).astype(np.int32)
    mask = (np.arange(most_y)[None, None, :, None] < ny[None, :, None, None]) & (
        np.arange(most_x)[None, None, None, :] < nx[:, None, None, None])
    n = (nx[:, None] * ny[None, :]).reshape(-1)
    m = mask.reshape(len(n), -1)
    v = np.where(m, cells.reshape(len(n), -1), 0)
    total = v.sum(axis=1)
    mean = total / n
    deviation = (np.abs(v - mean[:, None]) * m).sum(axis=1)
    ascending = np.sort(np.where(m, v, np.iinfo(np.int32).max), axis=1)
    low = np.cumsum(np.where(np.arange(m.shape[1])[None, :] < n[:, None], ascending, 0), axis=1)
    idx = np.arange(len(n))
    quarter, half = n // 4, n // 2
    return {
        "points": n,
        "cu": 1 - deviation / total,
        "du": low[idx, quarter - 1] / quarter / mean,
        "du_lh": low[idx, half - 1] / half / mean,
        "mean": mean / 1000,
        "min": ascending[:, 0] / 1000,
        "max": v.max(axis=1) / 1000,
    }


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    cli, data = sys.argv[1], sys.argv[2]
    repeats = int(sys.argv[3]) if len(sys.argv) == 4 else 30
    grid = json.loads(subprocess.run([cli, "grid", data, "--json"], check=True, capture_output=True).stdout)
    g, hr, hc = rate_grid(grid)
    can = float(grid["spacing"])
    spacings = [float(s) for s in range(20, 70)]

    best = math.inf
    for _ in range(repeats):
        start = time.perf_counter()
        figures = fold(g, hr, hc, can, spacings, spacings)
        best = min(best, time.perf_counter() - start)

    study = json.loads(subprocess.run(
        [cli, "study", data, "--pattern", "rect", "--spacing", "20:69:1", "--rows", "20:69:1", "--json"],
        check=True, capture_output=True).stdout)["results"]
    assert len(study) == len(figures["points"])
    assert all(r["points"] == n for r, n in zip(study, figures["points"])), "the cells differ"
    print(f"numpy fold of the {len(spacings)} x {len(spacings)} sweep of {data}: {best * 1000:.2f} ms "
          f"(best of {repeats}; numpy {np.__version__})")
    for key in ("cu", "du", "du_lh", "mean", "min", "max"):
        difference = max(abs(r[key] - x) for r, x in zip(study, figures[key]))
        print(f"  largest difference from velmora-cli study in {key}: {difference:.3g}")


if __name__ == "__main__":
    main()
