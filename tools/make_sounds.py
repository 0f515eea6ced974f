#!/usr/bin/python3
"""Writes every clip of the game under resources/Sounds and the loudness report in its README.

Run from anywhere: /usr/bin/python3 tools/make_sounds.py
Needs numpy, espeak-ng (the voice lines) and oggenc and oggdec from vorbis-tools (the OGG clips):
  apt-get install python3-numpy espeak-ng vorbis-tools
The output is deterministic: fixed random seeds, fixed Ogg serial numbers, no dates.

Everything is synthesised here except the voices, which espeak-ng speaks from pinyin (its
Mandarin dictionary on Debian lacks many characters, so the text is given as pinyin with tones).
Loops (the music, the fuse) are rendered circularly: a note or echo that runs past the end
continues at the start, so the loop point has no seam.
"""
import math
import subprocess
import sys
import tempfile
import wave
from pathlib import Path

import numpy as np

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "resources/Sounds"
SR = 44100
CEILING_DB = -1.5  # sample peak ceiling before encoding; decoded peaks must stay at or below -1
EFFECT_LUFS = -21.0  # loudest 400 ms of each effect
JINGLE_LUFS = -20.0
VOICE_LUFS = -20.0
MUSIC_LUFS = -18.0  # integrated: the usual level for handheld games, with headroom to mix


# ---------------------------------------------------------------- basics


def seconds(n):
    return int(round(n * SR))


def db(x):
    return 20.0 * math.log10(max(x, 1e-12))


def fade(x, fade_in=0.003, fade_out=0.01):
    """Raised-cosine fades so a clip starts and ends on silence."""
    x = x.copy()
    for length, rev in ((seconds(fade_in), False), (seconds(fade_out), True)):
        if length <= 0:
            continue
        ramp = 0.5 - 0.5 * np.cos(np.linspace(0.0, math.pi, length))
        if rev:
            x[-length:] *= ramp[::-1] if x.ndim == 1 else ramp[::-1, None]
        else:
            x[:length] *= ramp if x.ndim == 1 else ramp[:, None]
    return x


