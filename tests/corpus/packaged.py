"""Recorded material from Debian's packages: telephone prompts, game music
and tracker modules, sound effects (8-bit ones among them), alarms and
chimes, instrument samples, music played through a soundfont, and stereo
that is nearly mono. Every item is a few seconds at the material's own rate.

Whole packages are kept apart: what one package brings lies in one part, and
the held-out part is material from other packages than the tuning part's."""
import array
import os
from functools import partial

from corpus_common import Item, f32, run, samples_of, seconds_of, sox, stereo_of, sums
from midi import instrument_pieces, midi

AST = "/usr/share/asterisk/sounds"
MOH = "/usr/share/asterisk/moh"
GAMES = "/usr/share/games"
FREEDESKTOP = "/usr/share/sounds/freedesktop/stereo"
YARU = "/usr/share/sounds/Yaru/stereo"
GNOME = "/usr/share/sounds"
ICONS = "/usr/share/sounds/sound-icons"
GARDEN = "/usr/share/garden"
OPENMSX = GAMES + "/openttd/baseset/openmsx"
TIMGM6MB_CFG = "/etc/timidity/timgm6mb.cfg"
GAP = 0.12  # seconds of silence between two effects in a row

# package: (part, a file it installs)
PACKAGES = {
    "asterisk-core-sounds-en-gsm": ("tuning", AST + "/en_US_f_Allison/demo-instruct.gsm"),
    "asterisk-core-sounds-fr-gsm": ("tuning", AST + "/fr_CA_f_June/demo-instruct.gsm"),
    "asterisk-core-sounds-it-gsm": ("held-out", AST + "/it_IT_m_Carlo/demo-instruct.gsm"),
    "asterisk-core-sounds-ru-gsm": ("held-out", AST + "/ru_RU_f_IvrvoiceRU/demo-instruct.gsm"),
    "asterisk-moh-opsound-gsm": ("tuning", MOH + "/macroform-cold_day.gsm"),
    "tecnoballz-data": ("tuning", GAMES + "/tecnoballz/musics/area1-game.mod"),
    "a7xpg-data": ("tuning", GAMES + "/a7xpg/sounds/bgm1.ogg"),
    "garden-of-coloured-lights-data": ("tuning", GARDEN + "/wavs/cannon.wav"),
    "amphetamine-data": ("tuning", GAMES + "/amphetamine/sounds/staffl.wav"),
    "circuslinux-data": ("tuning", GAMES + "/circuslinux/data/sounds/cheering.wav"),
    "sound-theme-freedesktop": ("tuning", FREEDESKTOP + "/alarm-clock-elapsed.oga"),
    "biniax2-data": ("held-out", GAMES + "/biniax2/music/biniax_common01.it"),
    "abe-data": ("held-out", GAMES + "/abe/sounds/intro.ogg"),
    "ceferino-data": ("held-out", GAMES + "/ceferino/music/menu.xm"),
    "chromium-bsu-data": ("held-out", GAMES + "/chromium-bsu/wav/music_game.wav"),
    "lbreakout2-data": ("held-out", GAMES + "/lbreakout2/sounds/excellent.wav"),
    "gnome-audio": ("held-out", GNOME + "/phone.wav"),
    "yaru-theme-sound": ("held-out", YARU + "/battery-low.oga"),
    "sound-icons": ("held-out", ICONS + "/trumpet-12.wav"),
    "timgm6mb-soundfont": ("held-out", TIMGM6MB_CFG),
    "openttd-openmsx": ("held-out", OPENMSX + "/moo_redfarn.mid"),
}


def part(package):
    return PACKAGES[package][0]


def missing_packages():
    return [p for p, (_, path) in PACKAGES.items() if not os.path.exists(path)]


# ---- making masters

def master(tmp, name, src, rate, start=0.0, seconds=None, channels=1, effects=()):
    """A float master of a piece of one file, at the given rate; a file at
    another rate is resampled."""
    out = os.path.join(tmp, "%s.%dch.wav" % (name, channels))
    trim = ["trim", str(start)] + ([str(seconds)] if seconds else [])
    remix = ["remix", "-"] if channels == 1 else []
    sox(src, *f32(rate), "-c", str(channels), out, *remix, *trim, *effects)
    return out


