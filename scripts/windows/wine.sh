# Wine for the Windows build's tests: a prefix of its own in the cache, the Japanese locale
# (so that Windows' ANSI code page is 932, as on the host's systems), one wineserver kept
# alive for the whole run (a Wine process then starts in a fraction of the 2 seconds a cold
# one takes), and the runner script that CTest puts before every test program. Sourced by
# windows.sh after deps.sh, with $cache, $qt_prefix set.

wine_bin=/usr/lib/wine/wine64
mingw_runtime_dirs=(/usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)

# The fonts the offscreen platform reads under Wine: it looks in one folder only.
wine_font_dir() {
  local dir=$cache/fonts
  mkdir -p "$dir"
  local f
  for f in /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
           /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf \
           /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf \
           /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf; do
    [ -f "$f" ] && ln -sf "$f" "$dir/"
  done
  echo "$dir"
}

# The glibc locale Wine takes its code page from.
ensure_japanese_locale() {
  locale -a 2>/dev/null | grep -qix 'ja_JP.utf8' && return 0
  echo "Generating the ja_JP.UTF-8 locale"
  localedef -i ja_JP -c -f UTF-8 ja_JP.UTF-8
}

# Writes DIR/wine-run.sh, which runs a Windows program with the environment of the tests,
# sets up the prefix once and starts the lasting wineserver. Sets $wine_run.
wine_setup() {
  local dir=$1
  mkdir -p "$dir"
  ensure_japanese_locale
  local fonts winepath="" d
  fonts=$(wine_font_dir)
  for d in "$qt_prefix/bin" "${mingw_runtime_dirs[@]}"; do winepath+="Z:$d;"; done
  wine_run=$dir/wine-run.sh
  cat >"$wine_run" <<RUN
#!/bin/sh
# Runs a Windows program of this build under Wine, with Qt and the MinGW runtime on its PATH.
export WINEPREFIX="$cache/wine-prefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe="
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
export WINEPATH="$winepath"
# Wine hands on WINE-prefixed variables without their prefix; QT_ ones it keeps to itself.
export WINEQT_PLUGIN_PATH="Z:$qt_prefix/plugins" WINEQT_QPA_FONTDIR="Z:$fonts"
if [ -n "\${QT_QPA_PLATFORM:-}" ]; then export WINEQT_QPA_PLATFORM="\$QT_QPA_PLATFORM"; fi
exec "$wine_bin" "\$@"
RUN
  chmod +x "$wine_run"
  export WINEPREFIX="$cache/wine-prefix" WINEARCH=win64 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe="
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Creating the Wine prefix $WINEPREFIX"
    LANG=ja_JP.UTF-8 "$wine_bin" wineboot -u >/dev/null 2>&1 || true
  fi
  # One server for the whole run; it ends by itself half a minute after the last program.
  LANG=ja_JP.UTF-8 /usr/lib/wine/wineserver -p30 </dev/null >/dev/null 2>&1 || true
}
