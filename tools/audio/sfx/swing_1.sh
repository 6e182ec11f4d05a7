# Swinging forward: air rushing past, rising and sweeping from left to right.
peak_db=-12
burst airleft 1000 pink 330 highpass 180 lowpass 1300 bend 0,250,0.45 0,-250,0.5
burst airright 1000 pink 620 highpass 180 lowpass 1300 bend 0,250,0.45 0,-250,0.5
mix "$scratch/mix.wav" airleft:0:0:-90 airright:0:0:90