def decoded(tmp, name, src, rate, start, seconds, channels=2):
    """A tracker module (or anything else ffmpeg reads) decoded to a float master."""
    out = os.path.join(tmp, "%s.%dch.wav" % (name, channels))
    run("ffmpeg", "-v", "error", "-nostdin", "-y", "-i", src, "-ss", str(start), "-t", str(seconds),
        "-ac", str(channels), "-ar", str(rate), "-c:a", "pcm_f32le", out)
    return out


def rendered(tmp, name, mid, cfg, rate, start, seconds):
    """A MIDI file played by timidity with the given instruments: a stereo master."""
    wav = os.path.join(tmp, name + ".timidity.wav")
    run("timidity", "-c", cfg, "-Ow", "-s", str(rate), "-o", wav, mid)
    return master(tmp, name, wav, rate, start, seconds, channels=2, effects=("gain", "-n", "-2"))


def in_a_row(tmp, name, files, rate, seconds, exact=False):
    """Effects one after the other with a short pause between them, the list
    played again until there are enough seconds, then cut there. Exact items
    are never resampled: their files are all at the rate."""
    gap = os.path.join(tmp, "%s.gap.wav" % name)
    sox("-n", *f32(rate), "-c", "1", gap, "trim", "0", str(GAP))
    pieces, total, k = [], 0.0, 0
    while total < seconds:
        src = files[k % len(files)]
        piece = os.path.join(tmp, "%s.%d.wav" % (name, k))
        sox(src, *f32(rate), "-c", "1", piece, *([] if exact else ["remix", "-"]))
        pieces += [piece, gap]
        total += seconds_of(piece) + GAP
        k += 1
    out = os.path.join(tmp, name + ".row.wav")
    sox(*pieces, *f32(rate), out, "trim", "0", str(seconds))
    return out


def doubled(tmp, name, src, rate):
    """Every sample twice, at twice the rate."""
    x = samples_of(src, rate)
    y = array.array("f", bytes(8 * len(x)))
    y[0::2] = x
    y[1::2] = x
    raw = os.path.join(tmp, name + ".doubled.f32")
    with open(raw, "wb") as f:
        y.tofile(f)
    out = os.path.join(tmp, name + ".doubled.wav")
    sox("-t", "f32", "-r", str(2 * rate), "-c", "1", raw, *f32(2 * rate), out)
    return out


def near_mono(tmp, name, left, other, rate, target):
    """Stereo whose channels correlate by target: the right channel is the
    left one with a little of another signal (crosstalk, an echo) mixed in."""
    x, y = samples_of(left, rate), samples_of(other, rate)
    n = min(len(x), len(y))
    sxx, syy, sxy = sums(x[:n], y[:n])

    def corr(k):
        return (sxx + k * sxy) / (sxx * (sxx + 2 * k * sxy + k * k * syy)) ** 0.5

    lo, hi = 0.0, 10.0
    for _ in range(60):
        mid = (lo + hi) / 2
        lo, hi = (mid, hi) if corr(mid) > target else (lo, mid)
    right = os.path.join(tmp, name + ".right.wav")
    sox("-m", "-v", "1", left, "-v", "%.6f" % lo, other, *f32(rate), right, "trim", "0", "%d" % n + "s")
    both = stereo_of(tmp, name + "-raw", left, right, rate)
    out = os.path.join(tmp, name + ".near.wav")
    sox(both, *f32(rate), out, "gain", "-n", "-2")
    return out


def from_package(package, name, kind, mono, stereo, rate, **kw):
    return Item(name, kind, package, part(package), mono, stereo, master_rate=rate, rate=rate, **kw)


# ---- telephone speech: Asterisk's prompts, GSM-coded at 8000 Hz, four speakers

VOICES = [("en", "en_US_f_Allison"), ("fr", "fr_CA_f_June"), ("it", "it_IT_m_Carlo"), ("ru", "ru_RU_f_IvrvoiceRU")]


