# Left foot on the pavement: a muffled heel knock, a small scuff, the toe set down.
peak -16
tone knock 80 170:115 70 lowpass 900
burst tap 24 white 1 bandpass 2200 1.2q lowpass 5000
burst scuff 80 pink 15 bandpass 1500 1o
tone toe 50 210:160 45 lowpass 900
mix knock:0:0:-12 tap:0:-9:-12 scuff:40:-16:-10 toe:70:-8:-10
