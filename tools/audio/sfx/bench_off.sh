# Getting up from the bench: a coat rustles, then both feet come down on the snow.
peak -9
burst rustle 650 pink 220 bandpass 1800 1.5o tremolo 9 60
burst rustle2 380 pink 60 bandpass 3000 1o tremolo 13 70
tone thump 230 85:55 210
burst thud 170 brown 6 lowpass 320
grains land 0 150 44 700 4500 0
mix rustle:0:-6:-10 rustle2:240:-11:15 thump:560:-3 thud:560:-5 land:565:-8:-5