def spectral_filter(x, response, circular=False):
    """Filters x (mono or channels last) by a real magnitude response f -> gain (zero phase)."""
    n = x.shape[0]
    size = n if circular else 1 << int(math.ceil(math.log2(n + SR // 2)))
    freqs = np.fft.rfftfreq(size, 1.0 / SR)
    gain = response(np.maximum(freqs, 1e-3))
    spectrum = np.fft.rfft(x, size, axis=0)
    spectrum *= gain if x.ndim == 1 else gain[:, None]
    return np.fft.irfft(spectrum, size, axis=0)[:n]


def band(lo=None, hi=None, order=2):
    """A Butterworth-like magnitude: high-pass at lo, low-pass at hi."""

    def response(f):
        g = np.ones_like(f)
        if lo:
            g /= np.sqrt(1.0 + (lo / f) ** (2 * order))
        if hi:
            g /= np.sqrt(1.0 + (f / hi) ** (2 * order))
        return g

    return response


def noise(rng, n, lo=None, hi=None, order=2):
    x = spectral_filter(rng.standard_normal(n), band(lo, hi, order))
    return x / (np.sqrt(np.mean(x**2)) + 1e-12)


def env_exp(n, tau, attack=0.002):
    t = np.arange(n) / SR
    e = np.exp(-t / tau)
    a = seconds(attack)
    if a > 0:
        e[:a] *= np.linspace(0.0, 1.0, a)
    return e


def sweep(n, f0, f1, tau):
    """Phase of a sine gliding exponentially from f0 towards f1 with time constant tau."""
    t = np.arange(n) / SR
    f = f1 + (f0 - f1) * np.exp(-t / tau)
    return 2.0 * math.pi * np.cumsum(f) / SR


def midi(name):
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    step = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        step, rest = step + 1, rest[1:]
    elif rest.startswith("b"):
        step, rest = step - 1, rest[1:]
    return 12 * (int(rest) + 1) + step


def hz(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


# ---------------------------------------------------------------- instruments


def additive(freq, n, amps, vibrato=0.0, vib_delay=0.15, decay=None):
    """Sum of harmonics; decay[k] is an extra per-harmonic time constant (plucked strings)."""
    t = np.arange(n) / SR
    f = np.full(n, freq)
    if vibrato:
        depth = np.clip((t - vib_delay) / 0.15, 0.0, 1.0) * vibrato
        f = f * (1.0 + depth * np.sin(2.0 * math.pi * 5.5 * t))
    phase = 2.0 * math.pi * np.cumsum(f) / SR
    out = np.zeros(n)
    for k, a in enumerate(amps, start=1):
        if a == 0.0 or k * freq > 10000.0:
            continue
        h = a * np.sin(k * phase)
        if decay is not None:
            h *= np.exp(-t / decay[k - 1])
        out += h
    return out


def adsr(n, hold, attack=0.008, decay=0.12, sustain=0.7, release=0.08):
    t = np.arange(n) / SR
    e = np.where(t < attack, t / attack, sustain + (1.0 - sustain) * np.exp(-(t - attack) / decay))
    after = t > hold
    e[after] *= np.exp(-(t[after] - hold) / (release / 4.0))
    return e


def lead(freq, dur, bright=1.0):
    """A soft pulse lead: odd harmonics strong, even ones weaker, top end rolled off."""
    n = seconds(dur + 0.12)
    amps = [(1.0 if k % 2 else 0.45) / k * math.exp(-(k - 1) * 0.18 / bright) for k in range(1, 14)]
    return additive(freq, n, amps, vibrato=0.004) * adsr(n, dur * 0.92)


def pluck(freq, dur, harmonics=10, tone=1.0, body=0.5):
    """A plucked string: every harmonic decays, the high ones faster."""
    n = seconds(dur + 0.05)
    amps = [1.0 / k for k in range(1, harmonics + 1)]
    decay = [body / (1.0 + 0.6 * (k - 1) / tone) for k in range(1, harmonics + 1)]
    x = additive(freq, n, amps, decay=decay)
    return fade(x, 0.002, 0.04)


def bell(freq, dur=0.5, index=1.6):
    n = seconds(dur)
    t = np.arange(n) / SR
    mod = index * np.exp(-t / 0.12) * np.sin(2.0 * math.pi * 2.0 * freq * t)
    x = np.sin(2.0 * math.pi * freq * t + mod) * env_exp(n, dur / 4.0, 0.002)
    return fade(x, 0.002, 0.05)


def pad(freq, dur):
    n = seconds(dur + 0.4)
    out = np.zeros(n)
    for detune in (-0.006, 0.0, 0.006):
        amps = [math.exp(-0.35 * k) / k for k in range(1, 9)]
        out += additive(freq * (1.0 + detune), n, amps)
    return out * adsr(n, dur, attack=0.25, decay=0.5, sustain=0.85, release=0.4) / 3.0


def kick(rng, level=1.0):
    n = seconds(0.35)
    x = np.sin(sweep(n, 150.0, 48.0, 0.03)) * env_exp(n, 0.12, 0.001)
    x += 0.15 * noise(rng, n, 1000, 5000) * env_exp(n, 0.004, 0.0005)
    return fade(x * level, 0.0005, 0.05)


def snare(rng, level=1.0):
    n = seconds(0.25)
    x = 0.7 * noise(rng, n, 1200, 7000) * env_exp(n, 0.055, 0.001)
    x += 0.6 * np.sin(sweep(n, 240.0, 185.0, 0.02)) * env_exp(n, 0.045, 0.001)
    return fade(x * level, 0.0005, 0.04)


def hat(rng, open_=False, level=1.0):
    n = seconds(0.3 if open_ else 0.08)
    x = noise(rng, n, 7000, 14000) * env_exp(n, 0.09 if open_ else 0.018, 0.0005)
    return fade(x * level, 0.0005, 0.02)


def crash(rng, level=1.0):
    n = seconds(1.8)
    x = noise(rng, n, 3500, 12000) * env_exp(n, 0.45, 0.001)
    return fade(x * level, 0.0005, 0.2)


# ---------------------------------------------------------------- the music

TEMPO = 126.0
BEAT = 60.0 / TEMPO
BARS = 32
CHORD_TONES = {  # close voicings around middle C, and the bass root
    "C": (["C4", "E4", "G4"], "C2"),
    "G": (["B3", "D4", "G4"], "G2"),
    "Am": (["C4", "E4", "A4"], "A2"),
    "F": (["C4", "F4", "A4"], "F2"),
    "Em": (["B3", "E4", "G4"], "E2"),
    "Dm": (["D4", "F4", "A4"], "D2"),
}
PROGRESSION = (
    "C G Am F C G F G "  # verse
    "F G Em Am F G C C "  # chorus
    "C G Am F C G F G "  # verse again, with a bell arpeggio
    "Dm G C Am Dm Em F G"  # bridge, building back to the top
).split()

VERSE = [
    "E5 .5 G5 .5 r .5 G5 .5 A5 .5 G5 .5 E5 1",
    "D5 .5 B4 .5 r .5 D5 .5 G5 1 F5 .5 D5 .5",
    "C5 .5 E5 .5 r .5 E5 .5 A5 .5 G5 .5 E5 1",
    "F5 1.5 E5 .5 C5 1 r 1",
    "E5 .5 G5 .5 r .5 G5 .5 C6 1 B5 .5 G5 .5",
    "B5 .5 A5 .5 G5 .5 D5 .5 G5 1 r 1",
    "A5 .5 G5 .5 F5 .5 E5 .5 F5 .5 A5 .5 C6 1",
    "B5 1.5 A5 .5 G5 1 D5 .5 F5 .5",
]
CHORUS = [
    "A5 1 C6 1 A5 .5 G5 .5 F5 1",
    "G5 1 B5 1 D6 1.5 B5 .5",
    "B5 1 G5 .5 E5 .5 G5 1 B5 1",
    "C6 1.5 B5 .5 A5 1 E5 1",
    "F5 .5 A5 .5 C6 1 D6 .5 C6 .5 A5 1",
    "B5 .5 A5 .5 B5 .5 D6 .5 D6 1 B5 1",
    "C6 1.5 G5 .5 E5 1 G5 1",
    "C6 2 r 1 G5 .5 B5 .5",
]
VERSE2 = VERSE[:6] + [
    "A5 .5 G5 .5 F5 .5 A5 .5 C6 .5 A5 .5 F5 1",
    "G5 1 r .5 D5 .5 G5 .5 A5 .5 B5 1",
]
BRIDGE = [
    "F5 2 A5 1 F5 1",
    "G5 2 D5 1 G5 1",
    "E5 2 G5 1 C6 1",
    "C6 1.5 B5 .5 A5 2",
    "D5 1 F5 1 A5 1 D6 1",
    "B5 1 G5 1 E5 1 G5 1",
    "A5 1 C6 1 D6 1 C6 .5 A5 .5",
    "B5 1 A5 .5 G5 .5 F5 1 D5 1",
]
MELODY = VERSE + CHORUS + VERSE2 + BRIDGE


class Track:
    """A stereo loop buffer; whatever runs past the end wraps to the start."""

    def __init__(self, n):
        self.buf = np.zeros((n, 2))

    def add(self, start_s, sig, gain=1.0, pan=0.0):
        n = self.buf.shape[0]
        start = seconds(start_s) % n
        angle = (pan + 1.0) * math.pi / 4.0
        lr = np.array([math.cos(angle), math.sin(angle)]) * math.sqrt(2.0) * gain
        sig = sig[:n]
        first = min(len(sig), n - start)
        self.buf[start : start + first] += sig[:first, None] * lr
        if first < len(sig):
            self.buf[: len(sig) - first] += sig[first:, None] * lr


def make_music():
    rng = np.random.default_rng(16)
    n = seconds(BARS * 4 * BEAT)
    dry, send = Track(n), Track(n)
    kicks = [kick(rng, 1.0) for _ in range(4)]
    snares = [snare(rng, 1.0) for _ in range(4)]
    hats = [hat(rng) for _ in range(4)]
    open_hat = hat(rng, open_=True)

    for bar, chord in enumerate(PROGRESSION):
        t0 = bar * 4 * BEAT
        section = bar // 8  # 0 verse, 1 chorus, 2 verse, 3 bridge
        tones, root = CHORD_TONES[chord]
        r = midi(root)
        calm = section == 3 and bar < 28

        # Drums: four on the floor, backbeat, off-beat hats; the bridge starts at half time.
        for beat in range(4):
            tb = t0 + beat * BEAT
            if not calm or beat in (0, 2):
                dry.add(tb, kicks[(bar + beat) % 4], 0.55)
            if (not calm and beat in (1, 3)) or (calm and beat == 2):
                dry.add(tb, snares[(bar + beat) % 4], 0.32, 0.05)
                send.add(tb, snares[(bar + beat) % 4], 0.10)
            dry.add(tb + BEAT / 2, hats[beat], 0.12 if calm else 0.16, 0.3)
            if section == 1 and beat == 3:
                dry.add(tb + BEAT / 2, open_hat, 0.07, 0.3)
            if calm:
                dry.add(tb, hats[(beat + 1) % 4], 0.06, 0.3)
        if bar % 8 == 0:
            dry.add(t0, crash(rng), 0.08, -0.3)
        if bar == BARS - 1:  # snare roll back into the top
            for k in range(8):
                dry.add(t0 + 2 * BEAT + k * BEAT / 4, snares[k % 4], 0.10 + 0.025 * k, 0.05)

        # Bass: driving eighths; octave jumps in the chorus; long notes in the calm bridge.
        if calm:
            pattern = [(0, 2, r), (2, 2, r + 7)]
        elif section == 1:
            pattern = [(k * 0.5, 0.45, r + (12 if k % 2 else 0)) for k in range(8)]
        else:
            steps = [0, 0, 12, 0, 7, 0, 12, 7]
            pattern = [(k * 0.5, 0.45, r + s) for k, s in enumerate(steps)]
        for beat, length, m in pattern:
            dur = length * BEAT
            dry.add(t0 + beat * BEAT, pluck(hz(m), dur, 12, 0.8, 0.25 + dur) * adsr(seconds(dur + 0.05), dur, 0.004, 0.3, 0.8, 0.05), 0.24)

        # Chords: off-beat stabs, or a pad in the calm bridge.
        for tone in tones:
            f = hz(midi(tone))
            if calm:
                sig = pad(f, 4 * BEAT)
                dry.add(t0, sig, 0.12, -0.2)
                send.add(t0, sig, 0.05)
            else:
                for beat in range(4):
                    sig = pluck(f, 0.22, 8, 1.2, 0.12)
                    dry.add(t0 + beat * BEAT + BEAT / 2, sig, 0.075, -0.35)
                    send.add(t0 + beat * BEAT + BEAT / 2, sig, 0.04)

        # A bell arpeggio over the second verse and the bridge's build.
        if section == 2 or bar >= 28:
            arp = [midi(x) + 12 for x in tones] + [midi(tones[0]) + 24]
            for k in range(8):
                sig = bell(hz(arp[k % 4 if k < 4 else 3 - k % 4]), 0.35)
                dry.add(t0 + k * BEAT / 2, sig, 0.10, 0.45)
                send.add(t0 + k * BEAT / 2, sig, 0.04)

        # The melody.
        tokens = MELODY[bar].split()
        beat = 0.0
        for name, length in zip(tokens[::2], tokens[1::2]):
            length = float(length)
            if name != "r":
                sig = lead(hz(midi(name)), length * BEAT, 1.3 if section == 1 else 1.0)
                dry.add(t0 + beat * BEAT, sig, 0.26, 0.08)
                send.add(t0 + beat * BEAT, sig, 0.09)
            beat += length
        assert abs(beat - 4.0) < 1e-9, f"bar {bar + 1} of the melody lasts {beat} beats"

    # A small room, convolved circularly so the echo of the last bar rings into the first.
    ir_n = seconds(1.4)
    t = np.arange(ir_n) / SR
    ir = rng.standard_normal((ir_n, 2)) * np.exp(-t / 0.22)[:, None]
    ir[: seconds(0.018)] = 0.0
    ir = spectral_filter(ir, band(200, 5000, 1))
    ir /= np.sqrt(np.sum(ir**2, axis=0))
    ir_full = np.zeros((n, 2))
    ir_full[:ir_n] = ir
    wet = np.fft.irfft(np.fft.rfft(send.buf, axis=0) * np.fft.rfft(ir_full, axis=0), n, axis=0)
    mix = dry.buf + 0.5 * wet
    mix = spectral_filter(mix, band(28, None, 2), circular=True)
    return mix


# ---------------------------------------------------------------- effects


def fx_button(rng):
    n = seconds(0.12)
    x = np.sin(sweep(n, 1300.0, 650.0, 0.015)) * env_exp(n, 0.022, 0.001)
    x += 0.6 * np.sin(2 * math.pi * 420.0 * np.arange(n) / SR) * env_exp(n, 0.035, 0.001)
    return fade(x, 0.001, 0.03)


def fx_hit(rng):
    """A shell striking armour: a bright clank of inharmonic metal partials over a short thud.

    It must not be taken for the tank's own shot (Shoot, low and falling): it has no glide,
    sits in the upper middle (the partials 1.2-3.3 kHz) and rings a little after the knock."""
    n = seconds(0.2)
    t = np.arange(n) / SR
    x = 0.35 * np.sin(2 * math.pi * 150.0 * t) * env_exp(n, 0.018, 0.0005)
    x += 0.55 * noise(rng, n, 1500, 3400, 4) * env_exp(n, 0.006, 0.0003)
    for f, a, tau in ((1240.0, 0.55, 0.060), (1985.0, 0.42, 0.045), (2710.0, 0.30, 0.032), (3260.0, 0.18, 0.022)):
        x += a * np.sin(2 * math.pi * f * t + rng.uniform(0, 2 * math.pi)) * env_exp(n, tau, 0.0005)
    return fade(x, 0.0005, 0.05)


def fx_explosion(rng):
    n = seconds(0.95)
    x = np.zeros(n)
    # Higher bands die sooner, which is what makes a boom sound far and round.
    for lo, hi, tau, gain in ((None, 180, 0.30, 1.0), (180, 700, 0.20, 0.7), (700, 2500, 0.09, 0.45), (2500, 7000, 0.035, 0.2)):
        x += gain * noise(rng, n, lo, hi) * env_exp(n, tau, 0.002)
    x += 0.9 * np.sin(sweep(n, 90.0, 38.0, 0.08)) * env_exp(n, 0.25, 0.002)
    debris = np.zeros(n)
    for k in range(14):
        at = seconds(0.05 + 0.5 * rng.random())
        m = seconds(0.03)
        debris[at : at + m] += rng.uniform(0.2, 0.6) * noise(rng, m, 800, 4000) * env_exp(m, 0.006)
    x += 0.4 * debris * np.exp(-np.arange(n) / SR / 0.3)
    return fade(x, 0.001, 0.15)


def fx_shoot(rng):
    """The tank's gun: a deep muzzle boom whose pitch falls as the shell leaves, and a dark
    rushing tail going away. Low and moving outward, unlike Hit's bright ringing knock."""
    # The gun restarts this clip each volley, as often as every 0.1 s: the body is over by then.
    n = seconds(0.2)
    x = 1.0 * np.sin(sweep(n, 140.0, 45.0, 0.03)) * env_exp(n, 0.055, 0.001)
    x += 0.5 * noise(rng, n, None, 450) * env_exp(n, 0.04, 0.001)
    # The rush of the shell going away: a dark band, longer than the boom's crack.
    x += 0.3 * noise(rng, n, 200, 1100, 2) * env_exp(n, 0.045, 0.003)
    return fade(x, 0.0008, 0.05)


def fx_guide_shoot(rng):
    """A missile leaving its tube: a pop, then a hiss whose band climbs and fades away."""
    n = seconds(0.75)
    hop, win = 256, 1024
    src = rng.standard_normal(n + win)
    out = np.zeros(n + win)
    window = np.hanning(win)
    freqs = np.fft.rfftfreq(win, 1.0 / SR)
    for start in range(0, n, hop):
        t = start / SR
        centre = 700.0 * 2.0 ** (2.2 * min(t / 0.45, 1.0))
        width = 0.55
        gain = np.exp(-0.5 * (np.log2(np.maximum(freqs, 1.0) / centre) / width) ** 2)
        frame = np.fft.irfft(np.fft.rfft(src[start : start + win] * window) * gain, win)
        out[start : start + win] += frame * window
    x = out[:n] / np.sqrt(np.mean(out[:n] ** 2))
    t = np.arange(n) / SR
    x *= np.minimum(t / 0.04, 1.0) * np.exp(-t / 0.22)
    x += 1.2 * np.sin(sweep(n, 200.0, 80.0, 0.02)) * env_exp(n, 0.05, 0.001)
    return fade(x, 0.001, 0.12)


def chime(freq, n, tau):
    t = np.arange(n) / SR
    x = np.sin(2 * math.pi * freq * t) + 0.25 * np.sin(2 * math.pi * 2 * freq * t) * np.exp(-t / 0.05)
    x += 0.08 * np.sin(2 * math.pi * 3 * freq * t) * np.exp(-t / 0.03)
    return x * env_exp(n, tau, 0.002)


def fx_coin(rng):
    n = seconds(0.42)
    x = np.zeros(n)
    second = seconds(0.07)
    # The first note rings on under the second, briefly, so nothing is cut mid-wave.
    x += 0.8 * chime(hz(midi("B5")), n, 0.1) * np.exp(-np.maximum(np.arange(n) - second, 0) / (0.02 * SR))
    x[second:] += chime(hz(midi("E6")), n - second, 0.11)
    return fade(x, 0.001, 0.06)


def fx_powerup(rng):
    n = seconds(0.5)
    x = np.zeros(n)
    for k, name in enumerate(("E5", "G5", "C6", "E6")):
        at = seconds(0.045 * k)
        m = n - at
        f = hz(midi(name))
        t = np.arange(m) / SR
        tone = np.sin(2 * math.pi * f * t) + 0.3 * np.sin(2 * math.pi * 2 * f * t) * np.exp(-t / 0.04)
        x[at:] += (0.6 + 0.15 * k) * tone * env_exp(m, 0.06 + 0.04 * k, 0.002)
    return fade(x, 0.001, 0.08)


def render_jingle(notes, length, rng, drums=()):
    """notes: (start beat, beats, note name, instrument); the jingle's own tempo is 150."""
    beat = 60.0 / 150.0
    x = np.zeros(seconds(length))

    def put(at, sig, gain):
        s = seconds(at)
        m = min(len(sig), len(x) - s)
        x[s : s + m] += gain * sig[:m]

    for start, beats, name, kind in notes:
        f = hz(midi(name))
        if kind == "lead":
            put(start * beat, lead(f, beats * beat, 1.2), 0.35)
        elif kind == "pluck":
            put(start * beat, pluck(f, beats * beat, 10, 1.0, 0.4), 0.25)
        elif kind == "bass":
            put(start * beat, pluck(f, beats * beat, 12, 0.8, 0.5), 0.4)
    for start, what in drums:
        put(start * beat, {"kick": kick(rng), "snare": snare(rng), "crash": crash(rng)}[what], 0.35)
    return x


def fx_win(rng):
    notes = [(0, 0.5, "G4", "lead"), (0.5, 0.5, "C5", "lead"), (1, 0.5, "E5", "lead"), (1.5, 0.5, "G5", "lead"),
             (2, 1, "E5", "lead"), (3, 0.5, "G5", "lead"), (3.5, 3.5, "C6", "lead")]
    for name in ("C4", "E4", "G4", "C5"):
        notes.append((3.5, 3.5, name, "pluck"))
    notes += [(2, 1.5, "G2", "bass"), (3.5, 3.5, "C2", "bass")]
    x = render_jingle(notes, 3.3, rng, [(0, "kick"), (2, "snare"), (3.5, "kick"), (3.5, "crash")])
    return fade(x, 0.002, 0.4)


def fx_lost(rng):
    notes = [(0, 1, "G4", "lead"), (1, 1, "F#4", "lead"), (2, 1, "F4", "lead"), (3, 3.5, "E4", "lead")]
    notes += [(0, 3, "C3", "bass"), (3, 3.5, "A2", "bass")]
    for name in ("A3", "C4", "E4"):
        notes.append((3, 3.5, name, "pluck"))
    x = render_jingle(notes, 3.2, rng)
    # A slow droop on the last note, the classic "wah-wah".
    t = np.arange(len(x)) / SR
    return fade(x * (0.75 + 0.25 * np.cos(2 * math.pi * 1.6 * np.maximum(t - 1.2, 0.0))), 0.002, 0.5)


def fx_fuse(rng):
    """A burning fuse: a steady sizzle with sparks, built circularly so it loops."""
    n = seconds(2.0)
    hiss = spectral_filter(rng.standard_normal(n), band(2500, 8000, 3), circular=True)
    hiss /= np.sqrt(np.mean(hiss**2))
    flutter = spectral_filter(rng.standard_normal(n), band(None, 12, 2), circular=True)
    flutter = 1.0 + 0.35 * flutter / np.max(np.abs(flutter))
    x = 0.5 * hiss * flutter
    sparks = np.zeros(n)
    for _ in range(38):
        at = int(rng.integers(0, n))
        m = seconds(rng.uniform(0.004, 0.012))
        s = noise(rng, m, 1500, 6000) * env_exp(m, m / SR / 3.0, 0.0005) * rng.uniform(0.4, 1.0)
        idx = (at + np.arange(m)) % n
        sparks[idx] += s
    x += spectral_filter(sparks, band(None, 7000, 1), circular=True)
    # Start the loop at a quiet zero crossing, so the first play starts cleanly too.
    level = np.convolve(np.abs(x), np.ones(441) / 441, mode="same")
    quiet = int(np.argmin(level))
    for k in range(quiet, quiet + 2000):
        if x[k % n] <= 0.0 < x[(k + 1) % n]:
            quiet = (k + 1) % n
            break
    return np.roll(x, -quiet)


VOICES = [  # (pinyin spoken, the line in characters)
    ("chong1 a1!", "冲啊！"),
    ("kai1 huo3!", "开火！"),
    ("xiao1 mie4 di2 ren2!", "消灭敌人！"),
    ("tan3 ke4 bu4 dui4, qian2 jin4!", "坦克部队，前进！"),
]


def voice(text):
    with tempfile.TemporaryDirectory() as tmp:
        path = Path(tmp) / "v.wav"
        subprocess.run(["espeak-ng", "-v", "cmn-latn-pinyin", "-s", "150", "-p", "42", "-a", "120", "-w", str(path), text], check=True)
        x, rate = read_wav(path)
    # espeak-ng speaks at 22050 Hz; a band-limited doubling brings it to 44100.
    assert rate * 2 == SR, rate
    spectrum = np.fft.rfft(x)
    x = np.fft.irfft(np.concatenate([spectrum, np.zeros(len(x) // 2 + 1)]), 2 * len(x)) * 2.0
    loud = np.nonzero(np.abs(x) > 0.02 * np.max(np.abs(x)))[0]
    x = x[max(loud[0] - seconds(0.01), 0) : loud[-1] + seconds(0.04)]
    # A field-radio colour: a telephone band, a touch of saturation.
    x = spectral_filter(x, band(300, 3800, 2))
    x = np.tanh(2.0 * x / np.max(np.abs(x))) / np.tanh(2.0)
    x = spectral_filter(x, band(250, 4500, 1))
    return fade(np.concatenate([x, np.zeros(seconds(0.05))]), 0.005, 0.05)


# ---------------------------------------------------------------- loudness (ITU-R BS.1770)


def _biquad_response(b, a, freqs):
    z = np.exp(-2j * math.pi * freqs / SR)
    return (b[0] + b[1] * z + b[2] * z * z) / (a[0] + a[1] * z + a[2] * z * z)


def k_weight(x, circular=False):
    """The K filter (high shelf, then high pass) applied in the frequency domain."""
    k = math.tan(math.pi * 1681.974450955533 / SR)
    vh = 10 ** (3.999843853973347 / 20.0)
    vb = vh**0.4996667741545416
    q = 0.7071752369554196
    a0 = 1.0 + k / q + k * k
    shelf_b = [(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0]
    shelf_a = [1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0]
    k = math.tan(math.pi * 38.13547087602444 / SR)
    q = 0.5003270373238773
    a0 = 1.0 + k / q + k * k
    hp_b = [1.0, -2.0, 1.0]
    hp_a = [1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0]
    return spectral_filter(
        x,
        lambda f: _biquad_response(shelf_b, shelf_a, f) * _biquad_response(hp_b, hp_a, f),
        circular)


def block_loudness(x, circular=False):
    """Loudness of each 400 ms block, stepped by 100 ms (a short clip is one padded block)."""
    y = k_weight(x, circular)
    if y.ndim == 1:
        y = y[:, None]
    power = np.sum(y**2, axis=1)
    win, hop = seconds(0.4), seconds(0.1)
    if circular:
        power = np.concatenate([power, power[: win - 1]])
    elif len(power) < win:
        power = np.concatenate([power, np.zeros(win - len(power))])
    csum = np.concatenate([[0.0], np.cumsum(power)])
    starts = np.arange(0, len(power) - win + 1, hop)
    ms = (csum[starts + win] - csum[starts]) / win
    return -0.691 + 10.0 * np.log10(np.maximum(ms, 1e-20)), ms


def momentary_max(x, circular=False):
    return float(np.max(block_loudness(x, circular)[0]))


def integrated(x, circular=False):
    lk, ms = block_loudness(x, circular)
    keep = lk > -70.0
    rel = -0.691 + 10.0 * math.log10(np.mean(ms[keep])) - 10.0
    keep &= lk > rel
    return -0.691 + 10.0 * math.log10(np.mean(ms[keep]))


# ---------------------------------------------------------------- files


def read_wav(path):
    with wave.open(str(path), "rb") as w:
        assert w.getsampwidth() == 2, path
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64) / 32768.0
        ch = w.getnchannels()
        return (data.reshape(-1, ch) if ch > 1 else data), w.getframerate()


def write_wav(path, x):
    pcm = np.clip(np.round(x * 32767.0), -32767, 32767).astype("<i2")
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1 if x.ndim == 1 else x.shape[1])
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


def write_ogg(path, x, quality, serial):
    with tempfile.TemporaryDirectory() as tmp:
        src = Path(tmp) / "in.wav"
        write_wav(src, x)
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", str(serial), "-o", str(path), str(src)], check=True)


def decode_ogg(path):
    """The clip as the game hears it: decoded back to float samples."""
    with tempfile.TemporaryDirectory() as tmp:
        dst = Path(tmp) / "out.wav"
        subprocess.run(["oggdec", "-Q", "-o", str(dst), str(path)], check=True)
        return read_wav(dst)[0]


def fx_wheel_tick(rng):
    """The prize wheel's pointer passing a peg: a short woody tock, played at every sector.

    Long enough (a 40 ms ring) to reach the effects' loudness under the peak ceiling."""
    n = seconds(0.12)
    t = np.arange(n) / SR
    x = 0.5 * noise(rng, n, 1500, 4000, 4) * env_exp(n, 0.003, 0.0002)
    x += np.sin(2 * math.pi * 760.0 * t) * env_exp(n, 0.04, 0.0004)
    x += 0.4 * np.sin(2 * math.pi * 1710.0 * t) * env_exp(n, 0.012, 0.0004)
    return fade(x, 0.0003, 0.03)


def fx_prize(rng):
    """A prize won: a bright rising arpeggio of bells, C6 E6 G6 C7, ringing out."""
    n = seconds(0.9)
    x = np.zeros(n)
    for k, name in enumerate(("C6", "E6", "G6", "C7")):
        at = seconds(0.07 * k)
        note = bell(hz(midi(name)), 0.9 - 0.07 * k)
        m = min(len(note), n - at)
        x[at : at + m] += (0.8 if k < 3 else 1.0) * note[:m]
    return fade(x, 0.001, 0.2)


def fx_locked(rng):
    """A tap on something locked: two low muted knocks, the second lower, like a bolt held."""
    n = seconds(0.3)
    x = np.zeros(n)
    for at, f in ((0.0, 330.0), (0.11, 247.0)):
        m = seconds(0.16)
        t = np.arange(m) / SR
        knock = np.sin(2 * math.pi * f * t) + 0.35 * np.sin(2 * math.pi * 2.01 * f * t)
        knock = knock * env_exp(m, 0.035, 0.001) + 0.3 * noise(rng, m, 400, 2000, 2) * env_exp(m, 0.006, 0.0005)
        s = seconds(at)
        x[s : s + m] += knock[: n - s]
    return fade(x, 0.0005, 0.04)


# ---------------------------------------------------------------- the set

# name, maker, target loudness, kind, what it is
CLIPS = [
    ("Button", fx_button, EFFECT_LUFS, "wav", "a soft tick for every button of the panels"),
    ("Hit", fx_hit, EFFECT_LUFS, "wav", "a bright metal clank with a short ring: a projectile hits an enemy, or the tank is hit"),
    ("enemyExplosion", fx_explosion, EFFECT_LUFS, "wav", "a round boom with debris, gone within 0.95 s"),
    ("Shoot", fx_shoot, EFFECT_LUFS, "wav", "the tank's volley: a deep boom falling in pitch and a dark rush going away"),
    ("GuideShoot", fx_guide_shoot, EFFECT_LUFS, "wav", "guided missiles leaving: a pop and a rising hiss"),
    ("FDBtn", fx_coin, EFFECT_LUFS, "wav", "a coin collected: two soft chime notes, B5 then E6"),
    ("Tap", fx_powerup, EFFECT_LUFS, "wav", "a power-up or repair box collected: a quick rising arpeggio"),
    ("Win", fx_win, JINGLE_LUFS, "ogg", "the win jingle: a rising fanfare ending on C major"),
    ("Lost", fx_lost, JINGLE_LUFS, "ogg", "the loss jingle: a falling chromatic line ending on A minor"),
    ("Fuse", fx_fuse, EFFECT_LUFS, "wav", "the TNT unit's burning fuse, a seamless 2 s loop"),
]
for i, (pinyin, hanzi) in enumerate(VOICES):
    CLIPS.append((f"Voice{i}", (lambda p: lambda rng: voice(p))(pinyin), VOICE_LUFS, "ogg", f"battle cry \u201c{hanzi}\u201d ({pinyin.rstrip('!')}), espeak-ng Mandarin through a radio band"))
# Added after the voices, so that the earlier clips keep their seeds.
CLIPS += [
    ("WheelTick", fx_wheel_tick, EFFECT_LUFS, "wav", "the prize wheel's pointer passing a peg: a short woody tock, once a sector"),
    ("Prize", fx_prize, EFFECT_LUFS, "wav", "a prize won on the wheel: rising bells C6 E6 G6 C7"),
    ("Locked", fx_locked, EFFECT_LUFS, "wav", "a tap on a locked level: two low muted knocks"),
]


def limit(x, ceiling, release=0.02, lookahead=0.0015):
    """A look-ahead peak limiter: the gain is already down when a peak arrives, then recovers."""
    need = np.minimum(1.0, ceiling / np.maximum(np.abs(x), 1e-12))
    ahead = seconds(lookahead)
    lowest = need.copy()
    for k in range(1, 2 * ahead + 1):
        lowest[:-k] = np.minimum(lowest[:-k], need[k:])
    smooth = np.convolve(np.concatenate([np.ones(ahead), lowest]), np.ones(ahead) / ahead, mode="valid")
    smooth = smooth[: len(x)]
    coef = math.exp(-1.0 / (release * SR))
    gain = np.empty_like(smooth)
    cur = 1.0
    for i, g in enumerate(smooth):
        cur = g if g < cur else g + (cur - g) * coef
        gain[i] = cur
    return x * gain


def finish(name, x, target, circular):
    """Scales a clip to its loudness target; short hits have their first peaks limited to fit.

    Returns the clip and how many dB the limiter took off its highest peak."""
    ceiling = 10 ** (CEILING_DB / 20.0)
    measure = integrated if name == "BGM" else momentary_max

    def crest(y):
        return db(np.max(np.abs(y))) - measure(y, circular)

    before = crest(x)
    for _ in range(12):
        x = x * 10 ** ((target - measure(x, circular)) / 20.0)
        peak = np.max(np.abs(x))
        if peak <= ceiling:
            break
        if name == "BGM" or circular:
            x = x * ceiling / peak  # loops and the music are not limited: they fall short instead
            break
        x = limit(x, ceiling)
    x = x * min(1.0, ceiling / np.max(np.abs(x)))
    return x, before - crest(x)


def seam_step(x):
    """The jump across the loop point, against the largest step inside the clip."""
    mono = x if x.ndim == 1 else x.mean(axis=1)
    inner = np.max(np.abs(np.diff(mono)))
    return abs(mono[0] - mono[-1]) / inner


def busy_moment(clips, music, limit=None, merge=False):
    """Two seconds of a crowded battle, mixed the way a plain mixer sums its channels.

    Thirty hits spread over a second, eight explosions, a volley every 0.12 s (the gun
    restarts its clip) and fifteen coins, each started on a 60 Hz frame, over the music. With
    limit, at most that many copies of one clip play at once (the oldest is dropped with a 5 ms
    fade); with merge, copies of one clip started in the same frame play once."""
    rng = np.random.default_rng(7)
    frame = SR // 60
    n = seconds(2.5)
    out = music[seconds(20.0) : seconds(20.0) + n].mean(axis=1).copy()
    starts = {
        "Hit": rng.uniform(0.0, 1.0, 30),
        "enemyExplosion": rng.uniform(0.2, 1.2, 8),
        "FDBtn": rng.uniform(0.6, 1.6, 15),
    }
    for name, times in starts.items():
        x = clips[name]
        playing = []
        frames = [int(t * SR) // frame * frame for t in times]
        for at in sorted(set(frames) if merge else frames):
            playing = [p for p in playing if p + len(x) > at]
            if limit and len(playing) >= limit:
                old = playing.pop(0)
                cut = x[at - old :]
                tail = np.zeros_like(cut)
                f = min(seconds(0.005), len(cut))
                tail[:f] = cut[:f] * np.linspace(1.0, 0.0, f)
                out[at : at + len(cut)] -= cut - tail
            out[at : at + len(x)] += x
            playing.append(at)
    shoot = clips["Shoot"]
    for at in range(0, seconds(2.0), seconds(0.12)):
        shot = shoot[: seconds(0.12)].copy()
        shot[-seconds(0.005) :] *= np.linspace(1.0, 0.0, seconds(0.005))
        out[at : at + len(shot)] += shot
    return db(np.max(np.abs(out))), 100.0 * float(np.mean(np.abs(out) > 1.0))


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for old in list(OUT.glob("*.wav")) + list(OUT.glob("*.ogg")):
        old.unlink()
    rows = []
    heard_by_name = {}
    jobs = [("BGM", lambda rng: make_music(), MUSIC_LUFS, "ogg", "the music: 32 bars at 126 bpm in C major (verse, chorus, verse with bells, bridge), a seamless loop")] + CLIPS
    for serial, (name, maker, target, kind, about) in enumerate(jobs, start=1):
        rng = np.random.default_rng(serial)
        loop = name in ("BGM", "Fuse")
        x, limited = finish(name, maker(rng), target, loop)
        path = OUT / f"{name}.{kind}"
        if kind == "wav":
            write_wav(path, x)
            heard = read_wav(path)[0]
        else:
            write_ogg(path, x, 4 if name == "BGM" else 3, serial)
            heard = decode_ogg(path)
        heard_by_name[name] = heard
        peak = db(np.max(np.abs(heard)))
        if peak > -1.0:
            sys.exit(f"{name}: decoded peak {peak:.2f} dBFS is above -1 dBFS")
        loud_i = integrated(heard, loop) if len(heard) >= seconds(0.4) else None
        rows.append({
            "name": path.name, "about": about, "seconds": len(heard) / SR,
            "channels": 1 if heard.ndim == 1 else heard.shape[1], "kb": path.stat().st_size / 1024.0,
            "peak": peak, "mmax": momentary_max(heard, loop), "int": loud_i,
            "seam": seam_step(heard) if loop else None, "limited": limited,
        })
        print(f"{path.name}: {rows[-1]['seconds']:.2f} s, peak {peak:.1f} dBFS, M max {rows[-1]['mmax']:.1f} LUFS", file=sys.stderr)
    busy = [busy_moment(heard_by_name, heard_by_name["BGM"], limit, merge) for limit, merge in ((None, False), (4, False), (4, True))]
    half = {name: x * 0.5 for name, x in heard_by_name.items()}
    busy.append(busy_moment(half, heard_by_name["BGM"], 4, True))
    write_readme(rows, busy)


def write_readme(rows, busy):
    lines = [
        "# Sounds",
        "",
        "Every clip here is made by `tools/make_sounds.py`; do not edit the files by hand. To remake them:",
        "",
        "```",
        "sudo apt-get install python3-numpy espeak-ng vorbis-tools",
        "/usr/bin/python3 tools/make_sounds.py",
        "```",
        "",
        "The script is deterministic (fixed seeds and Ogg serial numbers), so a run without changes",
        "leaves the files as they are. Building and playing the game need none of these tools.",
        "",
        "All clips are 44.1 kHz, 16-bit. The effects are mono WAV; the music is stereo OGG Vorbis",
        "(quality 4), the jingles and voice lines mono OGG Vorbis (quality 3). Every clip starts and",
        "ends on silence through short fades; the two loops (BGM, Fuse) are rendered circularly, so",
        "what rings past the end (notes, echoes, sparks) continues at the start and the loop point",
        "has no seam. Effects played through a one-off sound are cut off after 1 s, so all of them",
        "have faded out by 0.95 s.",
        "",
        "## Loudness",
        "",
        f"Effects are matched on their loudest 400 ms (momentary maximum, ITU-R BS.1770) at {EFFECT_LUFS:.0f} LUFS,",
        f"the jingles and voices at {JINGLE_LUFS:.0f} LUFS, a little under the music's integrated {MUSIC_LUFS:.0f} LUFS, so a",
        "single effect sits just under the music and a busy moment does not drown it. Peaks are",
        "measured on the files as decoded and are kept at or below -1 dBFS; where a sharp attack",
        "would pass that, a look-ahead limiter takes its first milliseconds down (limited: by how",
        "much at most), so the hit keeps its level. Seam: the step across the loop point as a",
        "fraction of the largest step inside the clip (below 1 is as smooth as the clip itself).",
        "",
        "| clip | length | ch | size | peak | loudest 400 ms | integrated | limited | seam | what it is |",
        "|---|---|---|---|---|---|---|---|---|---|",
    ]
    for r in rows:
        integ = f"{r['int']:.1f} LUFS" if r["int"] is not None else "-"
        seam = f"{r['seam']:.3f}" if r["seam"] is not None else "-"
        lim = f"{r['limited']:.1f} dB" if r["limited"] > 0.05 else "-"
        lines.append(
            f"| {r['name']} | {r['seconds']:.2f} s | {r['channels']} | {r['kb']:.0f} KB | {r['peak']:.1f} dBFS "
            f"| {r['mmax']:.1f} LUFS | {integ} | {lim} | {seam} | {r['about']} |"
        )
    lines += [
        "",
        "## Many copies at once",
        "",
        "A battle can start a dozen effects in one frame (a volley hitting a crowd, a chain of",
        "explosions, a magnet pulling in coins). The clips are made to pile up gracefully:",
        "",
        "- short and percussive: Hit and Shoot are 0.2 s, Button 0.12 s; nearly all of their",
        "  energy is in the first 50 ms, so copies a few frames apart stay separate hits instead of",
        "  smearing into a roar;",
        "- decaying tails, no sustained tones: overlapping copies add up in their attacks and then",
        "  die away together, instead of building a wall of sound;",
        "- not piercing: the energy sits low and in the middle (Hit and Shoot below 3.5 kHz, the",
        "  explosion mostly below 700 Hz); nothing has a loud whistle or a sustained high partial,",
        "  and the coin chime is two soft sine notes;",
        "- matched loudness: no single clip jumps out of the mix.",
        "",
        "The audio player (`BKMusic`) adds a voice limit per clip: at most `voicesPerClip` copies",
        "(4) of one clip sound at once and a new copy takes the voice of the oldest, so thirty",
        "enemies exploding read as a few overlapping booms rather than noise. A second copy started",
        "in the same frame stays silent: it would begin on the same sample and add up in phase",
        "with the first (two copies are 6 dB louder, not 3), which is what clips the mixer most.",
        "",
        "The script mixes a crowded moment to show it: over the music, thirty hits within a",
        "second, eight explosions, fifteen coins and a volley every 0.12 s, each started on a",
        "60 Hz frame and summed as a plain mixer sums its channels:",
        "",
        "| mixing | peak | samples clipped |",
        "|---|---|---|",
        f"| every copy plays | {busy[0][0]:+.1f} dBFS | {busy[0][1]:.2f} % |",
        f"| at most 4 copies of a clip, the oldest dropped | {busy[1][0]:+.1f} dBFS | {busy[1][1]:.2f} % |",
        f"| the same, and one copy per clip and frame | {busy[2][0]:+.1f} dBFS | {busy[2][1]:.2f} % |",
        f"| the same, with the effects at volume 0.5 | {busy[3][0]:+.1f} dBFS | {busy[3][1]:.2f} % |",
        "",
        "A lone effect needs its level to be heard over the music, a crowd needs about 6 dB of",
        "headroom: a soft limiter (or a compressor) on the mixer's output gives both, where lower",
        "levels in these files would make every single effect too quiet.",
        "",
        "That limiter is in the game: the desktop mixer sums its channels in float and its output goes",
        "through a soft limiter (`SoftLimiter`, on the mixer's post-mix hook) before the device. Under",
        "-1 dBFS it leaves the sound untouched, so a single clip or the music alone plays exactly as",
        "made; above, one gain for both channels bends the level towards a -0.3 dBFS ceiling (instant",
        "attack, 20 ms hold, 150 ms release), and a crowded moment is turned down for a moment instead",
        "of clipping.",
        "",
    ]
    (OUT / "README.md").write_text("\n".join(lines), encoding="utf-8")


if __name__ == "__main__":
    main()
