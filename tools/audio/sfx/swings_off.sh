# Getting off the swing: the chains creak as the weight leaves them, a rustle, and she lands on
# the snow.
peak -10
creak chain 520 150 90 1000
clinks links 0 480 6
burst rustle 460 pink 100 bandpass 1800 1.5o tremolo 10 60
burst body 200 brown 10 lowpass 600 highpass 70
grains land 0 130 38 700 4500 0
mix chain:0:-9:15 links:40:-13:-15 rustle:240:-7 body:700:-3 land:703:-7