def telephone_items(tmp):
    items = []
    for lang, voice in VOICES:
        package = "asterisk-core-sounds-%s-gsm" % lang
        d = os.path.join(AST, voice)
        name = "telephone-%s" % lang
        m = master(tmp, name, d + "/demo-instruct.gsm", 8000, 1, 6)
        r = master(tmp, name + "-r", d + "/demo-congrats.gsm", 8000, 1, 6)
        items.append(from_package(package, name, "telephone", m, stereo_of(tmp, name, m, r, 8000), 8000))
        # A short prompt alone: too little to be sure of.
        name = "telephone-%s-goodbye" % lang
        m = master(tmp, name, d + "/vm-goodbye.gsm", 8000)
        r = master(tmp, name + "-r", d + "/beep.gsm", 8000)
        items.append(from_package(package, name, "telephone", m, stereo_of(tmp, name, m, r, 8000), 8000))
    return items


def telephone_tricks(tmp):
    """Made to mislead, from held-out voices: channels in anti-phase, and a
    prompt under a tone near half the rate."""
    d = os.path.join(AST, "it_IT_m_Carlo")
    name = "trick-antiphase-telephone-it-8000hz"
    m = master(tmp, name, d + "/demo-instruct.gsm", 8000, 8, 5)
    inverted = master(tmp, name + "-inv", m, 8000, effects=("vol", "-1"))
    items = [Item(name, "trick", "asterisk-core-sounds-it-gsm", "held-out", m, stereo_of(tmp, name, m, inverted, 8000),
                  real=False, master_rate=8000)]
    d = os.path.join(AST, "ru_RU_f_IvrvoiceRU")
    name = "trick-pilot-telephone-ru-8000hz"
    speech = master(tmp, name + "-speech", d + "/demo-instruct.gsm", 8000, 8, 5)
    tone = os.path.join(tmp, name + ".tone.wav")
    sox("-n", *f32(8000), "-c", "1", tone, "synth", "5", "sine", "3800", "vol", "0.2")
    m = os.path.join(tmp, name + ".wav")
    sox("-m", speech, tone, *f32(8000), m)
    r = master(tmp, name + "-r", d + "/demo-congrats.gsm", 8000, 1, 5)
    items.append(Item(name, "trick", "asterisk-core-sounds-ru-gsm", "held-out", m, stereo_of(tmp, name, m, r, 8000),
                      real=False, master_rate=8000))
    return items


# ---- music: recordings, tracker modules, and MIDI songs played through a soundfont

MODULES = [
    # package, file, rate, start
    ("tecnoballz-data", "/tecnoballz/musics/area1-game.mod", 44100, 4),
    ("tecnoballz-data", "/tecnoballz/musics/mon-lapin_reg-zbb.mod", 32000, 10),
    ("circuslinux-data", "/circuslinux/data/music/kaupunki.mod", 44100, 8),
    ("biniax2-data", "/biniax2/music/biniax_common01.it", 48000, 12),
    ("biniax2-data", "/biniax2/music/biniax_common05.it", 22050, 20),
    ("ceferino-data", "/ceferino/music/menu.xm", 48000, 6),
]


def module_items(tmp):
    items = []
    for package, path, rate, start in MODULES:
        name = "music-module-%s-%dhz" % (os.path.splitext(os.path.basename(path))[0].split("_")[0], rate)
        s = decoded(tmp, name, GAMES + path, rate, start, 6)
        m = master(tmp, name, s, rate)
        items.append(from_package(package, name, "music", m, s, rate))
    return items


