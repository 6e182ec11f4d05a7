# Right foot on the pavement: as the left, a little higher and sooner on the toe.
peak -16
tone knock 75 160:110 65 lowpass 950
burst tap 22 white 1 bandpass 2500 1.2q lowpass 5200
burst scuff 70 pink 12 bandpass 1700 1o
tone toe 45 200:150 40 lowpass 950
mix knock:0:0:12 tap:0:-9:12 scuff:35:-16:10 toe:62:-8:10
