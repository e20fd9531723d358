#!/bin/sh
# make-sound-seeds.sh FFMPEG DIR: the sound decoder fuzz target's seeds, a few hundred bytes
# each: a short tone in every format the game reads, and an AAC stream that goes from stereo
# to mono half-way.
set -eu
ffmpeg=$1
dir=$2
mkdir -p "$dir"
# tone SECONDS CHANNELS RATE [OPTIONS...] FILE
tone() {
  seconds=$1 channels=$2 rate=$3
  shift 3
  "$ffmpeg" -nostdin -loglevel error -y -f lavfi -i "sine=f=440:d=$seconds" -ac "$channels" -ar "$rate" "$@"
}
tone 0.02 1 8000 "$dir/tone.wav"
tone 0.1 1 8000 -b:a 8k "$dir/tone.mp3"
tone 0.1 2 22050 -c:a libvorbis -q:a 0 "$dir/tone.ogg"
tone 0.05 1 22050 -c:a aac -b:a 16k "$dir/tone.m4a"
tone 0.05 2 22050 -c:a aac -b:a 16k -f adts "$dir/stereo.aac"
tone 0.05 1 22050 -c:a aac -b:a 16k -f adts "$dir/mono.aac"
cat "$dir/stereo.aac" "$dir/mono.aac" >"$dir/switch.aac"
rm "$dir/stereo.aac" "$dir/mono.aac"