def recorded_music_items(tmp):
    items = []
    # Music on hold: GSM at 8000 Hz; the stereo form two pieces side by side.
    name = "music-hold-8000hz"
    m = master(tmp, name, MOH + "/macroform-cold_day.gsm", 8000, 20, 6)
    r = master(tmp, name + "-r", MOH + "/manolo_camp-morning_coffee.gsm", 8000, 10, 6)
    items.append(from_package("asterisk-moh-opsound-gsm", name, "music", m, stereo_of(tmp, name, m, r, 8000), 8000))
    # A game's mono Ogg Vorbis music.
    name = "music-a7xpg"
    m = master(tmp, name, GAMES + "/a7xpg/sounds/bgm1.ogg", 44100, 8, 6)
    r = master(tmp, name + "-r", GAMES + "/a7xpg/sounds/bgm2.ogg", 44100, 8, 6)
    items.append(from_package("a7xpg-data", name, "music", m, stereo_of(tmp, name, m, r), 44100))
    # Stereo Ogg Vorbis.
    for song, start in (("intro", 20), ("game", 5)):
        name = "music-abe-%s" % song
        s = master(tmp, name, GAMES + "/abe/sounds/%s.ogg" % song, 44100, start, 6, channels=2)
        items.append(from_package("abe-data", name, "music", master(tmp, name, s, 44100), s, 44100))
    # A mono 16-bit WAVE at 22050 Hz; the stereo form with the menu music on the right.
    name = "music-chromium-22050hz"
    m = master(tmp, name, GAMES + "/chromium-bsu/wav/music_game.wav", 22050, 0, 6)
    r = master(tmp, name + "-r", GAMES + "/chromium-bsu/wav/music_menu.wav", 22050, 0, 6)
    items.append(from_package("chromium-bsu-data", name, "music", m, stereo_of(tmp, name, m, r, 22050), 22050))
    return items


SONGS = [("moo_redfarn", 44100, 6), ("boogi_marabi_redfarn", 32000, 10), ("wood_whistles", 44100, 4)]


def soundfont_items(tmp):
    """openttd's MIDI songs played by timidity with the TimGM6mb soundfont,
    and the hand-written instrument pieces through it."""
    items = []
    for song, rate, start in SONGS:
        name = "music-sf-%s" % song.replace("_", "-")
        s = rendered(tmp, name, os.path.join(OPENMSX, song + ".mid"), TIMGM6MB_CFG, rate, start, 6)
        items.append(from_package("openttd-openmsx", name, "music", master(tmp, name, s, rate), s, rate))
    for piece, parts in instrument_pieces():
        if piece not in ("piano", "strings", "brass", "glockenspiel-piccolo", "drums"):
            continue
        name = "instrument-sf-" + piece
        mid = os.path.join(tmp, name + ".mid")
        midi(mid, parts, 8)
        s = rendered(tmp, name, mid, TIMGM6MB_CFG, 44100, 0, None)
        items.append(from_package("timgm6mb-soundfont", name, "instrument", master(tmp, name, s, 44100), s, 44100))
    return items


# ---- instrument samples

def sample_items(tmp):
    items = []
    icons = [ICONS + "/%s.wav" % n for n in ("cembalo-1", "piano-3", "guitar-12", "trumpet-12", "violoncello-7",
                                              "xylofon", "electric-piano-3", "klavichord-4")]
    name = "instrument-sound-icons-16000hz"
    m = in_a_row(tmp, name, icons, 16000, 6)
    r = in_a_row(tmp, name + "-r", icons[::-1], 16000, 6)
    items.append(from_package("sound-icons", name, "instrument", m, stereo_of(tmp, name, m, r, 16000), 16000))
    name = "instrument-sound-icons-trumpet-16000hz"
    m = master(tmp, name, ICONS + "/trumpet-1.wav", 16000)
    r = master(tmp, name + "-r", ICONS + "/violoncello-7.wav", 16000)
    items.append(from_package("sound-icons", name, "instrument", m, stereo_of(tmp, name, m, r, 16000), 16000))
    # garden's loops: mono ones in a row, and its stereo ones.
    beats = [GARDEN + "/beat/%s.wav" % n for n in ("piano", "string", "flute2_l", "synth", "multi2", "thing4")]
    name = "instrument-garden"
    m = in_a_row(tmp, name, beats, 44100, 6)
    r = in_a_row(tmp, name + "-r", beats[::-1], 44100, 6)
    items.append(from_package("garden-of-coloured-lights-data", name, "instrument", m,
                              stereo_of(tmp, name, m, r), 44100))
    name = "instrument-garden-stereo"
    s = master(tmp, name, GARDEN + "/beat/long.wav", 44100, channels=2)
    items.append(from_package("garden-of-coloured-lights-data", name, "instrument", master(tmp, name, s, 44100),
                              s, 44100))
    return items


