# Splits a walkthrough at its POINT-th "expect objective" line into two runs of the game
# (PART 1 or 2): the first plays up to there and ends with F12, which saves on the way
# out; the second starts a new program, loads the save with F9 in the menu and plays on.
/^expect objective/ { seen++ }
part == 1 { print }
part == 1 && seen == point && !done { print "key F12"; done = 1; exit }
part == 2 && !started && seen == point {
  print "frames 1"; print "expect state Menu"; print "key F9"; print "frames 1"; print "expect state Play"
  print; started = 1; next
}
part == 2 && started { print }
# The autopilot's own settings made before the point still hold after it.
part == 2 && !started && /^engage / { print }
END { if (seen < point) { print "the script has only " seen " objective lines" > "/dev/stderr"; exit 1 } }
