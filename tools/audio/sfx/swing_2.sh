# Swinging back: the air falls away from right to left, and the chains creak faintly at the top.
peak_db=-12
burst airright 1000 pink 330 highpass 150 lowpass 1150 bend 0,150,0.45 0,-350,0.5
burst airleft 1000 pink 620 highpass 150 lowpass 1150 bend 0,150,0.45 0,-350,0.5
creak chain 380 34 24 820
mix "$scratch/mix.wav" airright:0:0:90 airleft:0:0:-90 chain:760:-14:-20
