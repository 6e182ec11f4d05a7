# Making a snowball: gloved hands scoop and press the snow four times, each press shorter and
# firmer, over a soft handling rustle.
peak -9
burst hands 1500 pink 300 bandpass 2500 1.5o tremolo 5 50
burst press1 330 brown 60 lowpass 500 highpass 60
burst press2 290 brown 50 lowpass 550 highpass 60
burst press3 250 brown 40 lowpass 600 highpass 60
burst press4 200 brown 25 lowpass 650 highpass 60
grains crunch1 0 300 60 600 4000 0
grains crunch2 0 260 52 650 4200 -1
grains crunch3 0 220 46 700 4400 -1
grains crunch4 0 170 40 750 4600 -2
mix hands:0:-20 \
  press1:0:-4:-8 crunch1:10:-5:-8 press2:380:-4:6 crunch2:390:-5:6 \
  press3:760:-4:-4 crunch3:770:-5:-4 press4:1110:-3:4 crunch4:1115:-4:4
