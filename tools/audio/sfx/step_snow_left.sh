# Left foot on fresh snow: a soft packed thud under a crackle, the heel and then the toe.
peak -16
burst body 210 brown 10 lowpass 600 highpass 70
grains heel 0 120 40 700 4500 0
grains toe 0 120 28 800 4800 -3
mix body:0:0:-12 heel:3:-3:-12 toe:95:-6:-10