# ---- sound effects recorded or made at 16 bits

def effect_items(tmp):
    items = []
    rows = [
        ("garden-of-coloured-lights-data", "effect-garden", GARDEN + "/wavs",
         ("bang", "cannon", "swbeam", "lwbeam", "whoosh", "worms", "level", "p_bang"), 44100),
        ("a7xpg-data", "effect-a7xpg", GAMES + "/a7xpg/sounds",
         ("accel", "boost", "extend", "stagestart", "enemycrash", "miss", "enemyapp"), 44100),
        ("lbreakout2-data", "effect-lbreakout2-22050hz", GAMES + "/lbreakout2/sounds",
         ("exp", "metal", "wall", "goldshower", "speedup", "joker", "speeddown", "freeze", "shot"), 22050),
        ("biniax2-data", "effect-biniax2", GAMES + "/biniax2/sound", ("sfx1", "sfx3", "sfx4", "sfx5"), 44100),
    ]
    for package, name, d, names, rate in rows:
        files = [os.path.join(d, n + ".wav") for n in names]
        m = in_a_row(tmp, name, files, rate, 5)
        r = in_a_row(tmp, name + "-r", files[::-1], rate, 5)
        items.append(from_package(package, name, "effect", m, stereo_of(tmp, name, m, r, rate), rate))
    # Single effects, each alone.
    singles = [
        ("garden-of-coloured-lights-data", "effect-garden-cannon", GARDEN + "/wavs/cannon.wav",
         GARDEN + "/wavs/lwbeam.wav", 44100),
        ("a7xpg-data", "effect-a7xpg-accel", GAMES + "/a7xpg/sounds/accel.wav",
         GAMES + "/a7xpg/sounds/stagestart.wav", 44100),
        ("lbreakout2-data", "effect-lbreakout2-exp-22050hz", GAMES + "/lbreakout2/sounds/exp.wav",
         GAMES + "/lbreakout2/sounds/metal.wav", 22050),
    ]
    for package, name, left, right, rate in singles:
        m = master(tmp, name, left, rate)
        items.append(from_package(package, name, "effect", m, stereo_of(tmp, name, m,
                                                                        master(tmp, name + "-r", right, rate), rate),
                                  rate))
    # Stereo effects as their games ship them.
    for package, name, path, rate in (
            ("circuslinux-data", "effect-circus-teeter-22050hz", GAMES + "/circuslinux/data/sounds/teeter1.wav", 22050),
            ("gnome-audio", "effect-gnome-cards", GNOME + "/card_shuffle.wav", 44100)):
        s = in_a_row_stereo(tmp, name, path, rate, 4)
        items.append(from_package(package, name, "effect", master(tmp, name, s, rate), s, rate))
    return items


def in_a_row_stereo(tmp, name, path, rate, seconds):
    """A stereo effect played again and again, a short pause between."""
    gap = os.path.join(tmp, "%s.gap2.wav" % name)
    sox("-n", *f32(rate), "-c", "2", gap, "trim", "0", str(GAP))
    one = master(tmp, name + "-one", path, rate, channels=2)
    times = int(seconds / (seconds_of(one) + GAP)) + 1
    out = os.path.join(tmp, name + ".row2.wav")
    sox(*([one, gap] * times), *f32(rate), out, "trim", "0", str(seconds))
    return out


# ---- sound effects that were 8-bit: stored at 16 or 24 bits, the low bytes stay 0

