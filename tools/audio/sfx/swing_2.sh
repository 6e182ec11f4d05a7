# Swinging back: the same rush a little darker, passing from right to left, and the chains
# creak faintly as she reaches the top.
peak -12
burst lowright 1000 pink 350 highpass 130 lowpass 520
burst lowleft 1000 pink 620 highpass 130 lowpass 520
burst fastright 650 pink 300 bandpass 1200 1o
burst fastleft 650 pink 350 bandpass 1200 1o
creak chain 380 120 80 1000
mix lowright:0:0:80 lowleft:0:0:-80 fastright:100:-6:80 fastleft:150:-6:-80 chain:720:-12:-30
