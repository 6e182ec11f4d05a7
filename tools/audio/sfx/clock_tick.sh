# The tick of a wall clock: a small wooden knock with a short ring of the case.
peak -12
burst knock 6 white 1 bandpass 2800 1q
tone ring1 45 1650 40
tone ring2 30 2630 27
mix knock:0:0 ring1:0:-10 ring2:0:-16
