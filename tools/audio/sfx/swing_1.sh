# Swinging forward: air rushing past, brightest at the bottom of the arc where she is fastest,
# and passing from left to right.
peak -12
burst lowleft 1000 pink 350 highpass 150 lowpass 600
burst lowright 1000 pink 620 highpass 150 lowpass 600
burst fastleft 650 pink 300 bandpass 1400 1o
burst fastright 650 pink 350 bandpass 1400 1o
mix lowleft:0:0:-80 lowright:0:0:80 fastleft:100:-6:-80 fastright:150:-6:80
