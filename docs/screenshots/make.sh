#!/bin/bash
# Remakes the README's screenshots with a built game: renders each scene offscreen at a 9:16
# phone's 1080x1920 and scales it down to 540x960 (the landscape window: 1280x800 to 960x600).
#
#   docs/screenshots/make.sh [path/to/tritile]     (default: build/tritile, then build-test/tritile)
#
# With four samples per pixel, as a phone draws them (a software renderer gets none by default).
# Needs no display (SDL's offscreen driver draws through EGL). With ImageMagick's convert the
# pictures are scaled down and made opaque; without it they are rendered at half size directly.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
bin=${1:-}
if [ -z "$bin" ]; then
    for candidate in "$repo/build/tritile" "$repo/build-test/tritile"; do
        if [ -x "$candidate" ]; then bin=$candidate; break; fi
    done
fi
if [ -z "$bin" ] || [ ! -x "$bin" ]; then
    echo "make.sh: no game binary found; build it (./play.sh or ./test) or pass its path" >&2
    exit 2
fi

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

have_convert=false
# ImageMagick's own convert begins its version text with "Version: ImageMagick"; another program
# of that name may only mention it.
if command -v convert > /dev/null && convert -version 2> /dev/null | grep -q "^Version: ImageMagick"; then have_convert=true; fi

# shot NAME RENDER OUT "SCRIPT" [extra options...]: renders SCRIPT (steps separated by ';') at
# the size RENDER into NAME.png of the size OUT.
shot() {
    local name=$1 render=$2 out=$3 steps=$4
    shift 4
    $have_convert || render=$out
    tr ';' '\n' <<< "$steps" > "$work/$name.script"
    mkdir -p "$work/data-$name"
    if ! "$bin" --screenshot "$work/$name.png" --size "$render" --script "$work/$name.script" \
        --data-dir "$work/data-$name" --seed 7 --msaa 4 "$@" > "$work/$name.log" 2>&1; then
        echo "make.sh: $name failed; its log:" >&2
        tail -n 20 "$work/$name.log" >&2
        exit 1
    fi
    if $have_convert; then
        # The frame's alpha channel is not meant for viewing: keep the colours only.
        convert "$work/$name.png" -alpha off -resize "$out" -strip "$here/$name.png"
    else
        cp "$work/$name.png" "$here/$name.png"
    fi
    echo "$name.png"
}

R=1080x1920  # rendered at a 9:16 phone size
O=540x960    # written at half that

# The start scene while it waits (no consent form: the stand-in platform is told none is needed).
shot start $R $O "scene Start;seconds 0.6" --ads consentRequired=false
shot menu $R $O "scene Menu;seconds 2"
# A challenge grid with a few levels beaten.
shot grid $R $O "scene Menu;seconds 1;tap-object Pb_ChallengeA;seconds 0.5;\
set MenuScript.RecordRunMax 6;\
set MenuScript.RecordScore[0] 1840;set MenuScript.RecordCount[0] 3;\
set MenuScript.RecordScore[1] 2260;set MenuScript.RecordCount[1] 1;\
set MenuScript.RecordScore[2] 3;\
set MenuScript.RecordScore[3] 4120;set MenuScript.RecordCount[3] 2;\
set MenuScript.RecordScore[4] 980;set MenuScript.RecordCount[4] 5;\
set MenuScript.RecordScore[5] 12480;set MenuScript.RecordCount[5] 12;\
tap-object Pb_Right;seconds 0.3;tap-object Pb_Left;seconds 1"
shot help $R $O "scene Menu;seconds 1;tap-object Pb_Help;seconds 1.5"
shot level $R $O "scene Level;seconds 2"
shot play-mahjong $R $O "set MenuScript.SelStyle 0;set MenuScript.SelChallenge 0;set MenuScript.SelLevel 12;scene MainGame;seconds 7"
shot play-fruit $R $O "set MenuScript.SelStyle 1;set MenuScript.SelChallenge 1;set MenuScript.SelLevel 40;scene MainGame;seconds 7"
shot play-plants $R $O "set MenuScript.SelStyle 2;set MenuScript.SelChallenge 2;set MenuScript.SelLevel 303;scene MainGame;seconds 8"
shot final $R $O "set MenuScript.SelStyle 1;scene MainGame;seconds 6;autoplay;seconds 3"
shot sandbox $R $O "scene Sandbox;seconds 2"
# A landscape desktop window of the play scene.
shot desktop 1280x800 960x600 "set MenuScript.SelStyle 0;set MenuScript.SelChallenge 2;set MenuScript.SelLevel 250;scene MainGame;seconds 7"