EIGHT_BIT = [
    # package, name, folder, files at one rate, rate
    ("amphetamine-data", "effect8-amphetamine-22050hz", GAMES + "/amphetamine/sounds",
     ("staffl", "warg2h", "bombh", "aimedh", "guidedh", "dive", "scieh", "borkh", "bowh"), 22050),
    ("amphetamine-data", "effect8-amphetamine-11025hz", GAMES + "/amphetamine/sounds",
     ("platgo", "handsl", "borkl", "guidedl", "otygh", "lighton", "platstop", "nazgull"), 11025),
    ("tecnoballz-data", "effect8-tecnoballz-8287hz", GAMES + "/tecnoballz/sounds",
     ("rtransfo", "rgadget_sound", "rlife_plus", "rbricote", "rraquette", "reject", "rexeplo_atom"), 8287),
    ("tecnoballz-data", "effect8-tecnoballz-4143hz", GAMES + "/tecnoballz/sounds",
     ("rtecno", "rexplo_big", "rtir_monstre", "rappar", "rlife_moins", "rexplo_rak", "rdetruit_indes"), 4143),
    ("circuslinux-data", "effect8-circus-11025hz", GAMES + "/circuslinux/data/sounds",
     ("cheering", "wahoo", "splat", "applause"), 11025),
    ("abe-data", "effect8-abe-8000hz", GAMES + "/abe/sounds", ("jump", "object", "pop"), 8000),
    ("abe-data", "effect8-abe-22050hz", GAMES + "/abe/sounds", ("spring", "closed", "menu"), 22050),
    ("ceferino-data", "effect8-ceferino-11025hz", GAMES + "/ceferino/sounds",
     ("explo", "romper", "item", "gancho", "tecla2", "pierde", "mata"), 11025),
    ("chromium-bsu-data", "effect8-chromium-22050hz", GAMES + "/chromium-bsu/wav",
     ("exploPop", "boom", "exploStd", "life_lose", "life_add"), 22050),
]

# One effect alone, with a second of the same rate on the right: the pieces the look met in the field.
EIGHT_BIT_SINGLES = [
    ("amphetamine-data", "effect8-amphetamine-staffl-22050hz", GAMES + "/amphetamine/sounds", "staffl", "bombh", 22050),
    ("amphetamine-data", "effect8-amphetamine-platgo-11025hz", GAMES + "/amphetamine/sounds", "platgo", "handsl",
     11025),
    ("tecnoballz-data", "effect8-tecnoballz-rtransfo-8287hz", GAMES + "/tecnoballz/sounds", "rtransfo", "rbricote",
     8287),
    ("circuslinux-data", "effect8-circus-cheering-11025hz", GAMES + "/circuslinux/data/sounds", "cheering",
     "applause", 11025),
    ("abe-data", "effect8-abe-door-11025hz", GAMES + "/abe/sounds", "door", "gem", 11025),
    ("ceferino-data", "effect8-ceferino-explo-11025hz", GAMES + "/ceferino/sounds", "explo", "romper", 11025),
    ("chromium-bsu-data", "effect8-chromium-exploPop-22050hz", GAMES + "/chromium-bsu/wav", "exploPop", "life_lose",
     22050),
]


def eight_bit_items(tmp):
    items = []
    eight = partial(from_package, exact=True, eight_bit=True)
    for package, name, d, names, rate in EIGHT_BIT:
        files = [os.path.join(d, n + ".wav") for n in names]
        m = in_a_row(tmp, name, files, rate, 5, exact=True)
        r = in_a_row(tmp, name + "-r", files[::-1], rate, 5, exact=True)
        items.append(eight(package, name, "effect8", m, stereo_of(tmp, name, m, r, rate), rate))
    for package, name, d, left, right, rate in EIGHT_BIT_SINGLES:
        m = master(tmp, name, os.path.join(d, left + ".wav"), rate)
        r = master(tmp, name + "-r", os.path.join(d, right + ".wav"), rate)
        items.append(eight(package, name, "effect8", m, stereo_of(tmp, name, m, r, rate), rate))
    # A game's 11025 Hz effects played at 22050 Hz by saying every sample twice:
    # its mono forms read the same as stereo with identical channels.
    for package, name, d, names in (
            ("amphetamine-data", "effect8-amphetamine-doubled-22050hz", GAMES + "/amphetamine/sounds",
             ("platgo", "handsl", "borkl", "guidedl")),
            ("ceferino-data", "effect8-ceferino-doubled-22050hz", GAMES + "/ceferino/sounds",
             ("explo", "romper", "item", "gancho"))):
        files = [os.path.join(d, n + ".wav") for n in names]
        m = doubled(tmp, name, in_a_row(tmp, name, files, 11025, 4, exact=True), 11025)
        r = doubled(tmp, name + "-r", in_a_row(tmp, name + "-r", files[::-1], 11025, 4, exact=True), 11025)
        items.append(eight(package, name, "effect8", m, stereo_of(tmp, name, m, r, 22050), 22050))
    # A 16-bit file of chromium-bsu that holds 8-bit sound (nine in ten low bytes 0), as it is.
    name = "effect8-chromium-exploBig-22050hz"
    m = master(tmp, name, GAMES + "/chromium-bsu/wav/exploBig.wav", 22050)
    r = master(tmp, name + "-r", GAMES + "/chromium-bsu/wav/power.wav", 22050)
    items.append(from_package("chromium-bsu-data", name, "effect8", m, stereo_of(tmp, name, m, r, 22050), 22050,
                              exact=True))
    return items


