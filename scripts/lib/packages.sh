# install_packages KIND: apt-get installs the Debian packages listed in
# scripts/packages/*.txt for KIND that are not installed yet. KIND is "main"
# (the main job, scripts/convert-examples), "test" (scripts/test), "bench"
# (scripts/bench) or "windows" (scripts/build-windows). A list line is "KIND package", or "both package" for what
# building the converters needs, which every KIND installs; # starts a
# comment.
install_packages() {
  local kind="$1" wanted=() missing=()
  local file kind_of name
  for file in scripts/packages/*.txt; do
    while read -r kind_of name; do
      [[ -z "${kind_of}" || "${kind_of}" == \#* ]] && continue
      if [[ "${kind_of}" == "${kind}" || "${kind_of}" == both ]]; then
        wanted+=("${name}")
      fi
    done < "${file}"
  done
  for name in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "${name}" 2>/dev/null | grep -q "ok installed" \
      || missing+=("${name}")
  done
  if (( ${#missing[@]} )); then
    local sudo=""
    if [[ "$(id -u)" != 0 ]]; then
      if ! command -v sudo >/dev/null; then
        echo "Missing packages: ${missing[*]}; run this as root to install them" >&2
        return 1
      fi
      sudo="sudo"
    fi
    ${sudo} apt-get update -qq
    ${sudo} env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}
