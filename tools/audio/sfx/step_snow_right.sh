# Right foot on fresh snow: as the left, a shade brighter and quicker, the other side.
peak -16
burst body 190 brown 8 lowpass 700 highpass 80
grains heel 0 105 36 800 4800 0
grains toe 0 130 30 900 5200 -4
mix body:0:0:12 heel:2:-3:12 toe:82:-5:10
