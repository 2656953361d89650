"""What the corpus' makers share: running sox and the other tools, float
masters, stereo from two monos, and the item every maker hands back."""
import array
import operator
import os
import subprocess
import sys
from dataclasses import dataclass
from typing import Optional

RATE = 44100


def run(*cmd, **kw):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, **kw)


def sox(*args):
    # -R: the same noise and dither on every machine, so the corpus is the same.
    run("sox", "-V1", "-R", *args)


def f32(rate=RATE):
    return ("-e", "floating-point", "-b", "32", "-r", str(rate))


F32 = f32(RATE)


def item_rate(name):
    """An item named ...-NNNNNhz is written at that rate, every other at 44100 Hz."""
    last = name.rsplit("-", 1)[-1]
    return int(last[:-2]) if last.endswith("hz") and last[:-2].isdigit() else RATE


@dataclass
class Item:
    name: str
    kind: str
    source: str        # the Debian package the material comes from, or the program that made it
    part: str          # "tuning" or "held-out"
    mono: str          # float masters
    stereo: str
    real: bool = True
    master_rate: int = RATE
    exact: bool = False      # written without dither: silence stays silent, 8 bits keep their zero bytes
    eight_bit: bool = False  # 8-bit material: every 16-bit sample's low byte is 0
    rate: Optional[int] = None

    def __post_init__(self):
        if self.rate is None:
            self.rate = item_rate(self.name)


def stereo_of(tmp, name, left, right, rate=RATE):
    """Two mono masters side by side; the shorter is padded with silence."""
    out = os.path.join(tmp, name + ".st.wav")
    sox("-M", left, right, *f32(rate), out)
    return out


def mono_of(tmp, name, stereo, rate=RATE):
    out = os.path.join(tmp, name + ".mono.wav")
    sox(stereo, *f32(rate), "-c", "1", out, "remix", "-")
    return out


def synth(tmp, name, seconds, *effects, channels=1, rate=RATE):
    out = os.path.join(tmp, name + (".st" if channels == 2 else "") + ".wav")
    sox("-n", *f32(rate), "-c", str(channels), out, "synth", str(seconds), *effects)
    return out


def seconds_of(path):
    p = subprocess.run(["soxi", "-D", path], check=True, capture_output=True, text=True)
    return float(p.stdout)


# ---- bytes of a written form

def samples_of(path, rate):
    """A float master as an array of floats, through sox's raw output."""
    raw = path + ".f32"
    sox(path, "-t", "f32", "-r", str(rate), raw)
    a = array.array("f")
    with open(raw, "rb") as f:
        a.frombytes(f.read())
    os.unlink(raw)
    return a


def pairs_alike(data, width):
    """Every sample the same as its neighbour, two by two: mono with every
    sample doubled and stereo with identical channels are the same bytes."""
    frame = 2 * width
    if len(data) < frame or len(data) % frame:
        return False
    return all(data[k::frame] == data[width + k::frame] for k in range(width))


def low_bytes_zero(data, width, big):
    """All bytes below a sample's top byte are 0, as 8-bit material widened."""
    tops = (0,) if big else (width - 1,)
    return all(data[k::width].count(0) == len(data) // width for k in range(width) if k not in tops)


def correlation_16le(data):
    """Pearson's correlation of the two channels of 16-bit little-endian stereo."""
    a = array.array("h")
    a.frombytes(data[:len(data) // 4 * 4])
    if sys.byteorder == "big":
        a.byteswap()
    return correlation(a[0::2], a[1::2])


def sums(x, y):
    n = len(x)
    mx, my = sum(x) / n, sum(y) / n
    sxy = sum(map(operator.mul, x, y)) - n * mx * my
    sxx = sum(map(operator.mul, x, x)) - n * mx * mx
    syy = sum(map(operator.mul, y, y)) - n * my * my
    return sxx, syy, sxy


def correlation(x, y):
    sxx, syy, sxy = sums(x, y)
    return sxy / (sxx * syy) ** 0.5 if sxx > 0 and syy > 0 else 0.0
