# Sitting down on the swing: a rustle, the seat taking her weight, the chains creaking and
# chinking as they straighten.
peak -10
burst rustle 520 pink 160 bandpass 2000 1.5o tremolo 8 60
tone seat 130 140:105 110
burst seatnoise 70 brown 3 lowpass 900
creak chain 620 95 150 1100
clinks links 0 650 7
mix rustle:0:-6:-8 seat:380:-4 seatnoise:380:-9 chain:420:-9:18 links:350:-13:-18
