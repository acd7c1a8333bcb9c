# Sourced by scripts/test.sh and scripts/fuzz-long.sh: the fuzz targets (one per corpus
# folder fuzz/corpus/NAME, run as build-fuzz/fuzz/NAME_fuzz) and the libFuzzer options
# each needs beyond the common ones.

fuzz_target_names() {
    local seeds
    for seeds in fuzz/corpus/*/; do basename "$seeds"; done
}

# Sets the array target_args to the options of target $1.
fuzz_target_args() {
    local name=$1 max_len=8192 dict=""
    case $name in
        event_script | script_run) max_len=60 ;;  # scripts are at most 50 characters
        picture_load) max_len=4096 ;;              # short files: a few rows at most
        input_sequence) max_len=1024 ;;            # about one input's tick budget
        line_reader | help_load) max_len=2048 ;;   # several 600-byte windows; the cost grows with the size
        ini_file) max_len=4096 ;;                  # a settings file is a few dozen lines
        save_load) max_len=400000 ;;               # a whole save (about 390 kB) and a byte
        save_play) max_len=400 ;;                  # one message and one tick per byte
    esac
    case $name in
        level_file | level_load | line_reader) dict=fuzz/level_file.dict ;;
    esac
    target_args=(-max_len=$max_len -rss_limit_mb=2048)
    [[ -n $dict ]] && target_args+=(-dict=$dict)
    return 0
}
