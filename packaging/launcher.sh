#!/bin/sh
# The commands zelvora, foodfind and zelvora-export: this one script,
# installed under each name, runs the program of that name from
# ../lib/zelvora on the user's data directory.
#
# The data directory is $ZELVORA_HOME, else
# ${XDG_DATA_HOME:-~/.local/share}/zelvora, made private (0700) when it is
# created. Before zelvora or foodfind starts, the food files there
# (FOOD.NTX, FOOD.WRD, FOOD.IDX) are brought up to date:
#   - none yet: the delivered ones are copied in;
#   - still exactly as delivered by an earlier package: replaced by the new ones;
#   - changed since (foods of the user's own) and the package delivers a
#     different database: the installer carries the user's foods over into
#     the new database and has the keys rebuilt;
#   - as delivered by this package, or changed since it was: left alone.
# .delivered-food in the data directory holds the checksum of the FOOD.NTX
# delivered last. Logs, ZELVORA.CFG and every other file are never touched.
#
# zelvora is started in the data directory, with --reopen when no log file
# is named. A log file named by a relative path that exists from the
# current directory is handed on as a full path; otherwise the name is
# taken as the program takes it (the data directory).
#
# Environment: ZELVORA_SAY_DATA_DIR=1 prints the data directory on stderr
# before the program starts.
set -eu

self=$(readlink -f -- "$0")
command_name=$(basename -- "$self")
lib_dir=$(cd "$(dirname -- "$self")/../lib/zelvora" && pwd)
stamp_name=.delivered-food

say() { printf '%s: %s\n' "$command_name" "$*" >&2; }

if [ -n "${ZELVORA_HOME:-}" ]; then
  data_dir=$ZELVORA_HOME
else
  if [ -z "${XDG_DATA_HOME:-}" ] && [ -z "${HOME:-}" ]; then
    say "neither ZELVORA_HOME nor HOME is set: no data directory"
    exit 1
  fi
  data_dir=${XDG_DATA_HOME:-$HOME/.local/share}/zelvora
fi

make_data_dir() {
  [ -d "$data_dir" ] && return 0
  if ! (umask 077 && mkdir -p -- "$data_dir"); then
    say "cannot make the data directory $data_dir"
    exit 1
  fi
  chmod 0700 -- "$data_dir"
  say "your diet logs and food files are kept in $data_dir"
}

# The file of the data directory whose name is $1 without regard to case.
food_file_path() {
  find "$data_dir" -maxdepth 1 -type f -iname "$1" -print 2>/dev/null | head -n 1
}

checksum() { sha256sum -- "$1" | cut -d ' ' -f 1; }

# The delivered food files replace those of the data directory: each is
# copied beside its place first, then all three are renamed into place. A
# copy that fails (a full disk) leaves the old files as they were.
refresh_food_files() {
  for name in FOOD.NTX FOOD.WRD FOOD.IDX; do
    if ! cp -- "$lib_dir/$name" "$data_dir/.$name.new" || ! chmod 0644 -- "$data_dir/.$name.new"; then
      rm -f -- "$data_dir/.FOOD.NTX.new" "$data_dir/.FOOD.WRD.new" "$data_dir/.FOOD.IDX.new"
      return 1
    fi
  done
  for name in FOOD.NTX FOOD.WRD FOOD.IDX; do
    old=$(food_file_path "$name")
    if [ -n "$old" ] && [ "$old" != "$data_dir/$name" ]; then rm -f -- "$old"; fi
    mv -f -- "$data_dir/.$name.new" "$data_dir/$name" || return 1
  done
}

write_stamp() {
  printf '%s\n' "$1" >"$data_dir/$stamp_name.new"
  mv -f -- "$data_dir/$stamp_name.new" "$data_dir/$stamp_name"
}

# The installer asks where to install and, at the end, for a key. Its
# answers come through a pipe: "Y" (a hard disk), the directory and Enter,
# then an Esc every half second for any key it asks for later, until it has
# ended. Its screen goes nowhere. The directory is typed as a short link to
# the data directory, as the installer takes at most 45 characters.
run_installer() {
  link_dir=$(mktemp -d /tmp/zelvora.XXXXXX) || return 1
  ln -s -- "$data_dir" "$link_dir/d"
  {
    printf 'Y%s\r' "$link_dir/d"
    tries=0
    while [ "$tries" -lt 240 ]; do
      sleep 0.5
      printf '\033' || break
      tries=$((tries + 1))
    done
  } 2>/dev/null | (cd "$link_dir" && TERM=xterm LINES=25 COLUMNS=80 "$lib_dir/install" >/dev/null 2>&1) || true
  rm -rf -- "$link_dir"
  # The installer copies every delivered file; the programs and the handbook
  # are run and read from the package, so their copies go again.
  for name in zelvora idxbld HANDBOOK.DOC; do
    if [ -f "$data_dir/$name" ] && cmp -s -- "$lib_dir/$name" "$data_dir/$name"; then rm -f -- "$data_dir/$name"; fi
  done
  # Keys older than the food file were not rebuilt (the copy of idxbld
  # could not run, say on a noexec file system): built here instead.
  current=$(food_file_path FOOD.NTX)
  keys=$(food_file_path FOOD.WRD)
  if [ -n "$current" ] && { [ -z "$keys" ] || [ -z "$(find "$keys" -prune -newer "$current")" ]; }; then
    (cd -- "$data_dir" && "$lib_dir/idxbld" INSTALL >/dev/null 2>&1) || true
  fi
}

