#!/usr/bin/env python3
"""Makes the game's music and effects from notes and envelopes written below.

Reads the cue list and the generator settings (seed, sample rate, encoder quality, peak levels)
from content/audio/sounds.json, synthesises every cue into a WAV file with additive voices
(sines and soft harmonics under attack/decay/release envelopes), normalises it to its peak and
encodes it to Ogg Vorbis with Debian's oggenc (vorbis-tools). Standard library only.

    tools/audio/make_audio.py [--content DIR] [--only NAME ...] [--keep-wav DIR]
"""
import argparse
import array
import json
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

SR = 44100
TAU = 2.0 * math.pi
RNG = random.Random(0)

# --- notes -------------------------------------------------------------------------------------

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    """'C4' -> 60, 'F#3' -> 54, 'Bb2' -> 46; a number is already one."""
    if isinstance(name, int):
        return name
    letter, rest = name[0], name[1:]
    shift = 0
    while rest and rest[0] in "#b":
        shift += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + NOTE_INDEX[letter] + shift


def hz(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


# --- instruments -------------------------------------------------------------------------------
# partials: (frequency multiple, amplitude); decay: seconds for a partial at the fundamental to
# fall by 1/e (higher partials fall faster, as strings and bars do; None holds); envelope times in
# seconds; sustain as a level.


class Instrument:
    def __init__(self, partials, attack=0.005, decay=None, sustain=1.0, release=0.12, detune_cents=0.0,
                 vibrato=0.0, vibrato_hz=5.0, bright_decay=1.0):
        self.partials = partials
        self.attack = attack
        self.decay = decay
        self.sustain = sustain
        self.release = release
        self.detune_cents = detune_cents
        self.vibrato = vibrato
        self.vibrato_hz = vibrato_hz
        self.bright_decay = bright_decay


INSTRUMENTS = {
    "epiano": Instrument([(1, 1.0), (2, 0.32), (3, 0.1), (4, 0.04)], attack=0.004, decay=1.3, release=0.25,
                         bright_decay=1.6),
    "pad": Instrument([(1, 1.0), (2, 0.22), (3, 0.07)], attack=0.7, sustain=0.85, release=0.9, detune_cents=6.0),
    "bell": Instrument([(1, 1.0), (2.0, 0.35), (3.01, 0.12), (4.17, 0.06)], attack=0.002, decay=0.9, release=0.3,
                       bright_decay=2.0),
    "musicbox": Instrument([(1, 1.0), (3.0, 0.18), (5.4, 0.05)], attack=0.002, decay=0.7, release=0.2,
                           bright_decay=2.5),
    "marimba": Instrument([(1, 1.0), (4.0, 0.22), (9.9, 0.04)], attack=0.002, decay=0.32, release=0.08,
                          bright_decay=3.0),
    "pluck": Instrument([(1, 1.0), (2, 0.45), (3, 0.2), (4, 0.09), (5, 0.04)], attack=0.003, decay=0.45,
                        release=0.1, bright_decay=2.2),
    "bass": Instrument([(1, 1.0), (2, 0.28), (3, 0.06)], attack=0.012, decay=1.1, sustain=0.5, release=0.15,
                       bright_decay=1.5),
    "brass": Instrument([(1, 1.0), (2, 0.55), (3, 0.33), (4, 0.18), (5, 0.09), (6, 0.04)], attack=0.05,
                        sustain=0.8, release=0.18, vibrato=0.004, vibrato_hz=5.2),
    "flute": Instrument([(1, 1.0), (2, 0.12), (3, 0.04)], attack=0.07, sustain=0.9, release=0.2, vibrato=0.005,
                        vibrato_hz=4.8),
    "glass": Instrument([(1, 1.0), (2.76, 0.2), (5.4, 0.06)], attack=0.003, decay=0.5, release=0.2,
                        bright_decay=2.0),
    "wood": Instrument([(1, 1.0), (2.3, 0.3), (4.1, 0.08)], attack=0.001, decay=0.05, release=0.03,
                       bright_decay=2.0),
}


class Buffer:
    """A stereo float buffer; `loop` wraps what sounds past its end round to the start."""

    def __init__(self, seconds, loop=False):
        self.n = max(1, int(round(seconds * SR)))
        self.left = array.array("d", bytes(8 * self.n))
        self.right = array.array("d", bytes(8 * self.n))
        self.loop = loop

    def add(self, start, samples, pan=0.0, gain=1.0):
        # Equal-power pan from -1 (left) to 1 (right).
        angle = (pan + 1.0) * math.pi / 4.0
        gl, gr = math.cos(angle) * gain, math.sin(angle) * gain
        left, right, n = self.left, self.right, self.n
        for i, v in enumerate(samples):
            j = start + i
            if j >= n:
                if not self.loop:
                    break
                j %= n
            left[j] += v * gl
            right[j] += v * gr


def render_note(inst, freq, seconds, velocity=1.0):
    """One note of `seconds` held (its release sounds after), as a list of floats."""
    held = max(1, int(seconds * SR))
    rel = max(1, int(inst.release * SR))
    n = held + rel
    if inst.decay is not None:
        # A struck note has died away long before a long hold ends.
        n = min(n, int((inst.decay * 7.0 + inst.release) * SR) + 1)
    out = [0.0] * n
    voices = [(0.0, 1.0)] if inst.detune_cents == 0 else [(-inst.detune_cents, 0.5), (inst.detune_cents, 0.5)]
    for cents, share in voices:
        f0 = freq * 2.0 ** (cents / 1200.0)
        for mult, amp in inst.partials:
            f = f0 * mult
            if f >= SR * 0.45:
                continue
            a = amp * share
            w = TAU * f / SR
            if inst.vibrato > 0:
                phase = RNG.random() * TAU
                vib = TAU * inst.vibrato_hz / SR
                for i in range(n):
                    phase += w * (1.0 + inst.vibrato * math.sin(vib * i))
                    out[i] += a * math.sin(phase)
            else:
                # A damped sine by its two-term recurrence: one multiply a sample.
                if inst.decay is not None:
                    tau = inst.decay / (mult ** (0.5 * inst.bright_decay))
                    r = math.exp(-1.0 / (tau * SR))
                else:
                    r = 1.0
                c = 2.0 * r * math.cos(w)
                r2 = r * r
                y1, y2 = a * math.sin(w) * r, 0.0
                for i in range(1, n):
                    out[i] += y1
                    y1, y2 = c * y1 - r2 * y2, y1
    # The envelope: attack, decay to sustain (for held voices), release after the hold.
    att = max(1, int(inst.attack * SR))
    for i in range(n):
        if i < att:
            e = i / att
        else:
            e = 1.0 if inst.decay is not None else inst.sustain + (1.0 - inst.sustain) * math.exp(-(i - att) / (0.3 * SR))
        if i >= held:
            e *= max(0.0, 1.0 - (i - held) / rel)
        out[i] *= e * velocity
    return out


def noise_burst(seconds, cutoff_hz, attack=0.002, decay=0.1):
    """Soft filtered noise (a one-pole low-pass) under an attack and exponential decay."""
    n = int(seconds * SR)
    k = 1.0 - math.exp(-TAU * cutoff_hz / SR)
    y = 0.0
    out = []
    att = max(1, int(attack * SR))
    for i in range(n):
        y += k * (RNG.uniform(-1.0, 1.0) - y)
        e = i / att if i < att else math.exp(-(i - att) / (decay * SR))
        out.append(y * e)
    return out


def glide(f_from, f_to, seconds, inst="flute", velocity=1.0):
    """A sine sliding from one pitch to another under the instrument's envelope shape."""
    n = int(seconds * SR)
    ins = INSTRUMENTS[inst]
    att = max(1, int(ins.attack * SR))
    phase = 0.0
    out = []
    for i in range(n):
        t = i / n
        f = f_from * (f_to / f_from) ** t
        phase += TAU * f / SR
        e = (i / att if i < att else 1.0) * (1.0 - t) ** 1.5
        out.append(velocity * e * (math.sin(phase) + 0.15 * math.sin(2 * phase)))
    return out


# --- composing -------------------------------------------------------------------------------


class Piece:
    def __init__(self, bpm, seconds=None, bars=None, beats_per_bar=4, loop=True):
        self.beat = 60.0 / bpm
        self.beats_per_bar = beats_per_bar
        if seconds is None:
            seconds = bars * beats_per_bar * self.beat
        self.buffer = Buffer(seconds, loop=loop)

    def note(self, inst, beat, beats, name, vel=0.6, pan=0.0):
        m = midi(name) if isinstance(name, str) else name
        samples = render_note(INSTRUMENTS[inst], hz(m), beats * self.beat, vel * (0.92 + 0.16 * RNG.random()))
        self.buffer.add(int(round(beat * self.beat * SR)), samples, pan)

    def chord(self, inst, beat, beats, names, vel=0.4, spread=0.5):
        for i, name in enumerate(names):
            pan = (i / max(1, len(names) - 1) - 0.5) * spread if len(names) > 1 else 0.0
            self.note(inst, beat, beats, name, vel, pan)

    def line(self, inst, beat, text, vel=0.6, pan=0.0):
        """'C5:1 E5:0.5 -:0.5 G5:2' from `beat` on; '-' rests. Returns the beat after."""
        for word in text.split():
            name, beats = word.split(":")
            beats = float(beats)
            if name != "-":
                self.note(inst, beat, beats, name, vel, pan)
            beat += beats
        return beat


def progression(piece, inst, chords, beats_each, vel, start=0.0, spread=0.6):
    beat = start
    for names in chords:
        piece.chord(inst, beat, beats_each, names, vel, spread)
        beat += beats_each


def arpeggio(piece, inst, chords, beats_each, step, vel, pattern, pan=0.0, start=0.0):
    beat = start
    for names in chords:
        t = 0.0
        k = 0
        while t < beats_each - 1e-9:
            piece.note(inst, beat + t, step * 1.5, names[pattern[k % len(pattern)]], vel, pan)
            t += step
            k += 1
        beat += beats_each


def bassline(piece, roots, beats_each, vel=0.55, pattern=((0, 2.0), (2, 2.0)), start=0.0, octave_up=()):
    beat = start
    for root in roots:
        for at, length in pattern:
            if at < beats_each:
                piece.note("bass", beat + at, min(length, beats_each - at) * 0.95, root, vel)
        beat += beats_each


# --- the music -------------------------------------------------------------------------------


def home():
    # F major, unhurried: electric piano chords over a soft pad, a bell melody that breathes.
    p = Piece(bpm=76, bars=8)
    chords = [["F3", "A3", "C4", "E4"], ["D3", "F3", "A3", "C4"], ["Bb2", "D3", "F3", "A3"], ["C3", "E3", "G3", "Bb3"],
              ["F3", "A3", "C4", "E4"], ["A2", "C3", "E3", "G3"], ["Bb2", "D3", "F3", "A3"], ["C3", "E3", "G3", "C4"]]
    progression(p, "pad", chords, 4, 0.16, spread=0.8)
    arpeggio(p, "epiano", chords, 4, 1.0, 0.2, [0, 2, 1, 3], pan=-0.2)
    bassline(p, ["F2", "D2", "Bb1", "C2", "F2", "A1", "Bb1", "C2"], 4, 0.3, pattern=((0, 3.0), (3, 1.0)))
    p.line("bell", 0, "A5:1.5 G5:0.5 F5:2 A5:1 C6:1 D6:2 C6:1.5 Bb5:0.5 A5:2 G5:2 -:2 "
           "A5:1.5 G5:0.5 F5:2 E5:1 G5:1 C6:2 D6:1.5 C6:0.5 Bb5:2 A5:1 G5:1 F5:2", 0.28, pan=0.25)
    return p.buffer


def level_baby():
    # G major waltz for a music box: a lullaby of thirds over a soft pad.
    p = Piece(bpm=96, bars=16, beats_per_bar=3)
    chords = [["G3", "B3", "D4"], ["E3", "G3", "B3"], ["C3", "E3", "G3"], ["D3", "F#3", "A3"]] * 4
    progression(p, "pad", chords, 3, 0.12, spread=0.7)
    bassline(p, ["G2", "E2", "C2", "D2"] * 4, 3, 0.22, pattern=((0, 1.0),))
    arpeggio(p, "musicbox", [[c[1], c[2]] for c in chords], 3, 1.0, 0.12, [0, 1, 1], pan=-0.3)
    beat = 0.0
    for _ in range(2):
        beat = p.line("musicbox", beat, "B5:2 A5:1 G5:2 D5:1 E5:1.5 F#5:0.5 G5:1 A5:3 "
                      "B5:2 C6:1 D6:2 B5:1 A5:1 G5:1 F#5:1 G5:3", 0.3, pan=0.3)
    return p.buffer


def level_child():
    # C major, brisk and bright: marimba ostinato, plucked bass, a whistled tune.
    p = Piece(bpm=112, bars=8)
    chords = [["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"], ["G3", "B3", "D4"]] * 2
    progression(p, "pad", chords, 4, 0.09, spread=0.8)
    arpeggio(p, "marimba", chords, 4, 0.5, 0.2, [0, 1, 2, 1], pan=-0.25)
    bassline(p, ["C2", "A1", "F1", "G1"] * 2, 4, 0.32, pattern=((0, 1.0), (1.5, 0.5), (2, 1.0), (3, 0.5)))
    p.line("flute", 0, "E5:1 G5:1 A5:0.5 G5:0.5 E5:1 C5:1 E5:1 D5:2 "
           "F5:1 A5:1 G5:0.5 F5:0.5 E5:1 D5:1 G5:1 B4:2 "
           "E5:1 G5:1 C6:1.5 B5:0.5 A5:1 C6:1 A5:1 G5:1 "
           "F5:1 E5:1 D5:1 E5:1 C5:4", 0.2, pan=0.2)
    return p.buffer


def level_teen():
    # A minor to C, moodier and fuller: warm pad, pulsing plucks, a gentle kick on the beat.
    p = Piece(bpm=92, bars=8)
    chords = [["A3", "C4", "E4", "G4"], ["F3", "A3", "C4", "E4"], ["C3", "E3", "G3", "B3"], ["G3", "B3", "D4", "F#4"],
              ["A3", "C4", "E4", "G4"], ["F3", "A3", "C4", "E4"], ["D3", "F3", "A3", "C4"], ["E3", "G#3", "B3", "D4"]]
    progression(p, "pad", chords, 4, 0.15, spread=0.9)
    arpeggio(p, "pluck", chords, 4, 0.5, 0.13, [0, 2, 3, 1, 2, 3, 1, 2], pan=0.3)
    bassline(p, ["A1", "F1", "C2", "G1", "A1", "F1", "D2", "E2"], 4, 0.35,
             pattern=((0, 1.5), (1.5, 0.5), (2, 1.5), (3.5, 0.5)))
    for bar in range(8):
        for b in (0, 2):
            kick = glide(120.0, 48.0, 0.22, "wood", 0.35)
            p.buffer.add(int(round((bar * 4 + b) * p.beat * SR)), kick)
    p.line("epiano", 0, "E5:1.5 D5:0.5 C5:1 A4:1 C5:2 E5:2 G5:1.5 F#5:0.5 D5:2 -:2 "
           "E5:1.5 D5:0.5 C5:1 A4:1 C5:1 E5:1 A5:2 G#5:3 -:1", 0.24, pan=-0.2)
    return p.buffer


def alarm():
    # D minor at a walking pulse: low ostinato, a heartbeat and a wavering high pad.
    p = Piece(bpm=120, bars=4)
    for bar, root in enumerate(["D2", "D2", "Bb1", "A1"]):
        for e in range(8):
            p.note("pluck", bar * 4 + e * 0.5, 0.4, midi(root) + (12 if e % 2 else 0), 0.24, -0.1)
        for b in (0, 0.4):
            p.buffer.add(int(round((bar * 4 + b) * p.beat * SR)), glide(90.0, 45.0, 0.18, "wood", 0.4))
        p.buffer.add(int(round((bar * 4 + 2) * p.beat * SR)), glide(90.0, 45.0, 0.18, "wood", 0.3))
    progression(p, "pad", [["D4", "F4", "A4"], ["D4", "F4", "A4"], ["D4", "F4", "Bb4"], ["C#4", "E4", "A4"]], 4, 0.13)
    p.line("glass", 0, "A5:1 -:3 A5:1 -:3 Bb5:1 -:3 A5:1 G5:1 E5:2", 0.12, pan=0.3)
    return p.buffer


def fanfare():
    # A birthday flourish in C: brass call, bell sparkle, a ringing final chord.
    p = Piece(bpm=132, seconds=5.2, loop=False)
    p.line("brass", 0, "G4:0.5 G4:0.5 C5:1 E5:0.5 G5:1.5 E5:0.5 G5:3", 0.3, pan=-0.1)
    p.line("brass", 0, "E4:0.5 E4:0.5 G4:1 C5:0.5 E5:1.5 C5:0.5 E5:3", 0.2, pan=0.15)
    p.chord("pad", 4.5, 3, ["C3", "G3", "C4", "E4", "G4"], 0.2)
    p.note("bass", 0, 1, "C2", 0.4)
    p.note("bass", 4.5, 3, "C2", 0.45)
    p.line("bell", 4.5, "C6:0.25 E6:0.25 G6:0.25 C7:2", 0.2, pan=0.3)
    return p.buffer


# --- the effects (mono: centred) --------------------------------------------------------------


def effect(seconds):
    return Buffer(seconds)


def put(buf, at, samples, gain=1.0):
    buf.add(int(at * SR), samples, 0.0, gain)


def notes_fx(seconds, inst, steps, vel=0.7):
    """Notes at (time, name, held seconds)."""
    b = effect(seconds)
    for at, name, held in steps:
        put(b, at, render_note(INSTRUMENTS[inst], hz(midi(name)), held, vel))
    return b


def fx_tap():
    b = effect(0.12)
    put(b, 0, render_note(INSTRUMENTS["wood"], hz(midi("E6")), 0.03, 0.6))
    put(b, 0, noise_burst(0.03, 2500, decay=0.006), 0.12)
    return b


def fx_answer():
    return notes_fx(0.7, "bell", [(0, "E5", 0.1), (0.09, "B5", 0.3)], 0.6)


METER_VOICES = {"brain": ("glass", "C6"), "heart": ("epiano", "F5"), "moral": ("marimba", "G5")}


def fx_meter(which, up):
    inst, base = METER_VOICES[which]
    m = midi(base)
    steps = [0, 4, 7] if up else [7, 3, 0]  # a major rise, a minor fall
    if not up:
        m -= 2
    return notes_fx(0.8, inst, [(i * 0.08, m + s, 0.12) for i, s in enumerate(steps)], 0.55)


def fx_coin_flight():
    b = effect(0.9)
    for i, s in enumerate([0, 4, 7, 12, 16, 19]):
        put(b, i * 0.06, render_note(INSTRUMENTS["bell"], hz(midi("E6") + s), 0.05, 0.32 - i * 0.03))
    put(b, 0, noise_burst(0.45, 5000, attack=0.15, decay=0.1), 0.05)
    return b


def fx_coin_tick():
    b = effect(0.1)
    put(b, 0, render_note(INSTRUMENTS["glass"], hz(midi("B6")), 0.02, 0.45))
    return b


def fx_purchase():
    b = notes_fx(0.9, "bell", [(0, "G5", 0.1), (0.1, "C6", 0.1), (0.2, "E6", 0.35)], 0.5)
    put(b, 0.2, render_note(INSTRUMENTS["epiano"], hz(midi("C4")), 0.4, 0.35))
    return b


def fx_gift_reveal():
    b = effect(1.8)
    for i, s in enumerate([0, 4, 7, 11, 12, 16, 19, 23, 24]):
        put(b, i * 0.07, render_note(INSTRUMENTS["bell"], hz(midi("C5") + s), 0.08, 0.3))
    put(b, 0.0, render_note(INSTRUMENTS["pad"], hz(midi("C4")), 0.9, 0.3))
    put(b, 0.0, render_note(INSTRUMENTS["pad"], hz(midi("G4")), 0.9, 0.25))
    put(b, 0.63, render_note(INSTRUMENTS["glass"], hz(midi("C7")), 0.6, 0.25))
    return b


def fx_confetti():
    b = effect(1.0)
    put(b, 0, noise_burst(0.08, 1800, decay=0.02), 0.4)
    r = random.Random(7)
    for i in range(9):
        name = midi("C6") + r.choice([0, 4, 7, 12, 16])
        put(b, 0.05 + i * 0.05 + r.random() * 0.03, render_note(INSTRUMENTS["glass"], hz(name), 0.03, 0.18))
    return b


def fx_window(opening):
    b = effect(0.3)
    f_from, f_to = (392.0, 659.0) if opening else (659.0, 392.0)
    put(b, 0, glide(f_from, f_to, 0.22, "flute", 0.35))
    put(b, 0, noise_burst(0.2, 1200, attack=0.05, decay=0.06), 0.08)
    return b


def fx_level_failed():
    # A gentle falling phrase in A minor, not a buzzer: the child is sad, not the player scolded.
    b = notes_fx(2.2, "epiano", [(0, "E5", 0.3), (0.32, "D5", 0.3), (0.64, "C5", 0.3), (0.96, "B4", 0.9)], 0.5)
    for name in ("A3", "C4", "E4"):
        put(b, 0.96, render_note(INSTRUMENTS["pad"], hz(midi(name)), 0.8, 0.22))
    return b


def fx_countdown_tick():
    b = effect(0.25)
    put(b, 0, render_note(INSTRUMENTS["wood"], hz(midi("A5")), 0.05, 0.6))
    put(b, 0, render_note(INSTRUMENTS["glass"], hz(midi("A6")), 0.04, 0.12))
    return b


MUSIC = {"home": home, "level_baby": level_baby, "level_child": level_child, "level_teen": level_teen,
         "alarm": alarm, "fanfare": fanfare}
EFFECTS = {
    "tap": fx_tap, "answer": fx_answer,
    "meter_brain_up": lambda: fx_meter("brain", True), "meter_brain_down": lambda: fx_meter("brain", False),
    "meter_heart_up": lambda: fx_meter("heart", True), "meter_heart_down": lambda: fx_meter("heart", False),
    "meter_moral_up": lambda: fx_meter("moral", True), "meter_moral_down": lambda: fx_meter("moral", False),
    "coin_flight": fx_coin_flight, "coin_tick": fx_coin_tick, "purchase": fx_purchase,
    "gift_reveal": fx_gift_reveal, "confetti": fx_confetti,
    "window_open": lambda: fx_window(True), "window_close": lambda: fx_window(False),
    "level_failed": fx_level_failed, "countdown_tick": fx_countdown_tick,
}

# --- writing -----------------------------------------------------------------------------------


def write_wav(path, buf, peak, stereo):
    """16-bit PCM normalised to `peak`, with a few milliseconds' fade at the end of a one-shot."""
    if stereo:
        chans = [buf.left, buf.right]
    else:
        # Effects are centred: their left and right halves are the same voice at -3 dB.
        chans = [array.array("d", ((l + r) * (0.5 * math.sqrt(2.0)) for l, r in zip(buf.left, buf.right)))]
    top = max(max(max(c), -min(c)) for c in chans) or 1.0
    g = peak / top
    n = buf.n
    edge = 0 if buf.loop else min(n // 4, int(0.004 * SR))
    frames = array.array("h")
    for i in range(n):
        e = (n - i) / edge if edge and i >= n - edge else 1.0
        for c in chans:
            frames.append(int(round(c[i] * g * e * 32767)))
    if sys.byteorder != "little":
        frames.byteswap()
    channels = len(chans)
    data = frames.tobytes()
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<IHHIIHH", 16, 1, channels, SR, SR * channels * 2, channels * 2, 16))
        f.write(b"data" + struct.pack("<I", len(data)) + data)


def encode(wav, ogg, quality, serial):
    # An argument vector, never a shell; a fixed stream serial keeps a remake byte-identical.
    subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", str(serial), "-o", ogg, wav], check=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description="Make the game's music and effects.")
    ap.add_argument("--content", default=os.path.join(here, "..", "..", "content"))
    ap.add_argument("--only", nargs="*", help="remake only these cues")
    ap.add_argument("--keep-wav", help="also keep the WAV files in this folder")
    args = ap.parse_args()
    if not shutil.which("oggenc"):
        sys.exit("make_audio: oggenc is missing (Debian package vorbis-tools)")
    audio_dir = os.path.join(args.content, "audio")
    with open(os.path.join(audio_dir, "sounds.json")) as f:
        sounds = json.load(f)
    settings = sounds["generator"]
    global SR
    SR = int(settings["sample_rate"])
    cues = [("music", name, spec) for name, spec in sounds["music"].items()]
    cues += [("effects", name, spec) for name, spec in sounds["effects"].items()]
    recipes = {"music": MUSIC, "effects": EFFECTS}
    missing = [name for group, name, _ in cues if name not in recipes[group]]
    if missing:
        sys.exit("make_audio: no recipe for " + ", ".join(missing))
    tmp = tempfile.mkdtemp(prefix="sprout-audio-")
    try:
        for group, name, spec in cues:
            if args.only and name not in args.only:
                continue
            # Each cue draws its own random numbers from the seed and its name, so remaking one
            # leaves the others as they were.
            RNG.seed(settings["seed"] * 1000003 + zlib.crc32(name.encode()))
            buf = recipes[group][name]()
            music = group == "music"
            wav = os.path.join(tmp, name + ".wav")
            write_wav(wav, buf, settings["music_peak" if music else "effects_peak"], stereo=music)
            out = os.path.join(audio_dir, spec["file"])
            os.makedirs(os.path.dirname(out), exist_ok=True)
            encode(wav, out, settings["music_quality" if music else "effects_quality"],
                   (settings["seed"] + zlib.crc32(name.encode())) & 0x7FFFFFFF)
            if args.keep_wav:
                os.makedirs(args.keep_wav, exist_ok=True)
                shutil.copy(wav, os.path.join(args.keep_wav, name + ".wav"))
            print(f"{spec['file']}: {buf.n / SR:.2f} s, {os.path.getsize(out)} bytes")
    finally:
        shutil.rmtree(tmp)


if __name__ == "__main__":
    main()
