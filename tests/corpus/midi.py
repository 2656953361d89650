"""Standard MIDI files, type 0, written by hand, and the pieces the corpus
plays through timidity."""
import struct


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def midi(path, parts, seconds):
    """parts: (channel, program, pan, notes); notes: (start beat, beats, key, velocity).
    120 beats a minute, 480 ticks a beat."""
    events = []
    for ch, prog, pan, notes in parts:
        events.append((0, 0, bytes([0xC0 | ch, prog])))
        events.append((0, 0, bytes([0xB0 | ch, 10, pan])))
        for start, beats, key, vel in notes:
            on = int(start * 480)
            events.append((on, 1, bytes([0x90 | ch, key, vel])))
            events.append((on + int(beats * 480), 0, bytes([0x80 | ch, key, 0])))
    events.sort(key=lambda e: (e[0], e[1]))
    track = bytearray(b"\x00\xff\x51\x03\x07\xa1\x20")  # 500000 us a beat
    now = 0
    for t, _, data in events:
        track += vlq(t - now) + data
        now = t
    end = int(seconds * 2 * 480)
    track += vlq(max(0, end - now)) + b"\xff\x2f\x00"
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480))
        f.write(b"MTrk" + struct.pack(">I", len(track)) + track)


def melody(keys, step, length, vel=90, start=0.0):
    return [(start + k * step, length, key, vel) for k, key in enumerate(keys)]


def instrument_pieces():
    scale = [60, 62, 64, 65, 67, 69, 71, 72, 71, 69, 67, 65, 64, 62, 60, 55]
    arp = [48, 55, 60, 64, 67, 64, 60, 55] * 2
    bass = [36, 36, 43, 43, 41, 41, 43, 43]
    chords = [(0, 4, k, 70) for k in (48, 52, 55)] + [(4, 4, k, 70) for k in (53, 57, 60)]
    drums = ([(b * 0.5, 0.25, 42, 80) for b in range(16)] + [(b, 0.25, 36, 110) for b in range(0, 8, 2)]
             + [(b, 0.25, 38, 100) for b in range(1, 8, 2)])
    return [
        # name, parts (channel, program, pan, notes)
        ("piano", [(0, 0, 30, melody(scale, 0.5, 0.45)), (1, 0, 100, melody(arp, 0.5, 0.5, 70))]),
        ("guitar-bass", [(0, 24, 20, melody(arp, 0.5, 0.45)), (1, 32, 110, melody(bass, 1, 0.9, 100))]),
        ("strings", [(0, 48, 40, chords), (1, 40, 90, melody(scale, 0.5, 0.5, 80))]),
        # A recorder, not freepats' flute, whose vibrato timidity plays differently every time.
        ("recorder-organ", [(0, 74, 25, melody(scale, 0.5, 0.5)), (1, 16, 105, chords)]),
        ("brass", [(0, 56, 35, melody(scale, 0.5, 0.4, 100)), (1, 57, 95, melody(bass, 1, 0.9, 90))]),
        ("sax-harp", [(0, 65, 30, melody(scale, 0.5, 0.5)), (1, 46, 100, melody(arp, 0.5, 0.5, 80))]),
        ("drums", [(9, 0, 64, drums)]),
        ("bass-solo", [(0, 33, 30, melody(bass * 2, 0.5, 0.45, 110)), (1, 38, 100, melody(bass, 1, 0.9, 90))]),
        ("glockenspiel-piccolo", [(0, 9, 30, melody([k + 24 for k in scale], 0.5, 0.4)),
                                  (1, 72, 100, melody([k + 12 for k in scale], 0.5, 0.5))]),
        ("piano-22050hz", [(0, 0, 30, melody(scale, 0.5, 0.45)), (1, 0, 100, melody(arp, 0.5, 0.5, 70))]),
        ("cymbals", [(9, 0, 64, [(b, 1, 49, 100) for b in range(0, 16, 4)] + [(b * 0.5, 0.4, 51, 90) for b in range(32)]
                      + [(b, 0.5, 46, 80) for b in range(2, 16, 4)])]),
        # One instrument in the middle: the stereo channels differ only by the synthesizer's effects.
        ("clarinet-centre", [(0, 71, 64, melody(scale, 0.5, 0.5))]),
    ]