# Whether the food file of the data directory starts with the delivered
# records: so it does after the installer has done its work.
holds_delivered_foods() {
  current=$(food_file_path FOOD.NTX)
  [ -n "$current" ] || return 1
  cmp -s -n "$(wc -c <"$lib_dir/FOOD.NTX")" -- "$lib_dir/FOOD.NTX" "$current"
}

update_food_files() {
  delivered=$(checksum "$lib_dir/FOOD.NTX")
  current=$(food_file_path FOOD.NTX)
  if [ -z "$current" ]; then
    if refresh_food_files; then write_stamp "$delivered"; else say "cannot copy the food files into $data_dir"; fi
    return 0
  fi
  stamp=$(cat -- "$data_dir/$stamp_name" 2>/dev/null || true)
  [ "$stamp" = "$delivered" ] && return 0
  current_sum=$(checksum "$current")
  if [ "$current_sum" = "$delivered" ] || { [ -n "$stamp" ] && [ "$current_sum" = "$stamp" ]; }; then
    if refresh_food_files; then write_stamp "$delivered"; else say "cannot bring the food files up to date; the old ones are kept"; fi
    return 0
  fi
  say "bringing your own foods over into the new food database"
  run_installer || true
  if holds_delivered_foods; then
    write_stamp "$delivered"
  else
    say "the food database could not be brought up to date; yours is kept as it was"
  fi
}

prepare_data_dir() {
  make_data_dir
  # Two commands starting at once update the food files one after the other.
  if command -v flock >/dev/null 2>&1 && exec 9<"$data_dir"; then
    flock 9
    update_food_files
    flock -u 9
    exec 9<&-
  else
    update_food_files
  fi
  if [ "${ZELVORA_SAY_DATA_DIR:-}" = 1 ]; then say "data directory $data_dir"; fi
}

# A relative log name that exists from the current directory (as it is or
# with .DAT) is made a full path; otherwise it is left as it is. The result
# is in $file_argument.
file_from_here() {
  file_argument=$1
  case $1 in /*) return 0 ;; esac
  if [ -e "$1" ] || [ -e "$1.DAT" ] || [ -e "$1.dat" ]; then file_argument=$PWD/$1; fi
}

# The same for zelvora-export, which runs in the current directory: a name
# found neither there nor in the data directory is left for the program to
# report.
file_for_export() {
  file_argument=$1
  case $1 in /*) return 0 ;; esac
  [ -e "$1" ] && return 0
  if [ -e "$data_dir/$1" ] || [ -e "$data_dir/$1.DAT" ] || [ -e "$data_dir/$1.dat" ]; then
    file_argument=$data_dir/$1
  fi
}

case $command_name in
  zelvora)
    # Help and version need no data directory.
    for argument do
      case $argument in
        --) break ;;
        --help | --version) exec "$lib_dir/zelvora" "$@" ;;
      esac
    done
    prepare_data_dir
    names_file=no
    options_done=no
    for argument do
      shift
      if [ "$options_done" = yes ]; then
        names_file=yes
        file_from_here "$argument"
        argument=$file_argument
      else
        case $argument in
          --) options_done=yes ;;
          -*) ;;
          *)
            names_file=yes
            file_from_here "$argument"
            argument=$file_argument
            ;;
        esac
      fi
      set -- "$@" "$argument"
    done
    cd -- "$data_dir"
    if [ "$names_file" = no ]; then
      case " $* " in
        *" --reopen "*) ;;
        *) set -- --reopen "$@" ;;
      esac
    fi
    exec "$lib_dir/zelvora" "$@"
    ;;
  foodfind)
    for argument do
      case $argument in
        --) break ;;
        --dir | --dir=*) exec "$lib_dir/foodfind" "$@" ;;
      esac
    done
    prepare_data_dir
    exec "$lib_dir/foodfind" --dir "$data_dir" "$@"
    ;;
  zelvora-export)
    for argument do
      shift
      case $argument in
        -*) ;;
        *)
          file_for_export "$argument"
          argument=$file_argument
          ;;
      esac
      set -- "$@" "$argument"
    done
    exec "$lib_dir/zelvora-export" "$@"
    ;;
  *)
    say "this launcher runs zelvora, foodfind or zelvora-export, not $command_name"
    exit 2
    ;;
esac
