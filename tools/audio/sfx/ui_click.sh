# A button press: a soft, rounded tock, a touch of felt rather than plastic.
peak -10
tone tock 55 880:640 50 lowpass 3000
burst felt 8 pink 1 bandpass 1800 1o
mix tock:0:0 felt:0:-12
