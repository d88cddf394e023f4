#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads a Standard MIDI File with mido and prints what the export tests compare, as JSON:
the file type, ticks per quarter and, per track, its notes [start, pitch, length, velocity,
channel] in ticks, its tempo, time and key signature events and its program changes."""
import json
import sys

import mido


def main(path):
    midi = mido.MidiFile(path)
    tracks = []
    for track in midi.tracks:
        now = 0
        sounding = {}
        notes, meta, programs = [], [], []
        for message in track:
            now += message.time
            if message.type == "note_on" and message.velocity > 0:
                sounding[(message.channel, message.note)] = (now, message.velocity)
            elif message.type in ("note_on", "note_off"):
                start = sounding.pop((message.channel, message.note), None)
                if start is not None:
                    notes.append([start[0], message.note, now - start[0], start[1],
                                  message.channel])
            elif message.type == "set_tempo":
                meta.append(["tempo", message.tempo])
            elif message.type == "time_signature":
                meta.append(["time", message.numerator, message.denominator])
            elif message.type == "key_signature":
                meta.append(["key", message.key])
            elif message.type == "program_change":
                programs.append([message.channel, message.program])
        tracks.append({"notes": sorted(notes), "meta": meta, "programs": programs})
    print(json.dumps({"type": midi.type, "ticks_per_beat": midi.ticks_per_beat,
                      "tracks": tracks}))


if __name__ == "__main__":
    main(sys.argv[1])
