# The display tests' level, read by them with `source`: the player alone at (1500, Y)
# inside checkpoint 1, by default at its centre (Y = 1500); its one wall is
# "LEFT RIGHT TOP BOTTOM", by default far away. Printed as the level tool builds it.
level_text() {
  local wall
  read -r -a wall <<<"${2:-100 200 100 200}"
  printf '%s\n' MH106 am 0 np 0 nw 0 nchkpts 1 nlist 0 ndoor 0 pjs \
    p-j 1500 "${1:-1500}" 0 8 0 0 walls cw-al "${wall[@]}" checkpoints \
    chkpt 0 10 0 10 a01 chkpt 1400 1600 1400 1600 '' kill_lists klist 0 '' doors weapons
  for _ in 1 2 3 4 5 6 7 8; do printf '%s\n' wea 2 0 300 10 0 0 0; done
  echo models
  for _ in 1 2 3 4 5 6 7 8; do printf '%s\n' model 10 0 0 100 0 0 0 0 0 0 0; done
  printf '%s\n' nazur 'well done' theend
}