# ---- alarms, rings and chimes

def alarm_items(tmp):
    items = []
    # The alarm clock: stereo with identical channels, 6 s at 48000 Hz.
    name = "alarm-clock-48000hz"
    s = master(tmp, name, FREEDESKTOP + "/alarm-clock-elapsed.oga", 48000, channels=2)
    items.append(from_package("sound-theme-freedesktop", name, "alarm", master(tmp, name, s, 48000), s, 48000))
    # Ringing and busy tones, as a phone keeps them up.
    rows = [
        ("sound-theme-freedesktop", "alarm-phone-busy-8000hz", FREEDESKTOP + "/phone-outgoing-busy.oga",
         FREEDESKTOP + "/phone-outgoing-calling.oga", 8000, False),
        ("sound-theme-freedesktop", "alarm-phone-ring", FREEDESKTOP + "/phone-incoming-call.oga",
         FREEDESKTOP + "/suspend-error.oga", 44100, False),
        ("asterisk-core-sounds-en-gsm", "alarm-asterisk-beeps-8000hz", AST + "/en_US_f_Allison/beep.gsm",
         AST + "/en_US_f_Allison/ascending-2tone.gsm", 8000, False),
        ("tecnoballz-data", "alarm-tecnoballz-4143hz", GAMES + "/tecnoballz/sounds/ralarm.wav",
         GAMES + "/tecnoballz/sounds/rappar.wav", 4143, True),
        ("yaru-theme-sound", "alarm-yaru-battery", YARU + "/battery-low.oga", YARU + "/dialog-warning.oga", 44100,
         False),
        ("gnome-audio", "alarm-gnome-phone", GNOME + "/phone.wav", GNOME + "/warning.wav", 44100, False),
        ("ceferino-data", "alarm-ceferino-11025hz", GAMES + "/ceferino/sounds/alarma.wav",
         GAMES + "/ceferino/sounds/explo.wav", 11025, True),
    ]
    for package, name, left, right, rate, eight in rows:
        m = in_a_row(tmp, name, [left], rate, 5, exact=eight)
        r = in_a_row(tmp, name + "-r", [right], rate, 5, exact=eight)
        items.append(from_package(package, name, "alarm", m, stereo_of(tmp, name, m, r, rate), rate,
                                  exact=eight, eight_bit=eight))
    # Chimes one after the other, short.
    for package, name, d, names in (
            ("sound-theme-freedesktop", "alarm-chimes", FREEDESKTOP, ("complete", "bell", "message", "dialog-warning")),
            ("yaru-theme-sound", "alarm-yaru-chimes", YARU, ("bell", "complete", "message", "dialog-error"))):
        files = [os.path.join(d, n + ".oga") for n in names]
        m = in_a_row(tmp, name, files, 44100, 2.5)
        r = in_a_row(tmp, name + "-r", files[::-1], 44100, 2.5)
        items.append(from_package(package, name, "alarm", m, stereo_of(tmp, name, m, r), 44100))
    return items


# ---- stereo that is nearly mono: channels correlated 0.98 to 0.99

