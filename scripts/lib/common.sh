# What the scripts share: messages, the cache, and access to Debian's packages. Source it; don't run it.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cache=${ZIL2_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zil2}

say() { echo "== $*" >&2; }

die() {
    echo "error: $*" >&2
    exit 1
}

# quietly COMMAND...: shows the command's output only if it fails.
quietly() {
    local output
    output=$("$@" 2>&1) && return
    echo "$output" >&2
    return 1
}

# cached NAME MAKER [ARGUMENT...]: prints the cache's folder NAME, after `MAKER FOLDER ARGUMENT...` has filled it if
# nobody had yet. Several clones may ask at once. MAKER runs in an empty scratch folder.
cached() {
    local folder=$cache/$1 maker=$2
    shift 2
    mkdir -p "$cache"
    (
        set -e
        flock 9
        [[ -e $folder/.complete ]] && exit
        rm -rf "$folder"
        mkdir "$folder"
        scratch=$(mktemp -d)
        trap 'rm -rf "$scratch"' EXIT
        cd "$scratch"
        "$maker" "$folder" "$@" >&2 9>&-
        touch "$folder/.complete"
    ) 9>"$folder.lock"
    echo "$folder"
}

# private_apt TYPE SUITE ARGUMENT...: apt-get with one source of its own (TYPE is deb or deb-src) on the mirror that
# this machine uses. It keeps its lists in the current folder, needs no root and leaves the machine's apt alone.
private_apt() {
    local type=$1 suite=$2 mirror
    shift 2
    mirror=$(debian_mirror)
    [[ $mirror ]] || die "apt knows no mirror of Debian 12 (bookworm); run 'apt-get update' first"
    mkdir -p apt/{sources,lists/partial,cache}
    echo "$type [arch=amd64] $mirror $suite main" >apt/sources/private.list
    local options=(-o Dir::Etc::sourcelist=/dev/null -o "Dir::Etc::sourceparts=$PWD/apt/sources"
        -o "Dir::State::lists=$PWD/apt/lists" -o "Dir::Cache=$PWD/apt/cache" -o Acquire::Retries=3)
    quietly apt-get "${options[@]}" update
    quietly apt-get "${options[@]}" "$@"
}

debian_mirror() {
    apt-get indextargets --no-release-info --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' |
        awk '($2 == "bookworm" || $2 ~ /^(old)*stable$/) && $3 == "main" && !found++ { print $1 }'
}

# build_preset PRESET [TARGET...]: configures if need be, and builds the targets, or everything.
build_preset() {
    local preset=$1
    shift
    say "Building ${*:-everything} in build/$preset"
    (
        cd "$root"
        [[ -e build/$preset/build.ninja ]] || cmake --preset "$preset" --log-level=NOTICE >/dev/null || exit
        cmake --build --preset "$preset" ${1:+--target "$@"}
    ) >&2 || die "the build failed"
}
