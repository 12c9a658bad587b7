# The Debian 12 packages that each job needs, and their installation. Source it after common.sh.

packages_build=(cmake ninja-build binutils googletest dpkg-dev fonts-liberation)
packages_linux=("${packages_build[@]}" g++ libgtest-dev libgmock-dev libbenchmark-dev libfftw3-dev zlib1g-dev
    libx11-dev libxcb1-dev libsndfile1-dev)
packages_win32=("${packages_build[@]}" g++-mingw-w64-i686-posix libz-mingw-w64-dev)
packages_win64=("${packages_build[@]}" g++-mingw-w64-x86-64-posix libz-mingw-w64-dev)

packages_screen=(xvfb xdotool x11-apps x11-utils imagemagick)
packages_wine64=(wine wine64)
packages_wine32=("${packages_wine64[@]}" wine32:i386 mount)

as_root() {
    if ((EUID == 0)); then
        "$@"
    else
        command -v sudo >/dev/null || die "installing packages takes root or sudo"
        sudo "$@"
    fi
}

# install_packages PACKAGE...: installs those that are missing.
install_packages() {
    command -v apt-get >/dev/null || die "this script is for Debian 12; elsewhere, install the likes of: $*"
    local package missing=()
    for package; do
        [[ $(dpkg-query --show --showformat='${db:Status-Status}\n' "$package" 2>/dev/null) =~ (^|$'\n')installed ]] ||
            missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    say "Installing ${missing[*]}"
    if [[ ${missing[*]} == *:i386* ]]; then
        as_root dpkg --add-architecture i386
    fi
    local apt=(as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -o Acquire::Retries=3)
    # A source that has nothing to do with us may be out of reach; the installation tells whether that matters.
    quietly "${apt[@]}" update || true
    quietly "${apt[@]}" install --yes --no-install-recommends "${missing[@]}" || die "couldn't install ${missing[*]}"
}
