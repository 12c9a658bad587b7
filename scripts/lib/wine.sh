# Runs a Windows program under Wine. Source it after common.sh.

# Debian 12's own qemu can't start Wine.
fetch_qemu() {
    say "This kernel doesn't run 32-bit programs; fetching an emulator for them"
    private_apt deb bookworm-backports download qemu-user
    dpkg-deb --extract qemu-user_*.deb unpacked
    cp unpacked/usr/bin/qemu-i386 "$1"
}

# with_i386 COMMAND...: runs a command that starts 32-bit programs. Where the kernel refuses those, an emulator is
# registered for them in a namespace of our own, which changes nothing outside it.
with_i386() {
    if /usr/lib/wine/wine --version &>/dev/null; then
        "$@"
        return
    fi
    local qemu
    qemu=$(cached qemu-i386 fetch_qemu)/qemu-i386
    local magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
    local mask='\xff\xff\xff\xff\xff\xfe\xfe\xfc\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
    local namespace=(unshare --user --map-root-user --mount) mount='mount -t binfmt_misc none /proc/sys/fs/binfmt_misc'
    "${namespace[@]}" $mount ||
        die "32-bit programs can't run here: the kernel refuses them, and emulating them takes user namespaces" \
            "and Linux 6.7 or later"
    "${namespace[@]}" bash -ec "$mount"'; echo "$0" >/proc/sys/fs/binfmt_misc/register; exec "$@"' \
        ":i386:M::$magic:$mask:$qemu:F" "$@"
}

# in_prefix PREFIX ARCH PROGRAM [ARGUMENT...]: runs a program, and ends what Wine started for it.
in_prefix() {
    local -x WINEPREFIX=$1 WINEARCH=$2 WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe,winedbg.exe="
    local -x WINEDEBUG=${WINEDEBUG:--all} WINELOADER=/usr/lib/wine/wine64 WINESERVER=/usr/lib/wine/wineserver64
    shift 2
    [[ -x $WINESERVER ]] || die "Wine isn't installed; 'scripts/test $WINEARCH' installs it"
    local launcher=()
    [[ $WINEARCH == win32 ]] && WINELOADER=/usr/lib/wine/wine launcher=(with_i386)
    "${launcher[@]}" bash -c 'trap "$WINESERVER -k; $WINESERVER -w" EXIT; $WINELOADER "$@"' - "$@"
}

make_prefix() {
    say "Setting up Wine for $2 (once; it is kept in $cache)"
    DISPLAY='' quietly in_prefix "$1" "$2" wineboot --init
    [[ -s $1/system.reg ]] || die "Wine didn't start"
}

# run_under_wine FOLDER PROGRAM [ARGUMENT...]: runs a program with a new registry and user profile, made in FOLDER.
# Setting up a prefix is slow, so it is copied from one in the cache, whose system files it shares.
run_under_wine() {
    local prefix=$1 arch=win64 template
    shift
    [[ $(objdump -f "$1") == *pei-i386* ]] && arch=win32
    template=$(cached "wine-$(stat -c %Y /usr/lib/wine/wineserver64)-$arch" make_prefix "$arch")
    mkdir -p "$prefix/drive_c"
    cp -a "$template"/{*.reg,dosdevices} "$prefix"
    cp -a "$template/drive_c/users" "$prefix/drive_c"
    ln -s "$template/drive_c/windows" "$prefix/drive_c"
    echo disable >"$prefix/.update-timestamp"
    in_prefix "$prefix" "$arch" "$@"
}
