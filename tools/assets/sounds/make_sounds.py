#!/usr/bin/env python3
"""Synthesises every sound the game plays and writes each as a 16-bit WAV file.

Usage: make_sounds.py OUT_DIR   (build_all.sh encodes the WAV files to MP3 with lame)

Everything is made from sines, harmonics and shaped noise, with one fixed random seed per
sound, so a rerun gives the same samples. The music loop is rendered on a circular buffer:
a note that rings past the end of the loop wraps round to its start, so the loop repeats
without a seam.
"""
import math
import os
import sys
import wave

import numpy as np

SR = 44100
PEAK = 0.84  # about -1.5 dBFS, headroom for the MP3 encoder's overshoot


def t_axis(seconds):
    return np.arange(int(round(seconds * SR))) / SR


def rng(seed):
    return np.random.default_rng(seed)


def midi(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def fade(x, fade_in=0.002, fade_out=0.01):
    """Short ramps at both ends so no sound starts or stops with a click."""
    n_in, n_out = int(fade_in * SR), int(fade_out * SR)
    y = x.copy()
    if n_in:
        y[:n_in] *= np.linspace(0.0, 1.0, n_in)
    if n_out:
        y[-n_out:] *= np.linspace(1.0, 0.0, n_out)
    return y


def phase_of(freq):
    """Running phase of a (possibly gliding) frequency, one value per sample."""
    return 2.0 * math.pi * np.cumsum(freq) / SR


def band_noise(n, low, high, seed, tilt=0.0):
    """White noise kept between `low` and `high` Hz (soft edges), optionally tilted
    by `tilt` dB per octave above `low`."""
    spec = np.fft.rfft(rng(seed).standard_normal(n))
    f = np.fft.rfftfreq(n, 1.0 / SR)
    gain = 1.0 / (1.0 + (low / np.maximum(f, 1.0)) ** 4) / (1.0 + (f / high) ** 4)
    if tilt:
        gain *= (np.maximum(f, low) / low) ** (tilt / 6.02)
    y = np.fft.irfft(spec * gain, n)
    return y / (np.max(np.abs(y)) + 1e-12)


def svf_bandpass(x, centre, q):
    """State-variable band-pass with a centre frequency per sample (for sweeps)."""
    y = np.zeros_like(x)
    low = band = 0.0
    damp = 1.0 / q
    for i in range(len(x)):
        f = 2.0 * math.sin(math.pi * min(centre[i], SR / 6) / SR)
        high = x[i] - low - damp * band
        band += f * high
        low += f * band
        y[i] = band
    return y


def formant_voice(t, f0, formants, bright=1.0):
    """A sung vowel: harmonics of the gliding pitch `f0`, each weighted by the vowel's
    formant resonances at its own frequency."""
    out = np.zeros_like(t)
    ph = phase_of(f0)
    for k in range(1, 40):
        fk = k * f0
        if np.min(fk) > 5000:
            break
        gain = np.zeros_like(t)
        for fc, bw, amp in formants:
            gain += amp / (1.0 + ((fk - fc) / bw) ** 2)
        gain *= (1.0 / k) ** (1.0 / bright) * (fk < 6000)
        out += gain * np.sin(k * ph)
    return out


VOWEL_A = [(850, 110, 1.0), (1220, 120, 0.5), (2810, 170, 0.25)]
VOWEL_O = [(500, 90, 1.0), (850, 110, 0.6), (2600, 160, 0.15)]
VOWEL_E = [(600, 90, 1.0), (1900, 140, 0.45), (2700, 170, 0.3)]


def normalise(x, peak=PEAK):
    return x * (peak / (np.max(np.abs(x)) + 1e-12))


# ---- interface and run effects -------------------------------------------------------------

def click():
    t = t_axis(0.06)
    x = (0.7 * np.sin(2 * math.pi * 1900 * t) * np.exp(-t / 0.005)
         + 0.45 * np.sin(2 * math.pi * 950 * t) * np.exp(-t / 0.012)
         + 0.25 * band_noise(len(t), 2000, 9000, 11) * np.exp(-t / 0.0015))
    return normalise(fade(x, 0.0005, 0.01), 0.7)


def chime(t, freq, decay):
    """A soft square-ish bell: odd harmonics and a high sine partial, ringing down."""
    ph = 2 * math.pi * freq * t
    tone = np.sin(ph) + 0.22 * np.sin(3 * ph) + 0.06 * np.sin(5 * ph) + 0.12 * np.sin(4.01 * ph)
    return tone * np.exp(-t / decay)


def coin(first, second):
    t = t_axis(0.42)
    x = np.zeros_like(t)
    step = int(0.065 * SR)
    x[:step] += chime(t[:step], midi(first), 0.2)[:step] * np.linspace(1, 0.8, step)
    x[step:] += chime(t[: len(t) - step], midi(second), 0.12)
    return normalise(fade(x, 0.001, 0.04), 0.8)


def coins():
    """A pack of tokens poured out: a quickening shower of coin chimes over a soft rattle."""
    t = t_axis(1.3)
    x = np.zeros_like(t)
    r = rng(11)
    notes = [81, 83, 84, 86, 88, 89, 91, 93]
    start = 0.0
    gap = 0.09
    while start < 0.95:
        i = int(start * SR)
        n = len(t) - i
        note = notes[r.integers(len(notes))]
        level = 0.55 + 0.45 * r.random()
        x[i:] += level * chime(t[:n], midi(note), 0.09 + 0.05 * r.random())
        start += gap * (0.6 + 0.8 * r.random())
        gap = max(0.035, gap * 0.93)
    rattle = band_noise(len(t), 3000, 9000, 12) * np.exp(-((t - 0.5) ** 2) / 0.08) * 0.12
    return normalise(fade(x + rattle, 0.001, 0.15), 0.8)


def jump(seed, low, high, length):
    """A quick rising whoosh with a light pitched blip: the runner springs off the grass."""
    t = t_axis(length)
    n = len(t)
    sweep = low * (high / low) ** (t / length)
    air = svf_bandpass(rng(seed).standard_normal(n) * 0.5, sweep, 3.0)
    env = np.sin(math.pi * np.minimum(t / length, 1.0)) ** 1.5
    blip_f = 240 * (2.2 ** (np.minimum(t, 0.12) / 0.12))
    blip = np.sin(phase_of(blip_f)) * np.exp(-t / 0.06) * 0.5
    thud = np.sin(2 * math.pi * 90 * t) * np.exp(-t / 0.03) * 0.35
    return normalise(fade(air * env + blip + thud, 0.001, 0.03), 0.75)


def fall():
    """A body hitting the pitch: a deep thump, a smaller bounce and some grass."""
    t = t_axis(0.75)
    x = np.zeros_like(t)
    for start, amp in ((0.0, 1.0), (0.2, 0.45)):
        i = int(start * SR)
        tt = t[: len(t) - i]
        f = 45 + 95 * np.exp(-tt / 0.05)
        x[i:] += amp * np.sin(phase_of(f)) * np.exp(-tt / 0.12)
    grass = band_noise(len(t), 300, 2500, 23) * np.exp(-t / 0.18) * 0.35
    return normalise(fade(x + grass, 0.001, 0.05), 0.85)


def slide():
    """Studs and body on the grass: a falling swish with a grainy flutter."""
    t = t_axis(0.5)
    n = len(t)
    sweep = 2200 * (0.45 ** (t / 0.5))
    swish = svf_bandpass(rng(31).standard_normal(n) * 0.5, sweep, 1.6)
    flutter = 0.75 + 0.25 * np.sin(phase_of(18 + 6 * np.sin(2 * math.pi * 3 * t)))
    env = np.minimum(t / 0.03, 1.0) * np.exp(-np.maximum(t - 0.12, 0) / 0.16)
    return normalise(fade(swish * flutter * env, 0.001, 0.04), 0.75)


def bonus():
    """A bright rising arpeggio with a sparkle on top."""
    t = t_axis(0.75)
    x = np.zeros_like(t)
    for i, note in enumerate((84, 88, 91, 96)):
        s = int(i * 0.06 * SR)
        x[s:] += chime(t[: len(t) - s], midi(note), 0.22) * (0.8 + 0.1 * i)
    sparkle = np.sin(2 * math.pi * midi(103) * t) * np.exp(-np.maximum(t - 0.18, 0) / 0.15) * (t > 0.18) * 0.2
    return normalise(fade(x + sparkle, 0.001, 0.05), 0.8)


def boots():
    """A springy boing rising in pitch: the jumping boots."""
    t = t_axis(0.6)
    f = 180 * (4.0 ** (np.minimum(t, 0.35) / 0.35)) * (1 + 0.04 * np.sin(2 * math.pi * 14 * t) * np.exp(-t / 0.3))
    ph = phase_of(f)
    x = (np.sin(ph) + 0.3 * np.sin(2 * ph) + 0.1 * np.sin(3 * ph)) * np.exp(-t / 0.25) * np.minimum(t / 0.01, 1)
    return normalise(fade(x, 0.001, 0.05), 0.8)


def magnet():
    """A humming, rising pull: an FM tone with a slow wobble."""
    t = t_axis(0.7)
    carrier = 220 * (2.5 ** (t / 0.7))
    index = 2.5 * np.exp(-t / 0.4)
    mod = np.sin(phase_of(carrier * 1.5))
    x = np.sin(phase_of(carrier) + index * mod)
    wobble = 0.65 + 0.35 * np.sin(2 * math.pi * 11 * t)
    env = np.minimum(t / 0.04, 1.0) * np.exp(-np.maximum(t - 0.35, 0) / 0.12)
    return normalise(fade(x * wobble * env, 0.001, 0.05), 0.8)


def whistle():
    """A referee's pea whistle: a short blast then a longer one, with the pea's rattle."""
    t = t_axis(0.78)
    x = np.zeros_like(t)
    for start, length in ((0.0, 0.14), (0.24, 0.5)):
        s, e = int(start * SR), int((start + length) * SR)
        tt = t[: e - s]
        rattle = np.sin(2 * math.pi * 34 * tt)
        f = 2750 + 140 * rattle
        tone = np.sin(phase_of(f)) * (0.75 + 0.25 * rattle)
        breath = band_noise(e - s, 2200, 3600, 41 + s) * 0.15
        env = np.minimum(tt / 0.015, 1.0) * np.minimum((length - tt) / 0.04, 1.0)
        x[s:e] += (tone + breath) * env
    return normalise(fade(x, 0.001, 0.02), 0.8)


def cry():
    """A runner's cry of pain: a vowel 'aah' that jumps up and falls away."""
    t = t_axis(0.8)
    contour = 330 + 200 * np.exp(-((t - 0.08) / 0.08) ** 2) - 110 * np.clip((t - 0.15) / 0.6, 0, 1)
    f0 = contour * (1 + 0.02 * np.sin(2 * math.pi * 6 * t))
    voice = formant_voice(t, f0, VOWEL_A, bright=1.3)
    breath = band_noise(len(t), 500, 4000, 53) * 0.06
    env = np.minimum(t / 0.03, 1.0) * np.exp(-np.maximum(t - 0.2, 0) / 0.25)
    return normalise(fade((voice + breath) * env, 0.002, 0.06), 0.8)


def goal():
    """The crowd's cheer: a roar that swells at once, many voices and their echo."""
    length = 3.6
    t = t_axis(length)
    n = len(t)
    r = rng(67)
    voices = np.zeros(n)
    for _ in range(36):
        start = r.uniform(0.0, 0.35)
        dur = r.uniform(1.4, length - start)
        s = int(start * SR)
        tt = t[: min(n - s, int(dur * SR))]
        base = r.uniform(140, 420)
        f0 = base * (1 + 0.18 * np.minimum(tt / 0.3, 1)) * (1 + 0.015 * np.sin(2 * math.pi * r.uniform(4, 7) * tt))
        vowel = (VOWEL_A, VOWEL_O, VOWEL_E)[r.integers(3)]
        env = np.minimum(tt / 0.12, 1.0) * np.minimum((dur - tt) / 0.5, 1.0)
        voices[s : s + len(tt)] += formant_voice(tt, f0, vowel) * env * r.uniform(0.5, 1.0)
    roar = band_noise(n, 250, 3500, 71, tilt=-3.0)
    roar_env = np.minimum(t / 0.25, 1.0) * (0.55 + 0.45 * np.exp(-t / 1.2)) * np.minimum((length - t) / 1.2, 1.0)
    x = normalise(voices) * 0.6 + roar * roar_env * 0.55
    # A stadium's slap-back: two faint delayed copies.
    for delay, amp in ((0.09, 0.25), (0.17, 0.12)):
        d = int(delay * SR)
        x[d:] += amp * x[:-d]
    overall = np.minimum(t / 0.08, 1.0) * np.minimum((length - t) / 0.9, 1.0)
    return normalise(fade(x * overall, 0.002, 0.1), 0.84)


# ---- music -----------------------------------------------------------------------------------

BPM = 120
BEAT = 60.0 / BPM
BARS = 4
LOOP = BARS * 4 * BEAT  # 8 s
CHORDS = [(48, (60, 64, 67)), (45, (57, 60, 64)), (41, (57, 60, 65)), (43, (55, 59, 62))]  # C Am F G


class Loop:
    """A stereo circular buffer: whatever rings past the end is added at the start."""

    def __init__(self):
        self.n = int(round(LOOP * SR))
        self.buf = np.zeros((2, self.n))

    def add(self, start, signal, pan=0.0):
        s = int(round(start * SR)) % self.n
        idx = (s + np.arange(len(signal))) % self.n
        left, right = math.cos((pan + 1) * math.pi / 4), math.sin((pan + 1) * math.pi / 4)
        np.add.at(self.buf[0], idx, signal * left * math.sqrt(2))
        np.add.at(self.buf[1], idx, signal * right * math.sqrt(2))


def kick():
    t = t_axis(0.35)
    f = 44 + 80 * np.exp(-t / 0.035)
    return np.sin(phase_of(f)) * np.exp(-t / 0.11) * np.minimum(t / 0.002, 1)


def clap(seed):
    t = t_axis(0.2)
    burst = np.zeros_like(t)
    for d in (0.0, 0.011, 0.022):
        burst += np.exp(-np.maximum(t - d, 0) / 0.006) * (t >= d)
    tail = np.exp(-t / 0.07)
    return band_noise(len(t), 900, 5000, seed) * (0.6 * burst + 0.4 * tail)


def hat(seed):
    t = t_axis(0.06)
    return band_noise(len(t), 7000, 16000, seed) * np.exp(-t / 0.018)


def bass_note(freq, length):
    t = t_axis(length + 0.05)
    ph = 2 * math.pi * freq * t
    tone = np.sin(ph) + 0.35 * np.sin(2 * ph) + 0.12 * np.sin(3 * ph)
    env = np.minimum(t / 0.004, 1.0) * (0.55 + 0.45 * np.exp(-t / 0.08)) * np.clip((length + 0.05 - t) / 0.05, 0, 1)
    return tone * env


def pluck(freq):
    t = t_axis(0.35)
    ph = 2 * math.pi * freq * t
    tone = sum((1.0 / k ** 1.2) * np.sin(k * ph) * np.exp(-t * k / 0.4) for k in range(1, 9))
    return tone * np.exp(-t / 0.12) * np.minimum(t / 0.002, 1)


def pad_note(freq, length, detune_cents):
    t = t_axis(length + 0.4)
    f = freq * 2 ** (detune_cents / 1200)
    ph = 2 * math.pi * f * t
    tone = sum((1.0 / k ** 2) * np.sin(k * ph) for k in range(1, 6))
    env = np.minimum(t / 0.25, 1.0) * np.clip((length + 0.4 - t) / 0.4, 0, 1)
    return tone * env


def music():
    loop = Loop()
    hat_pans = (-0.35, 0.35)
    for bar, (root, chord) in enumerate(CHORDS):
        bar_start = bar * 4 * BEAT
        for beat in range(4):
            b = bar_start + beat * BEAT
            loop.add(b, kick() * 0.42)
            if beat in (1, 3):
                loop.add(b, clap(100 + bar * 4 + beat) * 0.22, 0.1)
            loop.add(b + BEAT / 2, hat(200 + bar * 4 + beat) * 0.12, hat_pans[beat % 2])
            loop.add(b + BEAT / 4 * 3, hat(300 + bar * 4 + beat) * 0.05, hat_pans[(beat + 1) % 2])
        # Bass in eighths: root, root, octave, root ...
        for i in range(8):
            note = root + (12 if i in (2, 6) else 0) - 12
            loop.add(bar_start + i * BEAT / 2, bass_note(midi(note), BEAT / 2 * 0.85) * 0.24)
        # Arpeggio in sixteenths over the chord, up and down, panned gently side to side.
        order = [0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 4, 3, 2, 1, 2, 3]
        tones = list(chord) + [chord[0] + 12, chord[1] + 12]
        for i, k in enumerate(order):
            loop.add(bar_start + i * BEAT / 4, pluck(midi(tones[k])) * 0.2, 0.3 * math.sin(i * math.pi / 4))
        # A soft pad holding the chord, a little wider on each side.
        for j, note in enumerate(chord):
            loop.add(bar_start, pad_note(midi(note), 4 * BEAT, -5 + 3 * j) * 0.05, -0.4)
            loop.add(bar_start, pad_note(midi(note), 4 * BEAT, 5 - 3 * j) * 0.05, 0.4)
    x = loop.buf
    x = np.tanh(1.2 * x / np.max(np.abs(x))) / math.tanh(1.2)  # gentle glue, no hard edges
    return x * 0.8


SOUNDS = {
    "click": click,
    "coin_0": lambda: coin(83, 88),
    "coin_1": lambda: coin(84, 89),
    "coin_2": lambda: coin(86, 91),
    "coin_3": lambda: coin(81, 86),
    "coins": coins,
    "jump_fall": lambda: jump(1, 500, 2600, 0.32),
    "jump_fall2": lambda: jump(2, 420, 2300, 0.36),
    "jump_fall3": lambda: jump(3, 600, 3000, 0.3),
    "jump_fall4": lambda: jump(4, 380, 2100, 0.38),
    "fall": fall,
    "slide_short": slide,
    "powerup2": bonus,
    "powerup_boots": boots,
    "magnet": magnet,
    "whistle": whistle,
    "cry": cry,
    "goal_96kbps": goal,
    "bg_music_96kbps": music,
}


def write_wav(path, x):
    x = np.atleast_2d(x)
    pcm = np.clip(np.round(x.T * 32767), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(x.shape[0])
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    names = sys.argv[2:] or list(SOUNDS)
    for name in names:
        write_wav(os.path.join(out, name + ".wav"), SOUNDS[name]())


if __name__ == "__main__":
    main()
