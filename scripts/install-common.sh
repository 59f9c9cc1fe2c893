# What scripts/install and scripts/uninstall share: where things go and how their names are
# written. Sourced, never run.

# The programs that have a menu entry, each with an entry and an icon of the same name.
entries=(zarize-labels zarize-zipcopy)
# The list of what an install put where, in the install's folder. Each line is a kind, a tab and
# a path: P a file under the folder (relative to it), X a menu entry or icon (absolute), D a
# folder the install made (absolute).
manifest_name=.zarize-install

fail() {
  echo "$(basename "$0"): $*" >&2
  exit 1
}

usage_error() {
  echo "usage: $*" >&2
  exit 2
}

default_prefix() {
  echo "$HOME/.local/lib/zarize"
}

# $XDG_DATA_HOME when it is an absolute path, as the desktop reads it; else ~/.local/share.
data_home() {
  case "${XDG_DATA_HOME:-}" in
    /*) echo "$XDG_DATA_HOME" ;;
    *) echo "$HOME/.local/share" ;;
  esac
}

# The path made absolute against the folder the command was given in, without trailing slashes.
absolute() {
  local base=$1 path=$2
  case "$path" in /*) ;; *) path=$base/$path ;; esac
  while [ "${#path}" -gt 1 ] && [ "${path%/}" != "$path" ]; do path=${path%/}; done
  echo "$path"
}

# A line break or tab would split a line of the install's list, and a menu entry cannot hold one.
check_path() {
  case "$1" in
    *$'\n'* | *$'\t'* | *$'\r'*) fail "a path with a line break or tab cannot be used: $1" ;;
  esac
}

# A value of a desktop entry's string type: backslashes doubled.
desktop_string() {
  local text=$1
  printf '%s' "${text//\\/\\\\}"
}

# The Exec line that starts the program: the path in double quotes, with what the quotes do not
# protect (" ` $ \) escaped, then written as a string value (backslashes doubled again), and
# every % doubled, as field codes begin with it.
desktop_exec() {
  local path=$1
  path=${path//\\/\\\\}
  path=${path//\"/\\\"}
  path=${path//\`/\\\`}
  path=${path//\$/\\\$}
  path=$(desktop_string "\"$path\"")
  printf '%s' "${path//%/%%}"
}

# The text as a replacement for sed's s|...|...| command.
sed_escape() {
  local text=$1
  text=${text//\\/\\\\}
  text=${text//&/\\&}
  printf '%s' "${text//|/\\|}"
}
