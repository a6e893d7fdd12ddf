# install_packages KIND: apt-get installs the Debian packages listed in
# scripts/packages/*.txt for KIND on this Debian release that are not
# installed yet. KIND is "main" (the main job, scripts/convert-examples),
# "test" (scripts/test), "bench" (scripts/bench) or "windows"
# (scripts/build-windows). How a list line reads, and how it names the
# releases it holds for: scripts/packages/README.md.

# debian_release: this machine's release code name (bookworm for Debian 12,
# trixie for Debian 13), as /etc/os-release gives it; empty when unknown.
debian_release() {
  (
    VERSION_CODENAME=""
    # shellcheck source=/dev/null
    [[ -r /etc/os-release ]] && source /etc/os-release
    echo "${VERSION_CODENAME}"
  )
}

# listed_packages KIND: the packages the lists name for KIND on this
# release, one a line.
listed_packages() {
  local kind="$1" release file kind_of name releases
  release="$(debian_release)"
  for file in scripts/packages/*.txt; do
    while read -r kind_of name releases; do
      [[ -z "${kind_of}" || "${kind_of}" == \#* ]] && continue
      [[ "${kind_of}" == "${kind}" || "${kind_of}" == both ]] || continue
      # A line that names releases holds on those alone.
      if [[ -n "${releases}" && " ${releases} " != *" ${release} "* ]]; then
        continue
      fi
      echo "${name}"
    done < "${file}"
  done
}

install_packages() {
  local kind="$1" wanted=() missing=() name
  mapfile -t wanted < <(listed_packages "${kind}")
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
