#!/usr/bin/env bash
# Synthesises the game's sounds into assets/audio with sox: the effects the game plays by
# name and the calm background loop. The files are committed; run this again only to
# change a sound, then listen and commit the results.
#
#   tools/make_audio.sh [output-folder]      (default: assets/audio next to this script)
#
# Everything is made from sine, pluck and noise generators, so there is no sample whose
# licence we would have to track. -R keeps noise and dither the same on every run.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-$here/../assets/audio}"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

rate=44100
# Working files are 32-bit float, so mixing and filters never clip before the final gain.
raw=(-r "$rate" -c 1 -e floating-point -b 32)

# gen FILE SOX-EFFECTS...: one mono working file from the synth generator.
gen() {
    local file="$1"
    shift
    sox -R -n "${raw[@]}" "$work/$file.wav" "$@"
}

# mix OUT IN...: sums working files at the levels they were made with, scaled down by their
# number so that the sum cannot clip (sox clips even float files at full scale); the
# final gain brings every sound back up to its level.
mix() {
    local dest="$1"
    shift
    if [ "$#" -eq 1 ]; then
        cp "$work/$1.wav" "$work/$dest.wav"
        return
    fi
    local args=()
    for f in "$@"; do args+=(-v "$(awk "BEGIN{print 1/$#}")" "$work/$f.wav"); done
    sox -R -m "${args[@]}" "${raw[@]}" "$work/$dest.wav"
}

# note FILE FREQ LENGTH DELAY VOLUME: a bell-like note (sine and a quiet octave) that
# decays fast at first and then rings, starting DELAY seconds in.
note() {
    local file="$1" freq="$2" len="$3" delay="$4" vol="$5"
    local octave
    octave=$(awk "BEGIN{print $freq*2}")
    gen "$file.a" synth "$len" sine "$freq" fade t 0.002 "$len" "$len" fade t 0 "$len" "$len" vol "$vol"
    gen "$file.b" synth "$len" sine "$octave" fade t 0.002 "$len" "$len" fade t 0 "$len" "$len" \
        fade t 0 "$len" "$len" vol "$(awk "BEGIN{print $vol*0.3}")"
    mix "$file.c" "$file.a" "$file.b"
    sox "$work/$file.c.wav" "${raw[@]}" "$work/$file.wav" pad "$delay" 0
}

# finish WORKFILE NAME PEAK-DB: normalises the peak and writes the 16-bit effect file.
finish() {
    local src="$1" name="$2" peak="$3"
    sox -R "$work/$src.wav" -r "$rate" -c 1 -b 16 "$out/$name.wav" gain -n "$peak"
}

# --- mSoundButton: a soft tap, a short falling tone with a hint of felt noise ---------------
gen btn.tone synth 0.12 sine 740-520 fade t 0.002 0.12 0.118 fade t 0 0.12 0.12 fade t 0 0.12 0.12
gen btn.noise synth 0.02 pinknoise fade t 0.001 0.02 0.019 lowpass 2500 vol 0.25
mix btn btn.tone btn.noise
finish btn mSoundButton -4

# --- mSoundNumber: a dry wooden tick, two inharmonic modes that die almost at once ----------
gen num.a synth 0.1 sine 1250 fade t 0.0005 0.1 0.1 fade t 0 0.1 0.1 fade t 0 0.1 0.1 fade t 0 0.1 0.1
gen num.b synth 0.1 sine 3420 fade t 0.0005 0.05 0.05 fade t 0 0.05 0.05 vol 0.35 pad 0 0.05
gen num.c synth 0.008 whitenoise bandpass 2200 800 fade t 0.0005 0.008 0.007 vol 0.6 pad 0 0.092
mix num num.a num.b num.c
finish num mSoundNumber -4

# --- coins: a bright jingle of small bell notes, slightly out of step ------------------------
coins() {
    local prefix="$1" start="$2"
    note "$prefix.1" 2637 0.28 "$(awk "BEGIN{print $start+0.00}")" 0.9
    note "$prefix.2" 3520 0.24 "$(awk "BEGIN{print $start+0.055}")" 0.7
    note "$prefix.3" 3136 0.26 "$(awk "BEGIN{print $start+0.115}")" 0.8
    note "$prefix.4" 3951 0.30 "$(awk "BEGIN{print $start+0.19}")" 0.7
    gen "$prefix.shimmer" synth 0.3 whitenoise vol 0.3 highpass 6000 fade t 0.01 0.3 0.28 vol 0.2 pad "$start" 0
    mix "$prefix" "$prefix.1" "$prefix.2" "$prefix.3" "$prefix.4" "$prefix.shimmer"
}
coins coins 0
finish coins mSoundCoins -2

# --- mSoundOpenDoor: a low creak over a soft whoosh of air ----------------------------------
door() {
    local prefix="$1" len="$2"
    # The creak: a low rasp whose pitch rises as the hinge turns, pulsed like stick-slip.
    gen "$prefix.creak" synth "$len" sawtooth 85-140 vol 0.5 tremolo 23 85 lowpass 900 \
        highpass 60 fade q 0.06 "$len" 0.25
    gen "$prefix.air" synth "$len" brownnoise vol 0.5 lowpass 700 highpass 80 fade q 0.2 "$len" 0.35 vol 1.8
    mix "$prefix" "$prefix.creak" "$prefix.air"
}
door door 0.7
finish door mSoundOpenDoor -3

# --- mSoundOpenDoorCoins: the door, with a sparkle of coins as it swings wide ----------------
door rdoor 0.6
coins rcoins 0.22
sox "$work/rdoor.wav" "${raw[@]}" "$work/rdoor.soft.wav" vol 0.8
mix reward rdoor.soft rcoins
finish reward mSoundOpenDoorCoins -2

# --- mSoundPass: a happy rising arpeggio, C E G C, ringing out together ---------------------
note pass.1 523.25 0.55 0.00 0.8
note pass.2 659.25 0.50 0.08 0.8
note pass.3 783.99 0.45 0.16 0.8
note pass.4 1046.50 0.46 0.24 0.9
mix pass pass.1 pass.2 pass.3 pass.4
sox "$work/pass.wav" "${raw[@]}" "$work/pass.room.wav" pad 0 0.08 gain -6 reverb 25 50 40
finish pass.room mSoundPass -2

# --- mSoundSetback: the board takes a step back, two soft low notes falling ----------------
# Quieter and duller than the clicks: it tells, it does not scold.
gen back.1 synth 0.14 sine 392-370 fade t 0.006 0.14 0.11 lowpass 1400 vol 0.8
gen back.2 synth 0.24 sine 311-262 fade t 0.006 0.24 0.2 lowpass 1200 vol 0.8 pad 0.1 0
mix back back.1 back.2
finish back mSoundSetback -10

# --- music: a calm 32 s loop, 8 bars of 4/4 at 60 bpm ---------------------------------------
# Four soft chords of two bars each under a slow plucked figure. Everything is rendered
# onto a longer tape and the part after 32 s (chord releases, reverb tails) is folded back
# onto the start, so the loop point sounds like any other bar line.
loopLen=32
tape=40

# chord INDEX ROOT-HZ RATIOS...: a two-bar pad of slightly detuned sines.
chord() {
    local index="$1" root="$2"
    shift 2
    local start=$((index * 8)) parts=() n=0
    for ratio in "$@"; do
        local f
        f=$(awk "BEGIN{print $root*$ratio}")
        gen "pad.$index.$n.l" synth 9.5 sine "$f" vol 0.25
        gen "pad.$index.$n.r" synth 9.5 sine "$(awk "BEGIN{print $f*1.003}")" vol 0.25
        parts+=("pad.$index.$n.l" "pad.$index.$n.r")
        n=$((n + 1))
    done
    mix "pad.$index.sum" "${parts[@]}"
    sox "$work/pad.$index.sum.wav" "${raw[@]}" "$work/pad.$index.wav" \
        tremolo 0.25 12 fade h 1.5 9.5 2.5 lowpass 1800 pad "$start" 0
}
# C major 7, A minor 7, F major 7, G 6, voiced low and close.
chord 0 130.81 1 1.2599 1.4983 1.8877
chord 1 110.00 1 1.1892 1.4983 1.7818
chord 2 87.31 1.4983 2 2.5198 2.8284
chord 3 98.00 1 1.2599 1.4983 1.6818

# The figure: one plucked note each beat, an octave above the pads.
figure=(523.25 783.99 659.25 783.99 523.25 783.99 659.25 987.77
        440.00 659.25 523.25 659.25 440.00 659.25 523.25 783.99
        349.23 523.25 440.00 523.25 349.23 523.25 440.00 659.25
        392.00 587.33 493.88 587.33 392.00 587.33 493.88 440.00)
plucks=()
for i in "${!figure[@]}"; do
    gen "pl.$i" synth 2.5 pluck "${figure[$i]}" fade t 0.005 2.5 1.5 lowpass 3000 vol 0.18 pad "$i" 0
    plucks+=("pl.$i")
done
mix figure "${plucks[@]}"

gen silence synth "$tape" sine 100 vol 0
mix tape silence pad.0 pad.1 pad.2 pad.3 figure
sox "$work/tape.wav" "${raw[@]}" "$work/tape.room.wav" gain -6 reverb 40 50 70
sox "$work/tape.room.wav" "${raw[@]}" "$work/head.wav" trim 0 "$loopLen"
sox "$work/tape.room.wav" "${raw[@]}" "$work/tail.wav" trim "$loopLen"
mix loop head tail
sox "$work/loop.wav" "${raw[@]}" "$work/loop.cut.wav" trim 0 "$loopLen"

# Stereo for a little width: the right side is the same loop, a few milliseconds late and
# wrapped round, so the loop stays seamless in both ears.
sox "$work/loop.cut.wav" "${raw[@]}" "$work/loop.r.a.wav" trim 0 "$(awk "BEGIN{print $loopLen-0.012}")"
sox "$work/loop.cut.wav" "${raw[@]}" "$work/loop.r.b.wav" trim "$(awk "BEGIN{print $loopLen-0.012}")"
sox "$work/loop.r.b.wav" "$work/loop.r.a.wav" "${raw[@]}" "$work/loop.r.wav"
sox -M "$work/loop.cut.wav" "$work/loop.r.wav" -r "$rate" -c 2 -e floating-point -b 32 "$work/music.wav" \
    gain -n -6
rm -f "$out/music.ogg" "$out/music.wav"
if sox -R "$work/music.wav" -C 2 "$out/music.ogg" 2>/dev/null; then
    :
else
    sox -R "$work/music.wav" -b 16 "$out/music.wav"
fi

for f in "$out"/*; do
    printf '%-28s %6.3f s\n' "$(basename "$f")" "$(soxi -D "$f")"
done