def near_mono_items(tmp):
    """The other signal is the same source elsewhere (crosstalk), the source a
    little later (an echo), or a hiss of each channel's own (None)."""
    rows = [
        # package, name, left, other, rate, correlation
        ("asterisk-core-sounds-en-gsm", "near-mono-telephone-en-8000hz",
         (AST + "/en_US_f_Allison/demo-instruct.gsm", 1), (AST + "/en_US_f_Allison/demo-congrats.gsm", 1), 8000, 0.99),
        ("asterisk-core-sounds-en-gsm", "near-mono-telephone-en-hiss-8000hz",
         (AST + "/en_US_f_Allison/demo-congrats.gsm", 3), None, 8000, 0.985),
        ("tecnoballz-data", "near-mono-module-tecnoballz",
         (GAMES + "/tecnoballz/musics/tecnoballz.mod", 4), (GAMES + "/tecnoballz/musics/tecnoballz.mod", 4.02),
         44100, 0.98),
        ("tecnoballz-data", "near-mono-module-tecnoballz-hiss",
         (GAMES + "/tecnoballz/musics/tecnoballz.mod", 4), None, 44100, 0.99),
        ("a7xpg-data", "near-mono-a7xpg", (GAMES + "/a7xpg/sounds/bgm3.ogg", 6),
         (GAMES + "/a7xpg/sounds/bgm2.ogg", 20), 44100, 0.985),
        ("asterisk-core-sounds-it-gsm", "near-mono-telephone-it-8000hz",
         (AST + "/it_IT_m_Carlo/demo-instruct.gsm", 1), (AST + "/it_IT_m_Carlo/demo-congrats.gsm", 1), 8000, 0.99),
        ("biniax2-data", "near-mono-module-biniax2-48000hz",
         (GAMES + "/biniax2/music/biniax_common03.it", 10), (GAMES + "/biniax2/music/biniax_common03.it", 10.03),
         48000, 0.985),
        ("biniax2-data", "near-mono-module-biniax2-hiss",
         (GAMES + "/biniax2/music/biniax_common07.it", 10), None, 44100, 0.99),
        ("abe-data", "near-mono-abe", (GAMES + "/abe/sounds/intro.ogg", 40), (GAMES + "/abe/sounds/game.ogg", 30),
         44100, 0.98),
        ("abe-data", "near-mono-abe-hiss", (GAMES + "/abe/sounds/game.ogg", 12), None, 44100, 0.985),
    ]
    items = []
    for package, name, left, other, rate, target in rows:
        m = piece(tmp, name + "-l", left, rate)
        if other:
            o = piece(tmp, name + "-o", other, rate)
        else:
            o = os.path.join(tmp, name + ".hiss.wav")
            sox("-n", *f32(rate), "-c", "1", o, "synth", "6", "whitenoise", "vol", "0.1")
        s = near_mono(tmp, name, m, o, rate, target)
        items.append(from_package(package, name, "near-mono", master(tmp, name, s, rate), s, rate))
    return items


def piece(tmp, name, where, rate):
    """Six seconds of one file from a given second, mono."""
    path, start = where
    if path.endswith((".mod", ".it", ".xm")):
        return decoded(tmp, name, path, rate, start, 6, channels=1)
    return master(tmp, name, path, rate, start, 6)


# ---- speech recorded for a game: short phrases at 22050 Hz

def recorded_speech_items(tmp):
    d = GAMES + "/lbreakout2/sounds"
    files = [os.path.join(d, n + ".wav") for n in ("excellent", "verygood", "wontgiveup", "damn", "dammit")]
    name = "speech-lbreakout2-22050hz"
    m = in_a_row(tmp, name, files, 22050, 4)
    r = in_a_row(tmp, name + "-r", files[::-1], 22050, 4)
    return [from_package("lbreakout2-data", name, "speech", m, stereo_of(tmp, name, m, r, 22050), 22050)]


MAKERS = [telephone_items, telephone_tricks, module_items, recorded_music_items, soundfont_items, sample_items, effect_items,
          eight_bit_items, alarm_items, near_mono_items, recorded_speech_items]
